/*
 * Exercises the search-engine list window and its edit dialog against a collection opened once in
 * a temporary folder. Before each test, init empties the moteurs table and the search state. Tests
 * seed rows through ExecuterPrincipal and drive widgets inside dansListe and dansEditeur
 * callbacks, while Scenario supplies the scripted answers to message and input boxes and records
 * them. Results are checked twice: in the grid while the list is shown, and in rows read straight
 * from the collection file with Lire or LireValeur.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionmoteurderecherche.h"
#include "reference/unit_gestionmoteursderecherche.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Runs `f` inside the engine list opened from the menu, closing the windows afterwards
// whatever happens in `f`.
void dansListe(std::function<void()> f)
{
    // Fermer is the closing that empties the search text, as fermerOublieLaRecherche shows, so
    // each call starts on the full list unless `f` closes the window another way first.
    DansListe(QStringLiteral("MenuItem63"), Gestionmoteursderecherche, f, Fermeture::Fermer,
              {Editionmoteurderecherche});
}

// The third argument to DansDialogue opens the editor, here by clicking `bouton`; `f` then runs
// while the editor is shown.
void dansEditeur(QPushButton* bouton, std::function<void()> f)
{
    DansDialogue(Editionmoteurderecherche, f, [bouton] { bouton->click(); });
}

GrilleTexte* grille() { return Gestionmoteursderecherche->StringGrid1; }

// Column 1 holds names because column 0 holds the hidden id; row 0 holds titles and is part of
// what Colonne returns here only as far as the tests' expected lists show.
QStringList nomsListes() { return Colonne(grille(), 1); }

// indexOf gives -1 for an absent name, so the result is then 0, the title row. With the seeded
// rows, "Gamma" sits at index 1 and maps to grid row 2.
int ligneDe(const QString& nom) { return int(nomsListes().indexOf(nom)) + 1; }

// The tests read this path directly, so they check what was really saved and not only what the
// grid shows.
QString fichier() { return BaseCollection->FichierCollection; }

} // namespace

// Each slot checks one behaviour of the list or editor. The shared collection stays open from
// initTestCase to cleanupTestCase, and each test seeds only the rows it needs.
class TestMoteurs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Ids are inserted out of name order (4, 2, 9) so that sorting by name must reorder them into
    // Alpha, Gamma, L'Alpin. Alpha is the only inactive engine and the only one whose URL holds
    // "cartes". The doubled quote stores the name L'Alpin.
    void semer()
    {
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (4,'Gamma','https://g.fr/?q=[_SEARCH_]',1)"),
            QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (2,'Alpha','https://cartes.fr/s/[_SEARCH_]',0)"),
            QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (9,'L''Alpin','http://alpin.fr/100%25/[_SEARCH_]',1)"),
        });
    }

private slots:
    // One collection serves every test; init empties its moteurs table instead of creating a new
    // file.
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Switches Scenario on before every test, so the dialogs that later tests read through
        // Dialogues() come from the test that is running.
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM moteurs")});
        // The search text and the extended flag live on the window and survive a title-bar close,
        // so they are reset here to keep one test's search from filtering the next.
        Gestionmoteursderecherche->TexteRecherche.clear();
        Gestionmoteursderecherche->RechercheEtendue = false;
    }
    // Removes any input-dialog handler set with SurCaseDeSaisie so it cannot act in the next test.
    void cleanup() { Scenario::SurDialogue(nullptr); }

    void listeAvecColonneActif()
    {
        int lignesVide = -1;
        dansListe([&] { lignesVide = grille()->RowCount(); });
        // With an empty table the grid still has one row: the title row.
        QCOMPARE(lignesVide, 1);

        semer();
        QStringList actifs;
        dansListe([&] {
            QCOMPARE(nomsListes(), (QStringList{"Alpha", "Gamma", "L'Alpin"}));
            actifs = Colonne(grille(), 2);
            // Alpha sorts first, so row 1 of the hidden column 0 holds its id, 2.
            QCOMPARE(grille()->Cells(0, 1), QStringLiteral("2"));
            QVERIFY(grille()->isColumnHidden(0));
            QCOMPARE(Gestionmoteursderecherche->windowTitle(), QStringLiteral("Gestion des moteurs de recherche"));
        });
        // Column 2 shows "OUI" for actif=1 and stays empty for 0, so Alpha gives "" and the other
        // two give "OUI".
        QCOMPARE(actifs, (QStringList{"", "OUI", "OUI"}));
    }

    void recherche_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("etendue");
        QTest::addColumn<QStringList>("attendus");
        // "alp" matches two names without regard to case, so the URLs are not needed.
        QTest::newRow("nom") << int(mrOk) << "alp" << false << QStringList{"Alpha", "L'Alpin"};
        // "cartes" appears only in Alpha's URL, so without the extended box nothing is listed.
        QTest::newRow("adresse sans la case") << int(mrOk) << "cartes" << false << QStringList{};
        QTest::newRow("adresse avec la case") << int(mrOk) << "cartes" << true << QStringList{"Alpha"};
        QTest::newRow("apostrophe") << int(mrOk) << "L'A" << false << QStringList{"L'Alpin"};
        QTest::newRow("pour cent") << int(mrOk) << "100%" << true << QStringList{"L'Alpin"};
        // A cancelled search lists every engine even with text typed and the box checked.
        QTest::newRow("annuler montre tout") << int(mrCancel) << "alp" << true
                                             << QStringList{"Alpha", "Gamma", "L'Alpin"};
    }
    void recherche()
    {
        QFETCH(int, reponse);
        QFETCH(QString, texte);
        QFETCH(bool, etendue);
        QFETCH(QStringList, attendus);
        semer();
        QStringList noms;
        dansListe([&] {
            // The handler runs on the input box's check box before the scripted answer is given,
            // so `etendue` is in place when the search runs.
            SurCaseDeSaisie([etendue](QCheckBox* c) {
                QCOMPARE(c->text(), QStringLiteral("Rechercher également dans l' URL"));
                c->setChecked(etendue);
            });
            Scenario::RepondreAvecSaisie(reponse, texte);
            // BitBtn4 opens the search input box that Scenario answers.
            Gestionmoteursderecherche->BitBtn4->click();
            noms = nomsListes();
        });
        QCOMPARE(noms, attendus);
        // The input box is the first dialog recorded, and its default button is mbOK.
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher un moteur de recherche :"));
        QCOMPARE(d.legendes, (QStringList{"Annuler", "Rechercher"}));
        QCOMPARE(d.defaut, int(mbOK));
    }

    // "Valider" needs a name and an address that starts with http:// or https://
    // (letters A-Z in any case) and holds at least 8 bytes, both as typed: nothing
    // is trimmed for this test.
    void validerSelonLAdresse_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("actif");
        QTest::newRow("http") << "m" << "http://x.fr" << true;
        QTest::newRow("https seul, 8 octets") << "m" << "https://" << true;
        QTest::newRow("http seul, 7 octets") << "m" << "http://" << false;
        QTest::newRow("schéma en capitales") << "m" << "HTTP://X.FR" << true;
        QTest::newRow("casse mélangée") << "m" << "hTtPs://x" << true;
        QTest::newRow("une seule barre") << "m" << "http:/x.fr" << false;
        QTest::newRow("autre schéma") << "m" << "ftp://x.fr" << false;
        QTest::newRow("texte avant le schéma") << "m" << "xhttp://x.fr" << false;
        // Leading blanks move the scheme off the start, so the address is refused.
        QTest::newRow("blancs avant le schéma") << "m" << "  https://x.fr" << false;
        QTest::newRow("blancs comptés dans les 8 octets") << "m" << "http:// " << true;
        QTest::newRow("blancs après l'adresse") << "m" << "http://x.fr  " << true;
        QTest::newRow("sans nom") << "" << "http://x.fr" << false;
        // A name of one blank is not empty, so Valider is enabled.
        QTest::newRow("nom blanc") << " " << "http://x.fr" << true;
        QTest::newRow("adresse vide") << "m" << "" << false;
    }
    void validerSelonLAdresse()
    {
        QFETCH(QString, nom);
        QFETCH(QString, url);
        QFETCH(bool, actif);
        // Starts opposite to the expected value, so the comparison fails if the editor callback
        // never runs.
        bool valider = !actif;
        dansListe([&] {
            dansEditeur(Gestionmoteursderecherche->BitBtn1, [&] {
                Editionmoteurderecherche->Edit1->setText(nom);
                Editionmoteurderecherche->Edit2->setText(url);
                // Read right after setText: the button state follows the text as it changes, with
                // no need to click.
                valider = Editionmoteurderecherche->Button1->isEnabled();
            });
        });
        QCOMPARE(valider, actif);
    }

    void creerUnMoteur_data()
    {
        QTest::addColumn<bool>("tableVide");
        QTest::addColumn<bool>("coche");
        QTest::addColumn<qint64>("id");
        // The new id is the largest id plus one, or 1 on an empty table. With the seed, the
        // largest is 9, giving 10.
        QTest::newRow("table vide, inactif") << true << false << qint64(1);
        QTest::newRow("plus grand id + 1, actif") << false << true << qint64(10);
    }
    void creerUnMoteur()
    {
        QFETCH(bool, tableVide);
        QFETCH(bool, coche);
        QFETCH(qint64, id);
        if (!tableVide)
            semer();
        QStringList noms;
        QString actif;
        dansListe([&] {
            // The search "zzz" matches no engine; after the save, the list shows every row again,
            // as the comment below the callback states.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("zzz"));
            Gestionmoteursderecherche->BitBtn4->click();
            dansEditeur(Gestionmoteursderecherche->BitBtn1, [&] {
                QCOMPARE(Editionmoteurderecherche->windowTitle(), QStringLiteral("Création d'un nouveau moteur de recherche"));
                QCOMPARE(Editionmoteurderecherche->IdMoteur, id);
                QVERIFY(!Editionmoteurderecherche->CheckBox1->isChecked());
                QVERIFY(!Editionmoteurderecherche->Button1->isEnabled());
                // Typed with blanks around it; the saved name is "Mon moteur", trimmed.
                QTest::keyClicks(Editionmoteurderecherche->Edit1, QStringLiteral("  Mon moteur  "));
                // Blanks before the scheme keep "Valider" disabled; those after go on saving.
                QTest::keyClicks(Editionmoteurderecherche->Edit2, QStringLiteral("https://m.fr/?q=[_SEARCH_] tour  "));
                Editionmoteurderecherche->CheckBox1->setChecked(coche);
                Editionmoteurderecherche->Button1->click();
                // A valid save closes the editor.
                QVERIFY(!Editionmoteurderecherche->isVisible());
            });
            noms = nomsListes();
            // The row is looked up by name because the new engine is placed by sort order, not at
            // the end.
            actif = grille()->Cells(2, ligneDe(QStringLiteral("Mon moteur")));
        });
        // The search in force was emptied so that the new engine shows.
        QCOMPARE(noms.size(), tableVide ? 1 : 4);
        QCOMPARE(actif, coche ? QStringLiteral("OUI") : QString());
        const auto lu = Lire(fichier(), QStringLiteral("SELECT nom,url,actif,typeof(actif) FROM moteurs WHERE id=%1").arg(id));
        QCOMPARE(lu.size(), 1);
        QCOMPARE(lu[0][0].toString(), QStringLiteral("Mon moteur"));
        // Trailing blanks are dropped and the inner space is stored as %20.
        QCOMPARE(lu[0][1].toString(), QStringLiteral("https://m.fr/?q=[_SEARCH_]%20tour"));
        QCOMPARE(lu[0][2].toInt(), coche ? 1 : 0);
        // actif must be stored as an integer, not as text such as "1".
        QCOMPARE(lu[0][3].toString(), QStringLiteral("integer"));
    }

    void nomsEnDouble_data()
    {
        QTest::addColumn<bool>("edition");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // The duplicate check ignores ASCII case and surrounding blanks.
        QTest::newRow("création, casse ASCII") << false << "gAMMA" << true;
        QTest::newRow("création, blancs autour") << false << " Gamma  " << true;
        // "Élan" and the seeded "élan" differ only in an accented letter's case, and that is not
        // treated as the same name.
        QTest::newRow("création, accent d'une autre casse") << false << "Élan" << false;
        QTest::newRow("édition, nom d'un autre") << true << "GAMMA" << true;
        // Editing Alpha into "ALPHA" matches only its own row, so the edit is accepted.
        QTest::newRow("édition, son propre nom") << true << "ALPHA" << false;
    }
    void nomsEnDouble()
    {
        QFETCH(bool, edition);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        semer();
        // Adds 'élan' next to the three seeded engines, for the accented-case row.
        ExecuterPrincipal({QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (12,'élan','https://e.fr',0)")});
        bool resteOuvert = false;
        dansListe([&] {
            // Selecting Alpha makes BitBtn3 edit Alpha (id 2), which is the row checked after
            // saving.
            grille()->SetRow(ligneDe(QStringLiteral("Alpha")));
            dansEditeur(edition ? Gestionmoteursderecherche->BitBtn3 : Gestionmoteursderecherche->BitBtn1, [&] {
                Editionmoteurderecherche->Edit1->setText(saisi);
                Editionmoteurderecherche->Edit2->setText(QStringLiteral("https://n.fr"));
                Editionmoteurderecherche->Button1->click();
                // A refused name keeps the editor open after Valider.
                resteOuvert = Editionmoteurderecherche->isVisible();
            });
        });
        QCOMPARE(resteOuvert, refuse);
        const int n = LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM moteurs")).toInt();
        const auto alpha = Lire(fichier(), QStringLiteral("SELECT nom,url FROM moteurs WHERE id=2"))[0];
        if (refuse) {
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Un moteur portant ce nom existe déjà !"));
            // Three seeded rows plus 'élan' make 4; a refusal adds nothing and leaves Alpha as it
            // was.
            QCOMPARE(n, 4);
            QCOMPARE(alpha, (QVariantList{"Alpha", "https://cartes.fr/s/[_SEARCH_]"}));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            // A successful creation adds a fifth row, while an edit keeps 4 and renames Alpha to
            // the typed text.
            QCOMPARE(n, edition ? 4 : 5);
            QCOMPARE(alpha[0].toString(), edition ? saisi : QStringLiteral("Alpha"));
        }
    }

    void modifierUnMoteur()
    {
        semer();
        int ligne = 0;
        QString actif;
        dansListe([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Gamma")));
            // BitBtn3 opens the editor in edit mode, loaded from the selected row.
            dansEditeur(Gestionmoteursderecherche->BitBtn3, [&] {
                QCOMPARE(Editionmoteurderecherche->windowTitle(), QStringLiteral("Edition d'un moteur de recherche"));
                QCOMPARE(Editionmoteurderecherche->Edit1->text(), QStringLiteral("Gamma"));
                QCOMPARE(Editionmoteurderecherche->Edit2->text(), QStringLiteral("https://g.fr/?q=[_SEARCH_]"));
                QVERIFY(Editionmoteurderecherche->CheckBox1->isChecked());
                QVERIFY(Editionmoteurderecherche->Button1->isEnabled());
                Editionmoteurderecherche->CheckBox1->setChecked(false);
                // The inner space checks that edits encode it as %20, as creation does.
                Editionmoteurderecherche->Edit2->setText(QStringLiteral("https://g.org/ ?q=[_SEARCH_]"));
                Editionmoteurderecherche->Button1->click();
            });
            ligne = grille()->Row();
            actif = grille()->Cells(2, 2);
        });
        // Gamma keeps its name, so it stays on row 2 and stays selected.
        QCOMPARE(ligne, 2);
        QCOMPARE(actif, QString());
        const auto lu = Lire(fichier(), QStringLiteral("SELECT nom,url,actif FROM moteurs WHERE id=4"))[0];
        QCOMPARE(lu, (QVariantList{"Gamma", "https://g.org/%20?q=[_SEARCH_]", 0}));
    }

    void supprimer_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("restants");
        QTest::addColumn<int>("ligneApres");
        // Deleting row 1 leaves the selection on row 1, which now holds Gamma.
        QTest::newRow("première ligne") << 1 << int(mrYes) << QStringList{"Gamma", "L'Alpin"} << 1;
        // Deleting the last row, 3, moves the selection to the new last row, 2.
        QTest::newRow("dernière ligne") << 3 << int(mrYes) << QStringList{"Alpha", "Gamma"} << 2;
        // mrNo keeps every row and the selection.
        QTest::newRow("annulé") << 2 << int(mrNo) << QStringList{"Alpha", "Gamma", "L'Alpin"} << 2;
    }
    void supprimer()
    {
        QFETCH(int, ligne);
        QFETCH(int, reponse);
        QFETCH(QStringList, restants);
        QFETCH(int, ligneApres);
        semer();
        QString nom;
        int ligneLue = 0;
        QStringList noms;
        dansListe([&] {
            grille()->SetRow(ligne);
            nom = grille()->Cells(1, ligne);
            Scenario::Repondre(reponse);
            Gestionmoteursderecherche->BitBtn2->click();
            ligneLue = grille()->Row();
            noms = nomsListes();
        });
        // The confirmation names the engine that was on the selected row; its default button is
        // No.
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer le moteur ") + nom + QStringLiteral(" ?"));
        QCOMPARE(DernierDialogue().defaut, int(mbNo));
        QCOMPARE(noms, restants);
        QCOMPARE(ligneLue, ligneApres);
        // The count in the file must match what the grid shows.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM moteurs")).toInt(), restants.size());
    }

    void annulerOuEchapNEnregistrentRien_data()
    {
        QTest::addColumn<bool>("echap");
        QTest::newRow("Annuler") << false;
        QTest::newRow("Echap") << true;
    }
    void annulerOuEchapNEnregistrentRien()
    {
        QFETCH(bool, echap);
        bool ferme = false;
        dansListe([&] {
            dansEditeur(Gestionmoteursderecherche->BitBtn1, [&] {
                Editionmoteurderecherche->Edit1->setText(QStringLiteral("Abandon"));
                Editionmoteurderecherche->Edit2->setText(QStringLiteral("https://a.fr"));
                if (echap)
                    QTest::keyClick(Editionmoteurderecherche, Qt::Key_Escape);
                else
                    Editionmoteurderecherche->Button2->click();
                ferme = !Editionmoteurderecherche->isVisible();
            });
        });
        QVERIFY(ferme);
        // init emptied the table, so any saved row would make the count non-zero.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM moteurs")).toInt(), 0);
    }

    void actionsSansLigneNeFontRien()
    {
        // The table is empty, so no row is selected: delete and edit must open neither a
        // confirmation nor the editor.
        dansListe([] {
            Gestionmoteursderecherche->BitBtn2->click();
            Gestionmoteursderecherche->BitBtn3->click();
            QVERIFY(!Editionmoteurderecherche->isVisible());
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void fermerOublieLaRecherche_barreDeTitreLaGarde()
    {
        semer();
        QStringList noms;
        dansListe([] {
            // The first search is closed through Fermer (dansListe's default), which forgets
            // "Gam".
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Gam"));
            Gestionmoteursderecherche->BitBtn4->click();
        });
        dansListe([&] { noms = nomsListes(); });
        // All three engines show again after that closing.
        QCOMPARE(noms.size(), 3);
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Gam"));
            Gestionmoteursderecherche->BitBtn4->click();
            // Closing from the title bar keeps "Gam", and the later Fermer finds the window
            // already closed.
            Gestionmoteursderecherche->close();
        });
        dansListe([&] { noms = nomsListes(); });
        // The next showing is filtered by the kept text.
        QCOMPARE(noms, QStringList{"Gamma"});
    }
};

OMBRELIS_TEST_MAIN(TestMoteurs)
#include "tst_moteurs.moc"
