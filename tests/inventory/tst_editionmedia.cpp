/*
 * Exercises the media-record editor as it is opened from the media inventory. It drives the
 * editor's widgets through shared helpers and checks both what the form shows and what the medias
 * table holds afterwards. One collection is created in a temporary folder for the whole run, and
 * init() empties its tables before each test. Each test seeds rows with ExecuterPrincipal, runs
 * the editor inside a modal scope through dansEditeur or DansDialogue, then reads the database
 * back with Lire or ligne. Scenario supplies scripted answers and chosen paths, and records
 * dialogs, openings and file requests for the checks.
 */
#include "support/editeursinventaire.h"
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/outils.h"
#include "common/boiteimage.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_recherchesql.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// Path of the open collection's database, read anew on each call, used as the target of every Lire
// query below.
QString fichier() { return BaseCollection->FichierCollection; }
// Grid of the inventory window; column 1 is read as the list of titles after a save.
GrilleTexte* inventaire() { return Inventairemedias->StringGrid1; }

// Bundles everything the shared helpers need to drive this editor: the inventory menu entry, the
// inventory and editor windows, the recherchesql picker, the medias table and the exact
// duplicate-name message expected.
EditeurDInventaire editeur()
{
    // The picker is given as a list, so the shared helpers can take editors with several pickers.
    return {QStringLiteral("MenuItem14"), Inventairemedias, Editionmedia, {recherchesql},
            QStringLiteral("medias"), QStringLiteral("Un média portant ce nom existe déjà !")};
}

// Runs `f` inside the editor opened from the inventory: in creation mode, or on
// the record named `nom`.
void dansEditeur(const QString& nom, const std::function<void()>& f) { DansEditeur(editeur(), nom, f); }

// Boxes such as Edit6 and Edit17 open their picker on a mouse click, so a click rather than typing
// selects their value.
void cliquer(QLineEdit* boite) { QTest::mouseClick(boite, Qt::LeftButton); }

// Creates missing parent folders first, because fixtures go into subfolders such as docs/ or into
// another temporary folder.
void ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // QVERIFY returns from this helper only on failure, after recording the failure; the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}
} // namespace

// m_dossier holds the collection folder for the whole run; it is removed when the test object is
// destroyed.
class TestEditionMedia : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Returns the requested columns of the row with this id, in the order listed; value(0) gives
    // an empty list when no row matches, so a comparison then fails instead of crashing.
    QVariantList ligne(qint64 id, const QString& colonnes)
    {
        return Lire(fichier(), QStringLiteral("SELECT %1 FROM medias WHERE id=%2").arg(colonnes).arg(id)).value(0);
    }

private slots:
    void initTestCase()
    {
        // French locale makes decimal values display with a comma, which is why a stored 12.50
        // shows as "12,50" in editionChargePuisRecrit.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The collection is created once here; tests only empty its tables, never recreate it.
        NouvelleCollectionOuverte(m_dossier.path());
    }
    // Closes the collection before m_dossier deletes its folder.
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Every test reads Scenario's records as its own alone, so scripting is reactivated before
        // each one.
        Scenario::Activer();
        // Every table any test seeds is emptied, link tables and search engines included, so fixed
        // ids such as 7 can be reused without collisions.
        ExecuterPrincipal({QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM fournisseurs"), QStringLiteral("DELETE FROM rangement"),
                           QStringLiteral("DELETE FROM contacts"), QStringLiteral("DELETE FROM categorie"),
                           QStringLiteral("DELETE FROM techniques"), QStringLiteral("DELETE FROM lnk_categories"),
                           QStringLiteral("DELETE FROM lnk_techniques"), QStringLiteral("DELETE FROM moteurs")});
        // The creation test leaves a search text behind; clearing it keeps later inventory lists
        // unfiltered.
        Inventairemedias->TexteRecherche.clear();
    }

    void creationEnregistreChaqueColonne()
    {
        // An existing row with id 41 forces the new record to take id 42, and the author with id 3
        // lets the picker store a real link.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom) VALUES (41,'Ancien')"),
                           QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (3,'Dai Vernon')")});
        // The list starts filtered on "Ancien", so the new title could only appear if the search
        // were dropped.
        Inventairemedias->TexteRecherche = QStringLiteral("Ancien");
        QString titre, valeur;
        // Each flag starts at the opposite of its expected value, so a capture that never runs
        // fails the checks.
        bool valideAuDepart = true, flechesCachees = false;
        QStringList listeApres;
        dansEditeur({}, [&] {
            titre = Editionmedia->windowTitle();
            valideAuDepart = Editionmedia->Button1->isEnabled();
            valeur = Editionmedia->Edit5->text();
            flechesCachees = !Editionmedia->BitBtn14->isVisible() && !Editionmedia->BitBtn3->isVisible();
            // Blanks around the title are typed on purpose; the row holds the trimmed "The Vernon
            // Chronicles".
            Taper(Editionmedia->Edit1, QStringLiteral("  The Vernon Chronicles  "));
            // Choosing "Dai Vernon" in the picker opened by clicking Edit6 ends as id_auteur 3.
            Choisir([] { cliquer(Editionmedia->Edit6); }, QStringLiteral("Dai Vernon"));
            // By the expected row, these three boxes end as isLivre, isK7 and isNotes set to "1";
            // every other flag stays "0".
            Editionmedia->CheckBox1->setChecked(true);
            Editionmedia->CheckBox4->setChecked(true);
            Editionmedia->CheckBox9->setChecked(true);
            Taper(Editionmedia->Edit2, QStringLiteral("www.exemple.fr/livre"));
            // Fourteen characters typed, only "01/02/2003" stored: the date keeps its first ten
            // characters.
            Taper(Editionmedia->Edit4, QStringLiteral("01/02/20031234"));
            // The publication year is kept as typed text, letters included.
            Taper(Editionmedia->Edit7, QStringLiteral("1987b"));
            Taper(Editionmedia->Memo1, QStringLiteral("Quatre volumes"));
            Taper(Editionmedia->Memo2, QStringLiteral("Tome 1"));
            Taper(Editionmedia->Memo3, QStringLiteral("Prêté souvent"));
            Editionmedia->Button1->click();
            // The grid is read inside the editor scope, right after saving, while the inventory
            // shows the refreshed list.
            listeApres = Colonne(inventaire(), 1);
        });
        // Creation mode is told by this title; Valider starts disabled because the title box is
        // still empty.
        QCOMPARE(titre, QStringLiteral("Création d'une nouvelle ressource documentaire"));
        QVERIFY(!valideAuDepart);
        QVERIFY(valeur.isEmpty());
        QVERIFY(flechesCachees);
        // The new record takes the highest id + 1 and the list forgets its search to show it.
        QCOMPARE(listeApres, (QStringList{"Ancien", "The Vernon Chronicles"}));
        QVERIFY(Inventairemedias->TexteRecherche.isEmpty());
        // Flags are stored as the texts "1" and "0"; links with nothing chosen are 0; valeur_achat
        // stays "" because Edit5 was never entered and left.
        QCOMPARE(ligne(42, QStringLiteral("nom,id_auteur,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo,isNotice,"
                                          "isFichier,isNotes,url,date_achat,valeur_achat,annee_publication,"
                                          "description,contenu,commentaire,nom_fichier,id_fournisseur,id_rangement,"
                                          "id_pret,isImport")),
                 (QVariantList{"The Vernon Chronicles", 3, "1", "0", "0", "0", "1", "0", "0", "0", "1",
                               "www.exemple.fr/livre", "01/02/2003", "", "1987b", "Quatre volumes", "Tome 1",
                               "Prêté souvent", "", 0, 0, 0, 0}));
        // With no picture chosen, visuel holds the bytes of the built-in nophoto image.
        QCOMPARE(ligne(42, QStringLiteral("visuel")).value(0).toByteArray(), OctetsImage(QStringLiteral("nophoto")));
    }

    void editionChargePuisRecrit()
    {
        // An import stored a 12-character date and a picture this program cannot show.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (3,'Dai Vernon')"),
            QStringLiteral("INSERT INTO fournisseurs (id,nom) VALUES (4,'Magic Shop')"),
            QStringLiteral("INSERT INTO rangement (id,nom) VALUES (5,'Étagère')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,id_fournisseur,id_rangement,id_pret,isDVD,isVideo,"
                           "url,date_achat,valeur_achat,annee_publication,description,contenu,commentaire,visuel,"
                           "isImport) VALUES (7,'Stars of Magic',3,4,5,6,'1','1','http://x.fr','2001-02-03 T','12.50',"
                           "'1961','d','c','r',X'00010203',1)"),
        });
        QStringList lus;
        QList<bool> cases;
        QString titre;
        bool retourCache = true, dialogueLecture = false;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            titre = Editionmedia->windowTitle();
            // The stored bytes 00010203 decode as no picture, so opening the record shows a read
            // error as the last dialog.
            dialogueLecture = !Scenario::Dialogues().isEmpty()
                              && Scenario::Dialogues().last().texte.startsWith(QStringLiteral("Erreur de lecture de l'image :"));
            // Order matches the expected list: title, author, supplier, storage, borrower, url,
            // date, value, year.
            for (QLineEdit* e : {Editionmedia->Edit1, Editionmedia->Edit6, Editionmedia->Edit8, Editionmedia->Edit9,
                                 Editionmedia->Edit17, Editionmedia->Edit2, Editionmedia->Edit4, Editionmedia->Edit5,
                                 Editionmedia->Edit7})
                lus << e->text();
            for (QPlainTextEdit* m : {Editionmedia->Memo1, Editionmedia->Memo2, Editionmedia->Memo3})
                lus << m->toPlainText();
            // CheckBox1 reads isLivre, left unset; CheckBox3 and CheckBox8 read the stored isDVD
            // and isVideo "1".
            for (QCheckBox* c : {Editionmedia->CheckBox1, Editionmedia->CheckBox3, Editionmedia->CheckBox8})
                cases << c->isChecked();
            // Button2 cancels; unlike the consultation mode it stays visible while editing.
            retourCache = !Editionmedia->Button2->isVisible();
            // The one change made: the saved row must show isLivre "1" while everything else comes
            // back as read.
            Editionmedia->CheckBox1->setChecked(true);
            Editionmedia->Button1->click();
        });
        QCOMPARE(titre, QStringLiteral("Edition d'une ressource documentaire"));
        QVERIFY(dialogueLecture);
        QVERIFY(!retourCache);
        // The stored "12.50" shows as "12,50" under the French locale and is saved back in that
        // form.
        QCOMPARE(lus, (QStringList{"Stars of Magic", "Dai Vernon", "Magic Shop", "Étagère", "Lucie", "http://x.fr",
                                   "2001-02-03 T", "12,50", "1961", "d", "c", "r"}));
        QCOMPARE(cases, (QList<bool>{false, true, true}));
        // Everything read is written back whole: the long date, the unreadable picture, the links.
        QCOMPARE(ligne(7, QStringLiteral("date_achat,valeur_achat,isLivre,isDVD,id_auteur,id_fournisseur,"
                                         "id_rangement,id_pret,visuel,isImport")),
                 (QVariantList{"2001-02-03 T", "12,50", "1", "1", 3, 4, 5, 6, QByteArray::fromHex("00010203"), 0}));
    }

    // Titles compare as the database compares them: only A-Z fold.
    void image_data()
    {
        QTest::addColumn<QString>("choix");     // the file chosen, "" for a cancelled chooser
        QTest::addColumn<int>("reponse");       // the answer to "remove the picture?"
        QTest::addColumn<QString>("message");   // the message shown, "" for none
        QTest::addColumn<QString>("stocke");    // "avant", "choisi" or "nophoto"
        // Shared by two rows: PNG bytes under a .jpg name, and the same bytes under .gif.
        const QString signature = QStringLiteral("Le fichier n'est pas une image correspondant à son extension");
        QTest::newRow("image valide") << "petite.png" << 0 << "" << "choisi";
        // 1,099,999 bytes is accepted and 1,100,000 refused, so the limit is a strict "less than
        // 1,100,000".
        QTest::newRow("1 099 999 octets") << "limite.png" << 0 << "" << "choisi";
        QTest::newRow("1 100 000 octets") << "grande.png" << 0
                                          << "Le fichier image est trop volumineux (taille maxi : 1Mo)" << "avant";
        QTest::newRow("mauvaise signature") << "fausse.jpg" << 0 << signature << "avant";
        QTest::newRow("sans extension d'image") << "petite.gif" << 0 << signature << "avant";
        // "*" asks only that exactly one dialog appears, whatever its text.
        QTest::newRow("signature sans image") << "abimee.png" << 0 << "*" << "avant";
        // A cancelled chooser asks whether to remove the current picture: Yes stores nophoto, No
        // keeps the old bytes.
        QTest::newRow("annulé puis Oui") << "" << int(mrYes) << "Voulez-vous supprimer l'image actuelle ?" << "nophoto";
        QTest::newRow("annulé puis Non") << "" << int(mrNo) << "Voulez-vous supprimer l'image actuelle ?" << "avant";
    }
    void image()
    {
        QFETCH(QString, choix);
        QFETCH(int, reponse);
        QFETCH(QString, message);
        QFETCH(QString, stocke);
        // Fixtures live in their own folder, deleted when this row ends.
        QTemporaryDir dossier;
        QByteArray petite;
        {
            QBuffer b(&petite);
            b.open(QIODevice::WriteOnly);
            // An 8x8 PNG encoded in memory supplies real picture bytes without any file on disk.
            QImage(8, 8, QImage::Format_RGB32).save(&b, "PNG");
        }
        // A real picture padded to the limit still decodes.
        ecrireFichier(dossier.filePath(QStringLiteral("petite.png")), petite);
        ecrireFichier(dossier.filePath(QStringLiteral("petite.gif")), petite);
        // Zero bytes pad the PNG to exactly 1,099,999 bytes: with a PNG of N bytes, 1099999 - N
        // are appended.
        ecrireFichier(dossier.filePath(QStringLiteral("limite.png")), petite + QByteArray(1099999 - petite.size(), '\0'));
        // Same padding up to exactly 1,100,000 bytes, one byte past what is accepted.
        ecrireFichier(dossier.filePath(QStringLiteral("grande.png")), petite + QByteArray(1100000 - petite.size(), '\0'));
        ecrireFichier(dossier.filePath(QStringLiteral("fausse.jpg")), petite);
        // The first eight bytes are the PNG signature and the rest is 200 'x', so the type looks
        // right but nothing decodes.
        ecrireFichier(dossier.filePath(QStringLiteral("abimee.png")), petite.left(8) + QByteArray(200, 'x'));

        // The stored picture is a different size (4x4) from the chosen one, so the saved bytes
        // tell which picture won.
        QByteArray avant;
        {
            QBuffer b(&avant);
            b.open(QIODevice::WriteOnly);
            QImage(4, 4, QImage::Format_RGB32).save(&b, "PNG");
        }
        // The X'...' hex literal stores avant's raw bytes in visuel.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,visuel) VALUES (7,'Stars of Magic',X'%1')")
                               .arg(QString::fromLatin1(avant.toHex()))});
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            Scenario::CheminSuivant(choix.isEmpty() ? QString() : dossier.filePath(choix));
            // Answers are queued only for rows expecting the removal question; a reponse of 0
            // queues none.
            if (reponse)
                Scenario::Repondre(reponse);
            // Clicking the picture opens the chooser, which takes the queued path.
            QTest::mouseClick(Editionmedia->Image1, Qt::LeftButton);
            // Valider saves, so even refused choices are checked against what ends up in the row.
            Editionmedia->Button1->click();
        });
        const QList<Scenario::AppelDialogue> d = Scenario::Dialogues();
        if (message.isEmpty())
            QVERIFY(d.isEmpty());
        else if (message == QLatin1String("*"))
            QCOMPARE(d.size(), 1);   // reported, whatever the decoder says
        else
            QCOMPARE(d.value(0).texte, message);
        // On success the file's bytes are stored exactly as on disk, zero padding included for
        // limite.png.
        const QByteArray attendu = stocke == QLatin1String("avant")    ? avant
                                   : stocke == QLatin1String("nophoto") ? OctetsImage(QStringLiteral("nophoto"))
                                                                        : LireOctets(dossier.filePath(choix));
        QCOMPARE(ligne(7, QStringLiteral("visuel")).value(0).toByteArray(), attendu);
    }

    // Web searches on the title and on the author's name go through the active
    // engines; with nothing to search for, no menu opens.
    void recherchesSurInternet()
    {
        // Two engines: only the active one may be offered, and each writes its placeholder in a
        // different case.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (1,'Zoo','https://z.example/?q=[_search_]',1),"
                           "(2,'Inactif','https://i.example/[_SEARCH_]',0)"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (3,'Dai Vernon')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur) VALUES (7,'Stars of Magic',3),(8,'Sans auteur',0)"),
        });
        QStringList moteurs;
        bool ouvertSansAuteur = true;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            // BitBtn16 builds the menu for a search on the title, BitBtn15 for a search on the
            // author's name.
            Editionmedia->BitBtn16->click();
            for (QAction* a : Editionmedia->PopupMenu1->actions())
                moteurs << a->text();
            // Triggering the Zoo entry opens its URL with the title percent-encoded: "Stars of
            // Magic" becomes "Stars%20of%20Magic".
            Editionmedia->PopupMenu1->actions().value(0)->trigger();
            // The menu is closed before the next button rebuilds it, so value(0) then refers to
            // the new menu's entry.
            Editionmedia->PopupMenu1->close();
            Editionmedia->BitBtn15->click();
            Editionmedia->PopupMenu1->actions().value(0)->trigger();
            Editionmedia->PopupMenu1->close();
            // Button2 leaves without saving; only the openings matter here.
            Editionmedia->Button2->click();
        });
        dansEditeur(QStringLiteral("Sans auteur"), [&] {
            // This record has id_auteur 0, so there is no name to search for.
            Editionmedia->BitBtn15->click();
            ouvertSansAuteur = Editionmedia->PopupMenu1->isVisible();
            Editionmedia->Button2->click();
        });
        // The inactive engine never shows up in the menu.
        QCOMPARE(moteurs, QStringList{"Zoo"});
        QCOMPARE(Scenario::Ouvertures(), (QStringList{"https://z.example/?q=Stars%20of%20Magic",
                                                      "https://z.example/?q=Dai%20Vernon"}));
        QVERIFY(!ouvertSansAuteur);
    }

    // Only digits and separators can be typed; leaving the box with no number
    // puts "0" there.
    void valeurDAchat_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("stocke");
        QTest::newRow("virgule") << "12,50" << "12,50";
        QTest::newRow("point") << "12.50" << "12.50";
        // Letters and the space are dropped as typed: "1a2b,5 " leaves "12,5".
        QTest::newRow("lettres écartées") << "1a2b,5 " << "12,5";
        // Two separators make no number, so leaving the box writes "0".
        QTest::newRow("deux séparateurs") << "1,2,3" << "0";
        // An empty box also becomes "0" on leaving.
        QTest::newRow("vide") << "" << "0";
    }
    void valeurDAchat()
    {
        QFETCH(QString, tape);
        QFETCH(QString, stocke);
        // valeur_achat starts as '', so any stored value comes from the typing and the focus-out.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,valeur_achat) VALUES (7,'Stars of Magic','')")});
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            // Focus changes are not delivered to an offscreen window: the box is
            // entered and left by the events themselves.
            QFocusEvent entree(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(Editionmedia->Edit5, &entree);
            QTest::keyClicks(Editionmedia->Edit5, tape);
            QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(Editionmedia->Edit5, &sortie);
            Editionmedia->Button1->click();
        });
        QCOMPARE(ligne(7, QStringLiteral("valeur_achat")).value(0).toString(), stocke);
    }

    // A viewer does nothing while its window is already open further down: the
    // contact shown under this editor must keep its edits.
    void visionneuseDejaOuverte()
    {
        // Contact 6 is the borrower of media 7, so the editor's borrower button leads to that
        // contact.
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
                           QStringLiteral("INSERT INTO medias (id,nom,id_pret) VALUES (7,'Stars of Magic',6)")});
        bool contactEnEdition = false;
        QString nomTape;
        // Outer scope: the contact editor open on contact 6 in edit mode, started by the last
        // lambda.
        DansDialogue(editioncontact, [&] {
            // The cursor goes to the end, so the typed text is appended: "Lucie" becomes "Lucie
            // (modifié)".
            editioncontact->Edit2->end(false);
            Taper(editioncontact->Edit2, QStringLiteral(" (modifié)"));
            DansDialogue(Editionmedia, [&] {
                // The button is shown explicitly so the click reaches it in this read-only
                // opening.
                Editionmedia->BitBtn11->show();
                // This would open contact 6's window, already open below; it must leave that
                // window as it is.
                Editionmedia->BitBtn11->click();
            }, [] {
                // Read-only, without navigation, on record 7, opened from within the contact
                // editor.
                Editionmedia->DefinirModeConsultation();
                Editionmedia->SansNavigation();
                Editionmedia->IdMedia = 7;
                Editionmedia->ShowModal();
            });
            // Read after the media editor has closed: the contact editor must still be in edit
            // mode and still hold the typed name.
            contactEnEdition = editioncontact->ModeEdition;
            nomTape = editioncontact->Edit2->text();
        }, [] {
            editioncontact->DefinirModeEdition();
            editioncontact->IdContact = QStringLiteral("6");
            editioncontact->ShowModal();
        });
        QVERIFY(contactEnEdition);
        QCOMPARE(nomTape, QStringLiteral("Lucie (modifié)"));
    }

    void noteDuRangement()
    {
        // The storage description contains markup, which appears as is in the dialog text.
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (id,nom,description) VALUES (5,'Armoire','<b>haut</b>')"),
                           QStringLiteral("INSERT INTO medias (id,nom,id_rangement) VALUES (7,'Stars of Magic',5),"
                                          "(8,'Sans rangement',0)")});
        // With id_rangement 0, BitBtn9 shows no dialog at all.
        dansEditeur(QStringLiteral("Sans rangement"), [] {
            Editionmedia->BitBtn9->click();
            Editionmedia->Button2->click();
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
        dansEditeur(QStringLiteral("Stars of Magic"), [] {
            Editionmedia->BitBtn9->click();
            Editionmedia->Button2->click();
        });
        // The note reads "name - description" and is shown as a storage-type dialog.
        QCOMPARE(Scenario::Dialogues().value(0).texte, QStringLiteral("Armoire - <b>haut</b>"));
        QCOMPARE(Scenario::Dialogues().value(0).dlgType, int(dtStorage));
    }

    void titresEnDouble_data()
    {
        QTest::addColumn<QString>("ouvert");   // empty: a new document
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // The shared helper checks each typed title against the existing "Le Livre" record.
        QTest::newRow("création, autre casse") << "" << "LE LIVRE" << true;
        // Blanks are trimmed before the comparison, so "  le livre " matches.
        QTest::newRow("création, blancs autour") << "" << "  le livre " << true;
        // "épée" differs from "Épée" only in the case of an accented letter, which is not folded,
        // so it is accepted.
        QTest::newRow("création, accents d'une autre casse") << "" << "épée" << false;
        QTest::newRow("édition, nom d'un autre") << "Épée" << "le LIVRE" << true;
        // A record may be renamed to its own title in another case.
        QTest::newRow("édition, sa propre casse") << "Le Livre" << "LE LIVRE" << false;
    }
    void titresEnDouble()
    {
        QFETCH(QString, ouvert);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        // "Le Livre" is the existing title each row is compared with; ouvert picks the record
        // opened, or creation when empty.
        VerifierNomEnDouble(editeur(), QStringLiteral("Le Livre"), ouvert, saisi, refuse);
    }

    // Same editor description, with "Le Livre" as the existing record.
    void titreVideDesactiveValider() { VerifierNomVide(editeur(), QStringLiteral("Le Livre")); }

    // A link rewrite refused part-way leaves the links the record had, even once
    // the collection is closed.
    void reecritureDesLiensEnEchec() { VerifierReecritureEnEchec(editeur(), 2); }

    void consultationNeChangeRien()
    {
        // The linked file path uses the %%DATABASE_PATH%% prefix, and the media has one category
        // link with dest 2.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_pret,isLivre,isFichier,nom_fichier) VALUES "
                           "(7,'Stars of Magic',6,'1','1','%%DATABASE_PATH%%\\notes.txt')"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,2,7)"),
        });
        // DossierCollection is joined without a separator, so it ends with one; the file exists so
        // opening it succeeds.
        ecrireFichier(BaseCollection->DossierCollection + QStringLiteral("notes.txt"), "x");
        QString titre, bouton;
        // Each flag starts at the opposite of its expected value, so a capture that never runs
        // fails the checks.
        bool annulerVisible = true, lectureSeule = false, caseActive = true;
        int dialoguesAvant = -1;
        DansDialogue(Editionmedia, [&] {
            titre = Editionmedia->windowTitle();
            bouton = Editionmedia->Button1->text();
            annulerVisible = Editionmedia->Button2->isVisible();
            lectureSeule = Editionmedia->Edit1->isReadOnly() && Editionmedia->Memo2->isReadOnly();
            caseActive = Editionmedia->CheckBox1->isEnabled();
            // Dialogs shown while opening are counted, so the clicks below can be checked to add
            // none.
            dialoguesAvant = int(Scenario::Dialogues().size());
            // Pickers, clear buttons and tag buttons do nothing.
            cliquer(Editionmedia->Edit17);
            Editionmedia->BitBtn4->click();
            Editionmedia->BitBtn2->click();
            Editionmedia->BitBtn6->click();
            QTest::mouseClick(Editionmedia->Image1, Qt::LeftButton);
            // The linked file still opens.
            Editionmedia->BitBtn13->click();
            // Button1 reads "Retour" here and closes without writing.
            Editionmedia->Button1->click();
        }, [] {
            Editionmedia->DefinirModeConsultation();
            Editionmedia->SansNavigation();
            Editionmedia->IdMedia = 7;
            Editionmedia->ShowModal();
        });
        QCOMPARE(titre, QStringLiteral("Edition d'une ressource documentaire"));
        QCOMPARE(bouton, QStringLiteral("Retour"));
        QVERIFY(!annulerVisible);
        QVERIFY(lectureSeule);
        QVERIFY(!caseActive);
        QCOMPARE(int(Scenario::Dialogues().size()), dialoguesAvant);
        // Neither the picture nor BitBtn6 asked for a file.
        QVERIFY(Scenario::DemandesFichier().isEmpty());
        QCOMPARE(Scenario::Ouvertures(), QStringList{BaseCollection->DossierCollection + QStringLiteral("notes.txt")});
        // isImport stays NULL, which shows the row was never rewritten, since a save writes it (0
        // in editionChargePuisRecrit).
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id_pret,isImport IS NULL FROM medias")),
                 (QList<QVariantList>{{6, 1}}));
        // The category link survives untouched: still one row.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_categories")).toInt(), 1);
    }

    // Changing only the techniques rewrites both link sets, in one group.
    void balisesEtTechniques()
    {
        // Links with dest 2 belong to media 7; the rows with dest 1 or 3 and id_dest 7 belong to
        // other owners and must be kept.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes'),(2,'Pièces')"),
            QStringLiteral("INSERT INTO techniques (id,nom) VALUES (3,'Forçage'),(4,'Empalmage')"),
            QStringLiteral("INSERT INTO medias (id,nom) VALUES (7,'Stars of Magic')"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (2,2,7),(1,2,7),(1,1,7)"),
            QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (3,2,7),(3,3,7)"),
        });
        QStringList balisesLues, techniquesApres;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            // Only the two dest-2 categories are listed; the dest-1 Cartes row does not add a
            // second Cartes.
            balisesLues = Colonne(Editionmedia->StringGrid1, 1);
            Choisir([] { Editionmedia->BitBtn20->click(); }, QStringLiteral("Empalmage"));
            // Choosing a technique already in the list adds no second row.
            Choisir([] { Editionmedia->BitBtn20->click(); }, QStringLiteral("Empalmage"));   // already there
            // Row 1 is Forçage, the only technique before; removing it leaves Empalmage alone.
            Editionmedia->StringGrid5->SetRow(1);
            Editionmedia->BitBtn21->click();
            techniquesApres = Colonne(Editionmedia->StringGrid5, 1);
            Editionmedia->Button1->click();
        });
        QCOMPARE(balisesLues, (QStringList{"Cartes", "Pièces"}));
        QCOMPARE(techniquesApres, (QStringList{"Empalmage"}));
        // The dest-1 row keeps its id and both media rows come after it with new ids, showing the
        // categories were rewritten although unchanged.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id_categorie,dest,id_dest FROM lnk_categories ORDER BY id")),
                 (QList<QVariantList>{{1, 1, 7}, {1, 2, 7}, {2, 2, 7}}));
        // Forçage's dest-2 link is gone, the dest-3 link stays, and Empalmage is added for dest 2.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id_technique,dest,id_dest FROM lnk_techniques ORDER BY id")),
                 (QList<QVariantList>{{3, 3, 7}, {4, 2, 7}}));
    }

    void fichierLie_data()
    {
        QTest::addColumn<QString>("relatif");   // under the collection's folder, or empty
        QTest::addColumn<bool>("dedans");
        QTest::newRow("dans le dossier") << "docs/livre.pdf" << true;
        QTest::newRow("ailleurs") << "" << false;
    }
    void fichierLie()
    {
        QFETCH(QString, relatif);
        QFETCH(bool, dedans);
        QTemporaryDir ailleurs;
        // Either inside the collection folder, which is stored relative to it, or in a separate
        // temporary folder.
        const QString chemin = dedans ? BaseCollection->DossierCollection + relatif
                                      : ailleurs.filePath(QStringLiteral("video.mp4"));
        ecrireFichier(chemin, "x");
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom) VALUES (7,'Stars of Magic')")});
        QString montre, bulle;
        bool actifAvant = true;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            // The chooser button stays disabled until CheckBox7 is checked.
            actifAvant = Editionmedia->BitBtn6->isEnabled();
            Editionmedia->CheckBox7->setChecked(true);
            // The queued path is what the chooser returns when BitBtn6 asks for a file.
            Scenario::CheminSuivant(chemin);
            Editionmedia->BitBtn6->click();
            montre = Editionmedia->Edit3->text();
            bulle = TexteDeBulle(Editionmedia->Edit3->toolTip());
            // BitBtn13 opens the file at its full path, whichever form is stored.
            Editionmedia->BitBtn13->click();
            Editionmedia->Button1->click();
        });
        QVERIFY(!actifAvant);
        // A file inside the collection is stored as "%%DATABASE_PATH%%\docs/livre.pdf"; a file
        // elsewhere keeps its full path.
        const QString stocke = dedans ? QStringLiteral("%%DATABASE_PATH%%\\") + relatif : chemin;
        QCOMPARE(montre, dedans ? relatif : chemin);
        // The tooltip names a relative path in words, or repeats the full path.
        QCOMPARE(bulle, dedans ? QStringLiteral("Ceci est un chemin relatif vers le fichier") : chemin);
        QCOMPARE(Scenario::Ouvertures(), QStringList{chemin});
        QCOMPARE(ligne(7, QStringLiteral("nom_fichier,isFichier")), (QVariantList{stocke, "1"}));

        // Shown again, then forgotten by clearing the box.
        QString rouvert;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            rouvert = Editionmedia->Edit3->text();
            // Unchecking CheckBox7 clears the path and the flag on save: "" and "0".
            Editionmedia->CheckBox7->setChecked(false);
            Editionmedia->Button1->click();
        });
        QCOMPARE(rouvert, montre);
        QCOMPARE(ligne(7, QStringLiteral("nom_fichier,isFichier")), (QVariantList{"", "0"}));
    }

    void fichierIntrouvable()
    {
        // A relative path pointing to a file that does not exist in the collection folder.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,isFichier,nom_fichier) VALUES "
                                          "(7,'Stars of Magic','1','%%DATABASE_PATH%%\\absent/livre.pdf')")});
        QString bulle, montre;
        QColor couleur;
        dansEditeur(QStringLiteral("Stars of Magic"), [&] {
            montre = Editionmedia->Edit3->text();
            bulle = TexteDeBulle(Editionmedia->Edit3->toolTip());
            // A missing file is flagged by red text and the tooltip "Fichier introuvable".
            couleur = Editionmedia->Edit3->palette().color(QPalette::Text);
            // Opening it shows the same message as a dialog and opens nothing.
            Editionmedia->BitBtn13->click();
            Editionmedia->Button1->click();
        });
        QCOMPARE(montre, QStringLiteral("absent/livre.pdf"));
        QCOMPARE(bulle, QStringLiteral("Fichier introuvable"));
        QCOMPARE(couleur, QColor(Qt::red));
        QVERIFY(Scenario::Ouvertures().isEmpty());
        QCOMPARE(Scenario::Dialogues().value(0).texte, QStringLiteral("Fichier introuvable"));
        // The path is saved back unchanged although the file is missing.
        QCOMPARE(ligne(7, QStringLiteral("nom_fichier")).value(0).toString(),
                 QStringLiteral("%%DATABASE_PATH%%\\absent/livre.pdf"));
    }

    // A document deleted meanwhile shows nothing of the record shown before it.
    void documentDisparuSOuvreVide()
    {
        // Record 7 is shown and left first, so the form held its values before the next opening.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,url,contenu) VALUES (7,'Stars of Magic','u','c')")});
        dansEditeur(QStringLiteral("Stars of Magic"), [] { Editionmedia->Button2->click(); });
        QString titre, url, contenu;
        DansDialogue(Editionmedia, [&] {
            titre = Editionmedia->Edit1->text();
            url = Editionmedia->Edit2->text();
            contenu = Editionmedia->Memo2->toPlainText();
        }, [] {
            Editionmedia->DefinirModeEdition();
            Editionmedia->SansNavigation();
            // No record has id 999, so every box must come up empty rather than keep the values of
            // record 7.
            Editionmedia->IdMedia = 999;
            Editionmedia->ShowModal();
        });
        QVERIFY(titre.isEmpty());
        QVERIFY(url.isEmpty());
        QVERIFY(contenu.isEmpty());
    }

    // The contact editor's loan list opens a lent document read-only, without the
    // borrower button (the borrower is that contact), and gives the button back.
    void pretOuvertDepuisLeContact()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (6,'Lucie')"),
                           QStringLiteral("INSERT INTO medias (id,nom,id_pret) VALUES (7,'Stars of Magic',6)")});
        bool consultation = false, boutonCache = false;
        QString titre;
        DansDialogue(editioncontact, [&] {
            DansDialogue(Editionmedia, [&] {
                consultation = Editionmedia->ModeConsultation;
                boutonCache = !Editionmedia->BitBtn11->isVisible();
                titre = Editionmedia->Edit1->text();
                Editionmedia->BitBtn11->click();   // hidden meanwhile; does nothing anyway
                Editionmedia->Button1->click();
            }, [] {
                // The loan list sits on TabSheet2; double-clicking its row 1 opens the lent
                // document.
                editioncontact->PageControl1->setCurrentWidget(editioncontact->TabSheet2);
                DoubleCliquer(editioncontact->StringGrid4, 1);
            });
        }, [] {
            editioncontact->DefinirModeEdition();
            editioncontact->IdContact = QStringLiteral("6");
            editioncontact->ShowModal();
        });
        QVERIFY(consultation);
        QVERIFY(boutonCache);
        QCOMPARE(titre, QStringLiteral("Stars of Magic"));
        // isHidden is checked instead of isVisible because the closed editor is not visible
        // either; the button itself must no longer be hidden.
        QVERIFY(!Editionmedia->BitBtn11->isHidden());
    }
};

OMBRELIS_TEST_MAIN(TestEditionMedia)
#include "tst_editionmedia.moc"
