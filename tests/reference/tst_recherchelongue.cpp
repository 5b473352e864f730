// A search text as long as the lists' search boxes take (32,767 characters, each up
// to 3 bytes in UTF-8 there, or 4 for a pair) reaches SQL as one LIKE pattern: the
// record holding it is found and no failure shows, in the lists of every kind of
// search prompt.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "common/fenetreliste.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_gestioncategories.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestionrangements.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
struct Liste {
    const char* nom;
    const char* item;
    std::function<FenetreListe*()> fenetre;
    const char* question;
    const char* insertion;   // %1: the name
    int colonneNom;
};

const QList<Liste>& listes()
{
    static const QList<Liste> l = {
        {"rangements", "MenuItem7", [] { return GestionRangements; }, "Rechercher un rangement :",
         "INSERT INTO rangement(nom,description) VALUES ('%1','')", 0},
        {"balises", "MenuItem6", [] { return Gestioncategories; }, "Rechercher une balise :",
         "INSERT INTO categorie(nom) VALUES ('%1')", 0},
        // The prompt with a check box, whose edit box sits on a panel.
        {"moteurs", "MenuItem63", [] { return Gestionmoteursderecherche; }, "Rechercher un moteur de recherche :",
         "INSERT INTO moteurs(id,nom,url,actif) VALUES ((SELECT IFNULL(MAX(id),0)+1 FROM moteurs),'%1','https://x',1)",
         1},
    };
    return l;
}
} // namespace

class TestRechercheLongue : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void init()
    {
        Scenario::Activer();
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanup() { FermerCollectionOuverte(); }

    void texteLongTrouve_data()
    {
        QTest::addColumn<int>("liste");
        QTest::addColumn<QString>("texte");
        const QString euro17000 = QString(17000, QChar(0x20AC));   // 51,000 bytes
        const QString euroPlein = QString(32767, QChar(0x20AC));   // the box full: 98,301 bytes
        QString carte;   // U+1F0A1, 4 bytes: as many as the box holds
        for (int i = 0; i < 32767 / 2; ++i)
            carte += QString::fromUcs4(U"\U0001F0A1");
        for (int i = 0; i < listes().size(); ++i) {
            const QByteArray nom = listes()[i].nom;
            QTest::newRow(nom + ", 17 000 €") << i << euro17000;
            QTest::newRow(nom + ", boîte pleine de €") << i << euroPlein;
        }
        QTest::newRow("rangements, caractères de 4 octets") << 0 << carte;
    }
    void texteLongTrouve()
    {
        QFETCH(int, liste);
        QFETCH(QString, texte);
        const Liste& l = listes()[liste];
        const QString cherche = QStringLiteral("Malle ") + texte + QStringLiteral(" fin");
        ExecuterPrincipal({QString::fromLatin1(l.insertion).arg(cherche),
                           QString::fromLatin1(l.insertion).arg(QStringLiteral("Malle ") + texte.left(10))});
        FenetreListe* f = l.fenetre();
        QStringList trouves;
        DansListe(QString::fromLatin1(l.item), f, [&] {
            Scenario::RepondreAvecSaisie(mrOk, texte);
            auto* chercher = f->findChild<QAbstractButton*>(QStringLiteral("BitBtn4"));
            QVERIFY(chercher);
            chercher->click();
            trouves = Colonne(f->StringGrid1, l.colonneNom);
        });
        // No failure was shown: the prompt is the only dialog.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().texte, QString::fromUtf8(l.question));
        QCOMPARE(trouves.size(), 1);
        QVERIFY(trouves.first() == cherche);
    }

    // A run of "_" after the "%" the search puts in front: each place the "%" tries
    // used to walk the whole run again, so a full box of "_" and one "§" over long
    // descriptions froze the window for seconds (about two per description of
    // 100,000 characters). The run is now taken before the "%", as the engine does.
    // The time limit only guards against that freeze coming back: the search itself
    // takes a few milliseconds.
    void soulignesApresPourcent()
    {
        const QString a100000 = QStringLiteral("replace(hex(zeroblob(50000)),'0','a')");
        QStringList instructions;
        for (int i = 0; i < 20; ++i)
            instructions << QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Malle %1',%2)")
                                .arg(i)
                                .arg(a100000);
        // Found: the "§" stands after more than 32,766 other characters.
        instructions << QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Coffre', %1 || '§' || %1)")
                            .arg(a100000)
                     // Not found: too few characters before it.
                     << QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Valise', "
                                       "substr(%1, 1, 32765) || '§' || %1)")
                            .arg(a100000);
        ExecuterPrincipal(instructions);

        const QString texte = QString(32766, u'_') + QStringLiteral("§");
        QStringList trouves;
        QElapsedTimer chrono;
        DansListe(QStringLiteral("MenuItem7"), GestionRangements, [&] {
            Scenario::RepondreAvecSaisie(mrOk, texte);
            auto* chercher = GestionRangements->findChild<QAbstractButton*>(QStringLiteral("BitBtn4"));
            QVERIFY(chercher);
            chrono.start();
            chercher->click();
            trouves = Colonne(GestionRangements->StringGrid1, 0);
        });
        const qint64 duree = chrono.elapsed();
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(trouves, QStringList{QStringLiteral("Coffre")});
        OMBRELIS_VERIFIER_MESURE(duree < 5000, qPrintable(QString::number(duree) + QStringLiteral(" ms")));
    }
};

OMBRELIS_TEST_MAIN(TestRechercheLongue)
#include "tst_recherchelongue.moc"
