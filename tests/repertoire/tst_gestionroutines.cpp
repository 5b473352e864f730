/*
 * Tests the routine list window opened by menu item MenuItem16, against a collection created in a
 * temporary folder for the whole run. The list is checked when empty, then for its grid columns,
 * greyed rows and two sort orders. It is also checked for simple and extended search, for deletion
 * together with link rows, and for walking through routines with the arrows of the editing window.
 * init empties every table the tests fill and unchecks the window's options, so each test inserts
 * its own rows. Values are captured inside the lambda while the window is open and compared only
 * after it has closed.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionroutines.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
GrilleTexte* grille() { return Gestionroutines->StringGrid1; }

void dansLaListe(const std::function<void()>& f)
{
    // Opens the list from MenuItem16, runs f while it is shown, then closes it with
    // Fermeture::Fermer; the recherche test relies on this close to drop the search.
    DansListe(QStringLiteral("MenuItem16"), Gestionroutines, f, Fermeture::Fermer, {editiontour});
}

QString fichier() { return BaseCollection->FichierCollection; }

// Three routines, one imported with a demonstration, one by a creator, and words
// that only the detailed texts or the creator's name hold.
void troisRoutines()
{
    // Zombie is imported and created by Houdini, Anneaux is not imported, and Balle d'or has NULL
    // isImport and demo. The doubled quote is SQL escaping that stores the name "Balle d'or".
    ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Houdini')"),
                       QStringLiteral("INSERT INTO routines (id,nom,id_createur,isImport,demo,description,modus) VALUES "
                                      "(1,'Zombie',1,1,'http://demo.fr','flotte','levitation'),"
                                      "(2,'Anneaux',0,0,'','anneaux chinois',''),"
                                      "(3,'Balle d''or',0,NULL,NULL,'','')")});
}
} // namespace

class TestGestionRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    // m_dossier lives as long as the test object, so the collection file stays valid until
    // cleanupTestCase closes it.
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // Every table that the tests insert into is emptied here, so the same ids can be reused by
        // each test.
        ExecuterPrincipal({QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM lnk_categories"), QStringLiteral("DELETE FROM lnk_techniques"),
                           QStringLiteral("DELETE FROM lnk_medias"), QStringLiteral("DELETE FROM lnk_materiels"),
                           QStringLiteral("DELETE FROM lnk_spectateurs"), QStringLiteral("DELETE FROM lnk_enchainements")});
        // colonnesGrisEtTri clicks both boxes and recherche can turn on the extended search;
        // without this reset those states would carry over to the next test.
        Gestionroutines->CheckBox1->setChecked(false);
        Gestionroutines->CheckBox2->setChecked(false);
        Gestionroutines->RechercheEtendue = false;
    }

    void listeVide()
    {
        int lignes = -1;
        QString compte;
        dansLaListe([&] {
            // With no routine the grid keeps only its header row, hence a count of 1.
            lignes = grille()->RowCount();
            compte = Gestionroutines->Label1->text();
            // BitBtn3 and BitBtn2 on an empty list must open no dialogue, which the check on
            // Scenario::Dialogues confirms.
            Gestionroutines->BitBtn3->click();
            Gestionroutines->BitBtn2->click();
        });
        QCOMPARE(lignes, 1);
        QCOMPARE(compte, QStringLiteral("0 routine(s) enregistrée(s)  "));
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void colonnesGrisEtTri()
    {
        troisRoutines();
        QList<QStringList> parNom, parDate;
        QList<bool> grises;
        bool demoCachee = false, demoMontree = false;
        QString compte;
        dansLaListe([&] {
            parNom = Lignes(grille());
            // Starts at 1 to skip the header row; only Zombie, the imported routine, comes out
            // greyed.
            for (int r = 1; r < grille()->RowCount(); ++r)
                grises << grille()->Grisee(r);
            compte = Gestionroutines->Label1->text();
            // Column 4 holds the "OUI" demo flag and starts hidden until CheckBox1 is ticked.
            demoCachee = grille()->isColumnHidden(4);
            Gestionroutines->CheckBox1->click();
            demoMontree = !grille()->isColumnHidden(4);
            // After CheckBox2 the order becomes Balle d'or, Anneaux, Zombie, which is ids 3, 2, 1.
            Gestionroutines->CheckBox2->click();
            parDate = Lignes(grille());
        });
        QCOMPARE(parNom, (QList<QStringList>{{"2", "Anneaux", "", "0", ""},
                                             {"3", "Balle d'or", "", "0", ""},
                                             {"1", "Zombie", "Houdini", "1", "OUI"}}));
        QCOMPARE(grises, (QList<bool>{false, false, true}));
        QCOMPARE(compte, QStringLiteral("3 routine(s) enregistrée(s)  "));
        QVERIFY(demoCachee);
        QVERIFY(demoMontree);
        QCOMPARE(parDate, (QList<QStringList>{{"3", "Balle d'or", "", "0", ""},
                                              {"2", "Anneaux", "", "0", ""},
                                              {"1", "Zombie", "Houdini", "1", "OUI"}}));
        // Columns 0 (id) and 3 (isImport) stay hidden, yet Lignes still reads their text.
        QVERIFY(grille()->isColumnHidden(0) && grille()->isColumnHidden(3));
    }

    void recherche_data()
    {
        // Matching ignores case ("ann" finds Anneaux, "houdini" finds Houdini). The modus text and
        // the creator's name are only searched when the extended option is ticked. The apostrophe
        // row puts a quote in the searched text.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("etendue");
        QTest::addColumn<QStringList>("trouves");
        QTest::newRow("nom") << "ann" << false << QStringList{"Anneaux"};
        QTest::newRow("description") << "flotte" << false << QStringList{"Zombie"};
        QTest::newRow("exécution, sans l'option") << "levitation" << false << QStringList{};
        QTest::newRow("exécution, avec l'option") << "levitation" << true << QStringList{"Zombie"};
        QTest::newRow("créateur, sans l'option") << "houdini" << false << QStringList{};
        QTest::newRow("créateur, avec l'option") << "houdini" << true << QStringList{"Zombie"};
        QTest::newRow("apostrophe") << "d'or" << false << QStringList{"Balle d'or"};
    }
    void recherche()
    {
        QFETCH(QString, texte);
        QFETCH(bool, etendue);
        QFETCH(QStringList, trouves);
        troisRoutines();
        QStringList noms, apresRetour;
        QString compte;
        // The input dialogue's checkbox is set to etendue before the dialogue appears.
        SurCaseDeSaisie([etendue](QCheckBox* c) { c->setChecked(etendue); });
        dansLaListe([&] {
            // The answer is queued before the click because BitBtn4 opens the input dialogue right
            // away.
            Scenario::RepondreAvecSaisie(mrOk, texte);
            Gestionroutines->BitBtn4->click();
            noms = Colonne(grille(), 1);
            compte = Gestionroutines->Label1->text();
        });
        Scenario::SurDialogue(nullptr);
        QCOMPARE(noms, trouves);
        // For example, one match gives "Résultat de la recherche : 1 routines(s)  ".
        QCOMPARE(compte, QStringLiteral("Résultat de la recherche : %1 routines(s)  ").arg(trouves.size()));
        QCOMPARE(Scenario::Dialogues().constFirst().texte, QStringLiteral("Rechercher une routine :"));
        // "Fermer" forgets the search: the menu shows everything again.
        dansLaListe([&] { apresRetour = Colonne(grille(), 1); });
        QCOMPARE(apresRetour.size(), 3);
    }

    // A search left in force by the title bar is dropped by the menu item itself.
    void leMenuVideLaRecherche()
    {
        troisRoutines();
        QStringList noms;
        // Closing by the title bar instead of Fermer leaves TexteRecherche set, which the next
        // check shows.
        DansListe(QStringLiteral("MenuItem16"), Gestionroutines, [] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("zombie"));
            Gestionroutines->BitBtn4->click();
        }, Fermeture::BarreDeTitre);
        QCOMPARE(Gestionroutines->TexteRecherche, QStringLiteral("zombie"));
        dansLaListe([&] { noms = Colonne(grille(), 1); });
        QCOMPARE(noms.size(), 3);
    }

    void suppressionAvecSesLiens()
    {
        troisRoutines();
        QStringList liens;
        // For each of ids 1 and 3 this gives one row per table with dest 3 where a dest column
        // exists, plus a category row with dest 1 and a technique row with dest 2. The count below
        // therefore gives 6 per routine.
        for (const char* t : {"INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,3,%1),(1,1,%1)",
                              "INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (1,3,%1),(1,2,%1)",
                              "INSERT INTO lnk_medias (id_media,id_dest) VALUES (1,%1)",
                              "INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,%1)",
                              "INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (1,%1)",
                              "INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (%1,1,1)"})
            for (int id : {1, 3})
                liens << QString::fromUtf8(t).arg(id);
        ExecuterPrincipal(liens);

        QStringList apres;
        int ligne = -1;
        dansLaListe([&] {
            // Row 0 is the header, and the rows are sorted by name: Anneaux, Balle d'or, Zombie.
            grille()->SetRow(2);   // "Balle d'or", id 3
            // Queues "Yes" for the confirmation that BitBtn2 asks before deleting.
            Scenario::Repondre(mrYes);
            Gestionroutines->BitBtn2->click();
            apres = Colonne(grille(), 1);
            ligne = grille()->Row();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer la routine Balle d'or ?"));
        QCOMPARE(apres, QStringList({"Anneaux", "Zombie"}));
        // After the deletion the selection moves up to row 1.
        QCOMPARE(ligne, 1);
        const QString compte = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM lnk_categories WHERE id_dest=%1 AND dest=3)"
            "+(SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=%1 AND dest=3)"
            "+(SELECT COUNT(*) FROM lnk_medias WHERE id_dest=%1)+(SELECT COUNT(*) FROM lnk_materiels WHERE id_dest=%1)"
            "+(SELECT COUNT(*) FROM lnk_spectateurs WHERE id_dest=%1)"
            "+(SELECT COUNT(*) FROM lnk_enchainements WHERE id_routine=%1)");
        QCOMPARE(LireValeur(fichier(), compte.arg(3)).toInt(), 0);
        QCOMPARE(LireValeur(fichier(), compte.arg(1)).toInt(), 6);
        // Rows of the same ids that belong to equipment and documentation stay.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=3")).toInt(), 1);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=3")).toInt(), 1);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM routines")).toInt(), 2);
    }

    // Opening row 2 of five, the walk goes right twice, saving each time, and
    // "Annuler" on row 4 ends it there. The last row shows no right arrow.
    void parcoursAvecLesFleches()
    {
        // All five routines start as imported, so a saved routine shows up as isImport 0.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,isImport) VALUES (1,'A',1),(2,'B',1),(3,'C',1),"
                                          "(4,'D',1),(5,'E',1)")});
        QStringList vus;
        QList<QPair<bool, bool>> fleches;
        // Each step registers the handler for the next window before clicking the arrow that opens
        // it, the same order as etape(0) before the BitBtn3 click. Steps 0 and 1 go right, and
        // step 2 cancels with Button2.
        std::function<void(int)> etape = [&](int n) {
            DansProchaineFenetre([&, n] {
                vus << editiontour->Edit1->text();
                fleches << qMakePair(editiontour->FlechePrecedente()->isVisible(),
                                     editiontour->FlecheSuivante()->isVisible());
                if (n < 2) {
                    etape(n + 1);
                    editiontour->FlecheSuivante()->click();
                } else {
                    editiontour->Button2->click();
                }
            });
        };
        int ligneFinale = -1;
        QPair<bool, bool> flechesDerniere;
        dansLaListe([&] {
            grille()->SetRow(2);
            etape(0);
            // Opens the editing window on the selected row 2, routine B.
            Gestionroutines->BitBtn3->click();
            // The list selection follows the walk, ending on D at row 4.
            ligneFinale = grille()->Row();
            grille()->SetRow(5);
            DansProchaineFenetre([&] {
                flechesDerniere = qMakePair(editiontour->FlechePrecedente()->isVisible(),
                                            editiontour->FlecheSuivante()->isVisible());
                editiontour->Button2->click();
            });
            // A double-click on row 5 (E) opens the last routine, whose window hides the right
            // arrow.
            DoubleCliquer(grille(), 5);
        });
        QCOMPARE(vus, QStringList({"B", "C", "D"}));
        QCOMPARE(fleches, (QList<QPair<bool, bool>>{{true, true}, {true, true}, {true, true}}));
        QCOMPARE(ligneFinale, 4);
        QCOMPARE(flechesDerniere, qMakePair(true, false));
        // The two routines left by an arrow were saved (no longer imported); the
        // one left by "Annuler" was not.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(isImport) FROM (SELECT isImport FROM routines "
                                                      "ORDER BY id)")).toString(),
                 QStringLiteral("1,0,0,1,1"));
    }
};

OMBRELIS_TEST_MAIN(TestGestionRoutines)
#include "tst_gestionroutines.moc"
