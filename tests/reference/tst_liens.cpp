/*
 * Exercises the internet link list and link editor against the bookmarks table of a fresh
 * collection: sorting and count label, search with and without the extended check box, numbering
 * and saving of new links, duplicate names, validation, editing, opening addresses, deletion and
 * read-only walking with the arrow buttons. Every slot starts from an empty table, no search text
 * and the extended flag off. semer seeds four links whose ids (3, 1, 7, 2) differ from their name
 * order, so list order and id order can be told apart. Windows are driven inside dansListe and
 * dansEditeur, and Scenario supplies queued answers to prompts and records prompts and opened
 * addresses for the checks that follow.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_gestionliens.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Runs `f` inside the link list opened from the menu; whatever happens in `f`,
// the windows are closed afterwards so that a failed check cannot hang the run.
void dansListe(std::function<void()> f)
{
    // Fermeture::Fermer ends the showing through the Fermer button, which forgets any search, as
    // fermerOublieLaRecherche_barreDeTitreLaGarde checks; Editionlien is listed so an editor left
    // open is closed too.
    DansListe(QStringLiteral("MenuItem35"), Gestionliens, f, Fermeture::Fermer, {Editionlien});
}

// Runs `f` inside the link editor that `ouvrir` opens.
void dansEditeur(std::function<void()> ouvrir, std::function<void()> f) { DansDialogue(Editionlien, f, ouvrir); }

// Column 1 holds the link names in display order.
QStringList nomsListes() { return Colonne(Gestionliens->StringGrid1, 1); }

// Ticks the check box of the search prompt while it is asked.
void cocherCaseDeRecherche(bool cocher)
{
    SurCaseDeSaisie([cocher](QCheckBox* c) { c->setChecked(cocher); });
}

// File of the collection opened in initTestCase; reading it directly shows what was really stored.
QString fichier() { return BaseCollection->FichierCollection; }

} // namespace

// One collection serves every slot; init and cleanup reset the per-test state.
class TestLiens : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Inserted in id order 3, 1, 7, 2, so the name order Alpha, Beta, Gamma, O'Brien maps to ids
    // 1, 2, 3, 7; "O''Brien" is the SQL spelling of O'Brien.
    void semer()
    {
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (3,'Gamma','http://gamma.fr','100% gratuit')"),
            QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Alpha','http://a.fr','tours de cartes')"),
            QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (7,'O''Brien','http://o.fr','')"),
            QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (2,'Beta','http://b.fr/x?q=1','pièces')"),
        });
    }

private slots:
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM bookmarks")});
        Gestionliens->TexteRecherche.clear();
        // The extended-search flag persists on the list object, so it is switched off before each
        // test.
        Gestionliens->RechercheEtendue = false;
    }
    // Removes any dialog callback a test installed, so it cannot act on the next test's prompts.
    void cleanup() { Scenario::SurDialogue(nullptr); }

    void listeTrieeAvecCompte()
    {
        int lignesVide = -1;
        QString compteVide;
        dansListe([&] {
            lignesVide = Gestionliens->StringGrid1->RowCount();
            compteVide = Gestionliens->Label1->text();
        });
        QCOMPARE(lignesVide, 1);
        // The count label ends with two blanks.
        QCOMPARE(compteVide, QStringLiteral("0 lien(s) enregistré(s)  "));

        semer();
        dansListe([&] {
            GrilleTexte* g = Gestionliens->StringGrid1;
            // Shown by name although inserted in id order 3, 1, 7, 2.
            QCOMPARE(nomsListes(), (QStringList{"Alpha", "Beta", "Gamma", "O'Brien"}));
            // Row 2 is Beta, whose id "2" sits in the hidden column 0 and its address in column 2.
            QCOMPARE(g->Cells(0, 2), QStringLiteral("2"));
            QCOMPARE(g->Cells(2, 2), QStringLiteral("http://b.fr/x?q=1"));
            QVERIFY(g->isColumnHidden(0));
            QCOMPARE(Gestionliens->Label1->text(), QStringLiteral("4 lien(s) enregistré(s)  "));
            QCOMPARE(Gestionliens->windowTitle(), QStringLiteral("Collection de liens internet"));
        });
    }

    // Without the check box the name and address are searched case-insensitively ("alp" finds
    // Alpha, "b.fr" finds Beta by its address); descriptions are searched only with the box.
    // Cancelling shows every link with the plain count label.
    void recherche_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("etendue");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<QString>("compte");
        QTest::newRow("nom") << int(mrOk) << "alp" << false << QStringList{"Alpha"}
                             << "Résultat de la recherche : 1 lien(s)  ";
        QTest::newRow("adresse sans la case") << int(mrOk) << "b.fr" << false << QStringList{"Beta"}
                                              << "Résultat de la recherche : 1 lien(s)  ";
        QTest::newRow("description sans la case") << int(mrOk) << "cartes" << false << QStringList{}
                                                  << "Résultat de la recherche : 0 lien(s)  ";
        QTest::newRow("description avec la case") << int(mrOk) << "cartes" << true << QStringList{"Alpha"}
                                                  << "Résultat de la recherche : 1 lien(s)  ";
        QTest::newRow("apostrophe") << int(mrOk) << "O'B" << false << QStringList{"O'Brien"}
                                    << "Résultat de la recherche : 1 lien(s)  ";
        // "%" keeps its LIKE meaning: "100%" finds every text holding "100".
        QTest::newRow("pour cent") << int(mrOk) << "100%" << true << QStringList{"Gamma"}
                                   << "Résultat de la recherche : 1 lien(s)  ";
        QTest::newRow("annuler montre tout") << int(mrCancel) << "alp" << true
                                             << QStringList{"Alpha", "Beta", "Gamma", "O'Brien"}
                                             << "4 lien(s) enregistré(s)  ";
    }
    void recherche()
    {
        QFETCH(int, reponse);
        QFETCH(QString, texte);
        QFETCH(bool, etendue);
        QFETCH(QStringList, attendus);
        QFETCH(QString, compte);
        semer();
        QStringList noms;
        QString ligneCompte;
        dansListe([&] {
            // Set before the click so the box is ticked or unticked while the prompt is shown.
            cocherCaseDeRecherche(etendue);
            Scenario::RepondreAvecSaisie(reponse, texte);
            Gestionliens->BitBtn4->click();
            noms = nomsListes();
            ligneCompte = Gestionliens->Label1->text();
        });
        QCOMPARE(noms, attendus);
        QCOMPARE(ligneCompte, compte);
        // The search prompt is the first prompt recorded in the test.
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher un lien internet :"));
        QCOMPARE(d.dlgType, int(dtSearch));
        QCOMPARE(d.legendes, (QStringList{"Annuler", "Rechercher"}));
        // The default button is Rechercher (mbOK).
        QCOMPARE(d.defaut, int(mbOK));
        // Cancelling keeps the previous state of the check box.
        QCOMPARE(Gestionliens->RechercheEtendue, reponse == mrOk ? etendue : false);
    }

    void fermerOublieLaRecherche_barreDeTitreLaGarde()
    {
        semer();
        // "Fermer" forgets the search.
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Beta"));
            Gestionliens->BitBtn4->click();
        });
        // The default Fermer ending emptied the search text.
        QVERIFY(Gestionliens->TexteRecherche.isEmpty());
        QStringList noms;
        dansListe([&] { noms = nomsListes(); });
        QCOMPARE(noms.size(), 4);

        // The title bar keeps it for the next showing.
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Beta"));
            Gestionliens->BitBtn4->click();
            // Closing through the title bar keeps the search text, so the next showing from the
            // menu is filtered to Beta.
            Gestionliens->close();
        });
        dansListe([&] { noms = nomsListes(); });
        QCOMPARE(noms, QStringList{"Beta"});
    }

    // Ids come from the table: 1 when it is empty, otherwise the largest id plus one, 7 + 1 = 8
    // after semer.
    void nouveauLienNumeroteEtEnregistre_data()
    {
        QTest::addColumn<bool>("tableVide");
        QTest::addColumn<qint64>("id");
        QTest::newRow("table vide") << true << qint64(1);
        QTest::newRow("plus grand id + 1") << false << qint64(8);
    }
    void nouveauLienNumeroteEtEnregistre()
    {
        QFETCH(bool, tableVide);
        QFETCH(qint64, id);
        if (!tableVide)
            semer();
        QStringList noms;
        dansListe([&] {
            // A search in force is emptied so that the new link can be seen.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("zzz"));
            Gestionliens->BitBtn4->click();
            // BitBtn1 opens the editor in creation.
            dansEditeur([] { Gestionliens->BitBtn1->click(); }, [&] {
                QCOMPARE(Editionlien->windowTitle(), QStringLiteral("Création d'un nouveau lien internet"));
                // The id is chosen when the editor opens, before anything is saved.
                QCOMPARE(Editionlien->IdLien, id);
                QVERIFY(!Editionlien->Button1->isEnabled());
                // The arrow buttons are hidden in creation.
                QVERIFY(!Editionlien->BitBtn14->isVisible());
                QVERIFY(!Editionlien->BitBtn3->isVisible());
                QTest::keyClicks(Editionlien->Edit1, QStringLiteral("  Zorro  "));
                // A name alone does not enable Valider; the address is needed too.
                QVERIFY(!Editionlien->Button1->isEnabled());
                QTest::keyClicks(Editionlien->Edit2, QStringLiteral("http://z.fr/?a=1&b=2"));
                QVERIFY(Editionlien->Button1->isEnabled());
                Editionlien->Memo1->setPlainText(QStringLiteral("ligne 1\n\tligne 2"));
                Editionlien->Button1->click();
                QVERIFY(!Editionlien->isVisible());
            });
            noms = nomsListes();
        });
        QVERIFY(noms.contains(QStringLiteral("Zorro")));
        // The "zzz" filter is gone: all links show, the new one included (1 or 5 names).
        QCOMPARE(noms.size(), tableVide ? 1 : 5);
        const auto lu = Lire(fichier(), QStringLiteral("SELECT nom,url,description FROM bookmarks WHERE id=%1").arg(id));
        QCOMPARE(lu.size(), 1);
        // Stored without the blanks typed around the name.
        QCOMPARE(lu[0][0].toString(), QStringLiteral("Zorro"));
        QCOMPARE(lu[0][1].toString(), QStringLiteral("http://z.fr/?a=1&b=2"));
        // The description keeps its newline and tab as typed.
        QCOMPARE(lu[0][2].toString(), QStringLiteral("ligne 1\n\tligne 2"));
    }

    // Names compare as the database does: only the letters A-Z ignore their case.
    void nomsEnDouble_data()
    {
        // Stored names are "Alpha" and "ÉPÉE volante". "ÉpÉe VOLANTE" differs only in ASCII
        // letters and clashes; "épée volante" differs in accented letters and is accepted; editing
        // Alpha into "ÉPÉE VOLANTE" clashes with the other link, while "ALPHA" is its own name.
        QTest::addColumn<bool>("edition");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("création, casse ASCII") << false << "ÉpÉe VOLANTE" << true;
        QTest::newRow("création, blancs autour") << false << "  ÉPÉE Volante " << true;
        QTest::newRow("création, accent d'une autre casse") << false << "épée volante" << false;
        QTest::newRow("édition, nom d'un autre") << true << "ÉPÉE VOLANTE" << true;
        QTest::newRow("édition, son propre nom") << true << "ALPHA" << false;
    }
    void nomsEnDouble()
    {
        QFETCH(bool, edition);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Alpha','http://a.fr','')"),
                           QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (2,'ÉPÉE volante','http://e.fr','')")});
        bool resteOuvert = false;
        QString saisieGardee;
        dansListe([&] {
            Gestionliens->StringGrid1->SetRow(1);   // Alpha
            // The selection only matters for edition; BitBtn1 creates regardless of it.
            dansEditeur([&] { (edition ? Gestionliens->BitBtn3 : Gestionliens->BitBtn1)->click(); }, [&] {
                Editionlien->Edit1->setText(saisi);
                Editionlien->Edit2->setText(QStringLiteral("http://x.fr"));
                Editionlien->Button1->click();
                resteOuvert = Editionlien->isVisible();
                // A refused save must keep the address box as typed.
                saisieGardee = Editionlien->Edit2->text();
            });
        });
        QCOMPARE(resteOuvert, refuse);
        const int n = LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM bookmarks")).toInt();
        const QString alpha = LireValeur(fichier(), QStringLiteral("SELECT nom FROM bookmarks WHERE id=1")).toString();
        if (refuse) {
            QCOMPARE(saisieGardee, QStringLiteral("http://x.fr"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Un lien portant ce nom existe déjà !"));
            QCOMPARE(n, 2);
            QCOMPARE(alpha, QStringLiteral("Alpha"));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            QCOMPARE(n, edition ? 2 : 3);
            // An accepted edition stores the typed name on record 1; a creation leaves Alpha
            // untouched and adds a third row.
            QCOMPARE(alpha, edition ? saisi : QStringLiteral("Alpha"));
        }
    }

    void validerSelonLesDeuxChamps_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("actif");
        QTest::newRow("rien") << "" << "" << false;
        QTest::newRow("nom seul") << "a" << "" << false;
        QTest::newRow("adresse seule") << "" << "http://a.fr" << false;
        // Blank text counts: two single blanks enable Valider, as validation only looks for
        // non-empty boxes.
        QTest::newRow("blancs non retirés") << " " << " " << true;
    }
    void validerSelonLesDeuxChamps()
    {
        QFETCH(QString, nom);
        QFETCH(QString, url);
        QFETCH(bool, actif);
        // The mode is set before ShowModal so the editor opens in creation.
        dansEditeur([] { Editionlien->DefinirModeCreation(); Editionlien->ShowModal(); }, [&] {
            Editionlien->Edit1->setText(nom);
            Editionlien->Edit2->setText(url);
            QCOMPARE(Editionlien->Button1->isEnabled(), actif);
        });
    }

    // A name of blanks with a valid address: the click disables Valider, keeps the editor open,
    // writes nothing and asks nothing.
    void nomBlancNEnregistreRien()
    {
        bool resteOuvert = false;
        bool valider = true;
        dansEditeur([] { Editionlien->DefinirModeCreation(); Editionlien->ShowModal(); }, [&] {
            Editionlien->Edit1->setText(QStringLiteral("   "));
            Editionlien->Edit2->setText(QStringLiteral("http://a.fr"));
            Editionlien->Button1->click();
            resteOuvert = Editionlien->isVisible();
            valider = Editionlien->Button1->isEnabled();
        });
        QVERIFY(resteOuvert);
        QVERIFY(!valider);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM bookmarks")).toInt(), 0);
    }

    void modifierUnLien()
    {
        semer();
        int ligne = 0;
        dansListe([&] {
            // Row 3 in name order.
            Gestionliens->StringGrid1->SetRow(3);   // Gamma
            dansEditeur([] { Gestionliens->BitBtn3->click(); }, [&] {
                QCOMPARE(Editionlien->windowTitle(), QStringLiteral("Edition d'un lien internet"));
                QCOMPARE(Editionlien->Edit1->text(), QStringLiteral("Gamma"));
                QCOMPARE(Editionlien->Edit2->text(), QStringLiteral("http://gamma.fr"));
                QCOMPARE(Editionlien->Memo1->toPlainText(), QStringLiteral("100% gratuit"));
                QVERIFY(Editionlien->Button1->isEnabled());
                Editionlien->Edit2->setText(QStringLiteral("https://gamma.org"));
                Editionlien->Memo1->setPlainText(QStringLiteral("neuf"));
                Editionlien->Button1->click();
            });
            // The selection must still be on the edited link after the list reloads.
            ligne = Gestionliens->StringGrid1->Row();
        });
        QCOMPARE(ligne, 3);
        const auto lu = Lire(fichier(), QStringLiteral("SELECT nom,url,description FROM bookmarks WHERE id=3"));
        QCOMPARE(lu[0], (QVariantList{"Gamma", "https://gamma.org", "neuf"}));
        // Still four rows: editing updated record 3 instead of adding one.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT count(*) FROM bookmarks")).toInt(), 4);
    }

    // A link deleted meanwhile opens empty: nothing of the previously shown link remains.
    void lienDisparuSAfficheVide()
    {
        semer();
        QString description;
        // The first opening loads Gamma into the editor and closes at once, so stale text would
        // remain if a vanished link left the boxes untouched.
        dansEditeur([] { Editionlien->DefinirModeEdition(); Editionlien->IdLien = 3; Editionlien->ShowModal(); }, [] {});
        ExecuterPrincipal({QStringLiteral("DELETE FROM bookmarks WHERE id=3")});
        // Both reading modes must clear the boxes.
        for (bool consultation : {false, true}) {
            dansEditeur([consultation] {
                if (consultation)
                    Editionlien->DefinirModeConsultation();
                else
                    Editionlien->DefinirModeEdition();
                Editionlien->IdLien = 3;
                Editionlien->ShowModal();
            }, [&] { description = Editionlien->Memo1->toPlainText(); });
            QCOMPARE(description, QString());
        }
    }

    // The address goes to the browser as stored: "?", "=", "&" and "#" keep their meaning.
    void visiter_data()
    {
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QStringList>("ouvertes");
        QTest::newRow("requête") << "https://ex.fr/a?b=1&c=%41#x" << QStringList{"https://ex.fr/a?b=1&c=%41#x"};
        QTest::newRow("sans schéma, blanc") << "www.ex.fr/a b" << QStringList{"http://www.ex.fr/a%20b"};
        QTest::newRow("autre schéma refusé") << "javascript:alert(1)" << QStringList{};
        QTest::newRow("adresse vide") << "" << QStringList{};
    }
    void visiter()
    {
        QFETCH(QString, stockee);
        QFETCH(QStringList, ouvertes);
        // The address is pasted between single quotes; none of the data rows contains one.
        ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Lien','%1','')").arg(stockee)});
        dansListe([] {
            // BitBtn12 on the list opens the selected link's address.
            Gestionliens->StringGrid1->SetRow(1);
            Gestionliens->BitBtn12->click();
        });
        QCOMPARE(Scenario::Ouvertures(), ouvertes);

        // The editor's own button opens what its address box holds.
        Scenario::Ouvertures().clear();
        dansEditeur([] {
            Editionlien->DefinirModeEdition();
            Editionlien->IdLien = 1;
            Editionlien->ShowModal();
        }, [] { Editionlien->BitBtn12->click(); });
        QCOMPARE(Scenario::Ouvertures(), ouvertes);
    }

    // init left the table empty, so no row is selected for any button.
    void actionsSansLigneNeFontRien()
    {
        dansListe([] {
            Gestionliens->BitBtn12->click();
            Gestionliens->BitBtn2->click();
            Gestionliens->BitBtn3->click();   // would open the editor
            QVERIFY(!Editionlien->isVisible());
        });
        QVERIFY(Scenario::Ouvertures().isEmpty());
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    // Rows in name order are Alpha, Beta, Gamma, O'Brien. After a deletion the selection moves up
    // one row but not above row 1: deleting row 1 keeps row 1, deleting row 3 selects row 2; a
    // refused deletion keeps row 4.
    void supprimer_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("restants");
        QTest::addColumn<int>("ligneApres");
        QTest::newRow("première ligne") << 1 << int(mrYes) << QStringList{"Beta", "Gamma", "O'Brien"} << 1;
        QTest::newRow("troisième ligne") << 3 << int(mrYes) << QStringList{"Alpha", "Beta", "O'Brien"} << 2;
        QTest::newRow("annulé") << 4 << int(mrNo) << QStringList{"Alpha", "Beta", "Gamma", "O'Brien"} << 4;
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
            Gestionliens->StringGrid1->SetRow(ligne);
            // The name is read before deletion because the prompt quotes it.
            nom = Gestionliens->StringGrid1->Cells(1, ligne);
            // Queued before the click so the prompt receives this answer.
            Scenario::Repondre(reponse);
            Gestionliens->BitBtn2->click();
            ligneLue = Gestionliens->StringGrid1->Row();
            noms = nomsListes();
        });
        const auto d = DernierDialogue();
        QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
        QCOMPARE(d.texte, QStringLiteral("Voulez-vous supprimer le lien ") + nom + QStringLiteral(" ?"));
        QCOMPARE(d.legendes, (QStringList{"Supprimer", "Annuler"}));
        QCOMPARE(d.defaut, int(mbNo));
        QCOMPARE(noms, restants);
        QCOMPARE(ligneLue, ligneApres);
        QStringList enBase;
        // Reading the table itself confirms the list matches what is stored.
        for (const QVariantList& l : Lire(fichier(), QStringLiteral("SELECT nom FROM bookmarks ORDER BY nom")))
            enBase << l[0].toString();
        QCOMPARE(enBase, restants);
    }

    // A caller that shows its hits read-only walks them with the editor's arrows.
    void parcourirLaListeEnConsultation()
    {
        semer();
        QStringList ids;
        dansListe([&] {
            // Ids in name order: 1, 2, 3, 7.
            ids = Colonne(Gestionliens->StringGrid1, 0);
        });
        QCOMPARE(ids.size(), 4);

        // Forward to the end, then back to the start, as the walking loop does.
        QStringList vus;
        QList<QPair<bool, bool>> fleches;
        int i = 0;
        int sens = +1;
        // Seven steps: i goes 0, 1, 2, 3 forward, then 2, 1, 0 back, and the last step presses
        // Retour.
        for (int pas = 0; pas < 7; ++pas) {
            Editionlien->DefinirModeConsultation();
            Editionlien->IdLien = ids[i].toLongLong();
            // The caller says whether a previous and a next hit exist; the editor shows its arrows
            // from these flags.
            Editionlien->APrecedent = i > 0;
            Editionlien->ASuivant = i < ids.size() - 1;
            // At the last hit the direction turns back, so this step already presses the back
            // arrow.
            if (i == ids.size() - 1)
                sens = -1;
            dansEditeur([] { Editionlien->ShowModal(); }, [&] {
                vus << Editionlien->Edit1->text();
                // The pair is (BitBtn14, BitBtn3) visibility, that is (previous, next): (false,
                // true) at Alpha, (true, false) at O'Brien.
                fleches << qMakePair(Editionlien->BitBtn14->isVisible(), Editionlien->BitBtn3->isVisible());
                QVERIFY(Editionlien->Edit1->isReadOnly());
                QVERIFY(Editionlien->Edit2->isReadOnly());
                QVERIFY(Editionlien->Memo1->isReadOnly());
                QVERIFY(!Editionlien->Button2->isVisible());
                QCOMPARE(Editionlien->Button1->text(), QStringLiteral("Retour"));
                QCOMPARE(Editionlien->windowTitle(), QStringLiteral("Visualisation d'un lien internet"));
                if (pas == 6)
                    Editionlien->Button1->click();   // back at the start: "Retour"
                else
                    (sens > 0 ? Editionlien->BitBtn3 : Editionlien->BitBtn14)->click();
            });
            QVERIFY(!Editionlien->isVisible());
            // After closing, AllerSuivant or AllerPrecedent tells the caller which arrow was
            // pressed; after Retour both are false.
            QCOMPARE(Editionlien->AllerSuivant, pas < 6 && sens > 0);
            QCOMPARE(Editionlien->AllerPrecedent, pas < 6 && sens < 0);
            // Moves the index as the caller's loop would; after the final Retour it drops to -1,
            // but the loop ends there.
            i += Editionlien->AllerSuivant ? 1 : -1;
        }
        QCOMPARE(vus, (QStringList{"Alpha", "Beta", "Gamma", "O'Brien", "Gamma", "Beta", "Alpha"}));
        QCOMPARE(fleches.first(), qMakePair(false, true));
        QCOMPARE(fleches.at(1), qMakePair(true, true));
        QCOMPARE(fleches.at(3), qMakePair(true, false));
        // Nothing was written while walking.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(nom, '|') FROM (SELECT nom FROM bookmarks ORDER BY nom)")).toString(),
                 QStringLiteral("Alpha|Beta|Gamma|O'Brien"));
    }

    void consultationDUnLienSansAdresseGardeRetour()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (5,'Sans','','')")});
        bool retour = false;
        Editionlien->DefinirModeConsultation();
        Editionlien->SansNavigation();
        Editionlien->IdLien = 5;
        dansEditeur([] { Editionlien->ShowModal(); }, [&] {
            // In consultation Retour stays enabled even though the address is empty.
            retour = Editionlien->Button1->isEnabled();
            Editionlien->Button1->click();
        });
        QVERIFY(retour);
        // After Retour neither arrow flag is set.
        QVERIFY(!Editionlien->AllerPrecedent && !Editionlien->AllerSuivant);
    }
};

OMBRELIS_TEST_MAIN(TestLiens)
#include "tst_liens.moc"
