/*
 * Drives the sequence list and the sequence editor through their buttons and grids on a newly
 * opened collection, and checks both what the widgets show and what ends up in the database.
 * Before each test, init activates Scenario and empties and reseeds the authors, routines,
 * sequences, links and sheets, so every test starts from the same ids. Tests queue answers with
 * Scenario::Repondre or RepondreAvecSaisie and read the boxes that were shown back through
 * Dialogues and DernierDialogue. The helpers open the list from its menu item, select a sequence
 * by name, open the editor on it or on a new sequence, and run the test body inside. routinesDe
 * reads back the stored order of a sequence's routines; the first tests check SommeDurees, the
 * helper that adds durations, on its own.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editionenchainement.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionenchainements.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <stdexcept>

using namespace Soutien;

namespace {

// Short accessors to the application's global list window, editor, list grid and collection file,
// so that test bodies read as actions on them.
TGestionenchainements* liste() { return Gestionenchainements; }
TEditionenchainement* ed() { return Editionenchainement; }
GrilleTexte* grille() { return Gestionenchainements->StringGrid1; }
QString fichier() { return BaseCollection->FichierCollection; }

// Opens the list through menu item MenuItem29, runs f while it is shown, and then closes it the
// way fermeture says; recherchesql and the editor are passed as the other windows the run may
// open.
void dansListe(std::function<void()> f, Fermeture fermeture = Fermeture::Fermer)
{
    DansListe(QStringLiteral("MenuItem29"), Gestionenchainements, f, fermeture, {recherchesql, Editionenchainement});
}

// Opens sequence `nom` from the list in the editor and runs `f` inside it.
void editer(const QString& nom, std::function<void()> f)
{
    dansListe([&] {
        // Column 1 holds the names from grid row 1 on, so the name's index is shifted by one:
        // "Spectacle", at index 1 of {Gala, Spectacle}, selects row 2. A name that is not found
        // gives index -1, which becomes row 0.
        grille()->SetRow(int(Colonne(grille(), 1).indexOf(nom)) + 1);
        // BitBtn3 opens the editor on the selected row; f runs while it is shown, and recherchesql
        // is the picker it may open.
        DansDialogue(Editionenchainement, f, [] { liste()->BitBtn3->click(); }, {recherchesql});
    });
}

void creer(std::function<void()> f)
{
    // BitBtn1 opens the editor with no sequence loaded (creationEtNomsRefuses checks its creation
    // title), and f runs inside it.
    dansListe([&] { DansDialogue(Editionenchainement, f, [] { liste()->BitBtn1->click(); }, {recherchesql}); });
}

// Chooses the row named `nom` in the record picker that `bouton` opens (nothing
// chosen for an empty name: the picker is left).
void choisir(QWidget* declencheur, const QString& nom, bool clic = true)
{
    // Push buttons are clicked; a widget that is not a push button, such as the sheet box Edit4,
    // is passed with clic set to false and gets a left mouse click instead.
    Choisir([declencheur, clic] {
        if (clic)
            qobject_cast<QPushButton*>(declencheur)->click();
        else
            QTest::mouseClick(declencheur, Qt::LeftButton);
    }, nom);
}

QString routinesDe(qint64 id)
{
    // Lists each link as "routine:position", joined by spaces in position order, and sorts in the
    // subquery before group_concat. For the seeded Spectacle this gives "10:1 11:2 12:3".
    return LireValeur(fichier(), QStringLiteral("SELECT group_concat(id_routine || ':' || position, ' ') FROM "
                                                "(SELECT * FROM lnk_enchainements WHERE id_enchainement=%1 "
                                                "ORDER BY position)")
                                     .arg(id))
        .toString();
}

} // namespace

// Holds a single temporary folder that contains the collection and the exported PDF and CSV files
// for the whole run.
class TestEnchainements : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Path of the file nom inside the temporary folder; exportCSV builds its paths with it,
    // including one in a subfolder that is never made.
    QString chemin(const QString& nom) const { return QDir(m_dossier.path()).filePath(nom); }

private slots:
    void initTestCase()
    {
        // Stops early if the temporary folder could not be made, because the collection is created
        // inside it.
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    // Closes the collection that initTestCase opened, once all tests have run.
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // "Spectacle" runs Chapeau;magique, Anneaux (no creator), Cordes; "Gala" is
    // empty and linked to sheet 5.
    void init()
    {
        // Called before each test, so a test that reads Dialogues().first() sees the first box it
        // raised itself.
        Scenario::Activer();
        // Every table the tests touch is emptied before seeding, so the ids are fixed and the next
        // new sequence gets id 3. Spectacle's durations add up past a day (00:45 + 01:00 + 23:30 =
        // 25:15:00), and "Longue" alone lasts 25:00:00.
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
            QStringLiteral("DELETE FROM enchainements"), QStringLiteral("DELETE FROM lnk_enchainements"),
            QStringLiteral("DELETE FROM fiches_techniques"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Robert')"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,duree) VALUES (10,'Chapeau;magique',1,'00:45:00'),"
                           "(11,'Anneaux',NULL,'01:00:00'),(12,'Cordes',1,'23:30:00'),(13,'Longue',NULL,'25:00:00')"),
            QStringLiteral("INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES "
                           "(1,'Spectacle','Soirée; gala',0),(2,'Gala','',5)"),
            QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                           "(10,1,1),(11,1,2),(12,1,3)"),
            QStringLiteral("INSERT INTO fiches_techniques (id,nom,remarques,contraintes,temps_installation,"
                           "temps_desinstallation,duree_numero,type_numero,demarrage) VALUES "
                           "(5,'Fiche du gala','','','00:01:00','00:01:00','00:05:00',0,'')"),
        });
        // The list keeps its search text from one showing to the next, so it is cleared here so
        // that every sequence is listed.
        liste()->TexteRecherche.clear();
    }

    // Worked totals: 25:00:00 + 0:0:59 + 0:0:1 = 25:01:00, which shows that unpadded fields are
    // read and seconds carry into minutes. 99:59:59 + 1 s carries into a three-digit hour,
    // 100:00:00, and an empty list gives 00:00:00.
    void sommeDesDurees_data()
    {
        QTest::addColumn<QStringList>("durees");
        QTest::addColumn<QString>("total");
        QTest::newRow("aucune") << QStringList{} << "00:00:00";
        QTest::newRow("au-delà de 24 heures") << QStringList{"00:45:00", "01:00:00", "23:30:00"} << "25:15:00";
        QTest::newRow("importée sur 25 heures") << QStringList{"25:00:00", "0:0:59", "0:0:1"} << "25:01:00";
        QTest::newRow("cent heures") << QStringList{"99:59:59", "0:0:1"} << "100:00:00";
    }
    void sommeDesDurees()
    {
        QFETCH(QStringList, durees);
        QFETCH(QString, total);
        QCOMPARE(SommeDurees(durees), total);
    }
    // A field that is not a number, or a duration that is an empty string, makes SommeDurees throw
    // std::runtime_error instead of returning a total.
    void dureeMalFormeeRefusee()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SommeDurees({"00:10:00", "dix minutes"}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SommeDurees({""}));
    }

    // ------------------------------------------------------------ list

    void listeRechercheEtFermer()
    {
        QStringList tous, trouves;
        QString avant, apres;
        dansListe([&] {
            tous = Colonne(grille(), 1);
            avant = liste()->Label1->text();
            // The search also looks into the descriptions.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("soirée"));
            // BitBtn4 opens the search box, takes the queued answer "soirée" and filters the grid;
            // the label switches from the stored count to the result count.
            liste()->BitBtn4->click();
            trouves = Colonne(grille(), 1);
            apres = liste()->Label1->text();
        });
        QCOMPARE(tous, (QStringList{"Gala", "Spectacle"}));
        QCOMPARE(avant, QStringLiteral("2 enchainement(s) enregistré(s)  "));
        QCOMPARE(trouves, QStringList{"Spectacle"});
        QCOMPARE(apres, QStringLiteral("Résultat de la recherche : 1 enchainement(s)  "));
        // The search prompt is the first box recorded in this test, and its caption and prompt
        // text are checked.
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher un enchainement :"));
        // "Fermer" keeps the search for the next showing.
        QStringList ensuite;
        // Reopened after the close: the search text is still there.
        dansListe([&] { ensuite = Colonne(grille(), 1); });
        QCOMPARE(ensuite, QStringList{"Spectacle"});
    }

    void suppression()
    {
        QStringList noms;
        QString compte;
        dansListe([&] {
            // Row 2 is Spectacle, in the name order Gala, Spectacle; once it is gone, Gala is the
            // only row and is selected as row 1 for the second deletion.
            grille()->SetRow(2);
            Scenario::Repondre(mrYes);
            liste()->BitBtn2->click();
            grille()->SetRow(1);
            Scenario::Repondre(mrYes);
            liste()->BitBtn2->click();
            noms = Colonne(grille(), 1);
            compte = liste()->Label1->text();
        });
        // first() is the confirmation raised for Spectacle, the first of the two deletions.
        QCOMPARE(Scenario::Dialogues().first().texte, QStringLiteral("Voulez-vous supprimer l'enchainement Spectacle ?"));
        QCOMPARE(Scenario::Dialogues().first().legendes, (QStringList{"Supprimer", "Annuler"}));
        QCOMPARE(noms, QStringList{});
        QCOMPARE(compte, QStringLiteral("0 enchainement(s) enregistré(s)  "));
        // Removing Spectacle also removed its three routine links; Gala had none.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_enchainements")).toInt(), 0);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM enchainements")).toInt(), 0);
        // The linked sheet stays.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM fiches_techniques")).toInt(), 1);
    }

    // ------------------------------------------------------------ editor

    void chargementDeplacementEtEnregistrement()
    {
        QList<QStringList> lignes, apres;
        QString total, titre;
        editer(QStringLiteral("Spectacle"), [&] {
            titre = ed()->windowTitle();
            lignes = Lignes(ed()->StringGrid1);
            total = ed()->Edit3->text();
            // BitBtn4 moves the selected routine up one row and the selection follows it: Anneaux
            // goes from row 2 to row 1.
            ed()->StringGrid1->SetRow(2);
            ed()->BitBtn4->click();           // Anneaux first
            QCOMPARE(ed()->StringGrid1->Row(), 1);
            // Chapeau is now on row 2; BitBtn3 moves it down to row 3, the last row.
            ed()->StringGrid1->SetRow(2);
            ed()->BitBtn3->click();           // Chapeau last
            QCOMPARE(ed()->StringGrid1->Row(), 3);
            ed()->BitBtn3->click();           // already last: nothing
            apres = Lignes(ed()->StringGrid1);
            // Button1 saves, writing each link with the position its row now has.
            ed()->Button1->click();
        });
        QCOMPARE(titre, QStringLiteral("Edition d'un enchainement"));
        QCOMPARE(lignes, (QList<QStringList>{{"10", "Chapeau;magique", "Robert", "00:45:00", "1"},
                                             {"11", "Anneaux", "", "01:00:00", "2"},
                                             {"12", "Cordes", "Robert", "23:30:00", "3"}}));
        // Edit3 shows the total of the three durations, 00:45:00 + 01:00:00 + 23:30:00 = 25:15:00.
        QCOMPARE(total, QStringLiteral("25:15:00"));
        // The order cells stay where they are; the routines move.
        QCOMPARE(apres, (QList<QStringList>{{"11", "Anneaux", "", "01:00:00", "1"},
                                            {"12", "Cordes", "Robert", "23:30:00", "2"},
                                            {"10", "Chapeau;magique", "Robert", "00:45:00", "3"}}));
        // The stored positions follow the new order, so Anneaux is first.
        QCOMPARE(routinesDe(1), QStringLiteral("11:1 12:2 10:3"));
    }

    void ajoutDoublonRetraitEtListeVide()
    {
        QStringList apresAjouts;
        QString totalAjouts, totalVide;
        int dialogues = -1;
        editer(QStringLiteral("Gala"), [&] {
            // Gala's linked sheet 5 shows by name when the editor opens.
            QCOMPARE(ed()->Edit4->text(), QStringLiteral("Fiche du gala"));
            // BitBtn1 opens the routine picker, and the chosen routine is added at the end of the
            // grid.
            choisir(ed()->BitBtn1, QStringLiteral("Cordes"));
            choisir(ed()->BitBtn1, QStringLiteral("Longue"));
            choisir(ed()->BitBtn1, QStringLiteral("Cordes"));   // already there: nothing, no message
            // Counted before the save: choosing Cordes a second time raised no box.
            dialogues = int(Scenario::Dialogues().size());
            apresAjouts = Colonne(ed()->StringGrid1, 4);
            QCOMPARE(Colonne(ed()->StringGrid1, 1), (QStringList{"Cordes", "Longue"}));
            totalAjouts = ed()->Edit3->text();
            ed()->Button1->click();
        });
        QCOMPARE(dialogues, 0);
        QCOMPARE(apresAjouts, (QStringList{"1", "2"}));
        // Cordes 23:30:00 plus Longue 25:00:00 gives 48:30:00.
        QCOMPARE(totalAjouts, QStringLiteral("48:30:00"));
        QCOMPARE(routinesDe(2), QStringLiteral("12:1 13:2"));

        editer(QStringLiteral("Gala"), [&] {
            ed()->StringGrid1->SetRow(1);
            // BitBtn2 removes the selected row; the Longue row that remains is renumbered to
            // position 1.
            ed()->BitBtn2->click();
            QCOMPARE(Lignes(ed()->StringGrid1), (QList<QStringList>{{"13", "Longue", "", "25:00:00", "1"}}));
            ed()->StringGrid1->SetRow(1);
            ed()->BitBtn2->click();
            totalVide = ed()->Edit3->text();
            ed()->Button1->click();
        });
        // A list with no rows totals 00:00:00, and saving it leaves Gala with no links.
        QCOMPARE(totalVide, QStringLiteral("00:00:00"));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_enchainements WHERE id_enchainement=2"))
                     .toInt(),
                 0);
        // A refused duplicate still marks the list changed: the same rows are written again.
        ExecuterPrincipal({QStringLiteral("UPDATE lnk_enchainements SET position=position*10 WHERE id_enchainement=1")});
        // Positions were scaled to 10, 20, 30 outside the editor. After the refused Anneaux and
        // Valider they read 1, 2, 3, which shows the links were written again.
        editer(QStringLiteral("Spectacle"), [&] {
            choisir(ed()->BitBtn1, QStringLiteral("Anneaux"));
            ed()->Button1->click();
        });
        QCOMPARE(routinesDe(1), QStringLiteral("10:1 11:2 12:3"));
    }

    void creationEtNomsRefuses()
    {
        bool resteOuvert = false;
        bool valideGrise = false;
        creer([&] {
            QCOMPARE(ed()->windowTitle(), QStringLiteral("Création d'un nouvel enchainement"));
            // Button1 starts disabled in creation mode, since no name has been typed yet.
            QVERIFY(!ed()->Button1->isEnabled());
            QCOMPARE(ed()->Edit3->text(), QStringLiteral("00:00:00"));
            // Blanks alone enable Button1, but clicking it disables it again and keeps the window
            // open.
            Taper(ed()->Edit1, QStringLiteral("   "));
            QVERIFY(ed()->Button1->isEnabled());
            ed()->Button1->click();
            valideGrise = !ed()->Button1->isEnabled() && ed()->isVisible();
            // "sPECTACLE " trimmed is "sPECTACLE", which equals Spectacle once ASCII letters are
            // folded, so the error box shows and the window stays open.
            Taper(ed()->Edit1, QStringLiteral("sPECTACLE "));
            ed()->Button1->click();
            resteOuvert = ed()->isVisible();
        });
        QVERIFY(valideGrise);
        QVERIFY(resteOuvert);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Un enchainement portant ce nom existe déjà !"));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        // Neither refused attempt stored a row: only the two seeded sequences remain.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM enchainements")).toInt(), 2);

        // A new sequence: next id, name trimmed, its routines saved; the list forgets its search.
        liste()->TexteRecherche = QStringLiteral("Gala");
        QStringList listeApres;
        creer([&] {
            Taper(ed()->Edit1, QStringLiteral("  Tournée  "));
            Taper(ed()->Edit2, QStringLiteral("été"));
            // Edit4 is not a push button, so the sheet picker is opened with a mouse click.
            choisir(ed()->Edit4, QStringLiteral("Fiche du gala"), false);
            choisir(ed()->BitBtn1, QStringLiteral("Anneaux"));
            ed()->Button1->click();
            // Read after the save, while still in the list: the list is shown again without the
            // "Gala" search.
            listeApres = Colonne(grille(), 1);
        });
        QCOMPARE(listeApres, (QStringList{"Gala", "Spectacle", "Tournée"}));
        // Id 3 comes after the seeded 1 and 2, the name is stored trimmed, and the chosen sheet 5
        // is linked.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id,nom,description,fiche_technique_interne FROM enchainements "
                                                "WHERE id=3")),
                 (QList<QVariantList>{{3, "Tournée", "été", 5}}));
        QCOMPARE(routinesDe(3), QStringLiteral("11:1"));

        // Renaming into another sequence's name in other letters is refused too.
        editer(QStringLiteral("Gala"), [&] {
            // Cleared first so that the typed text replaces Gala instead of adding to it.
            ed()->Edit1->clear();
            Taper(ed()->Edit1, QStringLiteral("TOURNÉE"));
            ed()->Button1->click();
            // Only A-Z fold: "É" and "é" differ, so this name is free.
            QVERIFY(!ed()->isVisible());
        });
        // Gala now goes by the name TOURNÉE. "tournée" differs from sequence 3, "Tournée", only by
        // the ASCII capital T, so it clashes and the window stays open.
        editer(QStringLiteral("TOURNÉE"), [&] {
            ed()->Edit1->clear();
            Taper(ed()->Edit1, QStringLiteral("tournée"));
            ed()->Button1->click();
            QVERIFY(ed()->isVisible());
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Un enchainement portant ce nom existe déjà !"));
    }

    void ficheAssociee()
    {
        // Leaving the sheet picker removes the link, written by "Valider".
        int demandes = -1;
        editer(QStringLiteral("Gala"), [&] {
            // An empty name leaves the picker without a choice, which clears the shown sheet name
            // and sets IdFiche to 0.
            choisir(ed()->Edit4, QString(), false);
            QCOMPARE(ed()->Edit4->text(), QString());
            QCOMPARE(ed()->IdFiche, 0);
            demandes = int(Scenario::DemandesFichier().size());
            ed()->BitBtn5->click();   // no sheet: nothing asked
            QCOMPARE(int(Scenario::DemandesFichier().size()), demandes);
            // Button1, "Valider", writes the removed link: fiche_technique_interne becomes 0.
            ed()->Button1->click();
        });
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT fiche_technique_interne FROM enchainements WHERE id=2"))
                     .toInt(),
                 0);
        // "Annuler" writes nothing.
        editer(QStringLiteral("Spectacle"), [&] {
            // Both the new sheet link and the removed routine row are dropped by Button2, so the
            // stored sequence keeps its sheet 0 and its three links.
            choisir(ed()->Edit4, QStringLiteral("Fiche du gala"), false);
            ed()->StringGrid1->SetRow(1);
            ed()->BitBtn2->click();
            ed()->Button2->click();
        });
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT fiche_technique_interne FROM enchainements WHERE id=1"))
                     .toInt(),
                 0);
        QCOMPARE(routinesDe(1), QStringLiteral("10:1 11:2 12:3"));
        // With a sheet, its PDF is written to the chosen file.
        const QString pdf = chemin(QStringLiteral("fiche.pdf"));
        // BitBtn5 generates the linked sheet's PDF to the path queued by CheminSuivant.
        editer(QStringLiteral("Spectacle"), [&] {
            choisir(ed()->Edit4, QStringLiteral("Fiche du gala"), false);
            Scenario::CheminSuivant(pdf);
            ed()->BitBtn5->click();
        });
        // Only the PDF header is checked, not the content.
        QVERIFY(LireOctets(pdf).startsWith("%PDF"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Fiche technique générée !"));
    }

    void routineVueEnLectureSeule()
    {
        QString nom;
        bool consultation = false, fleches = true;
        editer(QStringLiteral("Spectacle"), [&] {
            // Both arrows are set to true beforehand, so that reading false afterwards shows the
            // routine window turned them off.
            editiontour->APrecedent = editiontour->ASuivant = true;
            // The check is registered before the double click, because the routine window opens
            // and runs inside that click.
            DansProchainDialogue(editiontour, [&] {
                nom = editiontour->Edit1->text();
                consultation = editiontour->ModeConsultation;
                fleches = editiontour->APrecedent || editiontour->ASuivant;
            });
            // Double-clicking row 2, Anneaux, opens that routine in view-only mode.
            DoubleCliquer(ed()->StringGrid1, 2);
        });
        QCOMPARE(nom, QStringLiteral("Anneaux"));
        QVERIFY(consultation);
        QVERIFY(!fleches);
    }

    void exportCSV_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("attendu");
        // Fields are separated by ';', lines end with CRLF, and each line has five fields with a
        // trailing ';'. A ';' inside a name or description becomes ',' ("Chapeau;magique" gives
        // "Chapeau,magique"), and Anneaux's creator field is empty.
        QTest::newRow("trois routines")
            << "Spectacle"
            << QByteArray("Enchainement;Spectacle;;;\r\nDescription;Soirée, gala;;;\r\n;;;;\r\n"
                          "Nom de la routine;Createur;Duree;Ordre;\r\n"
                          "Chapeau,magique;Robert;00:45:00;1;\r\nAnneaux;;01:00:00;2;\r\nCordes;Robert;23:30:00;3;\r\n");
        // An empty sequence still gets the four header lines and no routine lines.
        QTest::newRow("aucune routine")
            << "Gala" << QByteArray("Enchainement;Gala;;;\r\nDescription;;;;\r\n;;;;\r\nNom de la routine;Createur;Duree;Ordre;\r\n");
    }
    void exportCSV()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, attendu);
        const QString csv = chemin(nom + QStringLiteral(".csv"));
        editer(nom, [&] {
            Scenario::CheminSuivant(csv);
            // Button3 writes the CSV to the path queued by CheminSuivant and then reports success.
            ed()->Button3->click();
        });
        QCOMPARE(LireOctets(csv), attendu);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Export CSV effectué"));
        // A folder that does not exist: the error, and no success note.
        const QString manquant = chemin(QStringLiteral("absent/x.csv"));
        editer(nom, [&] {
            Scenario::CheminSuivant(manquant);
            ed()->Button3->click();
        });
        QVERIFY(DernierDialogue().texte.startsWith(
            QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n")));
        // Longer than 70 characters: more text follows the fixed sentence and its line break.
        QVERIFY(DernierDialogue().texte.size() > 70);
        // The failed write leaves no file behind.
        QVERIFY(!QFile::exists(manquant));
    }
};

OMBRELIS_TEST_MAIN(TestEnchainements)
#include "tst_enchainements.moc"
