/*
 * Drives the supplier list and the supplier editor through their buttons and checks both what the
 * windows show and what reaches the fournisseurs table of a fresh collection. Each slot starts
 * from empty fournisseurs, materiels and medias tables and a cleared search text, seeds rows with
 * ExecuterPrincipal, then acts inside dansLaListe or dansLEditeur, whose callbacks run while the
 * window is shown. Values are captured into locals inside those callbacks and compared only after
 * the windows have closed. Prompt answers are queued on Scenario before the click that asks them,
 * and Scenario::Dialogues and Scenario::Ouvertures are read afterwards to see which prompts
 * appeared and which addresses were opened.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_gestionfournisseurs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Soutien;

namespace {
// Column 1 holds the supplier names in display order; the tests expect that order to be sorted by
// name, not by id.
QStringList nomsDeLaListe(const GrilleTexte* g, int col = 1) { return Colonne(g, col); }

// Opens the list through the menu action named "MenuItem11" and runs f while it is shown.
void dansLaListe(const std::function<void()>& f) { DansListe(QStringLiteral("MenuItem11"), Gestionfournisseurs, f); }

// f runs while the editor is open; ouvrir is what shows it, either a list button or a direct
// ShowModal after the mode and id have been set.
void dansLEditeur(const std::function<void()>& f, const std::function<void()>& ouvrir)
{
    DansDialogue(editfournisseur, f, ouvrir);
}

// Collects Edit1 to Edit10 in order, so entry k lines up with column k+1 of fournisseurs() (nom,
// nom_contact, adresse, adresse_suite, codepostal, ville, pays, tel, email, site), which lets
// loaded values be compared field by field.
QStringList valeursEditeur()
{
    QStringList v;
    for (QLineEdit* e : {editfournisseur->Edit1, editfournisseur->Edit2, editfournisseur->Edit3,
                         editfournisseur->Edit4, editfournisseur->Edit5, editfournisseur->Edit6,
                         editfournisseur->Edit7, editfournisseur->Edit8, editfournisseur->Edit9,
                         editfournisseur->Edit10})
        v << e->text();
    return v;
}
} // namespace

// One collection file serves every slot; isolation comes from init emptying the tables, not from
// recreating the collection.
class TestFournisseurs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Path returned by NouvelleCollectionOuverte; Lire and LireValeur read it directly to see what
    // was really written.
    QString m_fichier;

    // Rows come ordered by id, so a record created after the seeded ones is last; within a row,
    // index 1 is nom, 6 is ville and 10 is site.
    QList<QVariantList> fournisseurs()
    {
        return Lire(m_fichier, QStringLiteral("SELECT id,nom,nom_contact,adresse,adresse_suite,codepostal,ville,pays,"
                                              "tel,email,site FROM fournisseurs ORDER BY id"));
    }

private slots:
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // materiels and medias are emptied as well because suppressionEffaceLesReferences seeds
        // them, and leftover rows would change its group_concat results.
        ExecuterPrincipal({QStringLiteral("DELETE FROM fournisseurs"), QStringLiteral("DELETE FROM materiels"),
                           QStringLiteral("DELETE FROM medias")});
        // TexteRecherche survives between showings of the list, so one test's search would
        // otherwise filter the next test's list.
        Gestionfournisseurs->TexteRecherche.clear();
    }

    // Seeds record 1, creates a second supplier from the list (it gets id 2), then reopens that
    // record from the list and edits it.
    void creerPuisModifierDepuisLaListe()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (1,'Zèbre Magique')")});
        QString titreCreation, titreEdition;
        // Both flags start at the opposite of the expected value, so a callback that never ran
        // fails the checks instead of passing them.
        bool valideAuDepart = true, annulerVisible = false;
        QStringList listeApresCreation, chargeEnEdition;
        dansLaListe([&] {
            dansLEditeur(
                [&] {
                    titreCreation = editfournisseur->windowTitle();
                    valideAuDepart = editfournisseur->Button1->isEnabled();
                    annulerVisible = editfournisseur->Button2->isVisible();
                    // keyClicks types one character at a time so the editor reacts as to real
                    // typing; the surrounding blanks check that the stored name is trimmed.
                    QTest::keyClicks(editfournisseur->Edit1, QStringLiteral("  Abracadabra & Cie  "));
                    QTest::keyClicks(editfournisseur->Edit2, QStringLiteral(" Jean "));
                    QTest::keyClicks(editfournisseur->Edit5, QStringLiteral("75001"));
                    QTest::keyClicks(editfournisseur->Edit6, QStringLiteral("Paris"));
                    QTest::keyClicks(editfournisseur->Edit10, QStringLiteral("www.abra.fr"));
                    editfournisseur->Button1->click();
                },
                [] { Gestionfournisseurs->BitBtn1->click(); });
            // Read after the editor has closed, so it shows the list as reloaded after the save.
            listeApresCreation = nomsDeLaListe(Gestionfournisseurs->StringGrid1);

            // Row 0 is the header (an empty list has RowCount 1), so row 1 is the first record:
            // "Abracadabra & Cie", which sorts before "Zèbre Magique".
            Gestionfournisseurs->StringGrid1->SetRow(1);
            dansLEditeur(
                [&] {
                    titreEdition = editfournisseur->windowTitle();
                    chargeEnEdition = valeursEditeur();
                    editfournisseur->Edit6->setText(QStringLiteral("Lyon"));
                    // Markup is stored as plain text, exactly as typed.
                    editfournisseur->Edit1->setText(QStringLiteral("<b>Abracadabra</b>"));
                    editfournisseur->Button1->click();
                },
                [] { Gestionfournisseurs->BitBtn3->click(); });
        });

        QCOMPARE(titreCreation, QStringLiteral("Nouveau fournisseur"));
        // Valider starts disabled in creation because the name box is empty.
        QVERIFY(!valideAuDepart);
        QVERIFY(annulerVisible);
        QCOMPARE(listeApresCreation, QStringList({"Abracadabra & Cie", "Zèbre Magique"}));
        QCOMPARE(titreEdition, QStringLiteral("Edition d'un fournisseur"));
        QCOMPARE(chargeEnEdition, QStringList({"Abracadabra & Cie", " Jean ", "", "", "75001", "Paris", "", "", "",
                                               "www.abra.fr"}));
        // One seeded and one created row; ordered by id, the created record (id 2) is at index 1.
        const QList<QVariantList> lignes = fournisseurs();
        QCOMPARE(lignes.size(), 2);
        // Only the name is trimmed; the edit changed the record it loaded.
        QCOMPARE(lignes[1], QVariantList({2, "<b>Abracadabra</b>", " Jean ", "", "", "75001", "Lyon", "", "", "",
                                          "www.abra.fr"}));
        QCOMPARE(lignes[0][1].toString(), QStringLiteral("Zèbre Magique"));
        // Neither the save nor the edit may raise any prompt.
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    // Opens the editor directly rather than from the list, so the mode and the id must be set
    // before ShowModal loads the record.
    void consultationEnLectureSeule()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom,ville,site) VALUES (7,'Magie Pro','Nantes','magiepro.fr')")});
        QString titre, legende;
        // Start values are again the opposite of what is expected, so a silent callback fails.
        bool annulerVisible = true, retourActif = false, toutEnLectureSeule = true;
        QStringList charge;
        editfournisseur->DefinirModeConsultation();
        editfournisseur->IdFournisseur = QStringLiteral("7");
        dansLEditeur(
            [&] {
                titre = editfournisseur->windowTitle();
                legende = editfournisseur->Button1->text();
                annulerVisible = editfournisseur->Button2->isVisible();
                retourActif = editfournisseur->Button1->isEnabled();
                // Checks every QLineEdit child of the editor, not only the ten read by
                // valeursEditeur.
                for (QLineEdit* e : editfournisseur->findChildren<QLineEdit*>())
                    toutEnLectureSeule = toutEnLectureSeule && e->isReadOnly();
                charge = valeursEditeur();
                // Typing into a read-only box must change nothing; the later database check
                // confirms ville is still Nantes.
                QTest::keyClicks(editfournisseur->Edit6, QStringLiteral("xyz"));
                editfournisseur->Button1->click();
            },
            [] { editfournisseur->ShowModal(); });
        QCOMPARE(titre, QStringLiteral("Visualisation d'un fournisseur"));
        QCOMPARE(legende, QStringLiteral("Retour"));
        QVERIFY(!annulerVisible);
        QVERIFY(retourActif);
        QVERIFY(toutEnLectureSeule);
        QCOMPARE(charge, QStringList({"Magie Pro", "", "", "", "", "Nantes", "", "", "", "magiepro.fr"}));
        // "Retour" closes the editor on its own.
        QVERIFY(!editfournisseur->isVisible());
        QCOMPARE(fournisseurs().value(0).value(6).toString(), QStringLiteral("Nantes"));
    }

    // Seeded names are "Magie Moderne" and "Épée". Case is ignored only for ASCII letters: "MAGIE
    // moderne" and "  Magie Moderne " clash with record 1, but "épée" differs from "Épée" through
    // the accented letter. In edition, record 1 may take its own name in another case, "ÉPÉE"
    // clashes with nothing, and only the exact "Épée" is refused.
    void nomEnDouble_data()
    {
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // Records 1 "Magie Moderne" and 2 "Épée"; the edition rows edit record 1.
        QTest::newRow("création, autre casse") << true << "MAGIE moderne" << true;
        QTest::newRow("création, blancs autour") << true << "  Magie Moderne " << true;
        QTest::newRow("création, accent en casse différente") << true << "épée" << false;
        QTest::newRow("édition, son propre nom en autre casse") << false << "magie MODERNE" << false;
        QTest::newRow("édition, nom d'un autre") << false << "ÉPÉE" << false;
        QTest::newRow("édition, nom d'un autre exact") << false << "Épée" << true;
    }
    void nomEnDouble()
    {
        QFETCH(bool, creation);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        // Record 1 starts with ville "Paris" so a refused edit can be seen to have left it
        // unchanged.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom,ville) VALUES (1,'Magie Moderne','Paris')"),
                           QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (2,'Épée')")});
        if (creation) {
            editfournisseur->DefinirModeCreation();
        } else {
            editfournisseur->DefinirModeEdition();
            editfournisseur->IdFournisseur = QStringLiteral("1");
        }
        bool resteOuvert = false;
        QString texteGarde;
        dansLEditeur(
            [&] {
                editfournisseur->Edit1->setText(saisi);
                editfournisseur->Edit6->setText(QStringLiteral("Lille"));
                editfournisseur->Button1->click();
                // Read right after the click: a refused save must leave the editor open with the
                // other boxes as typed.
                resteOuvert = editfournisseur->isVisible();
                texteGarde = editfournisseur->Edit6->text();
            },
            [] { editfournisseur->ShowModal(); });

        const QList<QVariantList> lignes = fournisseurs();
        if (refuse) {
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Ce fournisseur existe déjà !"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QVERIFY(resteOuvert);
            QCOMPARE(texteGarde, QStringLiteral("Lille"));
            // A refusal writes nothing: still two rows, and record 1 keeps "Paris".
            QCOMPARE(lignes.size(), 2);
            QCOMPARE(lignes[0][6].toString(), QStringLiteral("Paris"));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            QVERIFY(!resteOuvert);
            QCOMPARE(lignes.size(), creation ? 3 : 2);
            // A created record has the highest id and comes last; an edited one is record 1 at
            // index 0.
            const QVariantList& ecrit = creation ? lignes[2] : lignes[0];
            // The stored name is the typed text with its surrounding blanks removed.
            QCOMPARE(ecrit[1].toString(), saisi.trimmed());
            QCOMPARE(ecrit[6].toString(), QStringLiteral("Lille"));
        }
    }

    // Three blanks make the name box non-empty, so Valider is enabled; the click then empties the
    // box, disables Valider and keeps the editor open without saving or warning.
    void nomVideNeSauveRien()
    {
        editfournisseur->DefinirModeCreation();
        bool actifApresSaisie = false, actifApresValider = true, resteOuvert = false;
        dansLEditeur(
            [&] {
                QTest::keyClicks(editfournisseur->Edit1, QStringLiteral("   "));
                actifApresSaisie = editfournisseur->Button1->isEnabled();
                editfournisseur->Button1->click();
                actifApresValider = editfournisseur->Button1->isEnabled();
                resteOuvert = editfournisseur->isVisible();
            },
            [] { editfournisseur->ShowModal(); });
        QVERIFY(actifApresSaisie);
        QVERIFY(!actifApresValider);
        QVERIFY(resteOuvert);
        QCOMPARE(editfournisseur->Edit1->text(), QString());
        QVERIFY(fournisseurs().isEmpty());
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void suppressionEffaceLesReferences()
    {
        // Beta (id 2) is referenced by materiels 1 and 3 and by media 1; Gamma and Alpha each by
        // one other row.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (1,'Alpha'),(2,'Beta'),(3,'Gamma')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,id_fournisseur) VALUES (1,'Foulard',2),(2,'Cartes',3),(3,'Dés',2)"),
                           QStringLiteral("INSERT INTO medias (id,nom,id_fournisseur) VALUES (1,'Livre',2),(2,'DVD',1)")});
        QStringList apresRefus, apresSuppression;
        int ligneApres = -1;
        dansLaListe([&] {
            GrilleTexte* g = Gestionfournisseurs->StringGrid1;
            // In name order row 1 is Alpha, row 2 Beta and row 3 Gamma.
            g->SetRow(2);
            Gestionfournisseurs->BitBtn2->click();   // unanswered: "Annuler" is the default
            apresRefus = nomsDeLaListe(g);
            // The answer is queued before the second click, so only that prompt accepts the
            // deletion.
            Scenario::Repondre(mrYes);
            Gestionfournisseurs->BitBtn2->click();
            apresSuppression = nomsDeLaListe(g);
            ligneApres = g->Row();
        });
        // One prompt per click: the refused one and the accepted one.
        QCOMPARE(Scenario::Dialogues().size(), 2);
        const Scenario::AppelDialogue question = Scenario::Dialogues().first();
        QCOMPARE(question.caption, QStringLiteral("Ombrelis"));
        QCOMPARE(question.texte, QStringLiteral("Voulez-vous supprimer le fournisseur Beta ?"));
        QCOMPARE(question.legendes, QStringList({"Supprimer", "Annuler"}));
        QCOMPARE(question.defaut, int(mbNo));
        QCOMPARE(apresRefus, QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(apresSuppression, QStringList({"Alpha", "Gamma"}));
        // After row 2 is deleted, the selection moves up to row 1.
        QCOMPARE(ligneApres, 1);
        // References to the deleted supplier become 0: materiels 1 and 3 go from 2 to 0 while
        // material 2 keeps 3, giving "0,3,0"; medias give "0,1".
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id_fournisseur) FROM (SELECT id_fournisseur FROM materiels ORDER BY id)")).toString(),
                 QStringLiteral("0,3,0"));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id_fournisseur) FROM (SELECT id_fournisseur FROM medias ORDER BY id)")).toString(),
                 QStringLiteral("0,1"));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id) FROM fournisseurs")).toString(),
                 QStringLiteral("1,3"));
    }

    // With no supplier the grid has only its header row, and neither Modifier nor Supprimer may
    // open the editor or ask anything.
    void listeVide_boutonsSansEffet()
    {
        bool editeurOuvert = false;
        int lignes = -1;
        dansLaListe([&] {
            lignes = Gestionfournisseurs->StringGrid1->RowCount();
            // Anything the buttons might open is noted and closed.
            QTimer::singleShot(0, [&] {
                if (QApplication::activeModalWidget() == editfournisseur) {
                    editeurOuvert = true;
                    editfournisseur->reject();
                }
            });
            Gestionfournisseurs->BitBtn3->click();
            Gestionfournisseurs->BitBtn2->click();
            QTest::qWait(0);
        });
        QCOMPARE(lignes, 1);
        QVERIFY(!editeurOuvert);
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void rechercheSurLeNomSeulEtMenuSansFiltre()
    {
        // Alpha's contact "Modeste" contains "Mod", so finding only "Modèles SARL" shows that only
        // the name is searched.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom,nom_contact) VALUES (1,'Alpha','Modeste'),(2,'Modèles SARL',''),(3,'Tours 100%','')")});
        QStringList trouves, apresPourcent;
        dansLaListe([&] {
            // The answer and the typed text are queued before the click that raises the search
            // prompt.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Mod"));
            Gestionfournisseurs->BitBtn4->click();
            trouves = nomsDeLaListe(Gestionfournisseurs->StringGrid1);
            Gestionfournisseurs->close();   // the title bar keeps the search text
        });
        QCOMPARE(trouves, QStringList({"Modèles SARL"}));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Recherche ..."));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Rechercher le fournisseur :"));
        // Closing through the title bar left the search text in place.
        QCOMPARE(Gestionfournisseurs->TexteRecherche, QStringLiteral("Mod"));

        // The menu always shows the whole list.
        QStringList depuisLeMenu;
        dansLaListe([&] { depuisLeMenu = nomsDeLaListe(Gestionfournisseurs->StringGrid1); });
        QCOMPARE(depuisLeMenu, QStringList({"Alpha", "Modèles SARL", "Tours 100%"}));

        // Cancelling the prompt also shows everything.
        dansLaListe([&] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Alp"));
            Gestionfournisseurs->BitBtn4->click();
            // The second prompt is cancelled, which drops the "Alp" filter set by the first.
            Scenario::RepondreAvecSaisie(mrCancel, QStringLiteral("Alp"));
            Gestionfournisseurs->BitBtn4->click();
            apresPourcent = nomsDeLaListe(Gestionfournisseurs->StringGrid1);
        });
        QCOMPARE(apresPourcent, QStringList({"Alpha", "Modèles SARL", "Tours 100%"}));
        QVERIFY(Gestionfournisseurs->TexteRecherche.isEmpty());

        // "Fermer" leaves the search text as it is (the menu empties it anyway).
        dansLaListe([&] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Alp"));
            Gestionfournisseurs->BitBtn4->click();
        });
        // This block ends without a title-bar close, yet "Alp" is still kept.
        QCOMPARE(Gestionfournisseurs->TexteRecherche, QStringLiteral("Alp"));
        dansLaListe([&] { depuisLeMenu = nomsDeLaListe(Gestionfournisseurs->StringGrid1); });
        QCOMPARE(depuisLeMenu, QStringList({"Alpha", "Modèles SARL", "Tours 100%"}));
    }

    void visiterLeSite_data()
    {
        QTest::addColumn<bool>("consultation");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("ouvert");
        QTest::newRow("sans schéma") << false << "www.magie.fr/boutique" << QStringList{"http://www.magie.fr/boutique"};
        QTest::newRow("blancs et requête gardée") << true << "https://magie.fr/a b?x=1&y=%20#z"
                                                  << QStringList{"https://magie.fr/a%20b?x=1&y=%20#z"};
        QTest::newRow("vide") << false << "" << QStringList{};
    }
    void visiterLeSite()
    {
        QFETCH(bool, consultation);
        QFETCH(QString, site);
        QFETCH(QStringList, ouvert);
        // The site is pasted into the statement between single quotes; none of the data rows
        // contains one.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom,site) VALUES (4,'Site',:site)")
                               .replace(QStringLiteral(":site"), u'\'' + site + u'\'')});
        if (consultation)
            editfournisseur->DefinirModeConsultation();
        else
            editfournisseur->DefinirModeEdition();
        editfournisseur->IdFournisseur = QStringLiteral("4");
        // BitBtn15 opens the site box's address, in consultation as in edition.
        dansLEditeur([] { editfournisseur->BitBtn15->click(); }, [] { editfournisseur->ShowModal(); });
        // Ouvertures lists every address handed to the browser during the test.
        QCOMPARE(Scenario::Ouvertures(), ouvert);
    }
};

OMBRELIS_TEST_MAIN(TestFournisseurs)
#include "tst_fournisseurs.moc"
