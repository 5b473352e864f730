/*
 * Drives the window that lists routines by status. Tests pick each entry of the status drop-down
 * and read the grid's name column, export the shown rows to CSV, and edit a routine opened from
 * the list. Each test reloads the same six routines, so no edit carries over to the next one. The
 * window is opened from its menu item and closed again inside dansListe, with the routine editor
 * passed along.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_visualisationroutinespartype.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

TVisualisationroutinespartype* fenetre() { return Visualisationroutinespartype; }
GrilleTexte* grille() { return Visualisationroutinespartype->StringGrid1; }

// Opens the list from MenuItem46, runs f while it is shown, then closes it with Fermer, passing
// the routine editor the list can open.
void dansListe(const std::function<void()>& f)
{
    DansListe(QStringLiteral("MenuItem46"), Visualisationroutinespartype, f, Fermeture::Fermer, {editiontour});
}

} // namespace

class TestRoutinesParType : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // Flags in the order isMaitrise, isAtravailler, isIdee, isAbandon, isCulture.
    void init()
    {
        Scenario::Activer();
        // Routines 1 and 6 each hold two flags, so they appear under two statuses. Routine 4 has a
        // NULL culture flag. The names and creators test ordering, a semicolon inside a name and
        // an empty author.
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Robert')"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,"
                           "evaluation,difficulte) VALUES "
                           "(1,'Cordes',1,'1','1','0','0','0','4','2'),"
                           "(2,'Anneaux;chinois',NULL,'1','0','0','0','0','5','3'),"
                           "(3,'Balle',1,'0','0','0','0','0','1','1'),"
                           "(4,'Zèbre',NULL,'0','0','0','0',NULL,'2','2'),"
                           "(5,'Idée',NULL,'0','0','1','0','0','3','4'),"
                           "(6,'Vieux',NULL,'0','0','0','1','1','0','0')"),
        });
    }

    void parStatut_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("noms");
        // Names come back sorted by name, not by id: Anneaux;chinois (id 2) comes before Cordes
        // (id 1).
        QTest::newRow("Maitrisées") << 0 << QStringList{"Anneaux;chinois", "Cordes"};
        QTest::newRow("A travailler") << 1 << QStringList{"Cordes"};
        QTest::newRow("Idées") << 2 << QStringList{"Idée"};
        QTest::newRow("Abandonnées") << 3 << QStringList{"Vieux"};
        QTest::newRow("Culture") << 4 << QStringList{"Vieux"};
        // Only routines whose five flags all hold "0": a NULL flag is not "0".
        QTest::newRow("Aucun type") << 5 << QStringList{"Balle"};
        // Toutes lists every routine, routine 4 with its NULL flag included.
        QTest::newRow("Toutes") << 6 << QStringList{"Anneaux;chinois", "Balle", "Cordes", "Idée", "Vieux", "Zèbre"};
    }
    void parStatut()
    {
        QFETCH(int, index);
        QFETCH(QStringList, noms);
        QStringList vus, choix;
        dansListe([&] {
            // The labels are read as well, so their order is checked against the indexes used in
            // the data rows.
            for (int i = 0; i < fenetre()->ComboBox1->count(); ++i)
                choix << fenetre()->ComboBox1->itemText(i);
            fenetre()->ComboBox1->setCurrentIndex(index);
            vus = Colonne(grille(), 1);
        });
        QCOMPARE(choix, (QStringList{"Maitrisées", "A travailler", "Idées à developper", "Abandonnées",
                                     "Pour culture magique", "Aucun type affecté", "Toutes"}));
        QCOMPARE(vus, noms);
        // The choice lasts to the next showing.
        QString encore;
        dansListe([&] { encore = fenetre()->ComboBox1->currentText(); });
        QCOMPARE(encore, choix.at(index));
    }

    void exportCSV()
    {
        const QString csv = QDir(m_dossier.path()).filePath(QStringLiteral("statut.csv"));
        QList<QStringList> lignes;
        dansListe([&] {
            fenetre()->ComboBox1->setCurrentIndex(0);
            lignes = Lignes(grille());
            Scenario::CheminSuivant(csv);
            fenetre()->Button2->click();
        });
        // Grid columns are id, name, author, evaluation and difficulty. A routine with no creator
        // shows an empty author.
        QCOMPARE(lignes, (QList<QStringList>{{"2", "Anneaux;chinois", "", "5", "3"}, {"1", "Cordes", "Robert", "4", "2"}}));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file drops the id column, separates with ; and ends every field with one, and uses
        // CR LF. A semicolon inside a name becomes a comma so the field is not split.
        QCOMPARE(f.readAll(), QByteArray("Nom;Auteur;Evaluation;Difficulte;\r\nAnneaux,chinois;;5;3;\r\nCordes;Robert;4;2;\r\n"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Export CSV effectué"));
    }

    // A routine edited so that it loses the status leaves the list; the same row
    // number, or the last one, stays selected; the editor shows no arrows.
    void editionDepuisLaListe()
    {
        QStringList apres;
        int ligne = -1;
        bool fleches = true, edition = false;
        dansListe([&] {
            fenetre()->ComboBox1->setCurrentIndex(0);
            // Both arrows are set first, so the test proves the list clears them before opening
            // the editor.
            editiontour->APrecedent = editiontour->ASuivant = true;
            DansProchainDialogue(editiontour, [&] {
                edition = editiontour->ModeEdition;
                fleches = editiontour->APrecedent || editiontour->ASuivant;
                // Unchecking this box clears isMaitrise, as the database check below shows, and
                // Button1 saves. The routine then leaves Maitrisées.
                editiontour->CheckBox1->setChecked(false);
                editiontour->Button1->click();
            });
            // Row 2 is Cordes, the last row. Once it leaves, the last remaining row, 1, is
            // selected.
            DoubleCliquer(grille(), 2);
            apres = Colonne(grille(), 1);
            ligne = grille()->Row();
        });
        QVERIFY(edition);
        QVERIFY(!fleches);
        QCOMPARE(apres, QStringList{"Anneaux;chinois"});
        QCOMPARE(ligne, 1);
        QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT isMaitrise FROM routines WHERE id=1"))
                     .toString(),
                 QStringLiteral("0"));
    }
};

OMBRELIS_TEST_MAIN(TestRoutinesParType)
#include "tst_routinespartype.moc"
