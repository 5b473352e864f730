/*
 * Exercises the advanced search over documents, routines and items. The tests cover the clause
 * builder on its own, the criteria grid driven through its real editors, and searches in
 * any-criterion and all-criteria modes. They also cover adding and removing rows, a statement the
 * engine refuses, and opening a hit. The helpers click cells as a user would, pick combo entries
 * with the keyboard and type values, so the tests reach the same editors and commit path as real
 * use. Data is written once for the suite, and search tests compare table counts and id totals
 * before and after to show nothing was written.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "repertoire/unit_editiontour.h"
#include "search/unit_rechercheavancee.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace Soutien;

namespace {

QString fichier() { return BaseCollection->FichierCollection; }

TRechercheavancee* w() { return Rechercheavancee; }

// Opens the window from MenuItem55, runs f, then closes it with Escape, passing the three editors
// a hit can open.
void dansRecherche(const std::function<void()>& f)
{
    DansListe(QStringLiteral("MenuItem55"), Rechercheavancee, f, Fermeture::Echap,
              {Editionmateriel, Editionmedia, editiontour});
}

// A click on a criteria cell, as the user makes it: the cell becomes current and
// shows its editor. A cell whose editor is already shown is left as it is (the
// user's click would land on the editor itself).
void cliquer(int col, int ligne)
{
    GrilleTexte* g = w()->StringGrid1;
    // Grid row 0 is the header and has no model row, so grid row n is model row n - 1.
    const QModelIndex i = g->model()->index(ligne - 1, col);
    if (g->currentIndex() == i && g->EditeurOuvert())
        return;
    // Scrolling first keeps the cell in the viewport, so the centre of visualRect is a point the
    // click can hit.
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

// Picks `texte` in the drop-down list with the keyboard.
void choisir(QComboBox* combo, const QString& texte)
{
    // Home starts from the first entry. The count bound stops the loop on the last entry when the
    // text is absent, instead of cycling forever.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int n = 0; combo->currentText() != texte && n < combo->count(); ++n)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Types `texte` into the "Valeur" cell of `ligne`, leaving its editor open.
QLineEdit* taperValeur(int ligne, const QString& texte)
{
    cliquer(2, ligne);
    // A cell that opens no line edit makes this return null, which poser reports as failure.
    auto* edit = qobject_cast<QLineEdit*>(w()->StringGrid1->EditeurOuvert());
    if (!edit)
        return nullptr;
    // Selecting and deleting first clears the cell's old text, so a second call replaces rather
    // than appends.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Taper(edit, texte);
    return edit;
}

// Sets the criteria through the grid's editors; each criterion "Champ|Condition|Valeur".
// The last value typed stays in its open editor.
bool poser(const QStringList& criteres)
{
    for (int i = 0; i < criteres.size(); ++i) {
        const QStringList c = criteres[i].split(QLatin1Char('|'));
        const int ligne = i + 1;
        // RowCount includes the header, so two rows hold one criterion; BitBtn1 adds the row the
        // next criterion needs.
        if (ligne >= w()->StringGrid1->RowCount())
            w()->BitBtn1->click();
        cliquer(0, ligne);
        // The field and condition cells must open the window's own ComboBox1 and ComboBox2. Any
        // other editor means the click missed, and the whole setup is reported as failed.
        if (w()->StringGrid1->EditeurOuvert() != w()->ComboBox1)
            return false;
        choisir(w()->ComboBox1, c[0]);
        cliquer(1, ligne);
        if (w()->StringGrid1->EditeurOuvert() != w()->ComboBox2)
            return false;
        choisir(w()->ComboBox2, c[1]);
        if (!taperValeur(ligne, c[2]))
            return false;
    }
    return true;
}

// The result rows as "Nom|Auteur|Type", each kind's rows sorted by name.
QStringList resultats() { return ResultatsParGenre(w()->StringGrid4); }

QStringList criteresAffiches()
{
    // Each criteria row as Champ|Condition|Valeur, the same shape poser takes.
    QStringList l;
    for (const QStringList& r : Lignes(w()->StringGrid1))
        l << r.join(QLatin1Char('|'));
    return l;
}

} // namespace

class TestRechercheAvancee : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Row count and id total of every table. total gives 0 on an empty table instead of NULL, so
    // empty tables still compare equal.
    QList<QVariantList> contenu()
    {
        QStringList parties;
        for (const char* t : {"medias", "routines", "materiels", "auteurs", "categorie", "techniques", "rangement",
                              "lnk_categories", "lnk_techniques", "lnk_materiels"})
            parties << QStringLiteral("SELECT '%1', count(*), total(id) FROM %1").arg(QLatin1String(t));
        return Lire(fichier(), parties.join(QStringLiteral(" UNION ALL ")));
    }

private slots:
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        // A document whose author was deleted (99) and one with NULL comment and
        // description; a routine with two tags and a needed item, rated 7; an item
        // with no description.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo')"),
            QStringLiteral("INSERT INTO rangement (id,nom,description) VALUES (1,'Armoire','Bois'),(2,'Malle',NULL)"),
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes'),(2,'Pièces')"),
            QStringLiteral("INSERT INTO techniques (id,nom) VALUES (1,'Forçage')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,description,commentaire,contenu,id_rangement) VALUES "
                           "(1,'Livre L''As',1,'Jeu truqué',NULL,'Tours de cartes',1),"
                           "(2,'Revue',0,'Mensuel','Bon état','Actualités',0),"
                           "(3,'Carnet',99,NULL,'Notes','Idées',2)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,description,modus,evaluation,difficulte) VALUES "
                           "(1,'Tour de l''As',2,'Effet','Méthode',7,3),(2,'Zèbre',0,'Rayures',NULL,5,5)"),
            QStringLiteral("INSERT INTO materiels (id,nom,designation,description,id_rangement,quantite) VALUES "
                           "(1,'Bague','Anneau','Or',1,'1'),(2,'Foulard','Soie',NULL,2,'3')"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES "
                           "(1,1,1),(1,2,1),(1,3,1),(2,3,1),(2,2,2)"),
            QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (1,2,3),(1,3,2)"),
            QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (2,1)"),
        });
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void construireClause_data()
    {
        QTest::addColumn<QStringList>("colonnes");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lie");
        const QStringList deux{"t.a", "t.b"};
        // Contient trims the value, wraps it in % and joins the columns with OR. Each column goes
        // through IFNULL, so NULL reads as an empty string.
        QTest::newRow("contient") << deux << "Contient" << " l'as " << "((IFNULL(t.a,'') LIKE :v) OR (IFNULL(t.b,'') LIKE :v))"
                                  << "%l'as%";
        // Ne contient pas joins with AND, so every column must lack the text. Condition names
        // match in any case.
        QTest::newRow("ne contient pas") << deux << "NE CONTIENT PAS" << "x"
                                         << "((IFNULL(t.a,'') NOT LIKE :v) AND (IFNULL(t.b,'') NOT LIKE :v))" << "%x%";
        // Est compares each column cast to text with the trimmed value: the tab and trailing blank
        // are dropped and 7 stays 7.
        QTest::newRow("est") << deux << "est" << "\t7 "
                             << "((CAST(IFNULL(t.a,'') AS TEXT) = :v) OR (CAST(IFNULL(t.b,'') AS TEXT) = :v))" << "7";
        // % and _ pass through unescaped and act as LIKE wildcards.
        QTest::newRow("une colonne") << QStringList{"t.a"} << "Contient" << "50%_"
                                     << "((IFNULL(t.a,'') LIKE :v))" << "%50%_%";
        // Blank-only input binds an empty string, with no % added.
        QTest::newRow("blancs seuls") << QStringList{"t.a"} << "Est" << "   " << "((CAST(IFNULL(t.a,'') AS TEXT) = :v))"
                                      << "";
        // An unknown condition gives a clause that is always false and binds an empty value, so it
        // matches no row.
        QTest::newRow("condition inconnue") << deux << "Commence par" << "x" << "(1=0)" << "";
    }
    void construireClause()
    {
        QFETCH(QStringList, colonnes);
        QFETCH(QString, condition);
        QFETCH(QString, valeur);
        QFETCH(QString, sql);
        QFETCH(QString, lie);
        const Clause c = ConstruireClause(colonnes, condition, valeur, QStringLiteral(":v"));
        QCOMPARE(c.sql, sql);
        QCOMPARE(c.valeur, lie);
    }

    // The typed value, quotes included, reaches the statement only through its placeholder.
    void construireClause_sansLaValeur()
    {
        // A value that closes a quote and adds a comment marker; it may only appear in the bound
        // value.
        const QString valeur = QStringLiteral("x') OR 1=1 --");
        for (const QString& cond : {QStringLiteral("Est"), QStringLiteral("Contient"), QStringLiteral("Ne contient pas")}) {
            const Clause c = ConstruireClause(ColonnesRoutines, cond, valeur, QStringLiteral(":valeur1"));
            QVERIFY2(!c.sql.contains(QStringLiteral("1=1")) && !c.sql.contains(QStringLiteral("x'")), qPrintable(c.sql));
            // The clause repeats the placeholder once per routine column.
            QCOMPARE(c.sql.count(QStringLiteral(":valeur1")), ColonnesRoutines.size());
            QVERIFY(c.valeur.contains(valeur));
        }
    }

    // Whatever the field, the typed value reaches each pass's statement only
    // through a placeholder bound to it.
    void valeurToujoursLiee()
    {
        const QString valeur = QStringLiteral("x' OR 'a'='a");
        QList<TRechercheavancee::InstructionPasse> instructions;
        bool pose = false;
        dansRecherche([&] {
            QStringList criteres;
            // One criterion per field of the list, all with Est and the same quoted value.
            for (int i = 0; i < w()->ComboBox1->count(); ++i)
                criteres << w()->ComboBox1->itemText(i) + QStringLiteral("|Est|") + valeur;
            pose = poser(criteres);
            // Writes the value still open in the last editor into its cell before the statements
            // are built.
            w()->StringGrid1->ValiderSaisie();
            instructions = w()->Instructions();
        });
        QVERIFY(pose);
        // Three passes. Each must name every placeholder it binds and bind exactly the typed
        // value.
        QCOMPARE(instructions.size(), 3);
        for (const auto& i : instructions) {
            QVERIFY2(!i.sql.contains(QStringLiteral("x'")), qPrintable(i.sql));
            QVERIFY(!i.valeurs.isEmpty());
            for (const auto& [nom, lie] : i.valeurs) {
                QVERIFY(i.sql.contains(nom));
                QCOMPARE(lie, valeur);
            }
        }
    }

    void recherche_data()
    {
        QTest::addColumn<QStringList>("criteres");
        QTest::addColumn<bool>("tous");
        QTest::addColumn<QStringList>("attendus");
        const QString livre = QStringLiteral("Livre L'As|Vernon|Documentation");
        const QString tour = QStringLiteral("Tour de l'As|Marlo|Routine");
        const QString zebre = QStringLiteral("Zèbre||Routine");
        const QString carnet = QStringLiteral("Carnet||Documentation");
        const QString revue = QStringLiteral("Revue||Documentation");
        const QString bague = QStringLiteral("Bague||Materiel");
        const QString foulard = QStringLiteral("Foulard||Materiel");

        // Hits are listed documents first, then routines, then items, each group sorted by name.
        // LIKE ignores ASCII case, so a matches the A of L'As, while Revue and Zèbre have no a.
        QTest::newRow("titre, documents d'abord") << QStringList{"Titre|Contient|a"} << false
                                                  << QStringList{carnet, livre, tour, bague, foulard};
        QTest::newRow("blancs autour et apostrophe") << QStringList{"Titre|Contient|  l'as  "} << false
                                                     << QStringList{livre, tour};
        // Est uses =, which respects case, unlike Contient.
        QTest::newRow("est respecte la casse") << QStringList{"Titre|Est|revue"} << false << QStringList{};
        QTest::newRow("est") << QStringList{"Titre|Est|Revue"} << false << QStringList{revue};
        // A lone criterion with an empty value counts as no criterion, and no criterion finds
        // nothing.
        QTest::newRow("valeur vide: aucun critère") << QStringList{"Titre|Contient|"} << false << QStringList{};
        QTest::newRow("souligné joker") << QStringList{"Titre|Contient|R_v"} << false << QStringList{revue};
        QTest::newRow("pourcent joker") << QStringList{"Titre|Contient|L%As"} << false << QStringList{livre, tour};
        // In all-criteria mode a field a kind lacks rules that kind out. Routines have no storage
        // place, so only the document and the item stored in Armoire remain.
        QTest::newRow("tous: un rangement écarte les routines")
            << QStringList{"Titre|Contient|a", "Rangement|Est|Armoire"} << true << QStringList{livre, bague};
        // In any-criterion mode the same field is skipped for kinds without it, so the title alone
        // decides.
        QTest::newRow("un: le rangement seul ne touche pas les routines")
            << QStringList{"Titre|Contient|a", "Rangement|Est|Armoire"} << false
            << QStringList{carnet, livre, tour, bague, foulard};
        // Here the empty author still rules out the kind without that field, the items. Carnet,
        // whose author was deleted, keeps its title hit.
        QTest::newRow("tous: un auteur vide écarte le matériel")
            << QStringList{"Titre|Contient|a", "Auteur|Contient|"} << true << QStringList{carnet, livre, tour};
        QTest::newRow("un: un auteur vide est ignoré")
            << QStringList{"Titre|Contient|a", "Auteur|Contient|"} << false
            << QStringList{carnet, livre, tour, bague, foulard};
        // Vernon finds Livre by author; Tour and Foulard contain ou in their titles.
        QTest::newRow("un: auteur ou titre")
            << QStringList{"Auteur|Est|Vernon", "Titre|Contient|ou"} << false << QStringList{livre, tour, foulard};
        // Only routine 1 lists Foulard as a needed item, through lnk_materiels.
        QTest::newRow("matériel nécessaire seul") << QStringList{"Matériel nécessaire|Contient|foul"} << false
                                                  << QStringList{tour};
        QTest::newRow("technique") << QStringList{"Technique|Est|Forçage"} << false << QStringList{carnet, zebre};
        QTest::newRow("contenu ne contient pas: NULL écarte")
            << QStringList{"Contenu|Ne contient pas|zz"} << false << QStringList{revue, bague};
        QTest::newRow("n'importe quel champ ne contient pas: NULL vaut vide")
            << QStringList{"N'importe quel champ|Ne contient pas|zz"} << false
            << QStringList{carnet, livre, revue, tour, zebre, bague, foulard};
        // A hit stays when one of its tags lacks the text, even if another tag has it; only Livre
        // and Bague are dropped.
        QTest::newRow("ne contient pas: l'autre balise suffit")
            << QStringList{"N'importe quel champ|Ne contient pas|Cartes"} << false
            << QStringList{carnet, revue, tour, zebre, foulard};
        // Tour matches through two tags but is listed once.
        QTest::newRow("deux balises, listée une fois") << QStringList{"Balise|Contient|e"} << false
                                                       << QStringList{livre, revue, tour, bague};
        // With Est, any field also compares the rating as text, so 7 finds the routine rated 7.
        QTest::newRow("n'importe quel champ est une note") << QStringList{"N'importe quel champ|Est|7"} << false
                                                           << QStringList{tour};
        QTest::newRow("tous: contenu et balise")
            << QStringList{"Contenu|Contient|e", "Balise|Est|Pièces"} << true << QStringList{revue, tour};
    }
    // Each search follows a broader one in the same window: the grid shows only its own hits.
    void recherche()
    {
        QFETCH(QStringList, criteres);
        QFETCH(bool, tous);
        QFETCH(QStringList, attendus);
        // Taken before the window opens, to prove the search changed no table.
        const auto avant = contenu();
        bool pose = false;
        int avantRecherche = 0;
        QStringList trouves;
        QString compte;
        dansRecherche([&] {
            // A broad first search fills the result grid, so the check below proves the next
            // search replaces its rows instead of adding to them.
            taperValeur(1, QStringLiteral("e"));
            w()->Button1->click();
            // RowCount counts the header row, hence minus one.
            avantRecherche = w()->StringGrid4->RowCount() - 1;
            (tous ? w()->RadioButton2 : w()->RadioButton1)->setChecked(true);
            pose = poser(criteres);
            w()->Button1->click();
            trouves = resultats();
            compte = w()->Label1->text();
        });
        // Any-criterion mode is set back after closing, since the next row reopens the same
        // window.
        w()->RadioButton1->setChecked(true);
        QVERIFY(pose);
        QVERIFY(avantRecherche > 0);
        QCOMPARE(trouves, attendus);
        QCOMPARE(compte, QStringLiteral("%1 résultat(s) trouvé(s)").arg(attendus.size()));
        // No dialog may appear, not even for zero hits.
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(contenu(), avant);
    }

    // The field and condition lists, their first choices, and a new row.
    void listesEtAjout()
    {
        QStringList champs, conditions, lignes;
        QString champ, condition;
        dansRecherche([&] {
            for (int i = 0; i < w()->ComboBox1->count(); ++i)
                champs << w()->ComboBox1->itemText(i);
            for (int i = 0; i < w()->ComboBox2->count(); ++i)
                conditions << w()->ComboBox2->itemText(i);
            // The added row starts as Titre, Contient and an empty value, like the first row.
            w()->BitBtn1->click();
            lignes = criteresAffiches();
        });
        QCOMPARE(champs, (QStringList{"Titre", "Contenu", "Auteur", "Balise", "Technique", "Rangement",
                                      "Matériel nécessaire", "N'importe quel champ"}));
        QCOMPARE(conditions, (QStringList{"Est", "Contient", "Ne contient pas"}));
        QCOMPARE(lignes, (QStringList{"Titre|Contient|", "Titre|Contient|"}));
    }

    // Row 1 cannot be removed, a later selected row can; "Effacer" brings back the
    // single row and empties the results and the count.
    void suppressionEtEffacer()
    {
        QStringList apresPremiere, apresDeuxieme, apresEffacer;
        int resultatsAvant = 0, resultatsApres = -1;
        QString compte = QStringLiteral("?");
        dansRecherche([&] {
            poser({"Titre|Contient|a", "Auteur|Est|Vernon", "Balise|Contient|x"});
            w()->StringGrid1->ValiderSaisie();
            // Row 1 is selected and removal is asked; it must stay.
            w()->StringGrid1->SetRow(1);
            w()->BitBtn2->click();
            apresPremiere = criteresAffiches();
            // Clicking a cell of row 2 makes that row current, so it is the one removed.
            cliquer(2, 2);
            w()->BitBtn2->click();
            apresDeuxieme = criteresAffiches();
            w()->Button1->click();
            resultatsAvant = w()->StringGrid4->RowCount() - 1;
            // Effacer puts back a single default row, empties the results and blanks the count.
            w()->Button3->click();
            apresEffacer = criteresAffiches();
            resultatsApres = w()->StringGrid4->RowCount() - 1;
            compte = w()->Label1->text();
        });
        QCOMPARE(apresPremiere, (QStringList{"Titre|Contient|a", "Auteur|Est|Vernon", "Balise|Contient|x"}));
        QCOMPARE(apresDeuxieme, (QStringList{"Titre|Contient|a", "Balise|Contient|x"}));
        // Titre contains a, or author is Vernon, or a tag contains x: five hits.
        QCOMPARE(resultatsAvant, 5);
        QCOMPARE(apresEffacer, QStringList{"Titre|Contient|"});
        QCOMPARE(resultatsApres, 0);
        QCOMPARE(compte, QString());
    }

    // The value still in its editor is what is searched, and it lands in its cell.
    void celluleEnCoursDeSaisie()
    {
        QString celluleAvant = QStringLiteral("?"), celluleApres;
        bool ouvert = false;
        QStringList trouves;
        dansRecherche([&] {
            taperValeur(1, QStringLiteral("Foul"));
            ouvert = w()->StringGrid1->EditeurOuvert() != nullptr;
            celluleAvant = w()->StringGrid1->Cells(2, 1);
            w()->Button1->click();
            trouves = resultats();
            celluleApres = w()->StringGrid1->Cells(2, 1);
        });
        QVERIFY(ouvert);
        // While the editor is open the cell itself is still empty. The search must read the editor
        // and then store its text in the cell.
        QCOMPARE(celluleAvant, QString());
        QCOMPARE(trouves, QStringList{"Foulard||Materiel"});
        QCOMPARE(celluleApres, QStringLiteral("Foul"));
    }

    // The engine refuses a value past its length limit (lowered here to 50,000
    // bytes): the error is shown with the database's text, the documents found
    // before stay, the count keeps the last search's, and the next search fills the
    // grid as usual.
    void valeurTropLongue()
    {
        // The Qt SQLite driver returns its connection handle in a QVariant; the type name check
        // guards the cast below.
        const QVariant h = BaseCollection->SQLite3Connection1->Db().driver()->handle();
        QCOMPARE(h.typeName(), "sqlite3*");
        sqlite3* moteur = *static_cast<sqlite3* const*>(h.constData());
        // sqlite3_limit returns the previous limit, and the scope guard restores it even when a
        // check returns early.
        const int limite = sqlite3_limit(moteur, SQLITE_LIMIT_LENGTH, 50000);
        const auto remettre = qScopeGuard([&] { sqlite3_limit(moteur, SQLITE_LIMIT_LENGTH, limite); });
        const auto avant = contenu();
        QStringList apresEchec, apresReprise;
        QString compteApresEchec, compteApresReprise;
        bool enMiseAJour = true;
        dansRecherche([&] {
            // ou in titles finds Tour and Foulard. That count of 2 must survive the failure.
            taperValeur(1, QStringLiteral("ou"));
            w()->Button1->click();
            poser({"Titre|Contient|Livre", "Matériel nécessaire|Contient|x"});
            auto* edit = qobject_cast<QLineEdit*>(w()->StringGrid1->EditeurOuvert());
            if (!edit)
                return;
            // Pasted: 30,000 two-byte letters, past the 50,000 bytes the engine takes.
            edit->insert(QString(30000, u'é'));
            // The documents are found with Livre, then a later pass is refused over the oversized
            // bound value, and one error dialog is shown.
            w()->Button1->click();
            apresEchec = resultats();
            compteApresEchec = w()->Label1->text();
            // The result model must not be left in its update state after the failure.
            enMiseAJour = w()->StringGrid4->Modele()->EnMiseAJour();
            // The value editor of row 2 is still open, so this click leaves that row current.
            // Removing it drops the oversized criterion, and the next search runs on the title
            // alone.
            cliquer(2, 2);
            w()->BitBtn2->click();
            w()->Button1->click();
            apresReprise = resultats();
            compteApresReprise = w()->Label1->text();
        });
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QVERIFY2(Scenario::Dialogues().first().texte.contains(QStringLiteral("string or blob too big")),
                 qPrintable(Scenario::Dialogues().first().texte));
        QCOMPARE(apresEchec, QStringList{"Livre L'As|Vernon|Documentation"});
        QCOMPARE(compteApresEchec, QStringLiteral("2 résultat(s) trouvé(s)"));
        QVERIFY(!enMiseAJour);
        // Livre again, now with a fresh count of 1.
        QCOMPARE(apresReprise, QStringList{"Livre L'As|Vernon|Documentation"});
        QCOMPARE(compteApresReprise, QStringLiteral("1 résultat(s) trouvé(s)"));
        QCOMPARE(contenu(), avant);
    }

    // A hit opens read-only in the editor of its kind.
    void ouvrirUnResultat()
    {
        QString nom;
        bool consultation = false;
        dansRecherche([&] {
            taperValeur(1, QStringLiteral("Zèbre"));
            w()->Button1->click();
            // The last lambda double-clicks result row 1, Zèbre. The middle one runs once the
            // routine editor is shown.
            DansDialogue(
                editiontour,
                [&] {
                    nom = editiontour->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
                    consultation = editiontour->ModeConsultation;
                },
                [] { DoubleCliquer(w()->StringGrid4, 1); });
        });
        QCOMPARE(nom, QStringLiteral("Zèbre"));
        QVERIFY(consultation);
    }
};

OMBRELIS_TEST_MAIN(TestRechercheAvancee)
#include "tst_rechercheavancee.moc"
