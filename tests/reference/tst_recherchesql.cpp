/*
 * Tests the record pickers `recherchesql` and `RechercheSQLAuteur` against one collection, filled
 * once for the whole class with 12,000 generated "masse" places, six "special" places with awkward
 * names and two "coffre" places. Each test first registers a callback for the next modal picker,
 * through `choisir` or `DansProchainDialogue`. It then calls `SelectionnerAffectation` or
 * `SelectionnerAuteur`, which shows the picker, runs the callback inside it and returns the chosen
 * id. The rows persist between tests, so rows added later carry their own description ('coffre',
 * 'ajoutN'), and the queries of the other tests never list them.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_recherchesql.h"
#include "reference/unit_recherchesqlauteur.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace Soutien;

namespace {

// Suffix the picker appends to its caption when the list was cut at 10,000 rows; the tests compare
// whole captions against base caption plus this suffix.
const QString kLongue = QStringLiteral(" - 10000 premiers résultats affichés, affinez la recherche");
const QString kAffectation = QStringLiteral("Selectionnez une affectation");
const QString kAuteur = QStringLiteral("Selectionnez un auteur / créateur");

// 12000 storage places plus a few with awkward names, told apart by their description.
const QString kToutMasse = QStringLiteral("SELECT id, nom FROM rangement WHERE description IN ('masse','special')");
// Each "tout" query lists everything, and the matching "Rech" query adds the `:recherche` LIKE
// filter used once the search text narrows the list.
const QString kRechMasse = kToutMasse + QStringLiteral(" AND nom LIKE :recherche");
const QString kToutSpecial = QStringLiteral("SELECT id, nom FROM rangement WHERE description='special'");
const QString kRechSpecial = kToutSpecial + QStringLiteral(" AND nom LIKE :recherche");
// `WHERE 0` gives a query with the right columns and no rows, for the empty-list cases.
const QString kVide = QStringLiteral("SELECT id, nom FROM rangement WHERE 0");
const QString kVideRech = kVide + QStringLiteral(" AND nom LIKE :recherche");

// Sorted by name these come in this order, which later tests rely on: row 2 is "Coffre d'Orient",
// row 3 "Malle 100% neuve", row 5 "Valise rouge".
const QStringList kSpeciaux{QStringLiteral("Boîte \"Q\""), QStringLiteral("Coffre d'Orient"),
                            QStringLiteral("Malle 100% neuve"), QStringLiteral("Sac 100 litres"),
                            QStringLiteral("Valise rouge"), QStringLiteral("Écrin doré")};

// Column 0 holds the hidden id, so names are read from column 1.
QStringList noms(GrilleTexte* g) { return Colonne(g, 1); }

// Types into the search box and waits until the filter timer has run.
void taperEtAttendre(SelecteurEnregistrement* f, const QString& texte)
{
    // Typing starts the filter timer rather than filtering at once: the first check proves the
    // timer was started, and the `QTRY_VERIFY` waits until it has fired so the grid holds the
    // filtered rows.
    f->Edit1->setFocus();
    Taper(f->Edit1, texte);
    QVERIFY(f->TimerRecherche->isActive());
    QTRY_VERIFY(!f->TimerRecherche->isActive());
}

void effacerUnCaractere(SelecteurEnregistrement* f)
{
    // Same timer wait as typing, for one Backspace.
    QTest::keyClick(f->Edit1, Qt::Key_Backspace);
    QVERIFY(f->TimerRecherche->isActive());
    QTRY_VERIFY(!f->TimerRecherche->isActive());
}

qint64 idDe(const QString& nom)
{
    // Quotes are doubled so names such as "Coffre d'Orient" stay inside the SQL string literal.
    return LireValeur(BaseCollection->FichierCollection,
                      QStringLiteral("SELECT id FROM rangement WHERE nom='%1'").arg(QString(nom).replace("'", "''")))
        .toLongLong();
}

// Opens the shared query of the main window, to see who closes it.
void ouvrirRequetePartagee()
{
    // Leaves the shared query open on a trivial statement, so a test can later check whether
    // leaving the picker closed it.
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(QStringLiteral("SELECT 1 AS un"));
    q->Open();
}

} // namespace

// Each test drives one run of a modal picker and reads what it showed and returned.
class TestRechercheSql : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Registers `dedans` to run inside the next picker, then opens it. `typeAjout` and
    // `avecCreateur` default to 0: no add button and no creator column.
    static qint64 choisir(std::function<void()> dedans, const QString& tout, const QString& recherche,
                          int typeAjout = 0, int avecCreateur = 0)
    {
        DansProchainDialogue(recherchesql, dedans);
        return recherchesql->SelectionnerAffectation(tout, recherche, QStringLiteral("nom"), typeAjout, avecCreateur);
    }

private slots:
    // Runs once: every test reads the same collection.
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        // Names inserted in the reverse of their order, so the list order comes from the sort.
        QStringList sql{QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<12000) "
            "INSERT INTO rangement(nom, description) SELECT printf('Place %05d', 12001-i), 'masse' FROM n ORDER BY i")};
        // Quotes in special names are doubled for the SQL literal, as in `idDe`.
        for (const QString& nom : kSpeciaux)
            sql << QStringLiteral("INSERT INTO rangement(nom, description) VALUES('%1','special')")
                       .arg(QString(nom).replace("'", "''"));
        sql << QStringLiteral("INSERT INTO rangement(nom, description) VALUES('Coffre B','coffre')")
            << QStringLiteral("INSERT INTO rangement(nom, description) VALUES('Coffre D','coffre')");
        // All rows go in through one `ExecuterPrincipal` call.
        ExecuterPrincipal(sql);
        // The generator inserts i=1 first with name printf('Place %05d', 12001-1) = "Place 12000",
        // so that name gets id 1. Generated names thus run opposite to ids, and a list in name
        // order can only come from the ORDER BY.
        QCOMPARE(idDe(QStringLiteral("Place 12000")), 1);
    }

    // Turns scenario handling on before every test, so `Scenario::Dialogues()` and queued answers
    // belong to that test.
    void init() { Scenario::Activer(); }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // 12,006 candidates: the list is cut to 10,000, sorted, and refiltered as the search text
    // changes.
    void grandeListeLimiteeEtTrieeePuisAffinee()
    {
        auto* f = recherchesql;
        const qint64 r = choisir([f] {
            // 10,001 rows = header row + 10,000 data rows.
            QCOMPARE(f->StringGrid1->RowCount(), 10001);
            QCOMPARE(f->windowTitle(), kAffectation + kLongue);
            const QStringList l = noms(f->StringGrid1);
            QStringList trie = l;
            trie.sort();
            // The list read from the grid must already equal its own sort, including "Écrin doré",
            // which sorts after the ASCII names.
            QCOMPARE(l, trie);
            QCOMPARE(l.first(), QStringLiteral("Boîte \"Q\""));
            QCOMPARE(l[3], QStringLiteral("Place 00001"));
            // In name order the 10,000 rows are "Boîte \"Q\"", "Coffre d'Orient", "Malle 100%
            // neuve", then "Place 00001" to "Place 09997". That is 3 + 9,997 rows, so "Sac",
            // "Valise", "Écrin" and the higher places are cut.
            QCOMPARE(l.last(), QStringLiteral("Place 09997"));
            // Grid row 4 is data row 3 ("Place 00001"), and its hidden column 0 holds that place's
            // id.
            QCOMPARE(f->StringGrid1->Cells(0, 4).toLongLong(), idDe(QStringLiteral("Place 00001")));
            QVERIFY(f->StringGrid1->isColumnHidden(0));

            // Two bytes narrow the list to one row, and the caption loses its suffix since far
            // fewer than 10,000 rows were read.
            taperEtAttendre(f, QStringLiteral("Va"));
            QCOMPARE(noms(f->StringGrid1), QStringList{QStringLiteral("Valise rouge")});
            QCOMPARE(f->windowTitle(), kAffectation);

            // Back to one letter: the whole list again, cut and with the long caption.
            effacerUnCaractere(f);
            // Back to one byte ("V"): the whole list is read again and cut again.
            QCOMPARE(f->StringGrid1->RowCount(), 10001);
            QCOMPARE(f->windowTitle(), kAffectation + kLongue);
            f->Button1->click();
        }, kToutMasse, kRechMasse);
        // Leaving through Button1 (Annuler) returns -1.
        QCOMPARE(r, -1);
    }

    // The statement reads at most 10000 rows; the long caption shows when it read
    // that many, whether or not more would have matched.
    void legendeSelonLeNombreDeLignes_data()
    {
        QTest::addColumn<bool>("jumeau");
        QTest::addColumn<int>("candidats");
        QTest::addColumn<int>("affiches");
        QTest::addColumn<bool>("coupee");
        // Worked cases: 9,999 rows show no suffix; exactly 10,000 show it even though none were
        // left out; 10,001 show 10,000 with the suffix.
        QTest::newRow("9999") << false << 9999 << 9999 << false;
        QTest::newRow("10000 exactement") << false << 10000 << 10000 << true;
        QTest::newRow("10001") << false << 10001 << 10000 << true;
        QTest::newRow("jumeau 9999") << true << 9999 << 9999 << false;
        QTest::newRow("jumeau 10000") << true << 10000 << 10000 << true;
        QTest::newRow("jumeau 12000") << true << 12000 << 10000 << true;
    }
    // `candidats` is used as an id bound: masse rows were inserted first and hold ids 1 to 12,000,
    // so `id<=N` selects exactly N of them.
    void legendeSelonLeNombreDeLignes()
    {
        QFETCH(bool, jumeau);
        QFETCH(int, candidats);
        QFETCH(int, affiches);
        QFETCH(bool, coupee);
        // The cast gives both branches of the conditional one type.
        SelecteurEnregistrement* f = jumeau ? static_cast<SelecteurEnregistrement*>(RechercheSQLAuteur) : recherchesql;
        const QString base = jumeau ? kAuteur : kAffectation;
        const QString tout = QStringLiteral("SELECT id, nom FROM rangement WHERE description='masse' AND id<=%1").arg(candidats);
        QString titre, sql;
        int lignes = 0;
        // Reads caption, statement text and row count while the picker is shown, then closes it
        // with Button1.
        DansProchainDialogue(f, [&] {
            titre = f->windowTitle();
            sql = f->SQLQuery1->SQL();
            // Minus one for the header row.
            lignes = f->StringGrid1->RowCount() - 1;
            f->Button1->click();
        });
        if (jumeau)
            RechercheSQLAuteur->SelectionnerAuteur(tout, tout, QStringLiteral("nom"), 0);
        else
            recherchesql->SelectionnerAffectation(tout, tout, QStringLiteral("nom"), 0, 0);
        QCOMPARE(lignes, affiches);
        QCOMPARE(titre, coupee ? base + kLongue : base);
        // The picker appends the sort and the cap to the caller's statement, and the text is
        // compared exactly, double spaces included.
        QCOMPARE(sql, tout + QStringLiteral("  ORDER BY  nom LIMIT 10000"));
    }

    // One byte of search text lists everything; from two bytes the text narrows the
    // list, reaching SQL as data whatever quotes it holds ("%" keeps its LIKE meaning).
    void filtreSelonLaSaisie_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("attendus");
        // "a" is one byte, so it lists all six names, none filtered. "é" is two bytes in UTF-8, so
        // it filters and keeps only "Écrin doré".
        QTest::newRow("une lettre simple") << "a" << kSpeciaux;
        QTest::newRow("une lettre accentuée") << "é" << QStringList{"Écrin doré"};
        QTest::newRow("apostrophe") << "d'O" << QStringList{"Coffre d'Orient"};
        QTest::newRow("guillemets") << "\"Q\"" << QStringList{"Boîte \"Q\""};
        // "%" stays a wildcard: "0% n" matches "Malle 100% neuve" through "0" … " n".
        QTest::newRow("pourcent") << "0% n" << QStringList{"Malle 100% neuve"};
        // The text reaches SQL as data, so this matches nothing, and the count checked below shows
        // the table still holds its six special rows.
        QTest::newRow("injection") << "'; DROP TABLE rangement; --" << QStringList{};
        // The trailing blank is kept: "100 " matches "Sac 100 litres" but not "Malle 100% neuve".
        QTest::newRow("blancs gardés") << "100 " << QStringList{"Sac 100 litres"};
    }
    // Every case here filters the six special rows, so the caption never carries the suffix.
    void filtreSelonLaSaisie()
    {
        QFETCH(QString, saisie);
        QFETCH(QStringList, attendus);
        auto* f = recherchesql;
        QStringList lus;
        QString titre;
        choisir([&] {
            taperEtAttendre(f, saisie);
            lus = noms(f->StringGrid1);
            titre = f->windowTitle();
            f->Button1->click();
        }, kToutSpecial, kRechSpecial);
        QCOMPARE(lus, attendus);
        QCOMPARE(titre, kAffectation);
        QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT count(*) FROM rangement WHERE description='special'")).toInt(), 6);
    }

    // How the picker is left, what it returns, and whether the main window's shared
    // query is closed on the way.
    void sortie_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("listeVide");
        QTest::addColumn<QString>("choisi");   // the name whose id is returned, or "-1" / "0"
        QTest::addColumn<bool>("fermePartagee");
        // "-1" and "0" are literal results, and any other `choisi` is a name looked up with
        // `idDe`. `fermePartagee` false only means the shared query is not checked, not that it
        // must stay open.
        QTest::newRow("Annuler") << "annuler" << false << "-1" << true;
        QTest::newRow("Echap") << "echap" << false << "-1" << true;
        QTest::newRow("case de fermeture") << "fermeture" << false << "-1" << false;
        QTest::newRow("Sélectionner liste vide") << "selectionner" << true << "0" << true;
        QTest::newRow("Sélectionner ligne 2") << "selectionner" << false << "Coffre d'Orient" << true;
        QTest::newRow("double clic ligne 3") << "doubleclic" << false << "Malle 100% neuve" << false;
        QTest::newRow("Entrée ne fait rien") << "entree" << false << "-1" << true;
    }
    // Opens the shared query first, runs one way of leaving the picker, then checks the returned
    // id and which queries are closed.
    void sortie()
    {
        QFETCH(QString, action);
        QFETCH(bool, listeVide);
        QFETCH(QString, choisi);
        QFETCH(bool, fermePartagee);
        auto* f = recherchesql;
        ouvrirRequetePartagee();
        bool resteOuverte = false;
        const qint64 r = choisir([&] {
            if (action == "annuler")
                f->Button1->click();
            else if (action == "echap")
                QTest::keyClick(f->Edit1, Qt::Key_Escape);
            else if (action == "fermeture")
                f->close();
            else if (action == "selectionner") {
                if (!listeVide)
                    f->StringGrid1->SetRow(2);
                // With the empty list no row is chosen, and Sélectionner returns 0 instead of -1.
                f->Button2->click();
            } else if (action == "doubleclic")
                DoubleCliquer(f->StringGrid1, 3);
            else if (action == "entree") {
                // Return in the search box with a row selected must not choose it: visibility is
                // read before closing with Annuler.
                f->StringGrid1->SetRow(2);
                QTest::keyClick(f->Edit1, Qt::Key_Return);
                resteOuverte = f->isVisible();
                f->Button1->click();
            }
        }, listeVide ? kVide : kToutSpecial, listeVide ? kVideRech : kRechSpecial);
        if (action == "entree")
            QVERIFY(resteOuverte);
        const qint64 attendu = choisi == "-1" ? -1 : choisi == "0" ? 0 : idDe(choisi);
        // Makes sure 0 is expected only for the "0" case, so a name lookup that found no row can't
        // pass as the empty-list result.
        QVERIFY(attendu != 0 || choisi == "0");
        QCOMPARE(r, attendu);
        if (fermePartagee)
            QVERIFY(!BaseCollection->SQLQuery1->Active());
        // The picker's own query is closed after every way of leaving.
        QVERIFY(!f->SQLQuery1->Active());
        // Closes the shared query in the cases that do not close it, so no test leaves it open.
        BaseCollection->SQLQuery1->Close();
    }

    // A choice made in one run is not returned by a later run that is left through the close box,
    // even with a row selected.
    void fermetureApresUnChoixRendMoinsUn()
    {
        auto* f = recherchesql;
        // Grid row 1 is the first name, "Boîte \"Q\"".
        const qint64 premier = choisir([f] { DoubleCliquer(f->StringGrid1, 1); }, kToutSpecial, kRechSpecial);
        QCOMPARE(premier, idDe(kSpeciaux.first()));
        const qint64 second = choisir([f] {
            f->StringGrid1->SetRow(1);
            f->close();
        }, kToutSpecial, kRechSpecial);
        QCOMPARE(second, -1);
    }

    // With an empty list, double clicks on the grid body and on its header do not close the
    // picker.
    void doubleClicSansLigneValideNeFaitRien()
    {
        auto* f = recherchesql;
        bool ouverteApresVide = false;
        bool ouverteApresTitre = false;
        choisir([&] {
            QTest::mouseDClick(f->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            ouverteApresVide = f->isVisible();
            QTest::mouseDClick(f->StringGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            ouverteApresTitre = f->isVisible();
            f->Button1->click();
        }, kVide, kVideRech);
        QVERIFY(ouverteApresVide);
        QVERIFY(ouverteApresTitre);
    }

    // A window opened from the picker may open the author picker: both are shown at
    // once, each with its own list and query.
    void lesDeuxSelecteursOuvertsEnsemble()
    {
        auto* f = recherchesql;
        auto* a = RechercheSQLAuteur;
        bool deuxVisibles = false;
        qint64 auteur = 0;
        QStringList listeApres;
        const qint64 r = choisir([&] {
            DansProchainDialogue(a, [&] {
                deuxVisibles = f->isVisible() && a->isVisible();
                DoubleCliquer(a->StringGrid1, 2);
            });
            auteur = a->SelectionnerAuteur(kToutMasse, kRechMasse, QStringLiteral("nom"), 0);
            listeApres = noms(f->StringGrid1);
            f->StringGrid1->SetRow(5);
            f->Button2->click();
        }, kToutSpecial, kRechSpecial);
        QVERIFY(deuxVisibles);
        QCOMPARE(auteur, idDe(QStringLiteral("Coffre d'Orient")));
        QCOMPARE(listeApres, kSpeciaux);
        QCOMPARE(r, idDe(QStringLiteral("Valise rouge")));
    }

    void boutonAjoutEtLargeurDeLaRecherche_data()
    {
        QTest::addColumn<bool>("jumeau");
        QTest::addColumn<int>("typeAjout");
        QTest::addColumn<bool>("ajout");
        QTest::addColumn<int>("largeur");
        QTest::newRow("sans ajout") << false << 0 << false << 576;
        QTest::newRow("rangement") << false << 1 << true << 536;
        QTest::newRow("technique") << false << 6 << true << 536;
        QTest::newRow("jumeau sans ajout") << true << 0 << false << 576;
        QTest::newRow("jumeau auteur") << true << 3 << true << 536;
    }
    // Starting values are the opposite of the expected ones, so the checks fail if the callback
    // never ran. An add kind shows and enables BitBtn1, and the search box is 576 wide without it
    // and 536 with it.
    void boutonAjoutEtLargeurDeLaRecherche()
    {
        QFETCH(bool, jumeau);
        QFETCH(int, typeAjout);
        QFETCH(bool, ajout);
        QFETCH(int, largeur);
        SelecteurEnregistrement* f = jumeau ? static_cast<SelecteurEnregistrement*>(RechercheSQLAuteur) : recherchesql;
        bool visible = !ajout, actif = !ajout;
        int lu = 0;
        DansProchainDialogue(f, [&] {
            visible = f->BitBtn1->isVisible();
            actif = f->BitBtn1->isEnabled();
            lu = f->Edit1->width();
            f->Button1->click();
        });
        if (jumeau)
            RechercheSQLAuteur->SelectionnerAuteur(kToutSpecial, kRechSpecial, QStringLiteral("nom"), typeAjout);
        else
            recherchesql->SelectionnerAffectation(kToutSpecial, kRechSpecial, QStringLiteral("nom"), typeAjout, 0);
        QCOMPARE(visible, ajout);
        QCOMPARE(actif, ajout);
        QCOMPARE(lu, largeur);
    }

    void colonneCreateur_data()
    {
        QTest::addColumn<bool>("jumeau");
        QTest::addColumn<int>("avecCreateur");
        QTest::addColumn<bool>("montree");
        QTest::newRow("demandée") << false << 1 << true;
        QTest::newRow("non demandée") << false << 0 << false;
        QTest::newRow("autre valeur") << false << 2 << false;
        QTest::newRow("jumeau") << true << 1 << false;
    }
    // Only `avecCreateur` 1 shows the third query column, titled "Créateur". The author picker
    // keeps two columns, and `AvecCreateur` is back to 0 after the run.
    void colonneCreateur()
    {
        QFETCH(bool, jumeau);
        QFETCH(int, avecCreateur);
        QFETCH(bool, montree);
        const QString tout = QStringLiteral("SELECT id, nom, 'par ' || nom AS auteur FROM rangement WHERE description='special'");
        SelecteurEnregistrement* f = jumeau ? static_cast<SelecteurEnregistrement*>(RechercheSQLAuteur) : recherchesql;
        QStringList titresVisibles;
        QString cellule;
        DansProchainDialogue(f, [&] {
            GrilleTexte* g = f->StringGrid1;
            for (int c = 0; c < g->ColCount(); ++c)
                if (!g->isColumnHidden(c))
                    titresVisibles << g->Cells(c, 0);
            cellule = g->Cells(2, 1);
            f->Button1->click();
        });
        if (jumeau)
            RechercheSQLAuteur->SelectionnerAuteur(tout, tout, QStringLiteral("nom"), 0);
        else
            recherchesql->SelectionnerAffectation(tout, tout, QStringLiteral("nom"), 0, avecCreateur);
        if (montree) {
            QCOMPARE(titresVisibles, (QStringList{"Selection", "Créateur"}));
            // Grid row 1 is "Boîte \"Q\"", the first name in order.
            QCOMPARE(cellule, QStringLiteral("par Boîte \"Q\""));
        } else {
            QCOMPARE(titresVisibles, QStringList{"Selection"});
            QVERIFY(cellule.isEmpty());
        }
        if (jumeau)
            QCOMPARE(RechercheSQLAuteur->StringGrid1->ColCount(), 2);
        QCOMPARE(recherchesql->AvecCreateur, 0);
    }

    void colonneDeTriInvalideRefusee_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::newRow("vide") << "";
        QTest::newRow("avec sens") << "nom desc";
        QTest::newRow("instruction") << "nom; DROP TABLE rangement";
        QTest::newRow("commentaire") << "nom--";
        QTest::newRow("expression") << "(nom)";
        QTest::newRow("lettre accentuée") << "prénom";
    }
    // Each of these sort fields throws `std::invalid_argument` before either picker is shown. A
    // name of ASCII letters, digits and underscores such as "id_rangement2" is accepted.
    void colonneDeTriInvalideRefusee()
    {
        QFETCH(QString, champ);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 recherchesql->SelectionnerAffectation(kToutSpecial, kRechSpecial, champ, 0, 0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 RechercheSQLAuteur->SelectionnerAuteur(kToutSpecial, kRechSpecial, champ, 0));
        QVERIFY(!recherchesql->isVisible());
        QVERIFY(!RechercheSQLAuteur->isVisible());
        QVERIFY(SelecteurEnregistrement::ColonneTriValide(QStringLiteral("id_rangement2")));
    }

    // Each add kind opens its window (an editor in creation mode only), and the list
    // is read again when that window closes.
    void fenetreDAjout_data()
    {
        QTest::addColumn<int>("typeAjout");
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<bool>("editeur");
        QTest::newRow("rangement") << 1 << "AssistantRangement" << false;
        QTest::newRow("balise") << 2 << "Assistantcategories" << false;
        QTest::newRow("auteur") << 3 << "Assistantauteur" << false;
        QTest::newRow("contact") << 4 << "editioncontact" << true;
        QTest::newRow("fournisseur") << 5 << "editfournisseur" << true;
        QTest::newRow("technique") << 6 << "Editiontechnique" << true;
    }
    void fenetreDAjout()
    {
        QFETCH(int, typeAjout);
        QFETCH(QString, fenetre);
        QFETCH(bool, editeur);
        auto* f = recherchesql;
        // Each kind lists only its own "ajoutN" rows, so the row added below is the only one in
        // its list.
        const QString marque = QStringLiteral("ajout%1").arg(typeAjout);
        const QString tout = QStringLiteral("SELECT id, nom FROM rangement WHERE description='%1'").arg(marque);
        // Sets edit and consult mode on every editor beforehand, so the checks below prove the
        // picker switched the opened editor to creation mode and cleared both flags.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<FenetreEdition*>(w)) {
                e->ModeEdition = true;
                e->ModeConsultation = true;
            }
        QString ouverte;
        bool creation = false, edition = true, consultation = true;
        QStringList apres;
        choisir([&] {
            DansProchaineFenetre([&] {
                // The add window is modal, so it is the active modal widget while this callback
                // runs.
                QWidget* w = QApplication::activeModalWidget();
                ouverte = w->objectName();
                if (auto* e = qobject_cast<FenetreEdition*>(w)) {
                    creation = e->ModeCreation;
                    edition = e->ModeEdition;
                    consultation = e->ModeConsultation;
                }
                // The row is added while the add window is open and the window is then rejected.
                // Seeing "Nouveau" afterwards shows the list is read again on close, whatever the
                // outcome.
                ExecuterPrincipal({QStringLiteral("INSERT INTO rangement(nom, description) VALUES('Nouveau','%1')").arg(marque)});
                static_cast<QDialog*>(w)->reject();
            });
            f->BitBtn1->click();
            apres = noms(f->StringGrid1);
            f->Button1->click();
        }, tout, tout + QStringLiteral(" AND nom LIKE :recherche"), typeAjout);
        QCOMPARE(ouverte, fenetre);
        if (editeur) {
            QVERIFY(creation);
            QVERIFY(!edition);
            QVERIFY(!consultation);
        }
        QCOMPARE(apres, QStringList{"Nouveau"});
    }

    // Kind 1: a storage place created from the picker is listed in name order, in the
    // list narrowed by the search text, and the selection stays where it was.
    void ajoutDUnRangementRafraichitLaListe()
    {
        auto* f = recherchesql;
        const QString tout = QStringLiteral("SELECT id, nom FROM rangement WHERE description='coffre'");
        QStringList avant, apres;
        QString selection;
        const qint64 r = choisir([&] {
            // "Coffre" narrows the list to the two 'coffre' rows, and grid row 1 ("Coffre B") is
            // selected before adding.
            taperEtAttendre(f, QStringLiteral("Coffre"));
            avant = noms(f->StringGrid1);
            f->StringGrid1->SetRow(1);
            // The assistant is filled and confirmed from inside, while BitBtn1 is what opens it.
            // The 'coffre' description puts the new place under this picker's query.
            DansDialogue(
                AssistantRangement,
                [] {
                    AssistantRangement->Edit1->setText(QStringLiteral("Coffre C"));
                    AssistantRangement->Edit2->setText(QStringLiteral("coffre"));
                    AssistantRangement->Button1->click();
                },
                [f] { f->BitBtn1->click(); });
            apres = noms(f->StringGrid1);
            selection = f->StringGrid1->Cells(1, f->StringGrid1->Row());
            f->Button1->click();
        }, tout, tout + QStringLiteral(" AND nom LIKE :recherche"), 1);
        QCOMPARE(r, -1);
        QCOMPARE(avant, (QStringList{"Coffre B", "Coffre D"}));
        QCOMPARE(apres, (QStringList{"Coffre B", "Coffre C", "Coffre D"}));
        // The new row sorts between B and D, yet the selection stays on "Coffre B", which is still
        // in grid row 1.
        QCOMPARE(selection, QStringLiteral("Coffre B"));
        QVERIFY(idDe(QStringLiteral("Coffre C")) > 0);
    }
};

OMBRELIS_TEST_MAIN(TestRechercheSql)
#include "tst_recherchesql.moc"
