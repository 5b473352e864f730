/*
 * Tests the tag search window, and the technique search window where the two behave alike, against
 * a fresh collection seeded in initTestCase. Each test opens the window through its menu item with
 * dansRecherche, picks tags, sets the any/all radio buttons and clicks the search button inside
 * the callback. It copies what it needs into locals and checks them after Escape has closed the
 * window. init activates Scenario before each test, and the tests read back the message boxes it
 * records. Several tests also compare contenu() before and after to show that searching and
 * walking the results write nothing.
 */
#include "support/fenetres.h"
#include "support/marche.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editiontour.h"
#include "search/unit_rechercheparbalise.h"
#include "search/unit_recherchepartechnique.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

QString fichier() { return BaseCollection->FichierCollection; }

// Runs `f` inside the search window of menu item `item`, closed by Escape afterwards.
void dansRecherche(RechercheParLien* w, const QString& item, const std::function<void()>& f)
{
    // The listed picker and editor windows are rejected first if the body left them showing; the
    // search window itself is then closed by Escape.
    DansListe(item, w, f, Fermeture::Echap, {recherchesql, Editionmateriel, Editionmedia, editiontour});
}

void dansBalises(const std::function<void()>& f)
{
    // MenuItem41 is the item that shows Rechercheparbalise, the same mapping limiteDeVingt relies
    // on.
    dansRecherche(Rechercheparbalise, QStringLiteral("MenuItem41"), f);
}

// Adds the entry `nom` to the chosen list through the record picker.
void choisir(RechercheParLien* w, const QString& nom)
{
    // BitBtn1 opens the record picker, and Choisir selects the row named `nom` there; an empty
    // name cancels the picker instead.
    Choisir([w] { w->BitBtn1->click(); }, nom);
}

// The result rows as "Nom|Auteur|Type", each kind's rows sorted by name.
QStringList resultats(RechercheParLien* w) { return ResultatsParGenre(w->StringGrid4); }

} // namespace

class TestRechercheParBalise : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Flattens every record and link into comparable rows; a link is packed as
    // id_categorie*1000+dest*100+id_dest, so (1,3,1) becomes 1301.
    QList<QVariantList> contenu()
    {
        return Lire(fichier(), QStringLiteral("SELECT 'm',id,nom FROM materiels UNION ALL SELECT 'd',id,nom FROM medias "
                                              "UNION ALL SELECT 'r',id,nom FROM routines UNION ALL "
                                              "SELECT 'l',id,id_categorie*1000+dest*100+id_dest FROM lnk_categories"));
    }

private slots:
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        // "Cartes" tags equipment, documents (one whose author was deleted) and a
        // routine; "Pièces" partly the same records; "Orphelins" points at a
        // vanished record, at an unknown kind and at one document; "Vide" at nothing.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo')"),
            QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Bague'),(2,'Foulard')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur) VALUES (1,'Livre L''As',1),(2,'Revue',0),(3,'Carnet',99)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (1,'Tour',2),(2,'Zèbre',0)"),
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes'),(2,'Pièces'),(3,'Vide'),(4,'Orphelins')"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES "
                           "(1,3,1),(1,2,1),(1,1,1),(1,2,3),"
                           "(2,2,2),(2,1,1),(2,3,2),(2,2,1),"
                           "(4,1,999),(4,4,1),(4,2,2)"),
            QStringLiteral("INSERT INTO techniques (id,nom) VALUES (1,'Forçage'),(2,'Empalmage')"),
            QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (1,2,2),(1,3,1),(2,3,1)"),
        });
    }
    // Closes the collection opened in initTestCase once every test has run.
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void recherche_data()
    {
        QTest::addColumn<QStringList>("balises");
        QTest::addColumn<bool>("toutes");
        QTest::addColumn<QStringList>("attendus");
        // As the expected rows show, dest 1, 2 and 3 come back as Materiel, Documentation and
        // Routine; Carnet's id_auteur 99 matches no author, so its author field is empty.
        const QStringList cartes{"Bague||Materiel", "Carnet||Documentation", "Livre L'As|Vernon|Documentation",
                                 "Tour|Marlo|Routine"};
        QTest::newRow("une balise") << QStringList{"Cartes"} << false << cartes;
        QTest::newRow("une balise, toutes") << QStringList{"Cartes"} << true << cartes;
        QTest::newRow("l'une ou l'autre")
            << QStringList{"Cartes", "Pièces"} << false
            << QStringList{"Bague||Materiel", "Carnet||Documentation", "Livre L'As|Vernon|Documentation",
                           "Revue||Documentation", "Tour|Marlo|Routine", "Zèbre||Routine"};
        // Only Bague (1,1) and Livre L'As (2,1) carry both Cartes and Pièces, so the intersection
        // keeps just those two.
        QTest::newRow("l'ensemble") << QStringList{"Cartes", "Pièces"} << true
                                    << QStringList{"Bague||Materiel", "Livre L'As|Vernon|Documentation"};
        // Of the Orphelins links, (1,999) has no record and (4,1) no known kind, so only (2,2),
        // Revue, shows.
        QTest::newRow("liens sans fiche") << QStringList{"Orphelins"} << false << QStringList{"Revue||Documentation"};
    }
    void recherche()
    {
        QFETCH(QStringList, balises);
        QFETCH(bool, toutes);
        QFETCH(QStringList, attendus);
        // Snapshot taken before the window opens, so the last check proves the search changed no
        // row.
        const auto avant = contenu();
        QStringList trouves;
        QString compte;
        dansBalises([&] {
            for (const QString& b : balises)
                choisir(Rechercheparbalise, b);
            (toutes ? Rechercheparbalise->RadioButton2 : Rechercheparbalise->RadioButton1)->setChecked(true);
            Rechercheparbalise->Button1->click();
            trouves = resultats(Rechercheparbalise);
            compte = Rechercheparbalise->Label1->text();
        });
        // Puts "any tag" back, since the other tests leave the radio buttons as they find them.
        Rechercheparbalise->RadioButton1->setChecked(true);
        QCOMPARE(trouves, attendus);
        // The label counts the rows shown, so it must match the expected list's length.
        QCOMPARE(compte, QStringLiteral("%1 résultat(s) trouvé(s)").arg(attendus.size()));
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(contenu(), avant);
    }

    void instructionDesLiens()
    {
        QString une, deux;
        dansBalises([&] {
            choisir(Rechercheparbalise, QStringLiteral("Orphelins"));
            une = Rechercheparbalise->InstructionLiens();
            choisir(Rechercheparbalise, QStringLiteral("Pièces"));
            Rechercheparbalise->RadioButton2->setChecked(true);
            deux = Rechercheparbalise->InstructionLiens();
            Rechercheparbalise->RadioButton1->setChecked(true);
        });
        // With one tag and "any" checked, the statement has no set operator; 4 is the id of
        // Orphelins.
        QCOMPARE(une, QStringLiteral("SELECT id_dest,dest from lnk_categories WHERE id_categorie=4  ORDER by dest LIMIT 10000"));
        // With "all" checked, each chosen tag adds an INTERSECT clause in the order of choice:
        // Orphelins (4), then Pièces (2).
        QCOMPARE(deux, QStringLiteral("SELECT id_dest,dest from lnk_categories WHERE id_categorie=4  INTERSECT "
                                      "SELECT id_dest,dest from lnk_categories WHERE id_categorie=2  ORDER by dest LIMIT 10000"));
    }

    // A tag on more than 10,000 records lists the first 10,000 links by kind,
    // equipment first: the routine that also carries it is left out, with no hint.
    void balisePlusDeDixMille()
    {
        // Seeds 10050 equipment records (ids 1001 to 11050) tagged Foule, plus one routine link,
        // for 10051 links in all.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (5,'Foule')"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i+1 FROM n WHERE i<11050) "
                           "INSERT INTO materiels (id,nom) SELECT i,'Objet '||i FROM n"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) SELECT 5,1,id FROM materiels "
                           "WHERE id>1000"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (5,3,1)"),
        });
        int lignes = -1;
        QStringList types;
        QString compte;
        dansBalises([&] {
            choisir(Rechercheparbalise, QStringLiteral("Foule"));
            Rechercheparbalise->Button1->click();
            // RowCount includes the header row, hence the minus one.
            lignes = Rechercheparbalise->StringGrid4->RowCount() - 1;
            types = Colonne(Rechercheparbalise->StringGrid4, 3);
            compte = Rechercheparbalise->Label1->text();
        });
        // Cleanup runs before the checks, because a failing QCOMPARE returns at once and would
        // leave the 10050 rows behind for later tests.
        ExecuterPrincipal({QStringLiteral("DELETE FROM lnk_categories WHERE id_categorie=5"),
                           QStringLiteral("DELETE FROM materiels WHERE id>1000"),
                           QStringLiteral("DELETE FROM categorie WHERE id=5")});
        // ORDER by dest puts the 10050 dest-1 links first, so LIMIT 10000 cuts the list before the
        // routine link.
        QCOMPARE(lignes, 10000);
        types.removeDuplicates();
        QCOMPARE(types, QStringList{"Materiel"});
        QCOMPARE(compte, QStringLiteral("10000 résultat(s) trouvé(s)"));
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void aucunResultat()
    {
        int lignes = -1;
        QString compte;
        dansBalises([&] {
            choisir(Rechercheparbalise, QStringLiteral("Vide"));
            Rechercheparbalise->Button1->click();
            // One row means only the header row is left.
            lignes = Rechercheparbalise->StringGrid4->RowCount();
            compte = Rechercheparbalise->Label1->text();
        });
        QCOMPARE(lignes, 1);
        QCOMPARE(compte, QStringLiteral("0 résultat(s) trouvé(s)"));
        // An empty result is the one case here that raises the "Attention !" message box.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Attention !"));
        QCOMPARE(Scenario::Dialogues().first().texte, QStringLiteral("Aucun résultat trouvé !"));
    }

    // A tag chosen twice stays once; removing the only tag leaves a list with which
    // "Rechercher" does nothing: the previous results and count stay.
    void doublonSuppressionEtListeVide()
    {
        QStringList choisies, resultatsApres;
        QString compte;
        dansBalises([&] {
            choisir(Rechercheparbalise, QStringLiteral("Pièces"));
            choisir(Rechercheparbalise, QStringLiteral("Pièces"));
            // The second pick of the same tag must not add a row.
            choisies = Colonne(Rechercheparbalise->StringGrid1, 1);
            Rechercheparbalise->Button1->click();
            Rechercheparbalise->StringGrid1->SetRow(1);
            // The first click removes the only tag; the second acts on an empty list.
            Rechercheparbalise->BitBtn2->click();
            Rechercheparbalise->BitBtn2->click();
            // With no tag chosen, this search must leave the grid and the label as they were.
            Rechercheparbalise->Button1->click();
            resultatsApres = resultats(Rechercheparbalise);
            compte = Rechercheparbalise->Label1->text();
        });
        QCOMPARE(choisies, QStringList{"Pièces"});
        // Pièces tags four records: Revue, Bague, Zèbre and Livre L'As.
        QCOMPARE(resultatsApres.size(), 4);
        QCOMPARE(compte, QStringLiteral("4 résultat(s) trouvé(s)"));
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void limiteDeVingt_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("balises") << "MenuItem41" << "La recherche est limitée à 20 balises";
        QTest::newRow("techniques") << "MenuItem51" << "La recherche est limitée à 20 techniques";
    }
    void limiteDeVingt()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        // The cast gives both branches of the conditional the common base type.
        RechercheParLien* w = item == QLatin1String("MenuItem41") ? static_cast<RechercheParLien*>(Rechercheparbalise)
                                                                  : Recherchepartechnique;
        const QString nom = w == Rechercheparbalise ? QStringLiteral("Cartes") : QStringLiteral("Forçage");
        int apresVingtieme = 0, apresVingtEtUnieme = 0;
        dansRecherche(w, item, [&] {
            // 19 entries already chosen (their ids need not exist for the limit).
            GrilleTexte* g = w->StringGrid1;
            // Twenty rows are the header plus 19 entries.
            g->SetRowCount(20);
            for (int r = 1; r <= 19; ++r) {
                g->SetCells(0, r, QString::number(100 + r));
                g->SetCells(1, r, QStringLiteral("n%1").arg(r));
            }
            // The pick that makes the 20th entry is still accepted.
            choisir(w, nom);
            apresVingtieme = g->RowCount() - 1;
            w->BitBtn1->click();   // refused before the picker opens
            apresVingtEtUnieme = g->RowCount() - 1;
        });
        // 20 entries after the pick; the 21st attempt leaves the count unchanged.
        QCOMPARE(apresVingtieme, 20);
        QCOMPARE(apresVingtEtUnieme, 20);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Erreur !"));
        QCOMPARE(Scenario::Dialogues().first().texte, message);
    }

    void fermerPuisRouvrirRepartDeZero()
    {
        dansBalises([] {
            choisir(Rechercheparbalise, QStringLiteral("Cartes"));
            Rechercheparbalise->Button1->click();
            // If the window is still showing after Button2, the Escape close in dansBalises shuts
            // it.
            Rechercheparbalise->Button2->click();
        });
        int choisies = -1, lignes = -1;
        QString compte = QStringLiteral("?");
        dansBalises([&] {
            choisies = Rechercheparbalise->StringGrid1->RowCount();
            lignes = Rechercheparbalise->StringGrid4->RowCount();
            compte = Rechercheparbalise->Label1->text();
        });
        // On reopening, both grids hold only their header row and the count label is empty.
        QCOMPARE(choisies, 1);
        QCOMPARE(lignes, 1);
        QCOMPARE(compte, QString());
    }

    void techniques()
    {
        QStringList trouves, apresEffacer;
        QString compte = QStringLiteral("?");
        dansRecherche(Recherchepartechnique, QStringLiteral("MenuItem51"), [&] {
            choisir(Recherchepartechnique, QStringLiteral("Forçage"));
            choisir(Recherchepartechnique, QStringLiteral("Empalmage"));
            Recherchepartechnique->Button1->click();
            trouves = resultats(Recherchepartechnique);
            // Button3 empties both the chosen list and the result grid, and clears the count.
            Recherchepartechnique->Button3->click();
            apresEffacer = Colonne(Recherchepartechnique->StringGrid1, 1) + Colonne(Recherchepartechnique->StringGrid4, 1);
            compte = Recherchepartechnique->Label1->text();
        });
        // Forçage links Revue (2,2) and Tour (3,1); Empalmage links Tour again, which appears only
        // once.
        QCOMPARE(trouves, (QStringList{"Revue||Documentation", "Tour|Marlo|Routine"}));
        QCOMPARE(apresEffacer, QStringList());
        QCOMPARE(compte, QString());
    }

    // The arrows walk the rows as sorted by "Nom", passing from the equipment
    // editor to the documentation editor, to the routine editor and back,
    // read-only; the first row offers no previous arrow, the last no next one.
    void marcheEntreLesGenresDansLOrdreTrie()
    {
        const auto avant = contenu();
        QStringList vus;
        int selection = -1;
        {
            const auto precedent = [&](FenetreEdition* e) { vus << Vu(e); e->FlechePrecedente()->click(); };
            const auto suivant = [&](FenetreEdition* e) { vus << Vu(e); e->FlecheSuivante()->click(); };
            // Each step handles the editor shown at that point of the walk, in list order; the
            // last one rejects it to end the walk.
            Marche marche({precedent, suivant, suivant, suivant, suivant, suivant, precedent,
                           [&](FenetreEdition* e) { vus << Vu(e); e->reject(); }});
            dansBalises([&] {
                choisir(Rechercheparbalise, QStringLiteral("Cartes"));
                choisir(Rechercheparbalise, QStringLiteral("Pièces"));
                Rechercheparbalise->Button1->click();
                // Sorted by name, the rows are Bague, Carnet, Livre L'As, Revue, Tour and Zèbre,
                // so row 2 is Carnet.
                Rechercheparbalise->StringGrid4->TrierColonne(1);
                Rechercheparbalise->StringGrid4->SetRow(2);
                DoubleCliquer(Rechercheparbalise->StringGrid4, 2);
                selection = Rechercheparbalise->StringGrid4->Row();
            });
        }
        // Trace: Carnet, back to Bague (the first row, with no "<"), then forward through Carnet,
        // Livre, Revue and Tour to Zèbre (the last row, with no ">"), then back to Tour.
        QCOMPARE(vus, (QStringList{"D Carnet < >", "M Bague >", "D Carnet < >", "D Livre L'As < >", "D Revue < >",
                                   "R Tour < >", "R Zèbre <", "R Tour < >"}));
        // The grid selection follows the walk and ends on Tour, row 5.
        QCOMPARE(selection, 5);
        QCOMPARE(contenu(), avant);
    }

    void derniereLigneSansFlecheSuivante()
    {
        QStringList vus;
        {
            Marche marche({[&](FenetreEdition* e) { vus << Vu(e); e->FlechePrecedente()->click(); },
                           [&](FenetreEdition* e) { vus << Vu(e); e->reject(); }});
            dansBalises([&] {
                choisir(Rechercheparbalise, QStringLiteral("Cartes"));
                choisir(Rechercheparbalise, QStringLiteral("Pièces"));
                // "All" leaves Bague (dest 1) then Livre L'As (dest 2), so row 2 is the last row.
                Rechercheparbalise->RadioButton2->setChecked(true);
                Rechercheparbalise->Button1->click();
                DoubleCliquer(Rechercheparbalise->StringGrid4, 2);
                Rechercheparbalise->RadioButton1->setChecked(true);
            });
        }
        QCOMPARE(vus, (QStringList{"D Livre L'As <", "M Bague >"}));
    }
};

OMBRELIS_TEST_MAIN(TestRechercheParBalise)
#include "tst_rechercheparbalise.moc"
