#include "support/soutien.h"

#include "common/ecriturefichier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

using namespace Soutien;

namespace {

const QByteArray kPrecedent("le fichier que l'utilisateur avait avant\r\n");

// `taille` bytes of varied text, so that a cut file can never equal a whole one.
QByteArray Octets(int taille)
{
    QByteArray b;
    b.reserve(taille);
    for (int i = 0; i < taille; ++i)
        b.append(char('a' + i % 26));
    return b;
}

enum class Maniere { UneFois, ParMorceaux, ParPeripherique };

// Writes `octets` to `chemin` the way the row asks; returns Valider()'s answer and
// the reason of the failure.
bool Ecrire(Maniere maniere, const QString& chemin, const QByteArray& octets, QString& erreur)
{
    if (maniere == Maniere::UneFois)
        return EcrireFichier(chemin, octets, &erreur);
    EcritureFichier e(chemin);
    if (!e.Ouvrir()) {
        erreur = e.Erreur();
        return false;
    }
    if (maniere == Maniere::ParMorceaux) {
        // Small pieces, as a streaming writer gives them; the caller ignores each answer.
        for (qsizetype i = 0; i < octets.size(); i += 100)
            e.Ecrire(octets.mid(i, 100));
    } else {
        QXmlStreamWriter xml(e.Peripherique());
        xml.writeStartElement(QStringLiteral("a"));
        xml.writeCharacters(QString::fromLatin1(octets));
        xml.writeEndElement();
    }
    const bool ok = e.Valider();
    erreur = e.Erreur();
    return ok;
}

} // namespace

class TestEcritureFichier : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }

    QString precedent(const QString& nom) const
    {
        const QString c = chemin(nom);
        QFile f(c);
        if (!f.open(QIODevice::WriteOnly) || f.write(kPrecedent) != kPrecedent.size())
            qFatal("fichier précédent impossible à écrire");
        return c;
    }

    QStringList fichiersDuDossier() const { return QDir(m_dossier.path()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        for (const QString& f : fichiersDuDossier())
            QFile::remove(chemin(f));
    }

    // Small contents stay in the file's buffer until the end, large ones are written
    // at once: the limit must be seen in both, whatever way the bytes were given.
    void limiteDeTaille_data()
    {
        QTest::addColumn<int>("maniere");
        QTest::addColumn<int>("taille");
        QTest::addColumn<qint64>("limite");
        for (const auto& [nom, maniere] : {std::pair{"une fois", Maniere::UneFois},
                                           std::pair{"par morceaux", Maniere::ParMorceaux},
                                           std::pair{"par périphérique", Maniere::ParPeripherique}}) {
            QTest::addRow("%s, petit, rien ne passe", nom) << int(maniere) << 2000 << qint64(1);
            QTest::addRow("%s, petit, coupé au dernier octet", nom) << int(maniere) << 2000 << qint64(1999);
            QTest::addRow("%s, grand, coupé au milieu", nom) << int(maniere) << 100000 << qint64(50000);
            QTest::addRow("%s, grand, coupé au dernier octet", nom) << int(maniere) << 100000 << qint64(99999);
        }
    }
    void limiteDeTaille()
    {
        QFETCH(int, maniere);
        QFETCH(int, taille);
        QFETCH(qint64, limite);
        const QString cible = precedent(QStringLiteral("cible.txt"));
        QString erreur;
        bool ok = true;
        {
            LimiteTailleFichiers disque(limite);
            ok = Ecrire(Maniere(maniere), cible, Octets(taille), erreur);
        }
        QVERIFY(!ok);
        QVERIFY(!erreur.isEmpty());
        QCOMPARE(LireOctets(cible), kPrecedent);
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});

        // The same writing with room replaces the file with every byte.
        QVERIFY(Ecrire(Maniere(maniere), cible, Octets(taille), erreur));
        const QByteArray ecrit = LireOctets(cible);
        QVERIFY(ecrit.size() >= taille);
        QVERIFY(ecrit.contains(Octets(taille)));
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});
    }

    // A failure is sticky: later writes that would fit do not bring the writing back,
    // and the reason kept is the first one.
    void echecDefinitif()
    {
        const QString cible = precedent(QStringLiteral("cible.txt"));
        EcritureFichier e(cible);
        QVERIFY(e.Ouvrir());
        QString premiere;
        {
            LimiteTailleFichiers disque(10);
            QVERIFY(!e.Ecrire(Octets(20000)));
            premiere = e.Erreur();
        }
        QVERIFY(!premiere.isEmpty());
        QVERIFY(!e.Ecrire(QByteArray("x")));
        QCOMPARE(e.Peripherique()->write("y"), qint64(-1));
        QVERIFY(!e.Valider());
        QCOMPARE(e.Erreur(), premiere);
        QCOMPARE(LireOctets(cible), kPrecedent);
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});
    }

    // A file that cannot be created says why; a writing cancelled, or dropped without
    // Valider(), leaves the previous file and no temporary file.
    void ouvertureEtAnnulation()
    {
        EcritureFichier absent(chemin(QStringLiteral("pas/de/dossier.txt")));
        QVERIFY(!absent.Ouvrir());
        QVERIFY(!absent.Erreur().isEmpty());
        QVERIFY(!absent.Valider());
        QString erreur;
        QVERIFY(!EcrireFichier(chemin(QStringLiteral("pas/de/dossier.txt")), "x", &erreur));
        QVERIFY(!erreur.isEmpty());
        QVERIFY(!EcrireFichier(m_dossier.path(), "x", &erreur));   // a folder as target

        const QString cible = precedent(QStringLiteral("cible.txt"));
        {
            EcritureFichier e(cible);
            QVERIFY(e.Ouvrir());
            QVERIFY(e.Ecrire(Octets(30000)));
            e.Annuler();
            QVERIFY(!e.Valider());
        }
        {
            EcritureFichier e(cible);
            QVERIFY(e.Ouvrir());
            QVERIFY(e.Ecrire(Octets(300)));
        }
        QCOMPARE(LireOctets(cible), kPrecedent);
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});
    }
};

QTEST_MAIN(TestEcritureFichier)
#include "tst_ecriturefichier.moc"
