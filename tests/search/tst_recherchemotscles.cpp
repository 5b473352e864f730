/*
 * Qt Test cases for the keyword search window, run against a temporary collection that
 * initTestCase seeds with records whose keywords are spread over every searched column. The
 * helpers in the anonymous namespace open the window, add keywords through the input prompt with a
 * queued answer, click the search button and read back the result grid, the count label and the
 * dialogs that were raised. Each test does its work inside one dansMotsCles call and makes its
 * checks after the window closes. Several tests compare contenu() before and after, to show that a
 * search writes nothing. memesLignesQuUnSelectParMotCle also checks each pass's statement against
 * a reference of one select per keyword.
 */
#include "support/fenetres.h"
#include "support/marche.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_editionlien.h"
#include "repertoire/unit_editiontour.h"
#include "search/unit_recherchemotscles.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Path of the open collection, so that contenu can read the file directly rather than through the
// window.
QString fichier() { return BaseCollection->FichierCollection; }

void dansMotsCles(const std::function<void()>& f)
{
    // Opens the window through its menu item, runs f, then closes with Escape; the four editor
    // windows are passed along with it, and they are the kinds a double-click on a result opens in
    // the walk test.
    DansListe(QStringLiteral("MenuItem42"), Recherchemotscles, f, Fermeture::Echap,
              {Editionmateriel, Editionmedia, editiontour, Editionlien});
}

// Adds `mot` through the prompt, answered with `reponse`.
void ajouter(const QString& mot, int reponse = mrOk)
{
    // The answer is queued before the click that shows the prompt; mrOk with an empty or blank
    // text, or mrCancel, lets listeDesMotsCles check what gets added.
    Scenario::RepondreAvecSaisie(reponse, mot);
    Recherchemotscles->BitBtn1->click();
}

// The result rows as "Nom|Auteur|Type", in the grid's order.
QStringList resultats()
{
    QStringList lignes;
    // mid(1) drops column 0, which memesLignesQuUnSelectParMotCle pairs with the record id, so
    // rows here compare by name, author and type only.
    for (const QStringList& l : Lignes(Recherchemotscles->StringGrid4))
        lignes << l.mid(1).join(QLatin1Char('|'));
    return lignes;
}

// Runs one search with `mots` in any-mode or all-mode; the results, the count
// line and the dialogs shown by the search itself.
struct Recherche {
    // Rows as built by resultats().
    QStringList trouves;
    // Text of Label1 right after the search.
    QString compte;
    // Only the dialogs raised from the search click on, not the keyword prompts.
    QList<Scenario::AppelDialogue> dialogues;
};
// `tous` picks RadioButton2 (all-mode); otherwise RadioButton1 (any-mode).
Recherche chercher(const QStringList& mots, bool tous)
{
    Recherche r;
    dansMotsCles([&] {
        for (const QString& m : mots)
            ajouter(m);
        // Counted after the prompts, so that mid(avant) below keeps only what the search itself
        // showed, such as the "no result" warning.
        const int avant = int(Scenario::Dialogues().size());
        (tous ? Recherchemotscles->RadioButton2 : Recherchemotscles->RadioButton1)->setChecked(true);
        Recherchemotscles->Button1->click();
        // Puts the window back in any-mode before it closes, so tests that never choose a mode,
        // like echecDUnePasse, are not left in all-mode.
        Recherchemotscles->RadioButton1->setChecked(true);
        r.trouves = resultats();
        r.compte = Recherchemotscles->Label1->text();
        r.dialogues = Scenario::Dialogues().mid(avant);
    });
    return r;
}

} // namespace

// Each private slot is one test; m_dossier owns the temporary folder of the collection for the
// whole run.
class TestRechercheMotsCles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // One row per record of every searched table, tagged by kind, with the columns a search reads.
    // Authors are included because the search looks them up. Equal lists before and after a search
    // show that it changed nothing.
    QList<QVariantList> contenu()
    {
        return Lire(fichier(), QStringLiteral("SELECT 'm',id,nom,designation,description FROM materiels UNION ALL "
                                              "SELECT 'd',id,nom,contenu,description FROM medias UNION ALL "
                                              "SELECT 'r',id,nom,modus,remarques FROM routines UNION ALL "
                                              "SELECT 'l',id,nom,url,description FROM bookmarks UNION ALL "
                                              "SELECT 'a',id,nom,'','' FROM auteurs"));
    }

private slots:
    void initTestCase()
    {
        // A fresh collection in the temporary folder, closed again by cleanupTestCase.
        NouvelleCollectionOuverte(m_dossier.path());
        // Every searched column of every kind holds "carte" somewhere; "As" and
        // "pique" are spread so that all-mode needs two columns of one record.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo')"),
            QStringLiteral("INSERT INTO materiels (id,nom,designation,description) VALUES "
                           "(1,'Jeu de cartes','',NULL),(2,'Boîte','étui à carte','pique'),(3,'Foulard','soie','rouge')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,contenu,description,commentaire) VALUES "
                           "(1,'Livre L''As',1,'la carte choisie',NULL,NULL),(2,'Revue',0,NULL,NULL,'CARTE pique'),"
                           "(3,'Carnet',99,NULL,'une carte',NULL),(4,'Étoile',2,'Éclat',NULL,NULL)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,description,preparation,modus,remarques) VALUES "
                           "(1,'Tour de l''As',2,'carte',NULL,NULL,NULL),(2,'Zèbre',0,NULL,NULL,NULL,'une carte, pique'),"
                           "(3,'Anneaux',1,NULL,'la carte',NULL,NULL),(4,'Cordes',1,NULL,NULL,'sans rien',NULL)"),
            QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES "
                           "(1,'Forum','http://x/carte',NULL),(2,'Atelier','http://y/','pique et carte'),"
                           "(3,'Blog','http://z/',NULL)"),
            // Equal names (in both letter cases) whose keywords spread over
            // several columns, and more web links than a pass returns.
            QStringLiteral("INSERT INTO materiels (id,nom,designation,description) VALUES "
                           "(20,'Nappe','ruban',NULL),(21,'Nappe',NULL,'ruban bleu'),(22,'nappe','bleu',NULL),"
                           "(23,'Nappe','','bleu'),(24,'Nappa','vert',NULL)"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,contenu,description,commentaire) VALUES "
                           "(20,'Nappe',2,'ruban',NULL,NULL),(21,'Nappe',1,NULL,'bleu',NULL),(22,'Nappe',0,NULL,NULL,'ruban bleu')"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,description,preparation,modus,remarques) VALUES "
                           "(20,'Nappe',1,'ruban bleu',NULL,NULL,NULL),(21,'Nappe',2,NULL,'bleu',NULL,'ruban'),"
                           "(22,'Nappe',0,NULL,NULL,'bleu',NULL)"),
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<10050) "
                           "INSERT INTO bookmarks (id,nom,url,description) SELECT 100+x,'Lot '||(x%4000),'http://l/'||x,"
                           "CASE x%3 WHEN 0 THEN 'rideau' ELSE NULL END FROM n"),
        });
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    // Runs before every test, so the Scenario::Dialogues() each test reads start empty;
    // listeDesMotsCles relies on this when it expects exactly five prompts.
    void init() { Scenario::Activer(); }

    void recherche_data()
    {
        QTest::addColumn<QStringList>("mots");
        QTest::addColumn<bool>("tous");
        QTest::addColumn<QStringList>("attendus");
        // Equipment, then documents, routines and links, each block by name; the
        // author looked up for each record, empty for 0 and for a deleted author.
        const QStringList carte{"Boîte||Materiel",        "Jeu de cartes||Materiel",
                                "Carnet||Documentation",  "Livre L'As|Vernon|Documentation",
                                "Revue||Documentation",   "Anneaux|Vernon|Routine",
                                "Tour de l'As|Marlo|Routine", "Zèbre||Routine",
                                "Atelier||Lien Internet", "Forum||Lien Internet"};
        // "carte" matches in any column and in any ASCII case. For example, Revue matches on
        // commentaire 'CARTE pique' and Jeu de cartes on its name. Carnet (author 99, not in
        // auteurs) and Zèbre (creator 0) show an empty author. Foulard does not match.
        QTest::newRow("un mot dans chaque colonne") << QStringList{"carte"} << false << carte;
        // With a single keyword, all-mode must give the same rows as any-mode.
        QTest::newRow("un mot, l'ensemble") << QStringList{"carte"} << true << carte;
        // A repeated keyword neither drops nor doubles rows.
        QTest::newRow("le même mot deux fois") << QStringList{"carte", "carte"} << true << carte;
        // Each of these four holds both words, in one column or in two. Boîte has designation
        // 'étui à carte' and description 'pique', and Revue has 'CARTE pique' in commentaire.
        // Records with "carte" alone drop out.
        QTest::newRow("deux mots dans deux colonnes, l'ensemble")
            << QStringList{"carte", "pique"} << true
            << QStringList{"Boîte||Materiel", "Revue||Documentation", "Zèbre||Routine", "Atelier||Lien Internet"};
        // "As" matches the two names holding "As" and "l'As"; "rouge" matches Foulard's
        // description.
        QTest::newRow("deux mots, l'un ou l'autre")
            << QStringList{"As", "rouge"} << false
            << QStringList{"Foulard||Materiel", "Livre L'As|Vernon|Documentation", "Tour de l'As|Marlo|Routine"};
        // The keyword is bound as a parameter, so its apostrophe is searched as typed and matches
        // "L'As" and "l'As" in either case.
        QTest::newRow("apostrophe ordinaire") << QStringList{"l'as"} << false
                                              << QStringList{"Livre L'As|Vernon|Documentation", "Tour de l'As|Marlo|Routine"};
        // The keyword goes into LIKE unescaped: s, then _ for "a", then "ns", then % for " r",
        // then "ien", matching Cordes's modus 'sans rien'.
        QTest::newRow("_ et % jokers") << QStringList{"s_ns%ien"} << false << QStringList{"Cordes|Vernon|Routine"};
        // SQLite's built-in LIKE folds only ASCII letters, so "éclat" misses 'Éclat'. The empty
        // result then exercises the warning branch in recherche().
        QTest::newRow("casse des lettres accentuées") << QStringList{"éclat"} << false << QStringList{};
        // The trailing ", " is kept as typed, so only Zèbre's remarques 'une carte, pique' contain
        // it.
        QTest::newRow("blancs tels que tapés") << QStringList{"carte, "} << false << QStringList{"Zèbre||Routine"};
    }
    void recherche()
    {
        QFETCH(QStringList, mots);
        QFETCH(bool, tous);
        QFETCH(QStringList, attendus);
        const auto avant = contenu();
        const Recherche r = chercher(mots, tous);
        QCOMPARE(r.trouves, attendus);
        // The label gives the row count, 0 included.
        QCOMPARE(r.compte, QStringLiteral("%1 résultat(s) trouvé(s)").arg(attendus.size()));
        // An empty result raises exactly one "Attention !" dialog; a non-empty one raises none.
        if (attendus.isEmpty()) {
            QCOMPARE(r.dialogues.size(), 1);
            QCOMPARE(r.dialogues.first().caption, QStringLiteral("Attention !"));
            QCOMPARE(r.dialogues.first().texte, QStringLiteral("Aucun résultat trouvé !"));
        } else {
            QVERIFY(r.dialogues.isEmpty());
        }
        QCOMPARE(contenu(), avant);
    }

    // Each pass reads its table once whatever the number of keywords, and finds
    // exactly the rows, in exactly the order, of one select per keyword joined by
    // UNION (any-mode) or INTERSECT (all-mode) under the same ORDER and LIMIT: a
    // record holding several keywords once, equal names by id, the limit.
    void memesLignesQuUnSelectParMotCle_data()
    {
        QTest::addColumn<QStringList>("mots");
        QTest::addColumn<bool>("tous");
        QTest::addColumn<bool>("limiteAtteinte");   // the web links' pass stops at the limit
        QTest::newRow("un mot") << QStringList{"ruban"} << false << false;
        QTest::newRow("deux mots dans un enregistrement, l'un ou l'autre") << QStringList{"ruban", "bleu"} << false << false;
        QTest::newRow("deux mots dans deux colonnes, l'ensemble") << QStringList{"ruban", "bleu"} << true << false;
        QTest::newRow("le même mot deux fois") << QStringList{"bleu", "bleu"} << false << false;
        QTest::newRow("le même mot deux fois, l'ensemble") << QStringList{"bleu", "BLEU"} << true << false;
        QTest::newRow("noms égaux et jokers") << QStringList{"napp_", "%e bl%"} << false << false;
        // Every generated web link is named 'Lot …', so "lot" alone passes 10000 rows in the
        // bookmarks pass.
        QTest::newRow("au-delà de la limite") << QStringList{"lot", "rideau"} << false << true;
        // Only links named 'Lot 1…' whose number is a multiple of 3 hold both words, which stays
        // under the limit.
        QTest::newRow("l'ensemble parmi plus que la limite") << QStringList{"lot 1", "rideau"} << true << false;
        QTest::newRow("vingt mots")
            << QStringList{"ruban", "bleu", "Lot 1", "rideau", "carte", "pique", "zz", "Nappe", "soie", "l'as",
                           "s_ns%ien", "1", "2", "3", "4", "5", "6", "7", "8", "9"}
            << false << true;
        // Twenty is the most keywords the prompt accepts (see listeDesMotsCles). All twenty are
        // pieces of the generated names or urls, so all-mode still finds rows.
        QTest::newRow("vingt mots, l'ensemble")
            << QStringList{"l", "L", "o", "t", "http", "/", ":", "%", "_", "lot", "l/", "p:", "tp", "ht",
                           "ot ", "t ", "//", "l/1", "1", "0"}
            << true << false;
        QTest::newRow("aucun") << QStringList{"ruban", "introuvable"} << true << false;
    }
    void memesLignesQuUnSelectParMotCle()
    {
        QFETCH(QStringList, mots);
        QFETCH(bool, tous);
        QFETCH(bool, limiteAtteinte);
        // The sub-select of each pass for keyword k, as one select per keyword.
        static const QList<QStringList> fragments{
            {"SELECT id,nom from materiels WHERE (nom LIKE :clausewhere", ") OR (designation LIKE :clausewhere",
             ") OR (description LIKE :clausewhere"},
            {"SELECT id,nom,id_auteur from medias WHERE (nom LIKE :clausewhere", ") OR (contenu LIKE :clausewhere",
             ") OR (description LIKE :clausewhere", ") OR (commentaire LIKE :clausewhere"},
            {"SELECT id,nom,id_createur from routines WHERE (nom LIKE :clausewhere",
             ") OR (description LIKE :clausewhere", ") OR (preparation LIKE :clausewhere",
             ") OR (modus LIKE :clausewhere", ")  OR (remarques LIKE :clausewhere"},
            {"SELECT id,nom from bookmarks WHERE (nom LIKE :clausewhere", ") OR (description LIKE :clausewhere",
             ")  OR (url LIKE :clausewhere"}};
        // For two keywords in any-mode, pass 0 gives "SELECT id,nom from materiels WHERE (nom LIKE
        // :clausewhere1) OR (designation LIKE :clausewhere1) OR (description LIKE :clausewhere1)
        // UNION SELECT … :clausewhere2 …)   ORDER by nom LIMIT 10000".
        const auto parMotCle = [&](int passe) {
            QString sql;
            for (int k = 1; k <= mots.size(); ++k) {
                if (k > 1)
                    sql += tous ? QStringLiteral("  INTERSECT ") : QStringLiteral("  UNION ");
                for (const QString& f : fragments[passe])
                    sql += f + QString::number(k);
                sql += QLatin1Char(')');
            }
            return sql + QStringLiteral("   ORDER by nom LIMIT 10000");
        };
        // Runs a statement on the collection's own connection and returns every row with every
        // column. Each :clausewhereK gets "%keyword%", so a keyword matches anywhere in a column.
        // The window's statement and the reference get the same bindings. A statement that cannot
        // be prepared or run stops the test run with its text and the engine's error.
        const auto lire = [&](const QString& sql) {
            QSqlQuery q(BaseCollection->SQLite3Connection1->Db());
            if (!q.prepare(sql))
                qFatal("%s : %s", qPrintable(sql), qPrintable(q.lastError().text()));
            for (int k = 1; k <= mots.size(); ++k)
                q.bindValue(QStringLiteral(":clausewhere%1").arg(k), QString(u'%' + mots[k - 1] + u'%'));
            if (!q.exec())
                qFatal("%s : %s", qPrintable(sql), qPrintable(q.lastError().text()));
            QList<QVariantList> lignes;
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < q.record().count(); ++i)
                    l << q.value(i);
                lignes << l;
            }
            return lignes;
        };

        QStringList envoyees;
        QStringList grille;
        dansMotsCles([&] {
            for (const QString& m : mots)
                ajouter(m);
            (tous ? Recherchemotscles->RadioButton2 : Recherchemotscles->RadioButton1)->setChecked(true);
            // Read after the mode is chosen, since the statement depends on it; these are the
            // statements compared and run below.
            for (int passe = 0; passe < 4; ++passe)
                envoyees << Recherchemotscles->InstructionPasse(passe);
            Recherchemotscles->Button1->click();
            Recherchemotscles->RadioButton1->setChecked(true);
            for (const QStringList& l : Lignes(Recherchemotscles->StringGrid4))
                grille << l.first() + u'|' + l.at(1);
        });
        QStringList attendue;
        int total = 0;
        for (int passe = 0; passe < 4; ++passe) {
            const QString& sql = envoyees[passe];
            // One pass must read its table with a single SELECT, whatever the number of keywords.
            QVERIFY2(!sql.contains(QLatin1String("UNION")) && !sql.contains(QLatin1String("INTERSECT"))
                         && sql.count(QLatin1String("SELECT")) == 1,
                     qPrintable(sql));
            const QList<QVariantList> reference = lire(parMotCle(passe));
            // Same rows in the same order, the LIMIT cut included.
            QCOMPARE(lire(sql), reference);
            // The grid must be the four passes' reference rows laid end to end, in pass order.
            for (const QVariantList& l : reference)
                attendue << l.at(0).toString() + u'|' + l.at(1).toString();
            total += int(reference.size());
        }
        QCOMPARE(grille, attendue);
        // Only bookmarks holds more than 10000 rows, so pass 3 alone can reach the limit.
        QCOMPARE(lire(parMotCle(3)).size() == 10000, limiteAtteinte);
        QCOMPARE(total == 0, QByteArray(QTest::currentDataTag()) == "aucun");
    }

    // The prompt: "Valider" with an empty box and "Annuler" add nothing; blanks
    // are kept; removing the second of three renumbers the rest; the 21st is
    // refused before any prompt.
    void listeDesMotsCles()
    {
        QList<QStringList> apresSaisies, apresSuppression;
        int lignesApresVingt = 0, lignesApresRefus = 0;
        QList<Scenario::AppelDialogue> prompts;
        dansMotsCles([&] {
            // An empty entry confirmed with mrOk adds no row.
            ajouter(QString());
            ajouter(QStringLiteral("annulé"), mrCancel);
            ajouter(QStringLiteral("un"));
            // Two blanks are kept as a keyword, unlike the empty entry.
            ajouter(QStringLiteral("  "));
            ajouter(QStringLiteral("trois"));
            // Five calls gave five prompts, even though two of them added nothing.
            prompts = Scenario::Dialogues();
            apresSaisies = Lignes(Recherchemotscles->StringGrid1);
            // Row 0 is the header, so row 2 is the second keyword, "  ".
            Recherchemotscles->StringGrid1->SetRow(2);
            Recherchemotscles->BitBtn2->click();
            apresSuppression = Lignes(Recherchemotscles->StringGrid1);
            // Two keywords remain after the removal, so 18 more make 20.
            for (int i = 0; i < 18; ++i)
                ajouter(QStringLiteral("m%1").arg(i));
            lignesApresVingt = Recherchemotscles->StringGrid1->RowCount() - 1;
            // Cleared so that the only dialog left is the one from the 21st attempt.
            Scenario::Dialogues().clear();
            // No answer is queued here; the refusal must come before any prompt, and the list must
            // stay at 20.
            Recherchemotscles->BitBtn1->click();
            lignesApresRefus = Recherchemotscles->StringGrid1->RowCount() - 1;
        });
        QCOMPARE(prompts.size(), 5);
        QCOMPARE(prompts.first().caption, QStringLiteral("Saisie d'un mot-clé"));
        QCOMPARE(prompts.first().texte, QStringLiteral("Entrez un mot-clé :"));
        QCOMPARE(prompts.first().legendes, (QStringList{"Annuler", "Valider"}));
        QCOMPARE(apresSaisies, (QList<QStringList>{{"1", "un"}, {"2", "  "}, {"3", "trois"}}));
        QCOMPARE(apresSuppression, (QList<QStringList>{{"1", "un"}, {"2", "trois"}}));
        QCOMPARE(lignesApresVingt, 20);
        QCOMPARE(lignesApresRefus, 20);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Erreur !"));
        QCOMPARE(Scenario::Dialogues().first().texte, QStringLiteral("La recherche est limitée à 20 mot-clés"));
    }

    // Without a keyword "Rechercher" does nothing; showing the window again
    // starts from empty lists and an empty count.
    void sansMotCleEtReouverture()
    {
        QStringList avant, apres;
        QString compte;
        dansMotsCles([&] {
            ajouter(QStringLiteral("rouge"));
            Recherchemotscles->Button1->click();
            avant = resultats();
            // Removes the only keyword, so the next search has none.
            Recherchemotscles->StringGrid1->SetRow(1);
            Recherchemotscles->BitBtn2->click();
            // With no keyword the search does nothing: the earlier rows and count stay.
            Recherchemotscles->Button1->click();
            apres = resultats();
            compte = Recherchemotscles->Label1->text();
        });
        QCOMPARE(avant, QStringList{"Foulard||Materiel"});
        QCOMPARE(apres, avant);
        QCOMPARE(compte, QStringLiteral("1 résultat(s) trouvé(s)"));
        int mots = -1, lignes = -1;
        dansMotsCles([&] {
            // A RowCount of 1 is the header alone, so the keyword list and the results start
            // empty.
            mots = Recherchemotscles->StringGrid1->RowCount();
            lignes = Recherchemotscles->StringGrid4->RowCount();
            compte = Recherchemotscles->Label1->text();
        });
        QCOMPARE(mots, 1);
        QCOMPARE(lignes, 1);
        QCOMPARE(compte, QString());
    }

    // A failure in the last pass (its table gone) is shown with the database's
    // own text; the rows of the passes before stay, the count is left as it
    // was, and the grid serves the next search.
    void echecDUnePasse()
    {
        QString erreur, compte;
        QStringList gardes, apres;
        dansMotsCles([&] {
            // The "rouge" search sets the count to 1, and the failed search must leave that count
            // in place.
            ajouter(QStringLiteral("rouge"));
            Recherchemotscles->Button1->click();
            Recherchemotscles->StringGrid1->SetRow(1);
            Recherchemotscles->BitBtn2->click();
            ajouter(QStringLiteral("pique"));
            // Renaming the table makes the last pass (bookmarks) fail, while the three passes
            // before it still run.
            ExecuterPrincipal({QStringLiteral("ALTER TABLE bookmarks RENAME TO bookmarks_cache")});
            // Cleared so that the first dialog is the error shown by the failing search.
            Scenario::Dialogues().clear();
            Recherchemotscles->Button1->click();
            // The table is restored right after the click, so the next search and later tests see
            // it again.
            ExecuterPrincipal({QStringLiteral("ALTER TABLE bookmarks_cache RENAME TO bookmarks")});
            if (!Scenario::Dialogues().isEmpty())
                erreur = Scenario::Dialogues().first().texte;
            gardes = resultats();
            compte = Recherchemotscles->Label1->text();
            Recherchemotscles->Button1->click();
            apres = resultats();
        });
        QVERIFY2(erreur.contains(QLatin1String("bookmarks")), qPrintable(erreur));
        // The "pique" rows from materiels, medias and routines, found before the failing pass.
        QCOMPARE(gardes, (QStringList{"Boîte||Materiel", "Revue||Documentation", "Zèbre||Routine"}));
        QCOMPARE(compte, QStringLiteral("1 résultat(s) trouvé(s)"));
        // The next search replaces the grid and adds the link row, with no stale or doubled rows.
        QCOMPARE(apres, gardes + QStringList{"Atelier||Lien Internet"});
    }

    // A keyword longer than the prompt's box holds is cut to the box's size and
    // searched like any other.
    void motTresLong()
    {
        int longueur = 0;
        QString compte;
        dansMotsCles([&] {
            // 60000 characters, which is more than the prompt keeps.
            ajouter(QString(60000, QLatin1Char('x')));
            longueur = int(Recherchemotscles->StringGrid1->Cells(1, 1).size());
            Recherchemotscles->Button1->click();
            compte = Recherchemotscles->Label1->text();
        });
        QCOMPARE(longueur, 32767);
        QCOMPARE(compte, QStringLiteral("0 résultat(s) trouvé(s)"));
        // Zero results still raise the "Aucun résultat trouvé !" warning.
        QCOMPARE(Scenario::Dialogues().last().texte, QStringLiteral("Aucun résultat trouvé !"));
    }

    // From a web link the arrows go on into the rows around it, whatever their
    // kind, each opened read-only in its own editor.
    void marcheJusquAuxLiens()
    {
        QStringList vus;
        int selection = -1;
        {
            // Each handler is used for the next editor shown, in order: back from the link,
            // forward again, then close.
            Marche marche({[&](FenetreEdition* e) { vus << Vu(e); e->FlechePrecedente()->click(); },
                           [&](FenetreEdition* e) { vus << Vu(e); e->FlecheSuivante()->click(); },
                           [&](FenetreEdition* e) { vus << Vu(e); e->reject(); }});
            dansMotsCles([&] {
                ajouter(QStringLiteral("pique"));
                Recherchemotscles->Button1->click();
                // With "pique" the rows are Boîte, Revue, Zèbre and Atelier, so row 4 is the link,
                // the last row.
                DoubleCliquer(Recherchemotscles->StringGrid4, 4);
                selection = Recherchemotscles->StringGrid4->Row();
            });
        }
        // The letter gives the editor's kind and the arrows list what it offers. Atelier, as the
        // last row, offers only the back arrow, and going back reaches the routine row above it.
        QCOMPARE(vus, (QStringList{"L Atelier <", "R Zèbre < >", "L Atelier <"}));
        // The grid's selection is on row 4 after the walk, the row of the last record shown.
        QCOMPARE(selection, 4);
    }
};

OMBRELIS_TEST_MAIN(TestRechercheMotsCles)
#include "tst_recherchemotscles.moc"
