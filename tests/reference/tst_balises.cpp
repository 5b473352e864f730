// Tags: the list window's own statements (search on the name only, deletion with
// the tag's links) and the creation dialog, opened from the list or on its own.
#include "support/soutien.h"
#include "support/fenetres.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantcategories.h"
#include "reference/unit_gestioncategories.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Soutien;

// Like the author tests, each test opens a new collection in init and closes it in cleanup. Here
// the list shows the tag names in column 0.
class TestBalises : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

    static GrilleTexte* grille() { return Gestioncategories->StringGrid1; }
    static QString item() { return QStringLiteral("MenuItem6"); }

private slots:
    // Gestioncategories and Assistantcategories are shared by every test. This stops a previous
    // search or typed name from leaking into the next test.
    void init()
    {
        Scenario::Activer();
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
        Gestioncategories->TexteRecherche.clear();
        Assistantcategories->Edit1->clear();
    }
    void cleanup() { FermerCollectionOuverte(); }

    // "isme" matches only inside Mentalisme, and "d'or" puts an apostrophe into the searched text.
    // An empty text lists all three tags in name order.
    void rechercheSurLeNom_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("partie du nom") << "isme" << QStringList{"Mentalisme"};
        QTest::newRow("apostrophe") << "d'or" << QStringList{"Pièce d'or"};
        QTest::newRow("tout") << "" << QStringList{"Close-up", "Mentalisme", "Pièce d'or"};
    }
    void rechercheSurLeNom()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, attendus);
        // The doubled apostrophe is SQL escaping, so the stored name is Pièce d'or.
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie(nom) VALUES ('Mentalisme')"),
                           QStringLiteral("INSERT INTO categorie(nom) VALUES ('Close-up')"),
                           QStringLiteral("INSERT INTO categorie(nom) VALUES ('Pièce d''or')")});
        QStringList lus;
        DansListe(item(), Gestioncategories, [&] {
            Scenario::RepondreAvecSaisie(mrOk, texte);
            Gestioncategories->BitBtn4->click();
            lus = Colonne(grille(), 0);
        });
        QCOMPARE(lus, attendus);
        QCOMPARE(Scenario::Dialogues().value(0).texte, QStringLiteral("Rechercher une balise :"));
        QCOMPARE(grille()->Cells(0, 0), QStringLiteral("Balises"));
    }

    // All four links of tag 3 go with it. Both links of tag 4 stay, including (4,3,1), which
    // points at the same record as the deleted (3,3,1). So the links are removed by tag, not by
    // record.
    void suppressionAvecSesLiens()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie(id,nom) VALUES (3,'Close-up')"),
                           QStringLiteral("INSERT INTO categorie(id,nom) VALUES (4,'Mentalisme')"),
                           // three routines and one document carry tag 3; tag 4 stays on its records
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (3,3,1)"),
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (3,3,2)"),
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (3,3,5)"),
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (3,2,1)"),
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (4,3,1)"),
                           QStringLiteral("INSERT INTO lnk_categories(id_categorie,dest,id_dest) VALUES (4,1,3)")});
        QStringList affiches;
        DansListe(item(), Gestioncategories, [&] {
            // In the sorted list, row 1 is Close-up.
            grille()->SetRow(1);
            Scenario::Repondre(mrYes);
            Gestioncategories->BitBtn2->click();
            affiches = Colonne(grille(), 0);
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer la catégorie Close-up ?"));
        QCOMPARE(affiches, QStringList{QStringLiteral("Mentalisme")});
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id) FROM categorie")).toString(),
                 QStringLiteral("4"));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id_categorie || ':' || dest || ':' || id_dest) "
                                                      "FROM (SELECT * FROM lnk_categories ORDER BY id)")).toString(),
                 QStringLiteral("4:3:1,4:1:3"));
    }

    // With no tags, delete shows no confirmation.
    void tableVide_suppressionSansEffet()
    {
        DansListe(item(), Gestioncategories, [] { Gestioncategories->BitBtn2->click(); });
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void creationEtDoublon_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("enregistre");   // empty: refused
        QTest::newRow("nouvelle, rognée") << "  A travailler " << "A travailler";
        QTest::newRow("casse seule") << "close-UP" << "";
    }
    // DansListe opens the list, and DansDialogue opens the creation dialog through BitBtn1. The
    // grid is read after the dialog has closed, or been rejected when it was refused.
    void creationEtDoublon()
    {
        QFETCH(QString, saisi);
        QFETCH(QString, enregistre);
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie(nom) VALUES ('Close-up')")});
        bool ouvert = false;
        QStringList affiches;
        DansListe(item(), Gestioncategories, [&] {
            DansDialogue(Assistantcategories, [&] {
                QTest::keyClicks(Assistantcategories->Edit1, saisi);
                Assistantcategories->Button1->click();
                ouvert = Assistantcategories->isVisible();
            }, [] { Gestioncategories->BitBtn1->click(); });
            affiches = Colonne(grille(), 0);
        });
        const QString lus = LireValeur(m_fichier, QStringLiteral("SELECT group_concat(nom, '|') FROM "
                                                                 "(SELECT nom FROM categorie ORDER BY nom)")).toString();
        // A refusal leaves the dialog open until DansDialogue rejects it. The box then holds the
        // trimmed input, for example "close-UP".
        if (enregistre.isEmpty()) {
            QVERIFY(ouvert);
            QCOMPARE(lus, QStringLiteral("Close-up"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Cette catégorie existe déjà !"));
            QCOMPARE(Assistantcategories->Edit1->text(), saisi.trimmed());   // kept for the next showing
        } else {
            QVERIFY(!ouvert);
            // "A travailler" sorts before "Close-up", which gives "A travailler|Close-up".
            QCOMPARE(lus, QStringLiteral("%1|Close-up").arg(enregistre));
            QCOMPARE(affiches, (QStringList{enregistre, QStringLiteral("Close-up")}));
            // After a save the box is empty, unlike after a refusal.
            QVERIFY(Assistantcategories->Edit1->text().isEmpty());
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    // As from the record picker: the list window is refreshed although not on screen.
    void creationHorsListe_rafraichitLaListe()
    {
        // On an empty table the grid holds only its title row. The later read therefore shows that
        // saving from the dialog alone refilled the grid.
        Gestioncategories->RemplirGrille();
        QCOMPARE(grille()->RowCount(), 1);
        DansDialogue(Assistantcategories, [] {
            QTest::keyClicks(Assistantcategories->Edit1, QStringLiteral("Mentalisme"));
            Assistantcategories->Button1->click();
        }, [] { Assistantcategories->ShowModal(); });
        QCOMPARE(Colonne(grille(), 0), QStringList{QStringLiteral("Mentalisme")});
    }
};

OMBRELIS_TEST_MAIN(TestBalises)
#include "tst_balises.moc"
