/*
 * Exercises the routine editor in its creation, edition and read-only modes against a temporary
 * collection, checking what each mode shows and what a save writes to the routine row and its link
 * tables. Before each test, init empties every table the editor touches and drops the trigger that
 * reecritureEnEchecAnnulee creates. dansEditeur sets the mode and the routine id before showing
 * the editor modally, and choisir drives the record picker that many buttons open. Checks read the
 * collection file through routine and liens; dialogue answers, chosen paths and opened addresses
 * all pass through Scenario.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/selecteurtemps.h"
#include "common/outils.h"
#include "common/boiteimage.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionroutines.h"

#include <QApplication>
#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace Soutien;

namespace {
QString fichier() { return BaseCollection->FichierCollection; }

// Runs `f` inside the editor shown in `mode` on routine `id`.
void dansEditeur(const std::function<void()>& f, char mode = 'e', qint64 id = 1)
{
    // 'c' creates and 'v' opens read-only; any other value edits. Only the last two set IdRoutine.
    if (mode == 'c') {
        editiontour->DefinirModeCreation();
    } else {
        mode == 'v' ? editiontour->DefinirModeConsultation() : editiontour->DefinirModeEdition();
        editiontour->IdRoutine = id;
    }
    editiontour->SansNavigation();
    // Every picker and editor that the routine editor can open is named, so that any of them left
    // open by a failed check gets closed too.
    DansDialogue(editiontour, f, [] { editiontour->ShowModal(); }, {recherchesql, editioncontact, Editionmedia, Editionmateriel});
}

// Picks `nom` in the record picker that `ouvrir` shows, or leaves it by "Annuler"
// when `nom` is empty.
void choisir(const QString& nom, const std::function<void()>& ouvrir)
{
    DansDialogue(recherchesql, [nom] {
        if (nom.isEmpty()) {
            recherchesql->Button1->click();
            return;
        }
        ChoisirDansSelecteur(nom);
    }, ouvrir);
}

// Reads the listed columns of routine `id` as one row. value(0) returns an empty list when no such
// row exists, so a missing routine compares as empty instead of failing on an index.
QVariantList routine(const QString& colonnes, qint64 id = 1)
{
    return Lire(fichier(), QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM routines WHERE id=%1").arg(id))
        .value(0);
}

// Joins, in ascending order, the `colonne` values of the link rows that point to routine 1. `ou`
// is pasted after "id_dest=1", so it must bring its own AND. With no rows the result is an empty
// string.
QString liens(const QString& table, const QString& colonne, const QString& ou = QString())
{
    return LireValeur(fichier(), QStringLiteral("SELECT group_concat(%1) FROM (SELECT %1 FROM %2 WHERE id_dest=1 %3 "
                                                "ORDER BY %1)")
                                     .arg(colonne, table, ou))
        .toString();
}

// Saves a real 8x8 blue JPEG and pads it with zero bytes up to exactly `taille` bytes. This lets
// the size limit be tested on both sides with files that start as a valid picture: 1100000 bytes
// is refused, 1099999 is accepted.
QByteArray jpeg(int taille)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPG");
    octets.append(QByteArray(taille - octets.size(), '\0'));
    return octets;
}
} // namespace

class TestEditionTour : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Writes `octets` under the collection folder, creating the subfolders first, and returns the
    // full path. fichiersLies relies on the file lying under that folder so that it is stored as a
    // relative path.
    QString ecrireFichier(const QString& relatif, const QByteArray& octets)
    {
        const QString chemin = m_dossier.path() + u'/' + relatif;
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return chemin;
    }

private slots:
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM categorie"), QStringLiteral("DELETE FROM techniques"),
                           QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM contacts"),
                           QStringLiteral("DELETE FROM materiels"),
                           QStringLiteral("DELETE FROM fiches_techniques"), QStringLiteral("DELETE FROM lnk_categories"),
                           QStringLiteral("DELETE FROM lnk_techniques"), QStringLiteral("DELETE FROM lnk_medias"),
                           QStringLiteral("DELETE FROM lnk_materiels"), QStringLiteral("DELETE FROM lnk_spectateurs"),
                           QStringLiteral("DROP TRIGGER IF EXISTS refus")});
        // The list keeps its search text between openings, so it is cleared to keep one test's
        // filter away from the next test.
        Gestionroutines->TexteRecherche.clear();
    }

    // A new routine takes the highest id + 1, a trimmed name and the defaults; the
    // list forgets its search so that the new routine shows.
    void creationDepuisLaListe()
    {
        // With ids 41 and 7, the new routine must take 42, the highest id plus one, rather than
        // the row count plus one.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom) VALUES (41,'Cartes'),(7,'Dés')")});
        QString titre, etiquette;
        bool valideAuDepart = true, annulerVisible = false;
        QStringList liste;
        DansListe(QStringLiteral("MenuItem16"), Gestionroutines, [&] {
            // The search "dés" is still active when the routine is created; the list must
            // nevertheless show all three routines afterwards.
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("dés"));
            Gestionroutines->BitBtn4->click();
            DansDialogue(editiontour, [&] {
                titre = editiontour->windowTitle();
                valideAuDepart = editiontour->Button1->isEnabled();
                annulerVisible = editiontour->Button2->isVisible();
                // Label9 and Label15 show the evaluation and the difficulty as n/10; for a new
                // routine both read 5/10.
                etiquette = editiontour->Label9->text() + u' ' + editiontour->Label15->text();
                QTest::keyClicks(editiontour->Edit1, QStringLiteral("  Anneaux chinois  "));
                editiontour->Button1->click();
            }, [] { Gestionroutines->BitBtn1->click(); });
            liste = Colonne(Gestionroutines->StringGrid1, 1);
        }, Fermeture::Fermer, {editiontour});
        QCOMPARE(titre, QStringLiteral("Création d'une nouvelle routine"));
        QVERIFY(!valideAuDepart);
        QVERIFY(annulerVisible);
        QCOMPARE(etiquette, QStringLiteral("5/10 5/10"));
        QCOMPARE(liste, QStringList({"Anneaux chinois", "Cartes", "Dés"}));
        // Defaults: a zero duration, evaluation and difficulty 5, isImport 0, the text flags "0",
        // empty texts, and creator and sheet 0.
        QCOMPARE(routine(QStringLiteral("nom,duree,evaluation,difficulte,isImport,isMaitrise,isCulture,description,url,demo,"
                                        "id_createur,fiche_technique_interne"),
                         42),
                 QVariantList({"Anneaux chinois", "00:00:00", 5, 5, 0, "0", "0", "", "", "", 0, 0}));
        // With no picture chosen, the routine stores the bytes of the placeholder image.
        QCOMPARE(routine(QStringLiteral("visuel"), 42).value(0).toByteArray(), OctetsImage(QStringLiteral("nophoto")));
    }

    void premiereRoutineId1()
    {
        // With the table empty, the first routine created gets id 1, the id that routine() reads
        // by default.
        dansEditeur([] {
            editiontour->Edit1->setText(QStringLiteral("Première"));
            editiontour->Button1->click();
        }, 'c');
        QCOMPARE(routine(QStringLiteral("nom")).value(0).toString(), QStringLiteral("Première"));
    }

    // Every field loads, and a save writes them back with the changes made.
    void editionChargeEtEnregistre()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (4,'Robert-Houdin')"),
                           QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (9,'Fiche scène')"),
                           QStringLiteral("INSERT INTO routines (id,nom,id_createur,isMaitrise,isAtravailler,isIdee,isAbandon,"
                                          "isCulture,description,preparation,modus,remarques,url,duree,evaluation,difficulte,"
                                          "isImport,fiche_technique_interne) VALUES (1,'Lévitation',4,'1','0','1','0','1',"
                                          "'d\n2','p','m','r','www.x.fr','00:07:30',7,2,1,9)")});
        QStringList charge;
        QList<bool> cases;
        dansEditeur([&] {
            charge << editiontour->windowTitle() << editiontour->Edit1->text() << editiontour->Edit6->text()
                   << editiontour->Edit8->text() << editiontour->Edit5->text()
                   << editiontour->DateTimePicker1->time().toString(QStringLiteral("HH:mm:ss"))
                   << editiontour->Label9->text() << editiontour->Label15->text()
                   << editiontour->Memo1->toPlainText() << editiontour->Memo2->toPlainText()
                   << editiontour->Memo3->toPlainText() << editiontour->Memo4->toPlainText();
            // The five flags were seeded as 1,0,1,0,1 and must come back in that order.
            for (QCheckBox* c : {editiontour->CheckBox1, editiontour->CheckBox2, editiontour->CheckBox3,
                                 editiontour->CheckBox4, editiontour->CheckBox5})
                cases << c->isChecked();
            // Each change touches a different kind of field: the time, both sliders, a flag and a
            // memo. The url, creator and sheet are left alone and must be written back exactly as
            // loaded.
            editiontour->DateTimePicker1->setTime(QTime(1, 2, 3));
            editiontour->TrackBar1->setValue(0);
            editiontour->TrackBar2->setValue(10);
            editiontour->CheckBox2->setChecked(true);
            editiontour->Memo4->setPlainText(QStringLiteral("note"));
            editiontour->Button1->click();
        });
        QCOMPARE(charge, QStringList({"Edition d'une routine", "Lévitation", "Robert-Houdin", "Fiche scène", "www.x.fr",
                                      "00:07:30", "7/10", "2/10", "d\n2", "p", "m", "r"}));
        QCOMPARE(cases, (QList<bool>{true, false, true, false, true}));
        // Checking CheckBox2 writes isAtravailler as "1". isImport, seeded as 1, is expected back
        // as 0.
        QCOMPARE(routine(QStringLiteral("duree,evaluation,difficulte,isImport,isAtravailler,remarques,id_createur,"
                                        "fiche_technique_interne,url")),
                 QVariantList({"01:02:03", 0, 10, 0, "1", "note", 4, 9, "www.x.fr"}));
    }

    // A stored duration that is no time of day is kept unless the picker is
    // changed, and never takes the value of the routine shown before it.
    void dureeIllisible_data()
    {
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<bool>("changee");
        QTest::addColumn<QString>("ecrite");
        QTest::newRow("25 heures gardées") << "25:00:00" << false << "25:00:00";
        QTest::newRow("99:99:99 gardée") << "99:99:99" << false << "99:99:99";
        QTest::newRow("changée par l'utilisateur") << "25:00:00" << true << "00:00:05";
        QTest::newRow("valide") << "00:10:00" << false << "00:10:00";
    }
    void dureeIllisible()
    {
        QFETCH(QString, stockee);
        QFETCH(bool, changee);
        QFETCH(QString, ecrite);
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,duree) VALUES (1,'A','%1'),(2,'B','03:04:05')")
                               .arg(stockee)});
        // Routine 2, with a duration of 03:04:05, is shown and cancelled first; a picker that kept
        // its last time would then show that time for routine 1.
        dansEditeur([] { editiontour->Button2->click(); }, 'e', 2);
        QTime montree;
        dansEditeur([&] {
            montree = editiontour->DateTimePicker1->time();
            if (changee)
                editiontour->DateTimePicker1->setTime(QTime(0, 0, 5));
            editiontour->Button1->click();
        });
        QVERIFY(montree != QTime(3, 4, 5));
        QCOMPARE(routine(QStringLiteral("duree")).value(0).toString(), ecrite);
    }

    void nomEnDouble_data()
    {
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        // Routines 1 "Corde coupée" and 2 "Épée"; the edition rows edit routine 1.
        QTest::newRow("création, autre casse") << true << "CORDE coupée" << true;
        QTest::newRow("création, blancs autour") << true << "  Corde coupée " << true;
        // Case folding covers ASCII letters only, so "épée" is not taken to be "Épée".
        QTest::newRow("création, accent en autre casse") << true << "épée" << false;
        QTest::newRow("édition, son nom en autre casse") << false << "corde COUPÉE" << false;
        QTest::newRow("édition, nom d'un autre") << false << "Épée" << true;
    }
    void nomEnDouble()
    {
        QFETCH(bool, creation);
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,remarques) VALUES (1,'Corde coupée','x'),(2,'Épée','')")});
        bool ouvert = false;
        QString garde;
        dansEditeur([&] {
            editiontour->Edit1->setText(saisi);
            // Memo4 is filled so the test can show that a refused save keeps what was typed.
            editiontour->Memo4->setPlainText(QStringLiteral("gardé"));
            editiontour->Button1->click();
            ouvert = editiontour->isVisible();
            garde = editiontour->Memo4->toPlainText();
        }, creation ? 'c' : 'e');
        const int n = LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM routines")).toInt();
        if (refuse) {
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Une routine portant ce nom existe déjà !"));
            QVERIFY(ouvert);
            QCOMPARE(garde, QStringLiteral("gardé"));
            QCOMPARE(n, 2);
            // Routine 1's remarks are still "x", so nothing of the refused save was written.
            QCOMPARE(routine(QStringLiteral("remarques")).value(0).toString(), QStringLiteral("x"));
        } else {
            QVERIFY(!ouvert);
            QVERIFY(Scenario::Dialogues().isEmpty());
            QCOMPARE(n, creation ? 3 : 2);
            // A creation gets id 3, and the stored name is the input trimmed.
            QCOMPARE(routine(QStringLiteral("nom"), creation ? 3 : 1).value(0).toString(), saisi.trimmed());
        }
    }

    void nomVide()
    {
        bool actif = true, ouvert = false;
        dansEditeur([&] {
            // The blanks are typed with keyClicks, so the button's enabled state follows the
            // typing.
            QTest::keyClicks(editiontour->Edit1, QStringLiteral("   "));
            editiontour->Button1->click();
            actif = editiontour->Button1->isEnabled();
            ouvert = editiontour->isVisible();
        }, 'c');
        QVERIFY(!actif);
        QVERIFY(ouvert);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM routines")).toInt(), 0);
    }

    // In read-only mode the boxes are read-only, the flags are disabled and the arrows hidden.
    // Button1 reads Retour and closes without saving, so neither the slider change nor the tag
    // removal reaches the file, and evaluation stays NULL.
    void consultationNEcritRien()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,isImport,isIdee,duree) VALUES (1,'Miroir',1,'1','00:01:00')"),
                           QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Close-up')"),
                           QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,3,1)")});
        QString titre, legende;
        bool annulerVisible = true, lectureSeule = true, casesInactives = true, flechesCachees = false;
        dansEditeur([&] {
            titre = editiontour->windowTitle();
            legende = editiontour->Button1->text();
            annulerVisible = editiontour->Button2->isVisible();
            for (QLineEdit* e : {editiontour->Edit1, editiontour->Edit5, editiontour->Edit6, editiontour->Edit9})
                lectureSeule = lectureSeule && e->isReadOnly();
            lectureSeule = lectureSeule && editiontour->Memo1->isReadOnly() && editiontour->DateTimePicker1->isReadOnly();
            for (QCheckBox* c : {editiontour->CheckBox1, editiontour->CheckBox3})
                casesInactives = casesInactives && !c->isEnabled();
            flechesCachees = !editiontour->FlechePrecedente()->isVisible() && !editiontour->FlecheSuivante()->isVisible();
            editiontour->StringGrid1->SetRow(1);
            editiontour->BitBtn2->click();   // removing a tag does nothing here
            editiontour->TrackBar1->setValue(9);
            editiontour->Button1->click();
        }, 'v');
        QCOMPARE(titre, QStringLiteral("Visualisation d'une routine"));
        QCOMPARE(legende, QStringLiteral("Retour"));
        QVERIFY(!annulerVisible);
        QVERIFY(lectureSeule);
        QVERIFY(casesInactives);
        QVERIFY(flechesCachees);
        QVERIFY(!editiontour->isVisible());
        const QVariantList ecrit = routine(QStringLiteral("isImport,evaluation"));
        QCOMPARE(ecrit.value(0).toInt(), 1);
        QVERIFY(ecrit.value(1).isNull());
        QCOMPARE(liens(QStringLiteral("lnk_categories"), QStringLiteral("id_categorie")), QStringLiteral("1"));
    }

    // The techniques are rewritten at every save; the other links only after a
    // change in one of their grids. A record picked twice is listed once.
    void liensReecrits()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Cordes')"),
                           QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Scène'),(2,'Salon')"),
                           QStringLiteral("INSERT INTO techniques (id,nom) VALUES (1,'Empalmage')"),
                           QStringLiteral("INSERT INTO medias (id,nom) VALUES (1,'Tarbell'),(2,'Greater Magic')"),
                           QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
                           QStringLiteral("INSERT INTO lnk_categories (id,id_categorie,dest,id_dest) VALUES (50,1,3,1),(51,2,3,1)"),
                           QStringLiteral("INSERT INTO lnk_techniques (id,id_technique,dest,id_dest) VALUES (60,1,3,1)"),
                           QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (2,1)")});
        // A save that changes no grid.
        dansEditeur([] { editiontour->Button1->click(); });
        // Category link ids 50 and 51 survive, so the categories were not rewritten. The technique
        // link is inserted again under a new id, but with the same technique.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT group_concat(id) FROM lnk_categories")).toString(),
                 QStringLiteral("50,51"));
        QVERIFY(LireValeur(fichier(), QStringLiteral("SELECT id FROM lnk_techniques WHERE id_dest=1")).toInt() != 60);
        QCOMPARE(liens(QStringLiteral("lnk_techniques"), QStringLiteral("id_technique")), QStringLiteral("1"));

        int ligneContact = -1, lignesDocs = -1;
        bool modifies = false;
        dansEditeur([&] {
            // Tarbell is picked twice, yet the document grid must hold a single row.
            choisir(QStringLiteral("Tarbell"), [] { editiontour->BitBtn6->click(); });
            choisir(QStringLiteral("Tarbell"), [] { editiontour->BitBtn6->click(); });
            lignesDocs = editiontour->StringGrid3->RowCount() - 1;
            choisir(QStringLiteral("Alice"), [] { editiontour->BitBtn8->click(); });
            // Alice joins Bob, who was already linked, and the selection moves to her row, row 2.
            ligneContact = editiontour->StringGrid4->Row();
            // Removing row 1 twice removes both categories, which sets LiensModifies and lets the
            // save rewrite the other links.
            for (int i = 0; i < 2; ++i) {
                editiontour->StringGrid1->SetRow(1);
                editiontour->BitBtn2->click();
            }
            modifies = editiontour->LiensModifies;
            editiontour->Button1->click();
        });
        QCOMPARE(lignesDocs, 1);
        QCOMPARE(ligneContact, 2);
        QVERIFY(modifies);
        QCOMPARE(liens(QStringLiteral("lnk_categories"), QStringLiteral("id_categorie")), QString());
        QCOMPARE(liens(QStringLiteral("lnk_medias"), QStringLiteral("id_media")), QStringLiteral("1"));
        // Both spectators are linked: Bob, who was already there, and Alice, the one just picked.
        QCOMPARE(liens(QStringLiteral("lnk_spectateurs"), QStringLiteral("id_spectateur")), QStringLiteral("1,2"));
        QCOMPARE(liens(QStringLiteral("lnk_techniques"), QStringLiteral("id_technique")), QStringLiteral("1"));
    }

    // A link rewrite that fails part-way leaves the links that were there; the
    // routine row itself was committed before.
    void reecritureEnEchecAnnulee()
    {
        // The trigger aborts any insert of equipment 5, so the rewrite of the equipment links
        // fails part-way through.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Cordes')"),
                           QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Scène')"),
                           QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,3,1)"),
                           QStringLiteral("INSERT INTO materiels (id,nom) VALUES (5,'Foulard')"),
                           QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (5,1)"),
                           QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON lnk_materiels WHEN NEW.id_materiel=5 "
                                          "BEGIN SELECT RAISE(ABORT,'refusé'); END")});
        dansEditeur([] {
            editiontour->Edit1->setText(QStringLiteral("Cordes magiques"));
            // Removing a category marks the links as changed, so the save attempts the full
            // rewrite.
            editiontour->StringGrid1->SetRow(1);
            editiontour->BitBtn2->click();
            editiontour->Button1->click();
        });
        // The failure is reported in a dialogue that carries the trigger's message.
        QVERIFY(!Scenario::Dialogues().isEmpty());
        QVERIFY(Scenario::Dialogues().constLast().texte.contains(QStringLiteral("refusé")));
        // Whatever is committed next must not carry half of the rewrite with it.
        ExecuterPrincipal({QStringLiteral("DROP TRIGGER refus")});
        QCOMPARE(routine(QStringLiteral("nom")).value(0).toString(), QStringLiteral("Cordes magiques"));
        QCOMPARE(liens(QStringLiteral("lnk_categories"), QStringLiteral("id_categorie")), QStringLiteral("1"));
        QCOMPARE(liens(QStringLiteral("lnk_materiels"), QStringLiteral("id_materiel")), QStringLiteral("5"));
    }

    // Closing the creator picker keeps the creator; closing the sheet picker
    // removes the sheet.
    void selecteursCreateurEtFiche()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (4,'Vernon'),(5,'Slydini')"),
                           QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (9,'Fiche')"),
                           QStringLiteral("INSERT INTO routines (id,nom,id_createur,fiche_technique_interne) VALUES (1,'R',4,9)")});
        QStringList vus;
        dansEditeur([&] {
            // An empty name leaves each picker with Annuler. The creator is then kept, while the
            // sheet is removed.
            choisir(QString(), [] { QTest::mouseClick(editiontour->Edit6, Qt::LeftButton); });
            choisir(QString(), [] { QTest::mouseClick(editiontour->Edit8, Qt::LeftButton); });
            vus << editiontour->Edit6->text() << editiontour->Edit8->text();
            choisir(QStringLiteral("Slydini"), [] { QTest::mouseClick(editiontour->Edit6, Qt::LeftButton); });
            vus << editiontour->Edit6->text();
            editiontour->Button1->click();
        });
        QCOMPARE(vus, QStringList({"Vernon", "", "Slydini"}));
        // The routine is saved with creator 5 (Slydini) and sheet 0.
        QCOMPARE(routine(QStringLiteral("id_createur,fiche_technique_interne")), QVariantList({5, 0}));
    }

    // Files under the collection's folder are stored relative to it, others as
    // they are; a missing file shows red and cannot be opened.
    void fichiersLies()
    {
        const QString dedans = ecrireFichier(QStringLiteral("sons/intro.mp3"), "son");
        QTemporaryDir ailleurs;
        const QString dehors = ailleurs.path() + QStringLiteral("/plan.pdf");
        // An empty file is enough, since only its path is stored.
        QFile(dehors).open(QIODevice::WriteOnly);
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,nom_fichier) VALUES (1,'R','/nulle/part.txt')")});
        QString boite, bulle;
        bool rouge = false;
        dansEditeur([&] {
            // The seeded nom_fichier does not exist, so Edit7 shows red on load, and opening it
            // with BitBtn17 reports "Fichier introuvable".
            rouge = editiontour->Edit7->palette().color(QPalette::Text) == QColor(Qt::red);
            editiontour->BitBtn17->click();
            // The queued path answers the file chooser that BitBtn12 opens for the sound box
            // Edit4.
            Scenario::CheminSuivant(dedans);
            editiontour->BitBtn12->click();
            boite = editiontour->Edit4->text();
            bulle = TexteDeBulle(editiontour->Edit4->toolTip());
            Scenario::CheminSuivant(dehors);
            editiontour->BitBtn10->click();
            editiontour->Button1->click();
        });
        QVERIFY(rouge);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Fichier introuvable"));
        QCOMPARE(boite, QStringLiteral("sons/intro.mp3"));
        QCOMPARE(bulle, QStringLiteral("Ceci est un chemin relatif vers le fichier"));
        QCOMPARE(routine(QStringLiteral("bande_son,fiche_technique,nom_fichier")),
                 QVariantList({QStringLiteral("%%DATABASE_PATH%%\\sons/intro.mp3"), dehors, "/nulle/part.txt"}));

        // Loaded again, the relative file opens where it lies.
        dansEditeur([] { editiontour->BitBtn14->click(); });
        // After a reload, BitBtn14 opens the sound file: the placeholder is replaced by the
        // collection folder, and the path is given in native separators.
        QCOMPARE(Scenario::Ouvertures().value(0), QDir::toNativeSeparators(dedans));
    }

    // The file boxes keep the hint their load set (relative note or the path); the
    // display routine only colours them, a web address in the default colour.
    // Clearing a box keeps its colour and hint.
    void bullesEtCouleursDesFichiers_data()
    {
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QString>("boite");
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("bulle");
        QTest::addColumn<bool>("rouge");
        const QString relatif = QStringLiteral("Ceci est un chemin relatif vers le fichier");
        QTest::newRow("relatif présent") << "nom_fichier" << "Edit7" << "%%DATABASE_PATH%%\\docs/plan.txt" << ""
                                         << relatif << false;
        QTest::newRow("relatif absent") << "fiche_technique" << "Edit3" << "%%DATABASE_PATH%%\\docs/absent.pdf" << ""
                                        << relatif << true;
        QTest::newRow("absolu absent") << "bande_son" << "Edit4" << "/nulle/part.mp3" << "" << "/nulle/part.mp3" << true;
        QTest::newRow("absolu absent effacé") << "nom_fichier" << "Edit7" << "/nulle/part.txt" << "effacer"
                                              << "/nulle/part.txt" << true;
        QTest::newRow("démo absente") << "demo" << "Edit9" << "/nulle/video.mp4" << "" << "/nulle/video.mp4" << true;
        QTest::newRow("démo absente puis adresse") << "demo" << "Edit9" << "/nulle/video.mp4" << "adresse"
                                                   << "/nulle/video.mp4" << false;
    }
    void bullesEtCouleursDesFichiers()
    {
        QFETCH(QString, colonne);
        QFETCH(QString, boite);
        QFETCH(QString, stocke);
        QFETCH(QString, action);
        QFETCH(QString, bulle);
        QFETCH(bool, rouge);
        ecrireFichier(QStringLiteral("docs/plan.txt"), "plan");
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,%1) VALUES (1,'R','%2')").arg(colonne, stocke)});
        QString bulleVue;
        bool rougeVu = false;
        dansEditeur([&] {
            // Trouver looks the box up by object name, so each data row can name a different file
            // box.
            auto* e = Trouver<QLineEdit>(editiontour, boite);
            // "effacer" empties the box with BitBtn19. "adresse" replaces the missing demo file
            // with a web address entered through the prompt that BitBtn31 opens.
            if (action == QLatin1String("effacer")) {
                editiontour->BitBtn19->click();
                QVERIFY(e->text().isEmpty());
            } else if (action == QLatin1String("adresse")) {
                Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("www.demo.fr"));
                editiontour->BitBtn31->click();
            }
            // Removing the creator runs the display routine again.
            editiontour->BitBtn5->click();
            bulleVue = TexteDeBulle(e->toolTip());
            rougeVu = e->palette().color(QPalette::Text) == QColor(Qt::red);
        });
        QCOMPARE(bulleVue, bulle);
        QCOMPARE(rougeVu, rouge);
    }

    void adresseDeDemonstration_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("ecrite");
        QTest::newRow("sans schéma") << "  www.demo.fr/v  " << "http://www.demo.fr/v";
        QTest::newRow("https gardé") << "HTTPS://demo.fr" << "HTTPS://demo.fr";
        QTest::newRow("vide") << "" << "http://";
    }
    void adresseDeDemonstration()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, ecrite);
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'R')")});
        bool rouge = true;
        dansEditeur([&] {
            Scenario::RepondreAvecSaisie(mrOk, saisie);
            editiontour->BitBtn31->click();
            editiontour->Button1->click();
        });
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Entrer une URL"));
        QCOMPARE(routine(QStringLiteral("demo")).value(0).toString(), ecrite);
        // Shown again: never red, and opened in the browser.
        dansEditeur([&] {
            rouge = editiontour->Edit9->palette().color(QPalette::Text) == QColor(Qt::red);
            // BitBtn28 opens the address, and Scenario records the opening; exactly one is
            // expected.
            editiontour->BitBtn28->click();
        });
        QVERIFY(!rouge);
        QCOMPARE(Scenario::Ouvertures().size(), 1);
    }

    // Pictures are stored byte for byte; one that cannot be shown is written back
    // as it was read.
    void images()
    {
        // Five bytes that are not a picture: loading reports a read error as a simple message, and
        // saving writes the same five bytes back.
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,visuel) VALUES (1,'R',X'0102030405')")});
        dansEditeur([] { editiontour->Button1->click(); });
        QCOMPARE(DernierDialogue().genre, QStringLiteral("simple"));
        QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
        QCOMPARE(routine(QStringLiteral("visuel")).value(0).toByteArray(), QByteArray::fromHex("0102030405"));

        const QString trop = ecrireFichier(QStringLiteral("grand.jpg"), jpeg(1100000));
        const QString juste = ecrireFichier(QStringLiteral("juste.jpg"), jpeg(1099999));
        const QString faux = ecrireFichier(QStringLiteral("faux.png"), jpeg(2000));
        QStringList erreurs;
        dansEditeur([&] {
            // Each refused file leaves its own error as the last dialogue, which is collected
            // before the next attempt.
            for (const QString& f : {trop, faux}) {
                Scenario::CheminSuivant(f);
                QTest::mouseClick(editiontour->Image1, Qt::LeftButton);
                erreurs << DernierDialogue().texte;
            }
            Scenario::CheminSuivant(juste);
            QTest::mouseClick(editiontour->Image1, Qt::LeftButton);
            editiontour->Button1->click();
        });
        QCOMPARE(erreurs, QStringList({"Le fichier image est trop volumineux (taille maxi : 1Mo)",
                                       "Le fichier n'est pas une image correspondant à son extension"}));
        // The accepted file is stored byte for byte, padding included.
        QCOMPARE(routine(QStringLiteral("visuel")).value(0).toByteArray(), jpeg(1099999));

        // Cancelling the chooser and answering "Non" keeps the picture; "Oui" removes it.
        dansEditeur([] {
            Scenario::CheminSuivant(QString());
            QTest::mouseClick(editiontour->Image1, Qt::LeftButton);
            editiontour->Button1->click();
        });
        QCOMPARE(routine(QStringLiteral("visuel")).value(0).toByteArray().size(), 1099999);
        dansEditeur([] {
            Scenario::CheminSuivant(QString());
            Scenario::Repondre(mrYes);
            QTest::mouseClick(editiontour->Image1, Qt::LeftButton);
            editiontour->Button1->click();
        });
        QCOMPARE(routine(QStringLiteral("visuel")).value(0).toByteArray(), OctetsImage(QStringLiteral("nophoto")));
    }

    // The contact editor's "Routines vues" opens the routine read-only; from there
    // the audience grid does not open the contact editor again.
    void depuisLeContact()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice')"),
                           QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Miroir')"),
                           QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (1,1)")});
        QString nom, legende;
        bool depuis = false, contactOuvertDessus = true;
        editioncontact->DefinirModeEdition();
        editioncontact->IdContact = QStringLiteral("1");
        DansDialogue(editioncontact, [&] {
            // The contact's routines grid is on TabSheet3; double-clicking it opens routine 1 in
            // the routine editor.
            editioncontact->PageControl1->setCurrentWidget(editioncontact->TabSheet3);
            DansDialogue(editiontour, [&] {
                nom = editiontour->Edit1->text();
                legende = editiontour->Button1->text();
                depuis = editiontour->DepuisContact;
                editiontour->PageControl1->setCurrentWidget(editiontour->TabSheet3);
                editiontour->StringGrid4->SetRow(1);
                DoubleCliquer(editiontour->StringGrid4, 1);
                // If the double-click opened nothing on top, the active modal window is still the
                // routine editor.
                contactOuvertDessus = QApplication::activeModalWidget() != editiontour;
                editiontour->Button1->click();
            }, [] { DoubleCliquer(editioncontact->StringGrid5, 1); });
        }, [] { editioncontact->ShowModal(); });
        QCOMPARE(nom, QStringLiteral("Miroir"));
        QCOMPARE(legende, QStringLiteral("Retour"));
        QVERIFY(depuis);
        QVERIFY(!contactOuvertDessus);
        // DepuisContact is cleared once the editor closes, so a later opening from the list is not
        // treated as coming from a contact.
        QVERIFY(!editiontour->DepuisContact);
    }

    // The buttons beside the name and the creator search the web with the active
    // engines; an empty name searches nothing.
    void recherchesWeb()
    {
        // Only the active engine appears in the menu. [_SEARCH_] is replaced by the text with its
        // spaces percent-encoded.
        ExecuterPrincipal({QStringLiteral("DELETE FROM moteurs"),
                           QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (1,'Cherche','https://c.fr/?q=[_SEARCH_]',1),"
                                          "(2,'Éteint','https://e.fr/?q=[_SEARCH_]',0)"),
                           QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (4,'Dai Vernon')"),
                           QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (1,'Tour de cartes',4)")});
        QStringList moteurs;
        bool menuSansNom = true;
        QString apres = QStringLiteral("?");
        dansEditeur([&] {
            for (QAction* a : editiontour->PopupMenu1->actions())
                moteurs << a->text();
            // BitBtn26 searches for the creator's name and BitBtn27 for the routine's name, in the
            // order the recorded openings show.
            editiontour->BitBtn26->click();
            editiontour->PopupMenu1->actions().constFirst()->trigger();
            editiontour->PopupMenu1->hide();
            // TexteRecherche is empty again once the search has run.
            apres = editiontour->TexteRecherche;
            editiontour->BitBtn27->click();
            editiontour->PopupMenu1->actions().constFirst()->trigger();
            editiontour->PopupMenu1->hide();
            editiontour->Edit1->clear();
            editiontour->BitBtn27->click();
            // With the name box emptied, BitBtn27 does not show the menu.
            menuSansNom = editiontour->PopupMenu1->isVisible();
        });
        QCOMPARE(moteurs, QStringList({"Cherche"}));
        QCOMPARE(apres, QString());
        QVERIFY(!menuSansNom);
        QCOMPARE(Scenario::Ouvertures(),
                 QStringList({"https://c.fr/?q=Dai%20Vernon", "https://c.fr/?q=Tour%20de%20cartes"}));
    }

    // Linked equipment opens read-only in its editor.
    void materielEnConsultation()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (8,'Foulard')"),
                           QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Miroir')"),
                           QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (8,1)")});
        QString nom, legende;
        dansEditeur([&] {
            DansDialogue(Editionmateriel, [&] {
                nom = Editionmateriel->Edit1->text();
                // The equipment editor's Button1 reads Retour, the caption the read-only mode
                // uses.
                legende = Trouver<QPushButton>(Editionmateriel, QStringLiteral("Button1"))->text();
            }, [] { DoubleCliquer(editiontour->StringGrid2, 1); });
        });
        QCOMPARE(nom, QStringLiteral("Foulard"));
        QCOMPARE(legende, QStringLiteral("Retour"));
    }

    // The linked technical sheet is written as PDF; without a sheet nothing is asked.
    void pdfDeLaFiche()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (9,'Fiche scène')"),
                           QStringLiteral("INSERT INTO routines (id,nom,fiche_technique_interne) VALUES (1,'Miroir',9)")});
        const QString pdf = m_dossier.path() + QStringLiteral("/fiche.pdf");
        dansEditeur([&] {
            Scenario::CheminSuivant(pdf);
            editiontour->BitBtn25->click();
        }, 'v');
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Fiche technique générée !"));
        // The request list is cleared so that the second check sees only the requests made while
        // the routine has no sheet.
        Scenario::DemandesFichier().clear();
        dansEditeur([] {
            // BitBtn24 is clicked first so that the routine has no sheet when BitBtn25 runs.
            editiontour->BitBtn24->click();
            editiontour->BitBtn25->click();
        });
        QVERIFY(Scenario::DemandesFichier().isEmpty());
    }

    // A linked document opens read-only in its editor, without arrows.
    void documentationEnConsultation()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom) VALUES (6,'Tarbell')"),
                           QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Miroir')"),
                           QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (6,1)")});
        QString titre, legende;
        bool fleches = true;
        dansEditeur([&] {
            DansDialogue(Editionmedia, [&] {
                titre = Editionmedia->Edit1->text();
                legende = Trouver<QPushButton>(Editionmedia, QStringLiteral("Button1"))->text();
                // Both arrow flags must be off for a document opened from a routine.
                fleches = Editionmedia->APrecedent || Editionmedia->ASuivant;
            }, [] { DoubleCliquer(editiontour->StringGrid3, 1); });
        });
        QCOMPARE(titre, QStringLiteral("Tarbell"));
        QCOMPARE(legende, QStringLiteral("Retour"));
        QVERIFY(!fleches);
    }

    // From the routine list, the audience grid shows the contact read-only.
    void spectateurEnConsultation()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom) VALUES (3,'Bob')"),
                           QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Miroir')"),
                           QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (3,1)")});
        QString contact, titre;
        dansEditeur([&] {
            // The spectator grid is on TabSheet3, which must be current before the double-click
            // reaches it.
            editiontour->PageControl1->setCurrentWidget(editiontour->TabSheet3);
            DansDialogue(editioncontact, [&] {
                contact = editioncontact->Edit2->text();
                titre = editioncontact->windowTitle();
            }, [] { DoubleCliquer(editiontour->StringGrid4, 1); });
        });
        QCOMPARE(contact, QStringLiteral("Bob"));
        QCOMPARE(titre, QStringLiteral("Visualisation d'un contact"));
    }
};

OMBRELIS_TEST_MAIN(TestEditionTour)
#include "tst_editiontour.moc"
