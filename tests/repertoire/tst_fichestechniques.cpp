/*
 * Drives the technical sheet list and the sheet editor, and checks what they show against the
 * fiches_techniques, cues and musiques tables. init empties those tables plus routines and
 * sequences and clears the list's search; tests that need sheets call semer, which stores sheets
 * 5, 6 and 7, so a new sheet gets id 8. The helpers open the list from its menu item, pick a sheet
 * by name, and run a body in the editor that a list button opens. cues reads back a sheet's cues
 * in order, taperCellule edits a soundtrack cell through the grid's own line editor, and texteDe
 * builds long test texts. The tests cover search, deletion with its references and rollback,
 * creation and cancellation, typing limits, cue insertion and deletion, soundtracks, unreadable
 * times and pictures.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/selecteurtemps.h"
#include "dialogs/omdialogs.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_gestionfichestechniques.h"

#include <QApplication>
#include <QClipboard>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Short accessors to the global sheet list, sheet editor, list grid and collection file used by
// every test.
TGestionFichesTechniques* liste() { return GestionFichesTechniques; }
TEditionfichetechnique* ed() { return Editionfichetechnique; }
GrilleTexte* grille() { return GestionFichesTechniques->StringGrid1; }
QString fichier() { return BaseCollection->FichierCollection; }

void dansListe(std::function<void()> f, Fermeture fermeture = Fermeture::Fermer)
{
    // Opens the list through menu item MenuItem62, runs f while it is shown and closes it the way
    // fermeture says, with the editor named as the other window involved.
    DansListe(QStringLiteral("MenuItem62"), GestionFichesTechniques, f, fermeture, {Editionfichetechnique});
}

// Runs f in the editor that clicking bouton opens, so the same helper serves opening a sheet
// (BitBtn3) and creating one (BitBtn1).
void dansEditeur(QPushButton* bouton, std::function<void()> f)
{
    DansDialogue(Editionfichetechnique, f, [bouton] { bouton->click(); });
}

// Opens the editor on sheet `nom` from the list, and runs `f` inside it.
void editer(const QString& nom, std::function<void()> f)
{
    dansListe([&] {
        // The names in column 1 start at grid row 1, so index + 1 selects the row; in name order
        // "Numéro du chapeau" is index 2, which gives row 3.
        grille()->SetRow(int(Colonne(grille(), 1).indexOf(nom)) + 1);
        dansEditeur(liste()->BitBtn3, f);
    });
}

void creer(std::function<void()> f)
{
    dansListe([&] { dansEditeur(liste()->BitBtn1, f); });
}

// The cues of sheet `id` as "ordre:titre", in running order.
QStringList cues(qint64 id)
{
    // Ties on ordre are broken by id, so repeated numbers still come out in a fixed order. The
    // seeded sheet 5 gives 1:un, 2:deux, 3:trois.
    QStringList l;
    for (const auto& r : Lire(fichier(), QStringLiteral("SELECT ordre,titre FROM cues WHERE id_fiche_technique=%1 "
                                                        "ORDER BY ordre, id")
                                             .arg(id)))
        l << r[0].toString() + u':' + r[1].toString();
    return l;
}

// PNG bytes of an l by h picture filled with couleur, 40 by 30 by default; equal calls are
// compared byte for byte in imagesDesSequences.
QByteArray png(QColor couleur, int l = 40, int h = 30) { return ImagePng(l, h, couleur); }

// Turns the bytes into an SQL blob literal, X'...' in hexadecimal, so a picture can be stored by a
// plain UPDATE.
QString hex(const QByteArray& o) { return QStringLiteral("X'") + QString::fromLatin1(o.toHex()) + u'\''; }

// Types `texte` into a soundtrack cell as a user does: the cell's editor opens,
// takes the keys and Enter closes it.
void taperCellule(int col, int ligne, const QString& texte)
{
    GrilleTexte* g = Editionfichetechnique->StringGrid1;
    // The soundtrack grid sits on TabSheet2, which is shown before the edit.
    Editionfichetechnique->PageControl1->setCurrentWidget(Editionfichetechnique->TabSheet2);
    // Cells counts rows from 1 while the model counts from 0, hence ligne - 1; column numbers are
    // the same in both.
    const QModelIndex i = g->model()->index(ligne - 1, col);
    g->setCurrentIndex(i);
    g->edit(i);
    // Exactly one line editor must be open in the viewport, the one that edit() just created.
    const auto editeurs = g->viewport()->findChildren<QLineEdit*>();
    QCOMPARE(editeurs.size(), 1);
    QLineEdit* ligneEdit = editeurs.first();
    // Selecting all makes the typed text replace the cell's old content.
    ligneEdit->selectAll();
    Taper(ligneEdit, texte);
    QTest::keyClick(ligneEdit, Qt::Key_Return);
    // The view takes the typed text once the event loop runs.
    QTRY_COMPARE(g->Cells(col, ligne), texte);
}

// `n` characters that differ along the text, so that a cut anywhere shows.
QString texteDe(int n)
{
    // Letter i is 'a' + (7i + i/26) mod 26, so 0 gives a, 1 gives h and 2 gives o. The i/26 term
    // shifts each block of 26 letters, so the blocks differ and a truncation at any point changes
    // the text.
    QString t;
    for (int i = 0; i < n; ++i)
        t += QChar(u'a' + (i * 7 + i / 26) % 26);
    return t;
}

void nommer(const QString& nom)
{
    // Cleared first so that the cue name Edit3 holds exactly nom after typing.
    ed()->Edit3->clear();
    Taper(ed()->Edit3, nom);
}

} // namespace

// The temporary folder holds the collection together with the exported PDFs and the picture files
// written by the tests.
class TestFichesTechniques : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Sheet 5 "Numéro du chapeau" with cues 1..3 ("un", "deux", "trois") and two
    // soundtracks; sheet 6 "Lévitation" with one cue; sheet 7 "Cordes" with the
    // word "chapeau" only in its remarks.
    void semer()
    {
        // Sheet 5 is stored with type_numero 2 and start order "Rideau", and soundtracks 1 and 2
        // belong to it. Soundtrack 3 belongs to sheet 6, and every cue picture is NULL.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO fiches_techniques (id,nom,remarques,contraintes,temps_installation,"
                           "temps_desinstallation,duree_numero,type_numero,demarrage) VALUES "
                           "(5,'Numéro du chapeau','r','c','00:15:00','00:10:30','00:07:45',2,'Rideau'),"
                           "(6,'Lévitation','','','00:01:00','00:02:00','00:03:00',0,''),"
                           "(7,'Cordes','un chapeau','','00:00:00','00:00:00','00:00:00',3,'')"),
            QStringLiteral("INSERT INTO cues (id,titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) VALUES "
                           "(51,'un',NULL,'r1','l1','s1',5,1),(52,'deux',NULL,'r2','l2','s2',5,2),"
                           "(53,'trois',NULL,'r3','l3','s3',5,3),(61,'seule',NULL,'','','',6,1),"
                           "(71,'corde',NULL,'','','',7,1)"),
            QStringLiteral("INSERT INTO musiques (id,artiste,titre,album,duree,id_fiche_technique) VALUES "
                           "(1,'A1','T1','B1','3:00',5),(2,'A2','T2','B2','4:00',5),(3,'X','Y','Z','1:00',6)"),
        });
    }

private slots:
    void initTestCase()
    {
        // Stops early if the temporary folder could not be made, because the collection lives in
        // it.
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    // Closes the collection opened in initTestCase once every test has run.
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Each test gets a fresh record of the boxes shown, so Dialogues().first() is a box raised
        // by that test.
        Scenario::Activer();
        // Emptied but not reseeded: each test calls semer or inserts its own rows, and the trigger
        // tests drop their triggers themselves.
        ExecuterPrincipal({QStringLiteral("DELETE FROM fiches_techniques"), QStringLiteral("DELETE FROM cues"),
                           QStringLiteral("DELETE FROM musiques"), QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("DELETE FROM enchainements")});
        // The list keeps its search across showings, so it is cleared to list every sheet.
        liste()->TexteRecherche.clear();
    }

    // ------------------------------------------------------------ list

    void listeEtRecherche_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<QString>("compte");
        // Only the name is searched: Cordes has "chapeau" only in its remarks and is not listed.
        QTest::newRow("le nom seul") << int(mrOk) << "chapeau" << QStringList{"Numéro du chapeau"}
                                     << "Résultat de la recherche : 1 fiche(s)  ";
        // A quote and a percent sign in the search text give an empty result and no error.
        QTest::newRow("apostrophe et pour cent") << int(mrOk) << "l'a%" << QStringList{} << "Résultat de la recherche : 0 fiche(s)  ";
        // Cancelling the search box lists every sheet again, with the stored count label.
        QTest::newRow("annuler montre tout") << int(mrCancel) << "chapeau"
                                             << QStringList{"Cordes", "Lévitation", "Numéro du chapeau"}
                                             << "3 fiche(s) enregistrée(s)  ";
    }
    void listeEtRecherche()
    {
        QFETCH(int, reponse);
        QFETCH(QString, texte);
        QFETCH(QStringList, attendus);
        QFETCH(QString, compte);
        semer();
        QStringList tous, noms;
        QString avant, apres;
        dansListe([&] {
            tous = Colonne(grille(), 1);
            avant = liste()->Label1->text();
            Scenario::RepondreAvecSaisie(reponse, texte);
            liste()->BitBtn4->click();
            noms = Colonne(grille(), 1);
            apres = liste()->Label1->text();
        });
        QCOMPARE(tous, (QStringList{"Cordes", "Lévitation", "Numéro du chapeau"}));
        QCOMPARE(avant, QStringLiteral("3 fiche(s) enregistrée(s)  "));
        QCOMPARE(noms, attendus);
        QCOMPARE(apres, compte);
        // The first recorded box is the search prompt, checked for its caption, text, two button
        // captions and mbOK as its default.
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher une fiche :"));
        QCOMPARE(d.legendes, (QStringList{"Annuler", "Rechercher"}));
        QCOMPARE(d.defaut, int(mbOK));
    }

    // "Fermer" keeps the search for the next showing.
    void fermerGardeLaRecherche()
    {
        semer();
        // Searches for "Lév" and closes with the default Fermer button.
        dansListe([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Lév"));
            liste()->BitBtn4->click();
        });
        QStringList noms;
        // Closed by Escape this time; the second showing still lists only the earlier match.
        dansListe([&] { noms = Colonne(grille(), 1); }, Fermeture::Echap);
        QCOMPARE(noms, QStringList{"Lévitation"});
    }

    void suppressionAvecReferences()
    {
        semer();
        // Routines 1 and 2 and sequence 1 point at sheet 5; routine 3 and sequence 2 point at
        // sheet 6.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,fiche_technique_interne) VALUES "
                                          "(1,'R1',5),(2,'R2',5),(3,'R3',6)"),
                           QStringLiteral("INSERT INTO enchainements (id,nom,fiche_technique_interne) VALUES (1,'E1',5),(2,'E2',6)")});
        QStringList noms;
        int ligne = 0;
        dansListe([&] {
            // Row 3 is "Numéro du chapeau", the last row in name order.
            grille()->SetRow(3);
            Scenario::Repondre(mrYes);
            liste()->BitBtn2->click();
            noms = Colonne(grille(), 1);
            ligne = grille()->Row();
        });
        const auto d = Scenario::Dialogues().first();
        QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
        QCOMPARE(d.texte, QStringLiteral("Voulez-vous supprimer la fiche Numéro du chapeau ?"));
        QCOMPARE(d.legendes, (QStringList{"Supprimer", "Annuler"}));
        QCOMPARE(noms, (QStringList{"Cordes", "Lévitation"}));
        // Row 3 no longer exists, so the selection moves to the new last row, 2.
        QCOMPARE(ligne, 2);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM cues WHERE id_fiche_technique=5")).toInt(), 0);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM musiques WHERE id_fiche_technique=5")).toInt(), 0);
        // References to the deleted sheet are set to 0 and the others are kept: routines read
        // 0,0,6 and sequences 0,6.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(fiche_technique_interne) FROM "
                                                      "(SELECT fiche_technique_interne FROM routines ORDER BY id)"))
                     .toString(),
                 QStringLiteral("0,0,6"));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(fiche_technique_interne) FROM "
                                                      "(SELECT fiche_technique_interne FROM enchainements ORDER BY id)"))
                     .toString(),
                 QStringLiteral("0,6"));
        // The other sheets keep their rows.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM cues")).toInt(), 2);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM musiques")).toInt(), 1);
    }

    // A deletion that fails half-way is rolled back as a whole and its failure shown.
    void suppressionQuiEchoueNeTouchePasALaFiche()
    {
        semer();
        // The trigger aborts any UPDATE on enchainements, so clearing sequence E1's reference to
        // sheet 5 fails during the deletion.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,fiche_technique_interne) VALUES (1,'R1',5)"),
                           QStringLiteral("INSERT INTO enchainements (id,nom,fiche_technique_interne) VALUES (1,'E1',5)"),
                           QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON enchainements BEGIN "
                                          "SELECT RAISE(ABORT,'refusé par le test'); END")});
        QStringList noms;
        int ligne = 0;
        dansListe([&] {
            grille()->SetRow(3);
            Scenario::Repondre(mrYes);
            liste()->BitBtn2->click();
            noms = Colonne(grille(), 1);
            ligne = grille()->Row();
        });
        // Dropped at once, because the tables are only emptied between tests and the trigger would
        // otherwise stay.
        ExecuterPrincipal({QStringLiteral("DROP TRIGGER refus")});
        // The list and its selection stay as they were.
        QCOMPARE(ligne, 3);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QVERIFY(DernierDialogue().texte.contains(QStringLiteral("refusé par le test")));
        QCOMPARE(noms, (QStringList{"Cordes", "Lévitation", "Numéro du chapeau"}));
        QCOMPARE(cues(5), (QStringList{"1:un", "2:deux", "3:trois"}));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM musiques WHERE id_fiche_technique=5")).toInt(), 2);
        // Routine R1 still points at sheet 5, so no step of the failed deletion was kept.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT fiche_technique_interne FROM routines")).toInt(), 5);
    }

    void suppressionAnnuleeOuDerniere()
    {
        // A single sheet that has only a name, so its deletion leaves the table empty.
        ExecuterPrincipal({QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (1,'Seule')")});
        QString compte;
        QStringList noms;
        dansListe([&] {
            grille()->SetRow(1);
            // Answering Cancel to the confirmation keeps the sheet listed.
            Scenario::Repondre(mrCancel);
            liste()->BitBtn2->click();
            noms = Colonne(grille(), 1);
            // Deleting the only sheet leaves an empty grid and a count of 0.
            Scenario::Repondre(mrYes);
            liste()->BitBtn2->click();
            compte = liste()->Label1->text();
        });
        QCOMPARE(noms, QStringList{"Seule"});
        QCOMPARE(compte, QStringLiteral("0 fiche(s) enregistrée(s)  "));
    }

    // ------------------------------------------------------------ editor: a new sheet

    void nouvelleFiche()
    {
        semer();
        QString label, titre;
        bool validerAvant = true, validerTitreSeul = true, validerApres = false, ajouterAvant = true;
        creer([&] {
            titre = ed()->windowTitle();
            label = ed()->Label14->text();
            // Neither "Valider" (Button1) nor the PDF export (Button6) is enabled before anything
            // is typed.
            validerAvant = ed()->Button1->isEnabled() || ed()->Button6->isEnabled();
            // Button3 adds a cue at the end and Button7 inserts one after the cue shown; both
            // start disabled.
            ajouterAvant = ed()->Button3->isEnabled() || ed()->Button7->isEnabled();
            QTest::keyClicks(ed()->Edit1, QStringLiteral("  Anneaux  "));
            // A title alone does not enable Button1, because the cue shown has no name yet.
            validerTitreSeul = ed()->Button1->isEnabled();
            QTest::keyClicks(ed()->Edit2, QStringLiteral("Son / Rideau"));
            ed()->Memo1->setPlainText(QStringLiteral("rem"));
            // DateTimePicker1 is the installation time, stored as 00:12:30; the removal time is
            // left alone and stored as 00:00:00.
            ed()->DateTimePicker1->setTime(QTime(0, 12, 30));
            // RadioButton3 is stored as type_numero 3.
            ed()->RadioButton3->setChecked(true);
            // BitBtn1 appends a soundtrack row, and column 1 of the first row is then typed as
            // "Artiste".
            ed()->BitBtn1->click();
            taperCellule(1, 1, QStringLiteral("Artiste"));
            ed()->BitBtn1->click();   // left empty: not stored
            nommer(QStringLiteral("Entrée"));
            ed()->Memo3->setPlainText(QStringLiteral("top"));
            // With a title and a named cue, both Valider and the PDF export become enabled.
            validerApres = ed()->Button1->isEnabled() && ed()->Button6->isEnabled();
            ed()->Button1->click();
            QVERIFY(!ed()->isVisible());
        });
        QCOMPARE(titre, QStringLiteral("Création d'une nouvelle fiche technique"));
        QCOMPARE(label, QStringLiteral("Séquence 1 / 1"));
        QVERIFY(!validerAvant);
        QVERIFY(!ajouterAvant);
        QVERIFY(!validerTitreSeul);
        QVERIFY(validerApres);
        const auto f = Lire(fichier(), QStringLiteral("SELECT id,nom,remarques,temps_installation,temps_desinstallation,"
                                                      "type_numero,demarrage FROM fiches_techniques WHERE nom LIKE 'Ann%'"));
        QCOMPARE(f.size(), 1);
        // A new sheet takes max(id) + 1.
        QCOMPARE(f[0][0].toLongLong(), qint64(8));
        QCOMPARE(f[0][1].toString(), QStringLiteral("Anneaux"));
        QCOMPARE(f[0][2].toString(), QStringLiteral("rem"));
        QCOMPARE(f[0][3].toString(), QStringLiteral("00:12:30"));
        QCOMPARE(f[0][4].toString(), QStringLiteral("00:00:00"));
        QCOMPARE(f[0][5].toInt(), 3);
        QCOMPARE(f[0][6].toString(), QStringLiteral("Son / Rideau"));
        QCOMPARE(cues(8), QStringList{"1:Entrée"});
        // Only the artist was typed, so the title is stored as an empty string rather than NULL.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT artiste,titre FROM musiques WHERE id_fiche_technique=8")),
                 (QList<QVariantList>{{QStringLiteral("Artiste"), QStringLiteral("")}}));
        // The new cue stores the placeholder picture.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT visuel FROM cues WHERE id_fiche_technique=8")).toByteArray(),
                 OctetsImage(QStringLiteral("nophoto-big")));
    }

    void titreEnDoubleOuVide_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<bool>("doublon");
        // É and é are different letters to the comparison, so "LÉVITATION" does not clash with
        // "Lévitation".
        QTest::newRow("même nom, autre casse") << "LÉVITATION" << false;
        // "lévitation" differs from "Lévitation" only in the ASCII L, so it clashes.
        QTest::newRow("casse ascii") << "lévitation" << true;
        // A title made only of blanks counts as empty.
        QTest::newRow("blancs") << "   " << false;
    }
    void titreEnDoubleOuVide()
    {
        QFETCH(QString, titre);
        QFETCH(bool, doublon);
        semer();
        bool ouvert = false, valider = true;
        creer([&] {
            Taper(ed()->Edit1, titre);
            // The cue is named so that only the title decides whether Valider succeeds.
            nommer(QStringLiteral("c"));
            ed()->Button1->click();
            ouvert = ed()->isVisible();
            valider = ed()->Button1->isEnabled();
        });
        const int n = LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM fiches_techniques")).toInt();
        // Blank title: the window stays open, Button1 is disabled again and only the 3 seeded
        // sheets remain.
        if (titre.trimmed().isEmpty()) {
            QVERIFY(ouvert);
            QVERIFY(!valider);
            QCOMPARE(n, 3);
        } else if (doublon) {
            QVERIFY(ouvert);
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Une fiche portant ce nom existe déjà !"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QCOMPARE(n, 3);
        } else {
            // Accented capitals are other letters to the NOCASE comparison.
            QVERIFY(!ouvert);
            QCOMPARE(n, 4);
        }
        // Nothing of a refused sheet stays: its cue went with the cancellation.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM cues")).toInt(), doublon || titre.trimmed().isEmpty() ? 5 : 6);
    }

    // Cancelling a new sheet after moving between three named cues removes them.
    void annulerUneNouvelleFiche_data()
    {
        QTest::addColumn<int>("fermeture");
        QTest::newRow("Annuler") << int(Fermeture::Fermer);
        QTest::newRow("Echap") << int(Fermeture::Echap);
        QTest::newRow("barre de titre") << int(Fermeture::BarreDeTitre);
    }
    void annulerUneNouvelleFiche()
    {
        QFETCH(int, fermeture);
        semer();
        creer([&] {
            QTest::keyClicks(ed()->Edit1, QStringLiteral("Jamais"));
            nommer(QStringLiteral("a"));
            // Each Button3 stores the cue shown and adds a new one. Button4 goes back one cue,
            // which stores "c" too, so all three cues are already saved under sheet 8 before the
            // window closes.
            ed()->Button3->click();
            nommer(QStringLiteral("b"));
            ed()->Button3->click();
            nommer(QStringLiteral("c"));
            ed()->Button4->click();
            QCOMPARE(ed()->Label14->text(), QStringLiteral("Séquence 2 / 3"));
            QCOMPARE(cues(8), (QStringList{"1:a", "2:b", "3:c"}));
            // Fermer closes with Button2, "Annuler"; the other rows close the window by Escape or
            // by the title bar.
            if (Fermeture(fermeture) == Fermeture::Fermer)
                ed()->Button2->click();
            else
                FermerFenetre(ed(), Fermeture(fermeture));
            QVERIFY(!ed()->isVisible());
        });
        // Every way of closing deletes the stored cues and leaves no sheet 8.
        QCOMPARE(cues(8), QStringList{});
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM fiches_techniques WHERE id=8")).toInt(), 0);
    }

    // ------------------------------------------------------------ editor: length limits

    // A start order or cue name stored longer than its box's typing limit is shown
    // whole; a key typed at its end is refused, and "Valider" stores it whole. So
    // too beyond what a line box holds by default (32,767 characters).
    void texteStockePlusLongGardeEntier_data()
    {
        QTest::addColumn<QString>("boite");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<QString>("lecture");
        // 253 characters exceed the start order box's typing limit of 200; the cue name row's 113
        // exceed its limit of 80 (see limitesDeSaisie).
        QTest::newRow("chronologie de démarrage") << "Edit2" << 253
                                                  << "SELECT demarrage FROM fiches_techniques WHERE id=5";
        QTest::newRow("nom de la séquence") << "Edit3" << 113 << "SELECT titre FROM cues WHERE id=51";
        // 40,000 characters exceed the default length a line box holds, as well as the typing
        // limit.
        QTest::newRow("chronologie de démarrage, 40 000 caractères")
            << "Edit2" << 40000 << "SELECT demarrage FROM fiches_techniques WHERE id=5";
        QTest::newRow("nom de la séquence, 40 000 caractères") << "Edit3" << 40000
                                                               << "SELECT titre FROM cues WHERE id=51";
    }
    void texteStockePlusLongGardeEntier()
    {
        QFETCH(QString, boite);
        QFETCH(int, longueur);
        QFETCH(QString, lecture);
        semer();
        const QString long_ = texteDe(longueur);
        {
            // The collection's own query stores the long text with a bound parameter and commits
            // it, so the editor reads it when it opens.
            RequeteSql& q = *BaseCollection->SQLQuery1;
            q.Close();
            q.SetSQL(boite == QLatin1String("Edit2") ? QStringLiteral("UPDATE fiches_techniques SET demarrage=:t WHERE id=5")
                                                     : QStringLiteral("UPDATE cues SET titre=:t WHERE id=51"));
            q.ParamTexte(QStringLiteral(":t"), long_);
            q.ExecSQL();
            BaseCollection->SQLTransaction1->Commit();
            q.Close();
        }
        QString montre, tape;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            QLineEdit* e = Trouver<QLineEdit>(ed(), boite);
            if (e == ed()->Edit3)
                ed()->PageControl1->setCurrentWidget(ed()->TabSheet3);
            montre = e->text();
            // End and then "x": the key is refused at the limit, so the text read afterwards still
            // equals what was stored.
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("x"));
            tape = e->text();
            ed()->Button1->click();
        });
        QCOMPARE(montre, long_);
        QCOMPARE(tape, long_);
        QCOMPARE(LireValeur(fichier(), lecture).toString(), long_);
    }

    // Typing stops at the limit wherever the cursor stands, and a paste keeps what
    // fits in the room left, without pushing out what the box held.
    void limitesDeSaisie_data()
    {
        QTest::addColumn<QString>("boite");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("lecture");
        // Typing limits: 200 characters for the title and for the start order, 80 for the cue
        // name.
        QTest::newRow("titre") << "Edit1" << 200 << "SELECT nom FROM fiches_techniques WHERE id=8";
        QTest::newRow("chronologie de démarrage") << "Edit2" << 200
                                                  << "SELECT demarrage FROM fiches_techniques WHERE id=8";
        QTest::newRow("nom de la séquence") << "Edit3" << 80 << "SELECT titre FROM cues WHERE id_fiche_technique=8";
    }
    void limitesDeSaisie()
    {
        QFETCH(QString, boite);
        QFETCH(int, limite);
        QFETCH(QString, lecture);
        semer();
        // The clipboard text is 40 characters longer than the limit, so the paste has to be cut.
        const QString colle = texteDe(limite + 40);
        QString apresCollage, toucheAuDebut, toucheALaFin;
        creer([&] {
            // A title and a cue name let Valider store the new sheet 8, whose values are then read
            // back.
            QTest::keyClicks(ed()->Edit1, QStringLiteral("T"));
            nommer(QStringLiteral("c"));
            QLineEdit* e = Trouver<QLineEdit>(ed(), boite);
            if (e == ed()->Edit3)
                ed()->PageControl1->setCurrentWidget(ed()->TabSheet3);
            // The box now holds only "AB", and Home puts the cursor before it.
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("AB"));
            QTest::keyClick(e, Qt::Key_Home);
            QApplication::clipboard()->setText(colle);
            // Pasting at the start keeps limite - 2 characters, the room left beside "AB", and
            // "AB" stays. For the title, 198 pasted characters plus AB make 200.
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            apresCollage = e->text();
            // At the limit, a Z typed at the start or at the end is refused.
            QTest::keyClick(e, Qt::Key_Home);
            QTest::keyClicks(e, QStringLiteral("Z"));
            toucheAuDebut = e->text();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("Z"));
            toucheALaFin = e->text();
            ed()->Button1->click();
        });
        const QString attendu = colle.left(limite - 2) + QStringLiteral("AB");
        QCOMPARE(apresCollage, attendu);
        QCOMPARE(toucheAuDebut, attendu);
        QCOMPARE(toucheALaFin, attendu);
        QCOMPARE(LireValeur(fichier(), lecture).toString(), attendu);
    }

    // ------------------------------------------------------------ editor: an existing sheet

    void chargement()
    {
        semer();
        QStringList musiques;
        QString label, titre, nom, evenement;
        bool lectureSeule = false, radio2 = false, precedent = true, suivant = false;
        QTime installation;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            titre = ed()->windowTitle();
            // The title box is read-only when an existing sheet is edited.
            lectureSeule = ed()->Edit1->isReadOnly();
            // Installation time 00:15:00 as stored by semer; type_numero 2 shows as RadioButton2.
            installation = ed()->DateTimePicker1->time();
            radio2 = ed()->RadioButton2->isChecked();
            musiques = Colonne(ed()->StringGrid1, 1);
            label = ed()->Label14->text();
            nom = ed()->Edit3->text();
            evenement = ed()->Memo3->toPlainText();
            precedent = ed()->Button4->isEnabled();
            suivant = ed()->Button5->isEnabled();
            // The first tab is current when the editor opens.
            QCOMPARE(ed()->PageControl1->currentWidget(), ed()->TabSheet1);
        });
        QCOMPARE(titre, QStringLiteral("Edition d'une fiche technique"));
        QVERIFY(lectureSeule);
        QCOMPARE(installation, QTime(0, 15, 0));
        QVERIFY(radio2);
        QCOMPARE(musiques, (QStringList{"A1", "A2"}));
        // The first of three cues is shown: its name "un", and Memo3 holding its repere "r1".
        QCOMPARE(label, QStringLiteral("Séquence 1 / 3"));
        QCOMPARE(nom, QStringLiteral("un"));
        QCOMPARE(evenement, QStringLiteral("r1"));
        // Button4, previous, is disabled on the first cue; Button5, next, is enabled.
        QVERIFY(!precedent);
        QVERIFY(suivant);
    }

    void insererUneSequence()
    {
        semer();
        QString labelInsere, labelApres, nomApres;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            // The changed light text of cue 1 is stored when that cue is left.
            ed()->Memo4->setPlainText(QStringLiteral("l1 changé"));
            // Button7 inserts a cue after the one shown, as 2 of 4, and the later cues are moved
            // to 3 and 4 at once.
            ed()->Button7->click();
            labelInsere = ed()->Label14->text();
            // The later cues have moved already; the new one is stored when left.
            QCOMPARE(cues(5), (QStringList{"1:un", "3:deux", "4:trois"}));
            // Until the new cue is named, next and Valider are both disabled.
            QVERIFY(!ed()->Button5->isEnabled());
            QVERIFY(!ed()->Button1->isEnabled());
            nommer(QStringLiteral("nouvelle"));
            // Next stores "nouvelle" as number 2 and shows "deux", now 3 of 4.
            ed()->Button5->click();
            labelApres = ed()->Label14->text();
            nomApres = ed()->Edit3->text();
            ed()->Button1->click();
        });
        QCOMPARE(labelInsere, QStringLiteral("Séquence 2 / 4"));
        QCOMPARE(labelApres, QStringLiteral("Séquence 3 / 4"));
        QCOMPARE(nomApres, QStringLiteral("deux"));
        QCOMPARE(cues(5), (QStringList{"1:un", "2:nouvelle", "3:deux", "4:trois"}));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT lumiere FROM cues WHERE id=51")).toString(),
                 QStringLiteral("l1 changé"));
    }

    void ajouterEnFin()
    {
        semer();
        editer(QStringLiteral("Lévitation"), [&] {
            // Button3 appends cue 2 of 2, which shows the placeholder picture "nophoto-big".
            ed()->Button3->click();
            QCOMPARE(ed()->Label14->text(), QStringLiteral("Séquence 2 / 2"));
            QCOMPARE(ed()->Image1->Octets(), OctetsImage(QStringLiteral("nophoto-big")));
            nommer(QStringLiteral("fin"));
            ed()->Button1->click();
        });
        QCOMPARE(cues(6), (QStringList{"1:seule", "2:fin"}));
    }

    // Inserting after cue 1 and deleting the new cue before naming it, or leaving
    // the window while it is shown, leaves the cues numbered 1, 2, 3 again.
    void insertionAbandonnee_data()
    {
        QTest::addColumn<QString>("sortie");
        // Three ways to leave the inserted cue: deleting it, the Annuler button, or closing the
        // window.
        QTest::newRow("supprimée") << "supprimer";
        QTest::newRow("Annuler") << "annuler";
        QTest::newRow("barre de titre") << "barre";
    }
    void insertionAbandonnee()
    {
        QFETCH(QString, sortie);
        semer();
        QString label, nom;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            ed()->Button7->click();
            if (sortie == QLatin1String("supprimer")) {
                // BitBtn3 deletes the unnamed new cue without any confirmation and shows cue 1
                // again.
                ed()->BitBtn3->click();
                label = ed()->Label14->text();
                nom = ed()->Edit3->text();
            } else if (sortie == QLatin1String("annuler")) {
                ed()->Button2->click();
            } else {
                // Closing the window directly stands for the title bar's close button.
                ed()->close();
            }
        });
        QCOMPARE(cues(5), (QStringList{"1:un", "2:deux", "3:trois"}));
        if (sortie == QLatin1String("supprimer")) {
            QCOMPARE(label, QStringLiteral("Séquence 1 / 3"));
            QCOMPARE(nom, QStringLiteral("un"));
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    void supprimerUneSequence_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QStringList>("restent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("montree");
        // Deleting the middle cue shows the next one as 2 of 2, deleting the last shows the new
        // last one, and deleting the first shows the new first one.
        QTest::newRow("la 2e de 3") << 2 << QStringList{"1:un", "2:trois"} << "Séquence 2 / 2" << "trois";
        QTest::newRow("la dernière de 3") << 3 << QStringList{"1:un", "2:deux"} << "Séquence 2 / 2" << "deux";
        QTest::newRow("la 1re de 3") << 1 << QStringList{"1:deux", "2:trois"} << "Séquence 1 / 2" << "deux";
    }
    void supprimerUneSequence()
    {
        QFETCH(int, numero);
        QFETCH(QStringList, restent);
        QFETCH(QString, label);
        QFETCH(QString, montree);
        semer();
        QString lu, nom;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            // Button5 steps forward numero - 1 times to reach the cue to delete.
            for (int i = 1; i < numero; ++i)
                ed()->Button5->click();
            Scenario::Repondre(mrYes);
            ed()->BitBtn3->click();
            lu = ed()->Label14->text();
            nom = ed()->Edit3->text();
            // The deletion is stored at once: leaving with Button2 afterwards does not bring the
            // cue back.
            ed()->Button2->click();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer la séquence courante ?"));
        QCOMPARE(DernierDialogue().legendes, (QStringList{"Supprimer", "Annuler"}));
        // The default button is the second one, "Annuler".
        QCOMPARE(DernierDialogue().defaut, DernierDialogue().boutons.value(1));
        QCOMPARE(cues(5), restent);
        QCOMPARE(lu, label);
        QCOMPARE(nom, montree);
    }

    // A cue deletion whose renumbering fails keeps every cue and its number.
    void suppressionDeSequenceQuiEchoue()
    {
        semer();
        // The trigger aborts any change to ordre, so renumbering the cues after deleting cue 1
        // fails.
        ExecuterPrincipal({QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE OF ordre ON cues BEGIN "
                                          "SELECT RAISE(ABORT,'refusé par le test'); END")});
        QString label;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            Scenario::Repondre(mrYes);
            ed()->BitBtn3->click();
            label = ed()->Label14->text();
        });
        ExecuterPrincipal({QStringLiteral("DROP TRIGGER refus")});
        QVERIFY(DernierDialogue().texte.contains(QStringLiteral("refusé par le test")));
        // Still 1 of 3: the deletion was undone together with the failed renumbering.
        QCOMPARE(label, QStringLiteral("Séquence 1 / 3"));
        QCOMPARE(cues(5), (QStringList{"1:un", "2:deux", "3:trois"}));
    }

    void laDerniereSequenceResteAinsiQueLaConfirmationRefusee()
    {
        semer();
        editer(QStringLiteral("Lévitation"), [&] {
            // Lévitation has a single cue, so BitBtn3 refuses with an error box.
            ed()->BitBtn3->click();
            QCOMPARE(DernierDialogue().texte, QStringLiteral("La fiche technique doit comporter au moins une séquence !"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        });
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            // Refusing the confirmation keeps all three cues and stays on the first one.
            Scenario::Repondre(mrCancel);
            ed()->BitBtn3->click();
            QCOMPARE(ed()->Label14->text(), QStringLiteral("Séquence 1 / 3"));
        });
        QCOMPARE(cues(6), QStringList{"1:seule"});
        QCOMPARE(cues(5), (QStringList{"1:un", "2:deux", "3:trois"}));
    }

    // A sheet whose cue numbers have a gap or a repeat is numbered again when
    // shown: saving a cue then updates its own row and no other.
    void numerosReparesALaffichage()
    {
        semer();
        // Sheet 5's cues become 2, 4, 6, which leaves gaps, and sheet 6 gets two cues both
        // numbered 1.
        ExecuterPrincipal({QStringLiteral("UPDATE cues SET ordre=ordre*2 WHERE id_fiche_technique=5"),
                           QStringLiteral("UPDATE cues SET ordre=1 WHERE id=61"),
                           QStringLiteral("INSERT INTO cues (id,titre,id_fiche_technique,ordre) VALUES (62,'double',6,1)")});
        QString label;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            label = ed()->Label14->text();
            ed()->Button5->click();
            ed()->Button5->click();
            // The third cue is renamed and saved as number 3; "un" and "deux" were renumbered to 1
            // and 2 when the sheet was shown.
            nommer(QStringLiteral("TROIS"));
            ed()->Button1->click();
        });
        QCOMPARE(label, QStringLiteral("Séquence 1 / 3"));
        QCOMPARE(cues(5), (QStringList{"1:un", "2:deux", "3:TROIS"}));
        editer(QStringLiteral("Lévitation"), [&] {
            ed()->Button5->click();
            nommer(QStringLiteral("DOUBLE"));
            ed()->Button1->click();
        });
        // Cue 62, "double", sorts after 61 on the same number because its id is higher, so it
        // became 2.
        QCOMPARE(cues(6), (QStringList{"1:seule", "2:DOUBLE"}));
    }

    // After "Exporter en PDF" in creation mode the cue shown is stored; "Valider"
    // then updates that same row and no other.
    void exporterPuisValider()
    {
        semer();
        const QString pdf = m_dossier.filePath(QStringLiteral("fiche.pdf"));
        creer([&] {
            QTest::keyClicks(ed()->Edit1, QStringLiteral("Foulards"));
            nommer(QStringLiteral("un"));
            // Button3 stores "un" as cue 1 of sheet 8 and shows a new cue.
            ed()->Button3->click();
            nommer(QStringLiteral("deux"));
            Scenario::CheminSuivant(pdf);
            // Button6 exports the PDF. In creation mode this stores the sheet and the cue "deux",
            // and the editor switches to edit mode.
            ed()->Button6->click();
            QVERIFY(ed()->isVisible());
            QVERIFY(ed()->ModeEdition);
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Fiche technique générée !"));
            nommer(QStringLiteral("deux bis"));
            ed()->Button1->click();
        });
        QVERIFY(QFile::exists(pdf));
        // Still two cues: Valider updated "deux" into "deux bis" instead of adding a third cue.
        QCOMPARE(cues(8), (QStringList{"1:un", "2:deux bis"}));
        // Exporting and then validating stored the sheet only once.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM fiches_techniques WHERE nom='Foulards'")).toInt(), 1);
    }

    void exporterAvecUnTitreEnDouble()
    {
        semer();
        const QString pdf = m_dossier.filePath(QStringLiteral("double.pdf"));
        creer([&] {
            // "cordes" clashes with sheet 7, "Cordes", because ASCII case is ignored.
            QTest::keyClicks(ed()->Edit1, QStringLiteral("cordes"));
            nommer(QStringLiteral("un"));
            Scenario::CheminSuivant(pdf);
            ed()->Button6->click();
            QVERIFY(ed()->isVisible());
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Une fiche portant ce nom existe déjà !"));
        // The clash stops the export before the file is written and before any cue is stored.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(cues(8), QStringList{});
    }

    // ------------------------------------------------------------ soundtracks

    void musiques()
    {
        semer();
        int lignes = 0;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            GrilleTexte* g = ed()->StringGrid1;
            // Row 1, A1, is removed and A2 is left.
            g->SetRow(1);
            ed()->BitBtn2->click();
            // Sixty clicks on add leave exactly 50 rows: adding stops at that count.
            for (int i = 0; i < 60; ++i)
                ed()->BitBtn1->click();
            lignes = g->RowCount();
            // Column 4, the duration, of row 48 is typed as "9:99" and is stored as typed.
            taperCellule(4, lignes - 2, QStringLiteral("9:99"));
            ed()->Button1->click();
        });
        QCOMPARE(lignes, 50);
        // In grid order, the empty rows left out.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT artiste,duree FROM musiques WHERE id_fiche_technique=5 ORDER BY id")),
                 (QList<QVariantList>{{QStringLiteral("A2"), QStringLiteral("4:00")},
                                      {QStringLiteral(""), QStringLiteral("9:99")}}));
    }

    void musiquesIntactesSansModification()
    {
        semer();
        // Validating without any change keeps soundtrack ids 1 and 2, so the rows were not
        // replaced by new ones.
        editer(QStringLiteral("Numéro du chapeau"), [&] { ed()->Button1->click(); });
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(id) FROM musiques WHERE id_fiche_technique=5"))
                     .toString(),
                 QStringLiteral("1,2"));
    }

    // A soundtrack cell holding a text longer than a line box holds by default
    // opens whole in its editor: left untouched, or with a letter typed at its
    // end, the cell and then "Valider" keep the whole text.
    void celluleTresLongueGardeEntiere_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::newRow("intacte") << QString();
        QTest::newRow("lettre tapée à la fin") << QStringLiteral("x");
    }
    void celluleTresLongueGardeEntiere()
    {
        QFETCH(QString, tape);
        semer();
        const QString long_ = texteDe(40000);
        // Written as a literal: texteDe produces only lowercase letters, so no quote needs
        // escaping.
        ExecuterPrincipal({QStringLiteral("UPDATE musiques SET titre='%1' WHERE id=1").arg(long_)});
        QString montre, cellule;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            GrilleTexte* g = ed()->StringGrid1;
            ed()->PageControl1->setCurrentWidget(ed()->TabSheet2);
            const QModelIndex i = g->model()->index(0, 2);   // the first soundtrack's title
            g->setCurrentIndex(i);
            g->edit(i);
            const auto editeurs = g->viewport()->findChildren<QLineEdit*>();
            QCOMPARE(editeurs.size(), 1);
            QLineEdit* e = editeurs.first();
            montre = e->text();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, tape);
            QTest::keyClick(e, Qt::Key_Return);
            // Waits until the cell's line editor is gone or hidden, which means the edit has been
            // committed to the cell.
            QTRY_VERIFY(g->viewport()->findChildren<QLineEdit*>().isEmpty()
                        || !g->viewport()->findChildren<QLineEdit*>().first()->isVisible());
            cellule = g->Cells(2, 1);
            ed()->Button1->click();
        });
        // The first soundtrack is found by its artist, A1.
        const QString stocke =
            LireValeur(fichier(), QStringLiteral("SELECT titre FROM musiques WHERE id_fiche_technique=5 AND artiste='A1'"))
                .toString();
        // Lengths are compared first, so a failure shows sizes instead of 40,000-character texts.
        QCOMPARE(stocke.size(), long_.size() + tape.size());
        QCOMPARE(cellule.size(), long_.size() + tape.size());
        QCOMPARE(montre.size(), long_.size());
        QVERIFY(stocke == long_ + tape);
    }

    // ------------------------------------------------------------ times and pictures

    // A stored time that is no time is written back unchanged unless the picker is
    // changed; the next sheet never inherits it.
    void tempsIllisibles()
    {
        semer();
        // Neither 25:00:00 nor 99:99:99 is a valid clock time for the pickers.
        ExecuterPrincipal({QStringLiteral("UPDATE fiches_techniques SET temps_installation='25:00:00', "
                                          "duree_numero='99:99:99' WHERE id=5")});
        QTime montre;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            montre = ed()->DateTimePicker3->time();
            ed()->DateTimePicker3->setTime(QTime(0, 5, 0));
            ed()->Button1->click();
        });
        // The unreadable duration 99:99:99 shows as 23:59:59 in DateTimePicker3.
        QCOMPARE(montre, QTime(23, 59, 59));
        const auto f = Lire(fichier(), QStringLiteral("SELECT temps_installation,duree_numero FROM fiches_techniques WHERE id=5"));
        // The untouched installation time goes back as stored, 25:00:00; the changed duration is
        // written as 00:05:00.
        QCOMPARE(f[0][0].toString(), QStringLiteral("25:00:00"));
        QCOMPARE(f[0][1].toString(), QStringLiteral("00:05:00"));
        QTime suivant;
        // Sheet 6 shows its own installation time, 00:01:00, not the earlier sheet's.
        editer(QStringLiteral("Lévitation"), [&] { suivant = ed()->DateTimePicker1->time(); });
        QCOMPARE(suivant, QTime(0, 1, 0));
    }

    // Pictures are kept byte for byte: one that cannot be shown is written back as
    // it was; a chosen file that is too big, of the wrong kind or undecodable
    // changes nothing.
    void imagesDesSequences()
    {
        semer();
        // A PNG signature followed by text: 22 bytes that cannot be decoded.
        const QByteArray illisible("\x89PNG\r\n\x1a\n-pas-une-image", 22);
        // Cue 51 gets the undecodable bytes and cue 52 a red 40 by 30 PNG; cue 53 keeps NULL.
        ExecuterPrincipal({QStringLiteral("UPDATE cues SET visuel=%1 WHERE id=51").arg(hex(illisible)),
                           QStringLiteral("UPDATE cues SET visuel=%1 WHERE id=52").arg(hex(png(Qt::red)))});
        const QString grosse = m_dossier.filePath(QStringLiteral("grosse.png"));
        const QString fausse = m_dossier.filePath(QStringLiteral("fausse.jpg"));
        const QString bonne = m_dossier.filePath(QStringLiteral("bonne.png"));
        const QString cassee = m_dossier.filePath(QStringLiteral("cassee.png"));
        auto ecrire = [](const QString& f, const QByteArray& o) {
            QFile fi(f);
            fi.open(QIODevice::WriteOnly);
            fi.write(o);
        };
        // A valid PNG followed by 1,100,000 extra bytes, which is refused as too large.
        ecrire(grosse, png(Qt::blue) + QByteArray(1100000, 'x'));
        // Real PNG bytes under a .jpg name, refused because they do not match the extension.
        ecrire(fausse, png(Qt::blue));
        ecrire(bonne, png(Qt::green));
        // A PNG signature followed by 100 zero bytes, refused as undecodable.
        ecrire(cassee, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\0'));
        QStringList messages;
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            // The first cue's picture cannot be shown: the toolkit's box said so.
            QCOMPARE(DernierDialogue().genre, QStringLiteral("simple"));
            QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
            QCOMPARE(ed()->Image1->Octets(), illisible);
            // Button5 moves to cue 2, which shows the red picture.
            ed()->Button5->click();
            for (const QString& f : {grosse, fausse, cassee}) {
                Scenario::CheminSuivant(f);
                ed()->Image1->Choisir();
                // Only the message text before its first ':' is kept, so the size and the error
                // detail are left out of the comparison.
                messages << DernierDialogue().texte.section(u':', 0, 0);
                QCOMPARE(ed()->Image1->Octets(), png(Qt::red));
            }
            // Leaving the open dialog without a file asks; "Non" keeps the picture.
            Scenario::Repondre(mrNo);
            ed()->Image1->Choisir();
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer l'image actuelle ?"));
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention"));
            // The program's own "info" picture, as the routine editor's question shows.
            QCOMPARE(DernierDialogue().dlgType, int(dtWarning));
            QCOMPARE(DernierDialogue().defaut, int(mbNo));
            QCOMPARE(ed()->Image1->Octets(), png(Qt::red));
            // On cue 3, which has no picture, the green file is accepted and then saved by
            // Valider.
            ed()->Button5->click();
            Scenario::CheminSuivant(bonne);
            ed()->Image1->Choisir();
            ed()->Button1->click();
        });
        QCOMPARE(messages, (QStringList{"Le fichier image est trop volumineux (taille maxi ",
                                        "Le fichier n'est pas une image correspondant à son extension",
                                        "Erreur de lecture de l'image "}));
        // Cue 51 is written back byte for byte, cue 52 stays red and cue 53 gets the green
        // picture.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT visuel FROM cues WHERE id=51")).toByteArray(), illisible);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT visuel FROM cues WHERE id=52")).toByteArray(), png(Qt::red));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT visuel FROM cues WHERE id=53")).toByteArray(), png(Qt::green));

        // "Oui" puts the placeholder back.
        editer(QStringLiteral("Numéro du chapeau"), [&] {
            // On cue 2, leaving the dialog without a file and answering Oui.
            ed()->Button5->click();
            Scenario::Repondre(mrYes);
            ed()->Image1->Choisir();
            ed()->Button1->click();
        });
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT visuel FROM cues WHERE id=52")).toByteArray(),
                 OctetsImage(QStringLiteral("nophoto-big")));
    }
};

OMBRELIS_TEST_MAIN(TestFichesTechniques)
#include "tst_fichestechniques.moc"
