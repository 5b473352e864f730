/*
 * Exercises the contact list and the shared contact editor against one collection created in a
 * temporary directory for the whole run. Before each test, init empties the contacts, materiels,
 * medias, routines and lnk_spectateurs tables and clears the list's search text, so each test
 * seeds only the rows it needs with SQL. Tests drive the windows through nested callbacks:
 * dansLaListe runs actions while the contact list is shown, and dansLEditeur runs actions inside
 * the editor once an opening action brings it up. Values are captured into locals inside the
 * callbacks and checked afterwards, against lireEtat snapshots and rows read back from the
 * collection file. The editor is a single shared instance, so its mode and IdContact are set
 * before it is shown.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_gestioncontacts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace Soutien;

namespace {
// Column 1 of the list grid holds the names, in the order they are displayed; the tests compare it
// with name-sorted lists such as Houdini before Zoé.
QStringList nomsDeLaListe() { return Colonne(Gestioncontacts->StringGrid1, 1); }

// Binds DansListe to the contacts menu item and list window, so each test supplies only the
// actions to run while the list is shown.
void dansLaListe(const std::function<void()>& f) { DansListe(QStringLiteral("MenuItem12"), Gestioncontacts, f); }

// ouvrir is the action that brings the editor up, either a list button or a direct ShowModal, so
// this one helper covers both ways into the editor.
void dansLEditeur(const std::function<void()>& f, const std::function<void()>& ouvrir)
{
    DansDialogue(editioncontact, f, ouvrir);
}

// Opens the editor on one contact without going through the list; the mode and IdContact must both
// be in place before ShowModal, since f reads the loaded fields from inside the open editor.
void montrerContact(bool consultation, const QString& id, const std::function<void()>& f)
{
    if (consultation)
        editioncontact->DefinirModeConsultation();
    else
        editioncontact->DefinirModeEdition();
    editioncontact->IdContact = id;
    dansLEditeur(f, [] { editioncontact->ShowModal(); });
}

// Text boxes in the column order nom, adresse, adresse_suite, codepostal, ville, pays, tel, fax,
// email, site, commentaire, siret; Edit12 is the fax box, placed between Edit8 and Edit9, and the
// tests match entry i to column i.
QList<QLineEdit*> boites()
{
    Teditioncontact* e = editioncontact;
    return {e->Edit2, e->Edit3, e->Edit4, e->Edit5, e->Edit6, e->Edit7,
            e->Edit8, e->Edit12, e->Edit9, e->Edit10, e->Edit11, e->Edit13};
}
} // namespace

class TestContacts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Path returned by NouvelleCollectionOuverte, used to read rows back from the collection file
    // after the windows close.
    QString m_fichier;

    // The editor state that differs between the modes.
    struct Etat {
        // legende is the caption of Button1, which the tests expect to read "Valider" in creation
        // and "Retour" in consultation.
        QString titre, legende;
        bool valideActif = false, annulerVisible = false, lectureSeule = false, casesActives = false;
        bool ongletsVisibles = false, ongletsActifs = false;
        // The page current when the snapshot is taken, used to check which tab the editor starts
        // on.
        QWidget* onglet = nullptr;
    };
    // Snapshot taken while the editor is shown; each flag joins two widgets with &&, so
    // lectureSeule needs both the first and last text boxes read-only, casesActives needs both
    // CheckBox1 and CheckBox4 enabled, and the tab flags need both TabSheet2 and TabSheet3.
    static Etat lireEtat()
    {
        Etat e;
        Teditioncontact* f = editioncontact;
        e.titre = f->windowTitle();
        e.legende = f->Button1->text();
        e.valideActif = f->Button1->isEnabled();
        e.annulerVisible = f->Button2->isVisible();
        e.lectureSeule = f->Edit2->isReadOnly() && f->Edit13->isReadOnly();
        e.casesActives = f->CheckBox1->isEnabled() && f->CheckBox4->isEnabled();
        // isTabVisible and isTabEnabled take an index, so the two pages are first located by
        // widget.
        const int p2 = f->PageControl1->indexOf(f->TabSheet2), p3 = f->PageControl1->indexOf(f->TabSheet3);
        e.ongletsVisibles = f->PageControl1->isTabVisible(p2) && f->PageControl1->isTabVisible(p3);
        e.ongletsActifs = f->PageControl1->isTabEnabled(p2) && f->PageControl1->isTabEnabled(p3);
        e.onglet = f->PageControl1->currentWidget();
        return e;
    }

private slots:
    // One collection serves every test; init empties its tables instead of creating a new one.
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Tests later require Scenario::Dialogues() to be empty after their actions, which relies
        // on the scenario being activated afresh here.
        Scenario::Activer();
        // Empties every table the contact screens read, including the loans held in materiels and
        // medias and the routines seen in lnk_spectateurs.
        ExecuterPrincipal({QStringLiteral("DELETE FROM contacts"), QStringLiteral("DELETE FROM materiels"),
                           QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("DELETE FROM lnk_spectateurs")});
        // TexteRecherche survives between openings of the list, so a filter left by one test would
        // hide rows in the next unless it is cleared here.
        Gestioncontacts->TexteRecherche.clear();
    }

    // Creates a contact through BitBtn1 of the list, then checks the creation-mode editor, the
    // refreshed list and every saved column.
    void creerDepuisLaListe()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Zoé')")});
        Etat etat;
        QStringList liste;
        // Leaves TabSheet3 current beforehand, so the later check on etat.onglet proves that
        // creation goes back to TabSheet1.
        editioncontact->PageControl1->setCurrentWidget(editioncontact->TabSheet3);
        dansLaListe([&] {
            dansLEditeur(
                [&] {
                    // The tab left open last time does not matter: creation starts on "Contact".
                    etat = lireEtat();
                    // The spaces around Houdini must be trimmed on save, since both the list and
                    // the nom column expect "Houdini".
                    const QStringList saisies = {" Houdini ", "1 rue", "bis", "75000", "Paris", "France", "01",
                                                 "02", "h@x.fr", "houdini.fr", "grand", "123"};
                    for (int i = 0; i < saisies.size(); ++i)
                        QTest::keyClicks(boites()[i], saisies[i]);
                    editioncontact->CheckBox2->setChecked(true);   // Client
                    editioncontact->CheckBox4->setChecked(true);   // Administration
                    editioncontact->Button1->click();
                },
                [] { Gestioncontacts->BitBtn1->click(); });
            // Read after the editor has closed but while the list is still shown, so it reflects
            // the list's refresh.
            liste = nomsDeLaListe();
        });
        QCOMPARE(etat.titre, QStringLiteral("Nouveau contact"));
        QCOMPARE(etat.legende, QStringLiteral("Valider"));
        // The snapshot was taken before any typing, so Valider is disabled while the name box is
        // still empty.
        QVERIFY(!etat.valideActif);
        QVERIFY(etat.annulerVisible);
        QVERIFY(!etat.lectureSeule);
        QVERIFY(!etat.ongletsVisibles);
        QVERIFY(!etat.ongletsActifs);
        QCOMPARE(etat.onglet, editioncontact->TabSheet1);
        QCOMPARE(liste, QStringList({"Houdini", "Zoé"}));
        // id<>1 excludes the seeded Zoé so only the created row comes back; the flags are stored
        // as the strings "0"/"1" in the order artiste, prospection, client, administration.
        const QList<QVariantList> l = Lire(m_fichier, QStringLiteral(
            "SELECT nom,adresse,adresse_suite,codepostal,ville,pays,tel,fax,email,site,commentaire,siret,"
            "isArtiste,isProspection,isClient,isAdministration FROM contacts WHERE id<>1"));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0], QVariantList({"Houdini", "1 rue", "bis", "75000", "Paris", "France", "01", "02", "h@x.fr",
                                     "houdini.fr", "grand", "123", "0", "0", "1", "1"}));
    }

    // Edits the first list row through BitBtn3, checks that fields and flags load, then checks
    // that only the changed columns are saved.
    void modifierCharge_puisEnregistre()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom,ville,fax,isArtiste,isProspection,isClient,isAdministration) "
                                          "VALUES (1,'Alice','Nice','09','1','0','1','0'),(2,'Bob','','','0','0','0','0')")});
        Etat etat;
        QStringList charge;
        QList<bool> cases;
        dansLaListe([&] {
            // Row 0 is the header, so row 1 is Alice and the editor opens on id 1 rather than on
            // Bob.
            Gestioncontacts->StringGrid1->SetRow(1);
            dansLEditeur(
                [&] {
                    etat = lireEtat();
                    for (QLineEdit* e : boites())
                        charge << e->text();
                    for (QCheckBox* c : {editioncontact->CheckBox1, editioncontact->CheckBox2,
                                         editioncontact->CheckBox3, editioncontact->CheckBox4})
                        cases << c->isChecked();
                    editioncontact->Edit6->setText(QStringLiteral("Lyon"));
                    editioncontact->CheckBox1->setChecked(false);
                    editioncontact->CheckBox3->setChecked(true);
                    editioncontact->Button1->click();
                },
                [] { Gestioncontacts->BitBtn3->click(); });
        });
        QCOMPARE(etat.titre, QStringLiteral("Edition d'un contact"));
        QVERIFY(etat.valideActif);
        QVERIFY(etat.annulerVisible);
        QVERIFY(etat.ongletsVisibles);
        QVERIFY(etat.casesActives);
        // In boites() order: Nice sits at index 4 (ville) and 09 at index 7 (fax, Edit12).
        QCOMPARE(charge, QStringList({"Alice", "", "", "", "Nice", "", "", "09", "", "", "", ""}));
        // CheckBox1 to CheckBox4 map to artiste, client, prospection, administration: Alice's
        // '1','0','1','0' in column order gives true, true, false, false.
        QCOMPARE(cases, QList<bool>({true, true, false, false}));
        // The untouched fax keeps 09, while ville becomes Lyon and the toggled flags change
        // artiste from 1 to 0 and prospection from 0 to 1.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT ville,fax,isArtiste,isProspection,isClient,isAdministration FROM contacts WHERE id=1")).value(0),
                 QVariantList({"Lyon", "09", "0", "1", "1", "0"}));
        // Bob is read back to confirm that the update touched only id 1.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT nom FROM contacts WHERE id=2")).toString(), QStringLiteral("Bob"));
    }

    // Checks the loans grid (StringGrid4) and the routines-seen grid (StringGrid5), in edition
    // mode, in consultation mode, and across successive contacts.
    void empruntsEtRoutinesVues()
    {
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
            QStringLiteral("INSERT INTO materiels (id,nom,id_pret) VALUES (10,'Foulard',1),(11,'Anneaux',2)"),
            QStringLiteral("INSERT INTO medias (id,nom,id_pret) VALUES (20,'Traité',1),(21,'Cours',1),(22,'Autre',0)"),
            QStringLiteral("INSERT INTO routines (id,nom) VALUES (30,'Zig Zag'),(31,'Ambitious Card'),(32,'Jamais vue')"),
            QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (1,30),(1,31),(2,32)"),
        });
        // Alice is shown first in edition and then in consultation; both openings must load the
        // same grids, and the branch below checks the consultation-only state.
        for (bool consultation : {false, true}) {
            Etat etat;
            QList<QStringList> emprunts, routines;
            montrerContact(consultation, QStringLiteral("1"), [&] {
                etat = lireEtat();
                emprunts = Lignes(editioncontact->StringGrid4);
                routines = Lignes(editioncontact->StringGrid5);
                editioncontact->Button1->click();
            });
            // The prop first, then the documents in name order.
            QCOMPARE(emprunts, QList<QStringList>({{"10", "Foulard", "Materiel"},
                                                   {"21", "Cours", "Documentation"},
                                                   {"20", "Traité", "Documentation"}}));
            // Only routines linked to spectator 1 appear, sorted by name; routine 32 belongs to
            // Bob.
            QCOMPARE(routines, QList<QStringList>({{"31", "Ambitious Card"}, {"30", "Zig Zag"}}));
            QVERIFY(etat.ongletsVisibles);
            QCOMPARE(etat.onglet, editioncontact->TabSheet1);
            if (consultation) {
                QCOMPARE(etat.titre, QStringLiteral("Visualisation d'un contact"));
                QCOMPARE(etat.legende, QStringLiteral("Retour"));
                // In consultation Button1 acts as "Retour" and stays enabled even though nothing
                // can be saved.
                QVERIFY(etat.valideActif);
                QVERIFY(!etat.annulerVisible);
                QVERIFY(etat.lectureSeule);
                QVERIFY(!etat.casesActives);
            }
        }
        // A contact without loans shows empty lists, not the previous contact's.
        QList<QStringList> empruntsBob, routinesBob;
        // Bob is opened right after Alice, so his single loan and routine show that the grids are
        // refilled rather than appended to.
        montrerContact(true, QStringLiteral("2"), [&] {
            empruntsBob = Lignes(editioncontact->StringGrid4);
            routinesBob = Lignes(editioncontact->StringGrid5);
        });
        QCOMPARE(empruntsBob, QList<QStringList>({{"11", "Anneaux", "Materiel"}}));
        QCOMPARE(routinesBob, QList<QStringList>({{"32", "Jamais vue"}}));
        // Removes every loan and every routine link, so the next opening of Bob must show empty
        // grids instead of the rows from his previous opening.
        ExecuterPrincipal({QStringLiteral("UPDATE materiels SET id_pret=0"), QStringLiteral("DELETE FROM lnk_spectateurs")});
        montrerContact(false, QStringLiteral("2"), [&] {
            empruntsBob = Lignes(editioncontact->StringGrid4);
            routinesBob = Lignes(editioncontact->StringGrid5);
        });
        QVERIFY(empruntsBob.isEmpty());
        QVERIFY(routinesBob.isEmpty());
    }

    // Types into ville and toggles the client box in consultation, then presses Retour: the editor
    // must close and the file must keep ville 'Nice' and isClient '1'.
    void consultationNEcritRien()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom,ville,isClient) VALUES (1,'Alice','Nice','1')")});
        montrerContact(true, QStringLiteral("1"), [] {
            QTest::keyClicks(editioncontact->Edit6, QStringLiteral("xyz"));
            editioncontact->CheckBox2->click();
            editioncontact->Button1->click();
        });
        QVERIFY(!editioncontact->isVisible());
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT ville,isClient FROM contacts")).value(0), QVariantList({"Nice", "1"}));
    }

    // refuse tells whether the name is rejected as a duplicate: case and surrounding spaces are
    // ignored, "épée" is accepted next to "Épée", and in edition the contact's own name is not a
    // duplicate.
    void nomEnDouble_data()
    {
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // Contacts 1 "Jean Dupont" and 2 "Épée"; the edition rows edit contact 1.
        QTest::newRow("création, autre casse") << true << "jean DUPONT" << true;
        QTest::newRow("création, accent en casse différente") << true << "épée" << false;
        QTest::newRow("édition, son propre nom en autre casse") << false << " JEAN dupont " << false;
        QTest::newRow("édition, nom d'un autre") << false << "Épée" << true;
    }
    void nomEnDouble()
    {
        QFETCH(bool, creation);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom,ville) VALUES (1,'Jean Dupont','Paris'),(2,'Épée','')")});
        bool resteOuvert = false;
        QString villeGardee;
        // The same actions run in both modes: set the name, change ville to Lille, press Valider,
        // then record whether the editor stayed open and which ville it still shows.
        auto saisir = [&] {
            editioncontact->Edit2->setText(saisi);
            editioncontact->Edit6->setText(QStringLiteral("Lille"));
            editioncontact->Button1->click();
            resteOuvert = editioncontact->isVisible();
            villeGardee = editioncontact->Edit6->text();
        };
        if (creation) {
            // Creation opens the editor directly with ShowModal, not through the list.
            editioncontact->DefinirModeCreation();
            dansLEditeur(saisir, [] { editioncontact->ShowModal(); });
        } else {
            montrerContact(false, QStringLiteral("1"), saisir);
        }
        // Ordered by id: 1 Jean Dupont, 2 Épée, then the created contact as row 3 when creation
        // succeeds.
        const QList<QVariantList> lignes = Lire(m_fichier, QStringLiteral("SELECT nom,ville FROM contacts ORDER BY id"));
        if (refuse) {
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Ce contact existe déjà !"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            // On refusal the editor stays open with the typed ville kept, and neither seeded row
            // changes.
            QVERIFY(resteOuvert);
            QCOMPARE(villeGardee, QStringLiteral("Lille"));
            QCOMPARE(lignes, QList<QVariantList>({{"Jean Dupont", "Paris"}, {"Épée", ""}}));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            QVERIFY(!resteOuvert);
            // Creation adds a third row, while edition rewrites row 1; for example " JEAN dupont "
            // is saved trimmed as "JEAN dupont".
            QCOMPARE(lignes.size(), creation ? 3 : 2);
            QCOMPARE(creation ? lignes[2] : lignes[0], QVariantList({saisi.trimmed(), "Lille"}));
        }
    }

    // Two spaces count as an empty name: Valider stays disabled, the click has no effect, the
    // editor stays open and the emptied table remains at zero rows.
    void nomVideNeSauveRien()
    {
        editioncontact->DefinirModeCreation();
        bool actif = true, resteOuvert = false;
        dansLEditeur(
            [&] {
                QTest::keyClicks(editioncontact->Edit2, QStringLiteral("  "));
                editioncontact->Button1->click();
                actif = editioncontact->Button1->isEnabled();
                resteOuvert = editioncontact->isVisible();
            },
            [] { editioncontact->ShowModal(); });
        QVERIFY(!actif);
        QVERIFY(resteOuvert);
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM contacts")).toInt(), 0);
    }

    // Each row lends item 1, either a material or a document, to Bob (id 2).
    void suppressionRefuseeAvecUnPret_data()
    {
        QTest::addColumn<QString>("pret");
        QTest::newRow("matériel prêté") << "UPDATE materiels SET id_pret=2 WHERE id=1";
        QTest::newRow("document prêté") << "UPDATE medias SET id_pret=2 WHERE id=1";
    }
    // Deleting a contact who has a loan must show only an error, with no confirmation, even though
    // mrYes is supplied; both contacts remain in the list and in the file.
    void suppressionRefuseeAvecUnPret()
    {
        QFETCH(QString, pret);
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,id_pret) VALUES (1,'Foulard',0)"),
                           QStringLiteral("INSERT INTO medias (id,nom,id_pret) VALUES (1,'Livre',0)"), pret});
        QStringList liste;
        dansLaListe([&] {
            // Row 2 is Bob, the second data row below the header.
            Gestioncontacts->StringGrid1->SetRow(2);
            Scenario::Repondre(mrYes);   // would confirm, if a confirmation were asked
            Gestioncontacts->BitBtn2->click();
            liste = nomsDeLaListe();
        });
        // Exactly one dialog, the error, with no confirmation question before it.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(DernierDialogue().texte,
                 QStringLiteral("Du matériel ou une ressource documentaire est actuellement prété à ce contact. "
                                "Vous ne pourrez supprimer ce contact qu'à l'issue du prêt."));
        QCOMPARE(liste, QStringList({"Alice", "Bob"}));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM contacts")).toInt(), 2);
    }

    // Deleting Bob must remove only his lnk_spectateurs rows (2,30) and (2,31), while the same
    // routines stay linked to Alice and Chloé; a material with id_pret 0 is not a loan and does
    // not block the deletion.
    void suppressionEnleveLesRoutinesVues()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob'),(3,'Chloé')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,id_pret) VALUES (1,'Rendu',0)"),
                           QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (2,30),(2,31),(1,30),(3,31)")});
        QStringList liste;
        int ligne = -1;
        dansLaListe([&] {
            Gestioncontacts->StringGrid1->SetRow(2);
            // Answers the confirmation with Yes; the check on defaut below shows that the
            // question's default button is No.
            Scenario::Repondre(mrYes);
            Gestioncontacts->BitBtn2->click();
            liste = nomsDeLaListe();
            ligne = Gestioncontacts->StringGrid1->Row();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer le contact Bob ?"));
        QCOMPARE(DernierDialogue().defaut, int(mbNo));
        QCOMPARE(liste, QStringList({"Alice", "Chloé"}));
        // After the deletion the selection is on row 1 of the remaining two.
        QCOMPARE(ligne, 1);
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT id_spectateur,id_dest FROM lnk_spectateurs ORDER BY id_spectateur")),
                 QList<QVariantList>({{1, 30}, {3, 31}}));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id) FROM contacts")).toString(), QStringLiteral("1,3"));
    }

    // With no contacts the grid holds only its header row (RowCount 1), and the edit (BitBtn3) and
    // delete (BitBtn2) buttons must do nothing.
    void listeVide_boutonsSansEffet()
    {
        bool editeurOuvert = false;
        int lignes = -1;
        dansLaListe([&] {
            lignes = Gestioncontacts->StringGrid1->RowCount();
            // Queued before the clicks: if BitBtn3 did open the editor modally, this timer would
            // fire inside its event loop, record it and reject it so the test cannot hang;
            // qWait(0) lets the timer run when nothing opened.
            QTimer::singleShot(0, [&] {
                if (QApplication::activeModalWidget() == editioncontact) {
                    editeurOuvert = true;
                    editioncontact->reject();
                }
            });
            Gestioncontacts->BitBtn3->click();
            Gestioncontacts->BitBtn2->click();
            QTest::qWait(0);
        });
        QCOMPARE(lignes, 1);
        QVERIFY(!editeurOuvert);
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    // Searching through BitBtn4 filters on the name only: 'mart' finds Martin but not Alice, whose
    // town is Martigues.
    void rechercheEtMenuSansFiltre()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom,ville) VALUES (1,'Alice','Martigues'),(2,'Martin',''),(3,'Bob','')")});
        QStringList trouves, depuisLeMenu;
        dansLaListe([&] {
            // Supplies OK with the text 'mart' as the answer to the search prompt triggered by
            // BitBtn4.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("mart"));
            Gestioncontacts->BitBtn4->click();
            trouves = nomsDeLaListe();
            // Closing the list keeps the search text, as the check on TexteRecherche below shows.
            Gestioncontacts->close();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Rechercher le contact :"));
        QCOMPARE(trouves, QStringList({"Martin"}));
        QCOMPARE(Gestioncontacts->TexteRecherche, QStringLiteral("mart"));
        // Reopening from the menu lists all three contacts by name, even though TexteRecherche
        // still held 'mart' until then.
        dansLaListe([&] { depuisLeMenu = nomsDeLaListe(); });
        QCOMPARE(depuisLeMenu, QStringList({"Alice", "Bob", "Martin"}));

        // "Fermer" (and Escape) leave the search text as it is; the menu empties it.
        dansLaListe([&] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("bo"));
            Gestioncontacts->BitBtn4->click();
        });
        QCOMPARE(Gestioncontacts->TexteRecherche, QStringLiteral("bo"));
        dansLaListe([&] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("ali"));
            Gestioncontacts->BitBtn4->click();
            // Escape closes the list like Fermer, and the search text 'ali' must survive it.
            QTest::keyClick(Gestioncontacts, Qt::Key_Escape);
        });
        QCOMPARE(Gestioncontacts->TexteRecherche, QStringLiteral("ali"));
    }

    void visiterLeSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("ouvert");
        QTest::newRow("sans schéma") << "artiste.fr/agenda?mois=5" << QStringList{"http://artiste.fr/agenda?mois=5"};
        QTest::newRow("schéma refusé") << "javascript:alert(1)" << QStringList{};
        QTest::newRow("vide") << "" << QStringList{};
    }
    void visiterLeSite()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, ouvert);
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Site')")});
        montrerContact(true, QStringLiteral("1"), [&] {
            editioncontact->Edit10->setText(site);   // read-only to the user, set here for the test
            editioncontact->BitBtn15->click();
        });
        // Compares the URLs the scenario recorded as opened with the list expected by the data
        // row.
        QCOMPARE(Scenario::Ouvertures(), ouvert);
    }
};

OMBRELIS_TEST_MAIN(TestContacts)
#include "tst_contacts.moc"
