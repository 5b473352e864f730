/*
 * Drives the technique list and its editor through their windows against a collection created in a
 * temporary folder, and checks both what the windows show and what reaches the collection file.
 * Before each test, init turns on scripted dialogues and empties the technique, author, document,
 * routine and link tables; most tests then seed three techniques with semer. The helpers nest the
 * windows: dansListe opens the list from the menu, dansEditeur opens the editor from a list
 * button, and choisirCreateur opens the author picker from the editor's creator box. Answers to
 * prompts are queued before the click that raises them, and the recorded dialogues are checked
 * afterwards.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_gestiontechniques.h"
#include "reference/unit_recherchesqlauteur.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Runs `f` inside the technique list opened from the menu, closing every window it
// may have left open so that a failed check cannot hang the run.
void dansListe(std::function<void()> f)
{
    DansListe(QStringLiteral("MenuItem50"), Gestiontechniques, f, Fermeture::Fermer,
              {RechercheSQLAuteur, Editiontechnique});
}

// Opens the technique editor by clicking `bouton` on the list and runs `f` while it is shown. The
// tests pass BitBtn1 to create and BitBtn3 to edit the selected row, as the window titles checked
// below show. The author picker is named so that it is closed too if `f` leaves it open.
void dansEditeur(QPushButton* bouton, std::function<void()> f)
{
    DansDialogue(Editiontechnique, f, [bouton] { bouton->click(); }, {RechercheSQLAuteur});
}

// A click on the creator box opens the author picker; `f` acts inside it.
void choisirCreateur(std::function<void()> f)
{
    // The picker opens from a mouse click on the creator box Edit6, so the box itself serves as
    // the button.
    DansDialogue(RechercheSQLAuteur, f, [] { QTest::mouseClick(Editiontechnique->Edit6, Qt::LeftButton); });
}

// Hands the author picker to the shared selection helper, which takes `nom` there; callers run it
// inside choisirCreateur.
void prendreDansLeSelecteur(const QString& nom) { ChoisirDansSelecteur(nom, RechercheSQLAuteur); }

GrilleTexte* grille() { return Gestiontechniques->StringGrid1; }

// Colonne lists only the data rows under the header, so index 0 is grid row 1. With the seeded
// list, "Forçage" is at index 1 and gives row 2. An absent name gives -1 + 1 = 0, the header row.
int ligneDe(const QString& nom) { return int(Colonne(grille(), 1).indexOf(nom)) + 1; }

// Path of the open collection file, which Lire and LireValeur read directly to check what the
// windows wrote.
QString fichier() { return BaseCollection->FichierCollection; }

// A tab counts as shown only if it is both visible and enabled in the editor's page control. A new
// technique is expected to have TabSheet2 and TabSheet3 hidden in this sense.
bool ongletVisible(QWidget* onglet)
{
    QTabWidget* p = Editiontechnique->PageControl1;
    return p->isTabVisible(p->indexOf(onglet)) && p->isTabEnabled(p->indexOf(onglet));
}

} // namespace

// Each private slot is one Qt Test case. m_dossier holds the collection for the whole run, and
// QTemporaryDir removes it when the object is destroyed.
class TestTechniques : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Three techniques; "Forçage" is linked to two documents and one routine,
    // "Empalmage" to one document.
    void semer()
    {
        // Technique 12 points to author 99, which does not exist, and technique 11 has author 0,
        // so the editor tests can check creators that name no author. The names contain an
        // apostrophe, written doubled in SQL, and a percent sign for the search cases.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo'),(3,'Élie')"),
            QStringLiteral("INSERT INTO techniques (id,nom,id_auteur,description) VALUES "
                           "(10,'Forçage',2,'classique'),(11,'Empalmage',0,''),(12,'L''Ascension 100%',99,'')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur) VALUES (1,'Livre B',1),(2,'Livre A',0),(3,'Autre',2)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (1,'Tour',3),(2,'Autre tour',1)"),
            QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES "
                           "(10,2,1),(10,2,2),(10,3,1),(11,2,3)"),
        });
    }

private slots:
    // One collection serves every test; init empties its tables rather than creating a new
    // collection.
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Dialogues are then recorded in Scenario::Dialogues and answered from what the test
        // queues, so no prompt blocks the run.
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM techniques"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("DELETE FROM lnk_techniques")});
        // The list keeps its search text between openings (see
        // fermerOublieLaRecherche_barreDeTitreLaGarde), so it is cleared here to stop one test's
        // filter from hiding another test's rows.
        Gestiontechniques->TexteRecherche.clear();
    }

    // The search matches part of the name regardless of ASCII case ("AGE" finds Empalmage and
    // Forçage). It takes an apostrophe and a percent sign literally, so "100%" finds only one
    // name. Cancelling the prompt shows all three techniques again.
    void recherche_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("partie du nom") << int(mrOk) << "AGE" << QStringList{"Empalmage", "Forçage"};
        QTest::newRow("apostrophe") << int(mrOk) << "L'As" << QStringList{"L'Ascension 100%"};
        QTest::newRow("pour cent") << int(mrOk) << "100%" << QStringList{"L'Ascension 100%"};
        QTest::newRow("sans résultat") << int(mrOk) << "zzz" << QStringList{};
        QTest::newRow("annuler montre tout") << int(mrCancel) << "AGE"
                                             << QStringList{"Empalmage", "Forçage", "L'Ascension 100%"};
    }
    void recherche()
    {
        QFETCH(int, reponse);
        QFETCH(QString, texte);
        QFETCH(QStringList, attendus);
        semer();
        // `tous` is read before the search, so the test also proves that the unfiltered list is
        // sorted by name.
        QStringList tous;
        QStringList noms;
        dansListe([&] {
            tous = Colonne(grille(), 1);
            // The answer and its text must be queued before the click, because the prompt is
            // raised during the click.
            Scenario::RepondreAvecSaisie(reponse, texte);
            Gestiontechniques->BitBtn4->click();
            noms = Colonne(grille(), 1);
        });
        QCOMPARE(tous, (QStringList{"Empalmage", "Forçage", "L'Ascension 100%"}));
        QCOMPARE(noms, attendus);
        // The search prompt is the first dialogue recorded in the test; its buttons are listed
        // with Annuler first.
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher la technique :"));
        QCOMPARE(d.legendes, (QStringList{"Annuler", "Rechercher"}));
    }

    // When dansListe closes the list, the search is dropped, so the next opening shows all three
    // techniques. When the list is closed with its own close(), the filter is kept, so the next
    // opening shows only "Empalmage".
    void fermerOublieLaRecherche_barreDeTitreLaGarde()
    {
        semer();
        QStringList noms;
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Emp"));
            Gestiontechniques->BitBtn4->click();
        });
        dansListe([&] { noms = Colonne(grille(), 1); });
        QCOMPARE(noms.size(), 3);
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Emp"));
            Gestiontechniques->BitBtn4->click();
            Gestiontechniques->close();
        });
        dansListe([&] { noms = Colonne(grille(), 1); });
        QCOMPARE(noms, QStringList{"Empalmage"});
    }

    // A new technique opens with empty boxes, Valider disabled until a name is typed, and the link
    // tabs hidden. The name is stored trimmed, a Tab typed in the description stays a tab
    // character, and the creator is stored as 0.
    void creerUneTechnique()
    {
        semer();
        QStringList noms;
        dansListe([&] {
            // Editing a technique that has a creator first: its creator must not leak.
            grille()->SetRow(ligneDe(QStringLiteral("Forçage")));
            // Button2 leaves the editor without saving, yet IdAuteur still reads 2 afterwards.
            // That is why the new technique's stored creator is checked at the end.
            dansEditeur(Gestiontechniques->BitBtn3, [] { Editiontechnique->Button2->click(); });
            QCOMPARE(Editiontechnique->IdAuteur, qint64(2));

            dansEditeur(Gestiontechniques->BitBtn1, [] {
                QCOMPARE(Editiontechnique->windowTitle(), QStringLiteral("Nouvelle technique"));
                QVERIFY(Editiontechnique->Edit2->text().isEmpty());
                QVERIFY(Editiontechnique->Edit6->text().isEmpty());
                QVERIFY(Editiontechnique->Memo1->toPlainText().isEmpty());
                QVERIFY(!Editiontechnique->Button1->isEnabled());
                QVERIFY(!ongletVisible(Editiontechnique->TabSheet2));
                QVERIFY(!ongletVisible(Editiontechnique->TabSheet3));
                QTest::keyClicks(Editiontechnique->Edit2, QStringLiteral("  Double lift  "));
                QVERIFY(Editiontechnique->Button1->isEnabled());
                // The Tab key goes to the memo and must end up in the text as "\t" rather than
                // move the focus away.
                Editiontechnique->Memo1->setFocus();
                QTest::keyClicks(Editiontechnique->Memo1, QStringLiteral("a"));
                QTest::keyClick(Editiontechnique->Memo1, Qt::Key_Tab);
                QTest::keyClicks(Editiontechnique->Memo1, QStringLiteral("b"));
                Editiontechnique->Button1->click();
                // A valid save closes the editor.
                QVERIFY(!Editiontechnique->isVisible());
            });
            noms = Colonne(grille(), 1);
        });
        // "Double lift" sorts first only because it was stored trimmed, without its leading
        // blanks.
        QCOMPARE(noms, (QStringList{"Double lift", "Empalmage", "Forçage", "L'Ascension 100%"}));
        const auto lu = Lire(fichier(), QStringLiteral("SELECT id_auteur,description FROM techniques WHERE nom='Double lift'"));
        QCOMPARE(lu.size(), 1);
        // The creator is 0, not the 2 that the earlier edit left in IdAuteur.
        QCOMPARE(lu[0][0].toLongLong(), qint64(0));
        QCOMPARE(lu[0][1].toString(), QStringLiteral("a\tb"));
    }

    // After a creation from row 3 the selected row index stays 3. "Zig" sorts last, so row 3 still
    // holds "L'Ascension 100%".
    void ligneGardeeApresEnregistrement()
    {
        semer();
        int ligne = 0;
        dansListe([&] {
            grille()->SetRow(3);
            dansEditeur(Gestiontechniques->BitBtn1, [] {
                Editiontechnique->Edit2->setText(QStringLiteral("Zig"));
                Editiontechnique->Button1->click();
            });
            ligne = grille()->Row();
        });
        QCOMPARE(ligne, 3);
    }

    // Names are compared trimmed and with ASCII-only case folding: "FORçAGE" matches "Forçage",
    // but "FORÇAGE" does not, because Ç and ç differ outside ASCII. When editing, the technique's
    // own name in another case is accepted, while another technique's name is refused.
    void nomsEnDouble_data()
    {
        QTest::addColumn<bool>("edition");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("création, casse ASCII") << false << "FORçAGE" << true;
        QTest::newRow("création, blancs autour") << false << "  empalmage " << true;
        QTest::newRow("création, accent d'une autre casse") << false << "FORÇAGE" << false;
        QTest::newRow("édition, nom d'un autre") << true << "EMPALMAGE" << true;
        QTest::newRow("édition, son propre nom") << true << "forçage" << false;
    }
    void nomsEnDouble()
    {
        QFETCH(bool, edition);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        semer();
        bool resteOuvert = false;
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Forçage")));
            dansEditeur(edition ? Gestiontechniques->BitBtn3 : Gestiontechniques->BitBtn1, [&] {
                Editiontechnique->Edit2->setText(saisi);
                Editiontechnique->Button1->click();
                // A refused save leaves the editor open; this is read before the helper closes the
                // editor.
                resteOuvert = Editiontechnique->isVisible();
            });
        });
        QCOMPARE(resteOuvert, refuse);
        const int n = LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM techniques")).toInt();
        const QString nom10 = LireValeur(fichier(), QStringLiteral("SELECT nom FROM techniques WHERE id=10")).toString();
        // On refusal, the error is the last dialogue, the count stays 3 and id 10 keeps its name.
        // Otherwise there is no dialogue at all: a creation adds a fourth row, and an edition
        // renames id 10 to the text exactly as typed.
        if (refuse) {
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Cette technique existe déjà !"));
            QCOMPARE(n, 3);
            QCOMPARE(nom10, QStringLiteral("Forçage"));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            QCOMPARE(n, edition ? 3 : 4);
            QCOMPARE(nom10, edition ? saisi : QStringLiteral("Forçage"));
        }
    }

    // Opens the editor directly in creation mode, without the list or any seeding. A name made
    // only of blanks keeps Valider disabled, so the click saves nothing and the table stays empty.
    void nomBlancDesactiveValider()
    {
        bool resteOuvert = false;
        bool valider = true;
        Editiontechnique->DefinirModeCreation();
        DansDialogue(
            Editiontechnique,
            [&] {
                Editiontechnique->Edit2->setText(QStringLiteral("   "));
                Editiontechnique->Button1->click();
                resteOuvert = Editiontechnique->isVisible();
                valider = Editiontechnique->Button1->isEnabled();
            },
            [] { Editiontechnique->ShowModal(); });
        QVERIFY(resteOuvert);
        QVERIFY(!valider);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM techniques")).toInt(), 0);
    }

    // Editing Forçage opens on the first tab with both link tabs shown. The document grid lists
    // the linked titles sorted, each with its author, and author 0 gives an empty cell: "Livre A"
    // with "", then "Livre B" with Vernon. Routine 1 comes with its creator Élie.
    void editionMontreLaFicheEtSesLiens()
    {
        semer();
        QStringList docs, auteursDocs, routines, createurs;
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Forçage")));
            dansEditeur(Gestiontechniques->BitBtn3, [&] {
                QCOMPARE(Editiontechnique->windowTitle(), QStringLiteral("Edition d'une technique"));
                QCOMPARE(Editiontechnique->Edit2->text(), QStringLiteral("Forçage"));
                QCOMPARE(Editiontechnique->Edit6->text(), QStringLiteral("Marlo"));
                QCOMPARE(Editiontechnique->Memo1->toPlainText(), QStringLiteral("classique"));
                QVERIFY(Editiontechnique->Button1->isEnabled());
                QVERIFY(ongletVisible(Editiontechnique->TabSheet2));
                QVERIFY(ongletVisible(Editiontechnique->TabSheet3));
                QCOMPARE(Editiontechnique->PageControl1->currentWidget(), Editiontechnique->TabSheet1);
                docs = Colonne(Editiontechnique->StringGrid5, 1);
                auteursDocs = Colonne(Editiontechnique->StringGrid5, 2);
                routines = Colonne(Editiontechnique->StringGrid6, 1);
                createurs = Colonne(Editiontechnique->StringGrid6, 2);
            });
        });
        QCOMPARE(docs, (QStringList{"Livre A", "Livre B"}));
        QCOMPARE(auteursDocs, (QStringList{"", "Vernon"}));
        QCOMPARE(routines, QStringList{"Tour"});
        QCOMPARE(createurs, QStringList{"Élie"});

        // The lists of a technique without links are emptied, not kept from before.
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("L'Ascension 100%")));
            dansEditeur(Gestiontechniques->BitBtn3, [&] {
                docs = Colonne(Editiontechnique->StringGrid5, 1);
                routines = Colonne(Editiontechnique->StringGrid6, 1);
                // A creator id that names no author shows an empty box.
                QVERIFY(Editiontechnique->Edit6->text().isEmpty());
                // The unknown id is kept as read even though the box stays empty.
                QCOMPARE(Editiontechnique->IdAuteur, qint64(99));
            });
        });
        QVERIFY(docs.isEmpty());
        QVERIFY(routines.isEmpty());
    }

    // Button1 leaves the picker without a choice and keeps Marlo. Picking Vernon sets both the box
    // and IdAuteur (1), and BitBtn5 empties the box. Picking Élie and then saving writes her id 3
    // to the row.
    void choisirEtEffacerLeCreateur()
    {
        semer();
        QString apresAnnuler, apresChoix, apresEffacer;
        qint64 idChoisi = -1;
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Forçage")));
            dansEditeur(Gestiontechniques->BitBtn3, [&] {
                // Leaving the picker keeps the creator.
                choisirCreateur([] {
                    QCOMPARE(RechercheSQLAuteur->windowTitle(), QStringLiteral("Selectionnez un auteur / créateur"));
                    RechercheSQLAuteur->Button1->click();
                });
                apresAnnuler = Editiontechnique->Edit6->text();
                choisirCreateur([] { prendreDansLeSelecteur(QStringLiteral("Vernon")); });
                apresChoix = Editiontechnique->Edit6->text();
                idChoisi = Editiontechnique->IdAuteur;
                Editiontechnique->BitBtn5->click();
                apresEffacer = Editiontechnique->Edit6->text();
                choisirCreateur([] { prendreDansLeSelecteur(QStringLiteral("Élie")); });
                Editiontechnique->Button1->click();
            });
        });
        QCOMPARE(apresAnnuler, QStringLiteral("Marlo"));
        QCOMPARE(apresChoix, QStringLiteral("Vernon"));
        QCOMPARE(idChoisi, qint64(1));
        QVERIFY(apresEffacer.isEmpty());
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT id_auteur FROM techniques WHERE id=10")).toLongLong(), qint64(3));
    }

    // Emptying the creator and then leaving with Button2 must leave the stored creator 2
    // untouched.
    void annulerNEcritPasLeCreateur()
    {
        semer();
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Forçage")));
            dansEditeur(Gestiontechniques->BitBtn3, [&] {
                Editiontechnique->BitBtn5->click();
                Editiontechnique->Button2->click();
            });
        });
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT id_auteur FROM techniques WHERE id=10")).toLongLong(), qint64(2));
    }

    // After a deletion the selection moves up one row but never above row 1. Forçage on row 2
    // leaves row 1 selected, Empalmage on row 1 stays on row 1, and L'Ascension on row 3 leaves
    // row 2; a refused deletion keeps row 2. Only the deleted technique's link rows go.
    void supprimer_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("restantes");
        QTest::addColumn<QString>("liens");      // remaining link rows: technique/dest/id_dest
        QTest::addColumn<int>("ligneApres");
        QTest::newRow("liée à trois fiches") << "Forçage" << int(mrYes)
                                              << QStringList{"Empalmage", "L'Ascension 100%"} << "11/2/3" << 1;
        QTest::newRow("première ligne") << "Empalmage" << int(mrYes) << QStringList{"Forçage", "L'Ascension 100%"}
                                        << "10/2/1,10/2/2,10/3/1" << 1;
        QTest::newRow("dernière ligne") << "L'Ascension 100%" << int(mrYes) << QStringList{"Empalmage", "Forçage"}
                                        << "10/2/1,10/2/2,10/3/1,11/2/3" << 2;
        QTest::newRow("annulé") << "Forçage" << int(mrNo) << QStringList{"Empalmage", "Forçage", "L'Ascension 100%"}
                                << "10/2/1,10/2/2,10/3/1,11/2/3" << 2;
    }
    void supprimer()
    {
        QFETCH(QString, nom);
        QFETCH(int, reponse);
        QFETCH(QStringList, restantes);
        QFETCH(QString, liens);
        QFETCH(int, ligneApres);
        semer();
        QStringList noms;
        int ligne = 0;
        dansListe([&] {
            grille()->SetRow(ligneDe(nom));
            // The answer is queued before the delete click; mrNo refuses the deletion, as the
            // "annulé" row expects.
            Scenario::Repondre(reponse);
            Gestiontechniques->BitBtn2->click();
            noms = Colonne(grille(), 1);
            ligne = grille()->Row();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer la techniques ") + nom + QStringLiteral(" ?"));
        QCOMPARE(DernierDialogue().legendes, (QStringList{"Supprimer", "Annuler"}));
        QCOMPARE(noms, restantes);
        QCOMPARE(ligne, ligneApres);
        // group_concat over the link rows in sorted order builds a single string such as "11/2/3"
        // or "10/2/1,10/2/2,10/3/1", which is compared with the `liens` column.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(t, ',') FROM (SELECT id_technique || '/' || dest || '/' "
                                                      "|| id_dest AS t FROM lnk_techniques ORDER BY id_technique, dest, id_dest)"))
                     .toString(),
                 liens);
        // The documents and routines themselves stay.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM medias")).toInt(), 3);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM routines")).toInt(), 2);
    }

    // With no technique the grid holds only its header row, so delete and edit must neither ask
    // anything nor open the editor.
    void actionsSansLigneNeFontRien()
    {
        dansListe([] {
            QCOMPARE(grille()->RowCount(), 1);
            Gestiontechniques->BitBtn2->click();
            Gestiontechniques->BitBtn3->click();
            QVERIFY(!Editiontechnique->isVisible());
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
    }
};

OMBRELIS_TEST_MAIN(TestTechniques)
#include "tst_techniques.moc"
