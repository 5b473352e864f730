#include "support/soutien.h"

#include "common/ecriturefichier.h"
#include "common/outils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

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
// Each way with its name in the rows.
const std::pair<const char*, Maniere> kManieres[] = {
    {"une fois", Maniere::UneFois}, {"par morceaux", Maniere::ParMorceaux}, {"par périphérique", Maniere::ParPeripherique}};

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

// What a writing on a full disk gave, seen from outside the child that made it.
struct DisquePlein {
    QString indisponible;   // why no full disk could be made here; empty when it was
    QString panne;          // the child ended without an answer (it crashed...)
    bool ok = true;
    QString erreur;
    QByteArray cible;       // what the target holds afterwards
    QStringList fichiers;   // the folder's files besides the filler
};

bool EcrireTout(int fd, const QByteArray& octets)
{
    for (qsizetype fait = 0; fait < octets.size();) {
        const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

// A disk that is really full: a small file system of its own (tmpfs) mounted on
// `dossier` inside a mount namespace of a child process, so that no one else sees
// it and it goes away with the child. The target holds kPrecedent, a filler takes
// all the room but `libre` bytes, then the writing runs there. A device that is
// always full (/dev/full) does not serve: the writer goes through a temporary file
// beside its target and renames it, which a device cannot take.
DisquePlein EcrireSurDisquePlein(Maniere maniere, const QString& dossier, const QByteArray& octets, qint64 libre)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return {QStringLiteral("pipe : ") + TexteSysteme(errno)};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {QStringLiteral("fork : ") + TexteSysteme(errno)};
    if (pid == 0) {
        ::close(tube[0]);
        const auto finir = [&](const QList<QByteArray>& champs) {
            EcrireTout(tube[1], champs.join('\0'));
            ::_exit(0);
        };
        const auto indisponible = [&](const char* etape) {
            finir({"indisponible", QByteArray(etape) + " : " + TexteSysteme(errno).toUtf8()});
        };
        const QByteArray d = QFile::encodeName(dossier);
        // A mount namespace of its own; without the right to make one, inside a user
        // namespace of its own as well, where this process is root.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
            const QByteArray uid = "0 " + QByteArray::number(::geteuid()) + " 1";
            const QByteArray gid = "0 " + QByteArray::number(::getegid()) + " 1";
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                indisponible("unshare");
            for (const auto& [fichier, texte] : {std::pair{"/proc/self/setgroups", QByteArray("deny")},
                                                 std::pair{"/proc/self/uid_map", uid},
                                                 std::pair{"/proc/self/gid_map", gid}}) {
                const int fd = ::open(fichier, O_WRONLY);
                if (fd < 0 || !EcrireTout(fd, texte))
                    indisponible(fichier);
                ::close(fd);
            }
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", d.constData(), "tmpfs", 0, "size=256k") != 0)
            indisponible("mount");
        const QString cible = QDir(dossier).filePath(QStringLiteral("cible.txt"));
        QFile precedent(cible);
        if (!precedent.open(QIODevice::WriteOnly) || precedent.write(kPrecedent) != kPrecedent.size())
            indisponible("fichier précédent");
        precedent.close();
        const int fd = ::open(QFile::encodeName(QDir(dossier).filePath(QStringLiteral("remplissage"))).constData(),
                              O_WRONLY | O_CREAT, 0600);
        const QByteArray bloc(4096, 'x');
        qint64 rempli = 0;
        for (ssize_t n; (n = ::write(fd, bloc.constData(), size_t(bloc.size()))) > 0;)
            rempli += n;
        if (fd < 0 || errno != ENOSPC || rempli < libre || ::ftruncate(fd, rempli - libre) != 0)
            indisponible("remplissage");
        ::close(fd);

        QString erreur;
        const bool ok = Ecrire(maniere, cible, octets, erreur);
        QStringList fichiers = QDir(dossier).entryList(QDir::Files, QDir::Name);
        fichiers.removeAll(QStringLiteral("remplissage"));
        finir({"fait", ok ? "1" : "0", erreur.toUtf8(), LireOctets(cible), fichiers.join(u'/').toUtf8()});
    }
    ::close(tube[1]);
    QByteArray recu;
    char tampon[4096];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        recu.append(tampon, n);
    }
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    const QList<QByteArray> champs = recu.split('\0');
    if (champs.value(0) == "indisponible")
        return {QString::fromUtf8(champs.value(1))};
    DisquePlein r;
    if (champs.value(0) != "fait" || champs.size() != 5) {
        r.panne = QStringLiteral("l'écriture sur le disque plein n'a rien rendu (statut %1)").arg(statut);
        return r;
    }
    r.ok = champs[1] == "1";
    r.erreur = QString::fromUtf8(champs[2]);
    r.cible = champs[3];
    r.fichiers = QString::fromUtf8(champs[4]).split(u'/', Qt::SkipEmptyParts);
    return r;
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
        for (const auto& [nom, maniere] : kManieres) {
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
        // The system's own reason, never a generic "unknown error".
        QCOMPARE(erreur, TexteSysteme(EFBIG));
        QCOMPARE(LireOctets(cible), kPrecedent);
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});

        // The same writing with room replaces the file with every byte.
        QVERIFY(Ecrire(Maniere(maniere), cible, Octets(taille), erreur));
        const QByteArray ecrit = LireOctets(cible);
        QVERIFY(ecrit.size() >= taille);
        QVERIFY(ecrit.contains(Octets(taille)));
        QCOMPARE(fichiersDuDossier(), QStringList{QStringLiteral("cible.txt")});
    }

    // A disk with no room left, or with room for the start of the file only: the
    // writing fails with the system's reason, at the write or at the final flush,
    // and the previous file stays as it was with no temporary file beside it.
    void disquePlein_data()
    {
        QTest::addColumn<int>("maniere");
        QTest::addColumn<int>("taille");
        QTest::addColumn<qint64>("libre");
        for (const auto& [nom, maniere] : kManieres) {
            QTest::addRow("%s, petit, plus de place", nom) << int(maniere) << 10000 << qint64(0);
            QTest::addRow("%s, petit, place pour le début", nom) << int(maniere) << 10000 << qint64(4096);
            QTest::addRow("%s, grand, plus de place", nom) << int(maniere) << 100000 << qint64(0);
            QTest::addRow("%s, grand, place pour le début", nom) << int(maniere) << 100000 << qint64(8192);
        }
    }
    void disquePlein()
    {
        QFETCH(int, maniere);
        QFETCH(int, taille);
        QFETCH(qint64, libre);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const DisquePlein r = EcrireSurDisquePlein(Maniere(maniere), dossier.path(), Octets(taille), libre);
        if (!r.indisponible.isEmpty())
            QSKIP(qPrintable(QStringLiteral("pas de disque plein possible ici : ") + r.indisponible));
        QVERIFY2(r.panne.isEmpty(), qPrintable(r.panne));
        QVERIFY(!r.ok);
        QCOMPARE(r.erreur, TexteSysteme(ENOSPC));
        QCOMPARE(r.cible, kPrecedent);
        QCOMPARE(r.fichiers, QStringList{QStringLiteral("cible.txt")});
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
        QCOMPARE(premiere, TexteSysteme(EFBIG));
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
