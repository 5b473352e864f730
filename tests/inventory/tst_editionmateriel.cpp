/*
 * Tests the material editor of an inventory program by opening it through the inventory window or
 * directly as a modal dialog, then checking what it shows and what it writes to the collection
 * database. One collection is created in a temporary folder for the whole run, and `init` empties
 * the tables the editor touches before each test. Each test seeds rows with SQL, runs widget
 * actions inside the open editor through a callback, and copies widget state into locals. The
 * checks run only after the dialog has closed, against those locals and against rows read back
 * with `Lire`.
 */
#include "support/editeursinventaire.h"
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/boiteimage.h"
#include "common/grille.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_inventairemateriel.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_recherchesql.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// Path of the open collection file, which every read-back query goes through.
QString fichier() { return BaseCollection->FichierCollection; }
// Inventory grid; after a save, its column 1 gives the names the list shows.
GrilleTexte* inventaire() { return Inventairemateriel->StringGrid1; }

// Bundles what the shared editor helpers need: the menu item that opens the editor, the inventory
// window, the editor, the pickers to script, the table name and the expected duplicate-name
// message. It is rebuilt on every call.
EditeurDInventaire editeur()
{
    return {QStringLiteral("MenuItem9"), Inventairemateriel, Editionmateriel,
            {recherchesql, editfournisseur, editioncontact}, QStringLiteral("materiels"),
            QStringLiteral("Ce matériel existe déjà !")};
}

// Runs `f` inside the editor opened from the inventory: in creation mode, or on
// the record named `nom`.
void dansEditeur(const QString& nom, const std::function<void()>& f) { DansEditeur(editeur(), nom, f); }
} // namespace

// The temporary folder is a member, so the collection created in it lasts for every test of the
// run.
class TestEditionMateriel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Reads the listed columns of one material row. value(0) yields an empty list when no row has
    // that id, so a comparison then fails instead of crashing. The columns are pasted into the SQL
    // text and must be a valid column list.
    QVariantList ligne(qint64 id, const QString& colonnes)
    {
        return Lire(fichier(), QStringLiteral("SELECT %1 FROM materiels WHERE id=%2").arg(colonnes).arg(id)).value(0);
    }

private slots:
    void initTestCase()
    {
        // The expectations use French formats, such as the decimal comma in "12,50" and day/month
        // dates.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Created once. Every later test reuses this collection, so init must empty it.
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Called before every test. Scenario is what later reports the dialogs, file requests and
        // opened addresses that tests check.
        Scenario::Activer();
        // Emptying every table the tests seed keeps ids predictable, for example the new record
        // getting 42 after the only existing id 41.
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM fournisseurs"),
                           QStringLiteral("DELETE FROM rangement"), QStringLiteral("DELETE FROM contacts"),
                           QStringLiteral("DELETE FROM categorie"), QStringLiteral("DELETE FROM lnk_categories"),
                           QStringLiteral("DELETE FROM moteurs")});
        // The creation test sets a search and then checks it was cleared, so each test starts
        // without one.
        Inventairemateriel->TexteRecherche.clear();
    }

    void creationEnregistreChaqueColonne()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (41,'Ancien')"),
                           QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (3,'Magic Shop')"),
                           QStringLiteral("INSERT INTO rangement (id,nom) VALUES (4,'Malle')"),
                           QStringLiteral("INSERT INTO contacts (id,nom) VALUES (5,'Lucie')"),
                           QStringLiteral("INSERT INTO categorie (id,nom) VALUES (6,'Cordes'),(7,'Anneaux')")});
        // With the list filtered on "Ancien", the new record would be hidden unless saving drops
        // the search.
        Inventairemateriel->TexteRecherche = QStringLiteral("Ancien");
        QString titre, valeur, fournisseur;
        // Each flag starts opposite to its expected value, so a callback that never ran fails the
        // checks.
        bool valideAuDepart = true, flechesCachees = false, quantiteActive = true;
        QStringList listeApres;
        dansEditeur({}, [&] {
            titre = Editionmateriel->windowTitle();
            valideAuDepart = Editionmateriel->Button1->isEnabled();
            valeur = Editionmateriel->Edit5->text();
            quantiteActive = Editionmateriel->Edit3->isEnabled();
            // Both navigation arrows must be hidden while creating.
            flechesCachees = !Editionmateriel->BitBtn14->isVisible() && !Editionmateriel->BitBtn3->isVisible();
            // The blanks around the name are typed on purpose: the stored name is "Corde à linge",
            // without them.
            Taper(Editionmateriel->Edit1, QStringLiteral("  Corde à linge  "));
            // Markup in the designation is stored verbatim, not interpreted.
            Taper(Editionmateriel->Edit2, QStringLiteral("chanvre <b>tressé</b>"));
            Editionmateriel->CheckBox2->setChecked(true);
            Editionmateriel->CheckBox4->setChecked(true);
            Editionmateriel->CheckBox1->setChecked(true);
            Taper(Editionmateriel->Edit3, QStringLiteral("12"));
            // Four extra digits are typed after the date. Only "01/02/2003" reaches the database.
            Taper(Editionmateriel->Edit4, QStringLiteral("01/02/20031234"));
            // The value field opens holding "0", so it is cleared first, or the typing would add
            // to it.
            Editionmateriel->Edit5->clear();
            Taper(Editionmateriel->Edit5, QStringLiteral("12,50"));
            Taper(Editionmateriel->Edit9, QStringLiteral("www.exemple.fr/corde"));
            // The tab inside the memo must survive the save.
            Taper(Editionmateriel->Memo1, QStringLiteral("Deux lignes\tet une tabulation"));
            // Choisir runs the click that opens a picker and answers it with the named entry. The
            // field then shows the chosen name.
            Choisir([] { QTest::mouseClick(Editionmateriel->Edit6, Qt::LeftButton); }, QStringLiteral("Magic Shop"));
            fournisseur = Editionmateriel->Edit6->text();
            Choisir([] { QTest::mouseClick(Editionmateriel->Edit7, Qt::LeftButton); }, QStringLiteral("Malle"));
            Choisir([] { QTest::mouseClick(Editionmateriel->Edit8, Qt::LeftButton); }, QStringLiteral("Lucie"));
            // Each click on BitBtn1 adds one tag. The two choices become links to categories 6
            // then 7, in that order.
            Choisir([] { Editionmateriel->BitBtn1->click(); }, QStringLiteral("Cordes"));
            Choisir([] { Editionmateriel->BitBtn1->click(); }, QStringLiteral("Anneaux"));
            // Saving closes the editor. The inventory list is read inside the callback, right
            // after the save.
            Editionmateriel->Button1->click();
            listeApres = Colonne(inventaire(), 1);
        });
        QCOMPARE(titre, QStringLiteral("Nouveau matériel"));
        QVERIFY(!valideAuDepart);
        QVERIFY(!quantiteActive);
        QCOMPARE(valeur, QStringLiteral("0"));
        QVERIFY(flechesCachees);
        QCOMPARE(fournisseur, QStringLiteral("Magic Shop"));
        // The new record takes the highest id + 1 and the list forgets its search to show it.
        QCOMPARE(listeApres, (QStringList{"Ancien", "Corde à linge"}));
        QVERIFY(Inventairemateriel->TexteRecherche.isEmpty());
        // Three checked boxes give three "1" flags and isHS stays "0". Flags and dates are stored
        // as text, the three reference ids as integers, and isImport as 0.
        QCOMPARE(ligne(42, QStringLiteral("nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,"
                                          "date_achat,valeur_achat,id_fournisseur,id_rangement,id_pret,url,"
                                          "description,isImport")),
                 (QVariantList{"Corde à linge", "chanvre <b>tressé</b>", "1", "0", "1", "1", "12", "01/02/2003",
                               "12,50", 3, 4, 5, "www.exemple.fr/corde", "Deux lignes\tet une tabulation", 0}));
        // No picture was chosen, so the row holds the bytes of the built-in "nophoto" image.
        QCOMPARE(ligne(42, QStringLiteral("visuel")).value(0).toByteArray(), OctetsImage(QStringLiteral("nophoto")));
        // dest=1 marks links that belong to a material. Ordering by rowid checks insertion order.
        QCOMPARE(Lire(fichier(), "SELECT id_categorie FROM lnk_categories WHERE dest=1 AND id_dest=42 ORDER BY rowid"),
                 (QList<QVariantList>{{6}, {7}}));
    }

    // Opens a record stored by an import and saves it without changes. Shown fields must load as
    // stored and unrelated columns must come back intact.
    void editionChargePuisRecritSansRienPerdre()
    {
        // An import stored a 12-character date, a value with a point and a
        // picture this program cannot show.
        const QByteArray abime = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(64, 'q');
        // Storage id 77 has no row in rangement.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (3,'Magic Shop')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,date_achat,valeur_achat,isConsommable,"
                                          "quantite,id_fournisseur,id_rangement,isImport) VALUES "
                                          "(9,'Foulard','2003-01-02 x','12.50','1','3',3,77,1)")});
        // The picture is written as a hex blob literal after the insert, since the bytes cannot
        // sit in a plain string literal.
        Soutien::ExecuterPrincipal({QStringLiteral("UPDATE materiels SET visuel=X'%1' WHERE id=9")
                                        .arg(QString::fromLatin1(abime.toHex()))});
        QString date, valeur, fournisseur, rangement, titre;
        bool quantiteActive = false;
        dansEditeur(QStringLiteral("Foulard"), [&] {
            titre = Editionmateriel->windowTitle();
            date = Editionmateriel->Edit4->text();
            valeur = Editionmateriel->Edit5->text();
            fournisseur = Editionmateriel->Edit6->text();
            rangement = Editionmateriel->Edit7->text();
            quantiteActive = Editionmateriel->Edit3->isEnabled();
            Editionmateriel->Button1->click();
        });
        QCOMPARE(titre, QStringLiteral("Edition d'un matériel"));
        // The unreadable picture gives a simple dialog. The editor still opens and the save still
        // happens.
        QCOMPARE(DernierDialogue().genre, QStringLiteral("simple"));
        QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
        // The odd date is shown exactly as stored, not reformatted.
        QCOMPARE(date, QStringLiteral("2003-01-02 x"));
        QCOMPARE(valeur, QStringLiteral("12,50"));
        QCOMPARE(fournisseur, QStringLiteral("Magic Shop"));
        QVERIFY(rangement.isEmpty());   // a storage place that no longer exists
        // For this consumable record the quantity field is enabled. On creation it started
        // disabled.
        QVERIFY(quantiteActive);
        // The value comes back with a comma, and storage 77 is kept even though nothing could be
        // shown for it. isImport is reset to 0 by the save.
        QCOMPARE(ligne(9, QStringLiteral("date_achat,valeur_achat,quantite,id_fournisseur,id_rangement,isImport")),
                 (QVariantList{"2003-01-02 x", "12,50", "3", 3, 77, 0}));
        // The picture the editor could not read is written back byte for byte.
        QCOMPARE(ligne(9, QStringLiteral("visuel")).value(0).toByteArray(), abime);
    }

    // A description of a megabyte without a blank opens at once, is shown on many
    // lines and is written back as it was.
    void descriptionSansBlanc()
    {
        // One million 'x' characters, with no blank to break a line on.
        const QString description(1000000, u'x');
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom,description) VALUES (9,'Foulard','%1')")
                               .arg(description)});
        QString montree;
        int lignes = 0;
        qint64 ouverture = 0;
        QElapsedTimer chrono;
        chrono.start();
        dansEditeur(QStringLiteral("Foulard"), [&] {
            // Forcing a repaint makes the timing include laying out and drawing the text, not just
            // loading it.
            Editionmateriel->repaint();
            ouverture = chrono.elapsed();
            montree = Editionmateriel->Memo1->toPlainText();
            // More than 100 lines in the first block shows the text wraps inside the word rather
            // than staying on one line.
            lignes = Editionmateriel->Memo1->document()->firstBlock().layout()->lineCount();
            Editionmateriel->Button1->click();
        });
        // Elapsed time since before the editor opened, bounded at 10 s. The message reports the
        // measured milliseconds.
        OMBRELIS_VERIFIER_MESURE(ouverture < 10000, qPrintable(QString::number(ouverture) + QStringLiteral(" ms")));
        QCOMPARE(montree, description);
        QVERIFY(lignes > 100);
        QCOMPARE(ligne(9, QStringLiteral("description")), QVariantList{description});
    }

    // An empty "ouvert" means creation, otherwise it names the record being edited. "refuse" says
    // whether saving "saisi" must be rejected as a duplicate of "La Corde".
    void nomsEnDouble_data()
    {
        QTest::addColumn<QString>("ouvert");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // The name matches "La Corde" except for case, so it is refused.
        QTest::newRow("création, autre casse") << "" << "LA CORDE" << true;
        QTest::newRow("création, blancs autour") << "" << "  la corde " << true;
        QTest::newRow("création, accents d'une autre casse") << "" << "épée" << false;
        QTest::newRow("édition, nom d'un autre") << "Épée" << "la CORDE" << true;
        // A record may be saved under its own name in another case.
        QTest::newRow("édition, sa propre casse") << "La Corde" << "LA CORDE" << false;
    }
    // Runs one data row through the shared duplicate-name check.
    void nomsEnDouble()
    {
        QFETCH(QString, ouvert);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        VerifierNomEnDouble(editeur(), QStringLiteral("La Corde"), ouvert, saisi, refuse);
    }

    // With an empty name, the validate button must be disabled.
    void nomVideDesactiveValider() { VerifierNomVide(editeur(), QStringLiteral("La Corde")); }

    // A link rewrite refused part-way leaves the links the record had, even once
    // the collection is closed.
    void reecritureDesLiensEnEchec() { VerifierReecritureEnEchec(editeur(), 1); }

    // Opens a record in read-only mode and checks that no action reaches a picker, a file request
    // or the database.
    void consultationNeChangeRien()
    {
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes'),(2,'Balles')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
            QStringLiteral("INSERT INTO materiels (id,nom,id_pret,isHS,url) VALUES (7,'Jeu truqué',6,'1','exemple.fr')"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,1,7)"),
        });
        // Snapshot of every material row, compared after closing to prove nothing was written.
        const QList<QVariantList> avant = Lire(fichier(), "SELECT * FROM materiels");
        QString titre, bouton, emprunteur;
        QPair<QString, QString> bulles;
        bool annulerVisible = true, lectureSeule = false, caseActive = true;
        int dialoguesApres = -1;
        // DansDialogue takes two callbacks: the first runs inside the dialog, and the second is
        // what opens it.
        DansDialogue(Editionmateriel, [&] {
            titre = Editionmateriel->windowTitle();
            bouton = Editionmateriel->Button1->text();
            annulerVisible = Editionmateriel->Button2->isVisible();
            lectureSeule = Editionmateriel->Edit1->isReadOnly() && Editionmateriel->Memo1->isReadOnly();
            caseActive = Editionmateriel->CheckBox3->isEnabled();
            emprunteur = Editionmateriel->Edit8->text();
            bulles = qMakePair(Editionmateriel->BitBtn14->toolTip(), Editionmateriel->BitBtn3->toolTip());
            // Pickers, clear buttons, tags and the picture do nothing.
            QTest::mouseClick(Editionmateriel->Edit6, Qt::LeftButton);
            Editionmateriel->BitBtn4->click();
            Editionmateriel->BitBtn1->click();
            Editionmateriel->BitBtn2->click();
            QTest::mouseClick(Editionmateriel->Image1, Qt::LeftButton);
            // Sums the dialogs and file requests made so far. Zero proves the clicks above opened
            // nothing.
            dialoguesApres = int(Scenario::Dialogues().size() + Scenario::DemandesFichier().size());
            // The web address still opens.
            Editionmateriel->BitBtn12->click();
            Editionmateriel->Button1->click();
        }, [] {
            // The mode and id are set before ShowModal, without navigation, so the dialog loads
            // record 7 read-only.
            Editionmateriel->DefinirModeConsultation();
            Editionmateriel->SansNavigation();
            Editionmateriel->IdMateriel = 7;
            Editionmateriel->ShowModal();
        });
        QCOMPARE(titre, QStringLiteral("Edition d'un matériel"));
        QCOMPARE(bouton, QStringLiteral("Retour"));
        QVERIFY(!annulerVisible);
        QVERIFY(lectureSeule);
        QVERIFY(!caseActive);
        QCOMPARE(emprunteur, QStringLiteral("Lucie"));
        QCOMPARE(bulles, qMakePair(QStringLiteral("Afficher la fiche précédente"),
                                   QStringLiteral("Afficher la fiche suivante")));
        QCOMPARE(dialoguesApres, 0);
        QCOMPARE(Scenario::Ouvertures(), QStringList{QStringLiteral("http://exemple.fr")});
        QCOMPARE(Lire(fichier(), "SELECT * FROM materiels"), avant);
        // The one category link is still there, so the tag buttons did nothing.
        QCOMPARE(LireValeur(fichier(), "SELECT COUNT(*) FROM lnk_categories").toInt(), 1);
    }

    // Checks that choosing a tag already linked adds no duplicate, and that removing tags deletes
    // only this material's links.
    void balisesEnDoubleEtRetirees()
    {
        // The link (1,2,7) has the same ids under another dest. It belongs to a different kind of
        // record and must survive.
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes'),(2,'Balles')"),
                           QStringLiteral("INSERT INTO materiels (id,nom) VALUES (7,'Jeu')"),
                           QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES "
                                          "(1,1,7),(2,1,7),(1,2,7)")});
        QStringList balises;
        dansEditeur(QStringLiteral("Jeu"), [&] {
            // The grid lists tags sorted by name and without duplicates.
            Choisir([] { Editionmateriel->BitBtn1->click(); }, QStringLiteral("Cartes"));   // already there
            balises = Colonne(Editionmateriel->StringGrid1, 1);
            // Row 1 is selected, then removal runs twice, which removes both of the record's tags.
            Editionmateriel->StringGrid1->SetRow(1);
            Editionmateriel->BitBtn2->click();
            Editionmateriel->BitBtn2->click();
            Editionmateriel->Button1->click();
        });
        QCOMPARE(balises, (QStringList{"Balles", "Cartes"}));
        // Only the dest=2 link is left.
        QCOMPARE(Lire(fichier(), "SELECT id_categorie,dest FROM lnk_categories ORDER BY dest"),
                 (QList<QVariantList>{{1, 2}}));
    }

    // Checks the storage note and the buttons that clear references.
    void retraitsDesReferences()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (3,'Magic Shop')"),
                           QStringLiteral("INSERT INTO rangement (id,nom,description) VALUES (4,'Malle','<i>bleue</i>')"),
                           QStringLiteral("INSERT INTO contacts (id,nom) VALUES (5,'Lucie')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,id_fournisseur,id_rangement,id_pret) VALUES "
                                          "(8,'Malle à secrets',3,4,5)")});
        QString note;
        dansEditeur(QStringLiteral("Malle à secrets"), [&] {
            // The storage note reads "name - description", with the description's markup kept.
            Editionmateriel->BitBtn8->click();
            note = DernierDialogue().texte;
            // The two clear buttons empty the borrower and the supplier. Storage is left as it
            // was.
            Editionmateriel->BitBtn5->click();
            Editionmateriel->BitBtn4->click();
            QVERIFY(Editionmateriel->Edit6->text().isEmpty());
            Editionmateriel->Button1->click();
        });
        QCOMPARE(note, QStringLiteral("Malle - <i>bleue</i>"));
        // Cleared references are stored as 0. Storage keeps 4.
        QCOMPARE(ligne(8, QStringLiteral("id_fournisseur,id_rangement,id_pret")), (QVariantList{0, 4, 0}));
    }

    // A picture chosen from a file must be stored as the file's exact bytes, not re-encoded.
    void imageChoisieStockeeTelleQuelle()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (8,'Boîte')")});
        // A 5×4 red PNG written into the test folder, so the file dialog can be answered with a
        // real file.
        const QByteArray octets = ImagePng(5, 4, Qt::red);
        const QString chemin = m_dossier.filePath(QStringLiteral("boite.png"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        dansEditeur(QStringLiteral("Boîte"), [&] {
            // Answers the next file request with this path before the click on the picture asks
            // for one.
            Scenario::CheminSuivant(chemin);
            QTest::mouseClick(Editionmateriel->Image1, Qt::LeftButton);
            Editionmateriel->Button1->click();
        });
        QCOMPARE(ligne(8, QStringLiteral("visuel")).value(0).toByteArray(), octets);
    }

    void ficheDisparueSOuvreVide()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom,designation) VALUES (1,'Cordes','chanvre')")});
        QStringList vus;
        // The same dialog object is opened twice. The missing id 99 must show empty fields, not
        // leftovers from record 1.
        for (qint64 id : {1, 99}) {
            DansDialogue(Editionmateriel, [&] {
                vus << Editionmateriel->Edit1->text() + u'|' + Editionmateriel->Edit2->text();
            }, [id] {
                Editionmateriel->DefinirModeEdition();
                Editionmateriel->SansNavigation();
                Editionmateriel->IdMateriel = id;
                Editionmateriel->ShowModal();
            });
        }
        QCOMPARE(vus, (QStringList{"Cordes|chanvre", "|"}));
    }

    // Opens a loaned material by double-clicking it in its borrower's contact editor, one dialog
    // inside the other.
    void pretOuvertDepuisLeContact()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
                           QStringLiteral("INSERT INTO materiels (id,nom,id_pret) VALUES (7,'Colombe',6)")});
        QString nom, mode;
        bool emprunteurVisible = true;
        DansDialogue(editioncontact, [&] {
            DansDialogue(Editionmateriel, [&] {
                nom = Editionmateriel->Edit1->text();
                mode = Editionmateriel->Button1->text();
                emprunteurVisible = Editionmateriel->BitBtn9->isVisible();
                // The borrower's own contact is already open: its viewer opens nothing.
                Editionmateriel->BitBtn9->click();
            }, [] {
                // The loans grid of the contact editor is found by object name, and its first row
                // is double-clicked.
                GrilleTexte* prets = editioncontact->findChild<GrilleTexte*>(QStringLiteral("StringGrid4"));
                DoubleCliquer(prets, 1);
            });
        }, [] {
            editioncontact->DefinirModeEdition();
            editioncontact->IdContact = QStringLiteral("6");
            editioncontact->ShowModal();
        });
        QCOMPARE(nom, QStringLiteral("Colombe"));
        // "Retour" shows the material opened from a contact is in read-only mode.
        QCOMPARE(mode, QStringLiteral("Retour"));
        QVERIFY(!emprunteurVisible);
        // Checked after both dialogs closed: the borrower button is no longer hidden, so later
        // openings show it again.
        QVERIFY(!Editionmateriel->BitBtn9->isHidden());
    }

    // Checks the web search buttons: an empty designation opens no menu, and an engine fills its
    // address with the record's name.
    void rechercheSurLeWeb()
    {
        // The engine's address holds a [_SEARCH_] mark, which is replaced by the URL-encoded name.
        ExecuterPrincipal({QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES "
                                          "(1,'Moteur','https://cherche.example/?q=[_SEARCH_]',1)"),
                           QStringLiteral("INSERT INTO materiels (id,nom,designation) VALUES (7,'Zombie ball','')")});
        QStringList moteurs;
        bool menuSansDesignation = true;
        dansEditeur(QStringLiteral("Zombie ball"), [&] {
            Editionmateriel->BitBtn15->click();   // empty designation: nothing
            menuSansDesignation = Editionmateriel->PopupMenu1->isVisible();
            // BitBtn16 opens the popup listing the engines.
            Editionmateriel->BitBtn16->click();
            for (QAction* a : Editionmateriel->PopupMenu1->actions())
                moteurs << a->text();
            // Triggering the first engine opens its address with "Zombie ball" encoded, the space
            // becoming %20.
            Editionmateriel->PopupMenu1->actions().value(0)->trigger();
            Editionmateriel->PopupMenu1->close();
        });
        QVERIFY(!menuSansDesignation);
        QCOMPARE(moteurs, QStringList{QStringLiteral("Moteur")});
        QCOMPARE(Scenario::Ouvertures(), QStringList{QStringLiteral("https://cherche.example/?q=Zombie%20ball")});
    }
};

// Defines the test program's entry point for this class.
OMBRELIS_TEST_MAIN(TestEditionMateriel)
#include "tst_editionmateriel.moc"
