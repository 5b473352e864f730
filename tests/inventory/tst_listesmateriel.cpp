/*
 * Checks the equipment lists of the main menu: the rows each shows, its window title, its total,
 * and the CSV each exports. This covers both a filled collection and an emptied one, unreadable
 * names, failed and cancelled exports, a kept sort order, and the lists' behaviour after the
 * editor saves a change. init empties the equipment, storage, contact and link tables before each
 * slot, so every slot inserts exactly the rows it needs. ouvrirEtExporter gathers everything that
 * one list display produces into a Vu, which the slots compare with their data rows.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_inventairecomptable.h"
#include "inventory/unit_visualisationacommander.h"
#include "inventory/unit_visualisationconsommables.h"
#include "inventory/unit_visualisationmateriel.h"
#include "inventory/unit_visualisationmaterielhs.h"
#include "inventory/unit_visualisationmaterielmaintenance.h"
#include "inventory/unit_visualisationmaterielsansroutine.h"
#include "inventory/unit_visualisationmaterielspretes.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;
using Lignes_t = QList<QStringList>;
// Lets ListeFiltree* be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ListeFiltree*)

namespace {
// What one display of a list yields: the grid rows, the window title, the total label (empty when
// the list has no Label1), and the exported bytes.
struct Vu {
    Lignes_t lignes;
    QString total;
    QByteArray export_;
    QString legende;
};

// Opens the list of `item`, reads its rows and total, and exports it to `fichier`.
Vu ouvrirEtExporter(const QString& item, ListeFiltree* liste, const QString& fichier)
{
    // Every field is read inside the callback, while the list is shown. The file is read only
    // after DansListe returns.
    Vu v;
    DansListe(item, liste, [&] {
        v.lignes = Lignes(liste->StringGrid1);
        v.legende = liste->windowTitle();
        // Some lists have no Label1, so the total is read only when it exists. Lists without one
        // leave v.total empty, which matches the QString() totals in the data.
        if (liste->Label1)
            v.total = liste->Label1->text();
        // An empty `fichier` stands for a cancelled save dialog, as used by exportImpossible.
        Scenario::CheminSuivant(fichier);
        liste->Button2->click();
    });
    QFile f(fichier);
    // When the file cannot be opened, export_ stays empty, which covers both a failed and a
    // cancelled export.
    if (f.open(QIODevice::ReadOnly))
        v.export_ = f.readAll();
    return v;
}
} // namespace

class TestListesMateriel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

    // All slots export to the same file, and init removes it before each one.
    QString cible() const { return QDir(m_dossier.path()).filePath(QStringLiteral("export.csv")); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        QFile::remove(cible());
        // Clearing the four tables gives each slot, and each data row of a data-driven slot, a
        // collection with only its own inserts.
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM rangement"),
                           QStringLiteral("DELETE FROM contacts"), QStringLiteral("DELETE FROM lnk_materiels")});
    }

    void listes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<ListeFiltree*>("liste");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<Lignes_t>("lignes");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("total");

        // Rows with no readable place come first (Cartes has place 0, Dé has the unknown place 99,
        // Éventail has NULL), then "Armoire", then "boîte".
        QTest::newRow("par rangement")
            << "MenuItem17" << static_cast<ListeFiltree*>(VisualisationMateriel) << "Visualisation par rangement"
            << Lignes_t{{"3", "Cartes", "", ""}, {"4", "Dé", "géant", ""}, {"5", "Éventail", "", ""},
                        {"2", "Baguette", "noire; bois", "Armoire"}, {"1", "Anneaux", "chinois", "boîte"}}
            << QByteArray("Materiel;Designation;Rangement;\r\nCartes;;;\r\nDé;géant;;\r\nÉventail;;;\r\n"
                          "Baguette;noire, bois;Armoire;\r\nAnneaux;chinois;boîte;\r\n")
            << QString();
        // Only items with isConsommable set are listed. The total is 12,50 + 7.5 = 20, and Dé's
        // '1.234,50' counts as 0.
        QTest::newRow("consommables")
            << "MenuItem18" << static_cast<ListeFiltree*>(Visualisationconsommables) << "Visualisation des consommables"
            << Lignes_t{{"4", "Dé", "géant", "", "0"}, {"2", "Baguette", "noire; bois", "10", "12,50"},
                        {"3", "Cartes", "", "9", "7,5"}}
            << QByteArray("Materiel;Designation;Quantite restante;\r\nDé;géant;;\r\nBaguette;noire, bois;10;\r\n"
                          "Cartes;;9;\r\n")
            << "Valeur totale des consommables : 20 €  ";
        // Lists items with isAcommander set, writing "oui" or "non" from isConsommable, with an
        // empty quantity for Anneaux.
        QTest::newRow("à commander")
            << "MenuItem19" << static_cast<ListeFiltree*>(VisualisationAcommander)
            << "Visualisation des matériels à commander"
            << Lignes_t{{"1", "Anneaux", "chinois", "non", ""}, {"2", "Baguette", "noire; bois", "oui", "10"}}
            << QByteArray("Materiel;Designation;Est un consommable;Quantite restante;\r\nAnneaux;chinois;non;;\r\n"
                          "Baguette;noire, bois;oui;10;\r\n")
            << QString();
        // Lists every item with a non-zero id_pret. Éventail's borrower 3 matches no contact, so
        // it shows an empty name and sorts first.
        QTest::newRow("prêtés")
            << "MenuItem21" << static_cast<ListeFiltree*>(Visualisationmaterielspretes) << "Liste des matériels prêtés"
            << Lignes_t{{"5", "Éventail", "", ""}, {"2", "Baguette", "noire; bois", "Alice"}, {"4", "Dé", "géant", "Bob"}}
            << QByteArray("Materiel;Designation;Prete a;\r\nÉventail;;;\r\nBaguette;noire, bois;Alice;\r\nDé;géant;Bob;\r\n")
            << QString();
        // Anneaux is left out because the link row (1,1) ties it to a routine. The link row with a
        // NULL item excludes nothing.
        QTest::newRow("sans routine")
            << "MenuItem22" << static_cast<ListeFiltree*>(Visualisationmaterielsansroutine)
            << "Visualisation des matériels non affectés à une routine"
            << Lignes_t{{"3", "Cartes", "", ""}, {"4", "Dé", "géant", ""}, {"5", "Éventail", "", ""},
                        {"2", "Baguette", "noire; bois", "Armoire"}}
            << QByteArray("Materiel;Designation;Rangement;\r\nCartes;;;\r\nDé;géant;;\r\nÉventail;;;\r\n"
                          "Baguette;noire, bois;Armoire;\r\n")
            << QString();
        // Lists the items with isHS set. Dé's unknown place 99 shows as empty.
        QTest::newRow("hors service")
            << "MenuItem23" << static_cast<ListeFiltree*>(Visualisationmaterielhs) << "Liste des matériels hors-service"
            << Lignes_t{{"4", "Dé", "géant", ""}, {"2", "Baguette", "noire; bois", "Armoire"}}
            << QByteArray("Materiel;Designation;Rangement;\r\nDé;géant;;\r\nBaguette;noire, bois;Armoire;\r\n")
            << QString();
        // Lists the items with isMaintenance set.
        QTest::newRow("maintenance")
            << "MenuItem24" << static_cast<ListeFiltree*>(Visualisationmaterielmaintenance)
            << "Visualisation des matériels en maintenance"
            << Lignes_t{{"3", "Cartes", "", ""}, {"4", "Dé", "géant", ""}}
            << QByteArray("Materiel;Designation;Rangement;\r\nCartes;;;\r\nDé;géant;;\r\n") << QString();
        // Lists every item in id order. '1.5' and '7.5' are shown with a comma, '1.234,50' and
        // NULL become "0", and the total is 1.5 + 12.5 + 7.5 = 21.5.
        QTest::newRow("inventaire comptable")
            << "MenuItem57" << static_cast<ListeFiltree*>(Inventairecomptable) << "Inventaire comptable"
            << Lignes_t{{"1", "Anneaux", "chinois", "1,5"}, {"2", "Baguette", "noire; bois", "12,50"},
                        {"3", "Cartes", "", "7,5"}, {"4", "Dé", "géant", "0"}, {"5", "Éventail", "", "0"}}
            << QByteArray("Materiel;Designation;Valeur d achat;\r\nAnneaux;chinois;1,5;\r\nBaguette;noire, bois;12,50;\r\n"
                          "Cartes;;7,5;\r\nDé;géant;0;\r\nÉventail;;0;\r\n")
            << "Valeur totale du matériel : 21,5 €  ";
    }

    // One collection for every list: storage places, borrowers (one deleted since),
    // a link row without item, values in both notations and not numbers at all.
    void listes()
    {
        QFETCH(QString, item);
        QFETCH(ListeFiltree*, liste);
        QFETCH(QString, legende);
        QFETCH(Lignes_t, lignes);
        QFETCH(QByteArray, csv);
        QFETCH(QString, total);
        // The same rows are inserted for every data row, and init removes them again before the
        // next one.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO rangement (id,nom,description) VALUES (1,'Armoire','A'),(2,'boîte','B')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
            QStringLiteral("INSERT INTO materiels (id,nom,designation,id_rangement,id_pret,isConsommable,isAcommander,"
                           "isHS,isMaintenance,quantite,valeur_achat) VALUES "
                           "(1,'Anneaux','chinois',2,0,'0','1','0','0','','1.5'),"
                           "(2,'Baguette','noire; bois',1,1,'1','1','1','0','10','12,50'),"
                           "(3,'Cartes','',0,0,'1','0','0','1','9','7.5'),"
                           "(4,'Dé','géant',99,2,'1','0','1','1','','1.234,50'),"
                           "(5,'Éventail',NULL,NULL,3,'0','0','0','0','',NULL)"),
            QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,1),(NULL,2)"),
        });
        const Vu v = ouvrirEtExporter(item, liste, cible());
        QCOMPARE(v.legende, legende);
        QCOMPARE(v.lignes, lignes);
        QCOMPARE(v.export_, csv);
        QCOMPARE(v.total, total);
        // Exactly one dialog is expected: the confirmation of the export, with no error about the
        // unknown place or borrower.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().texte, QStringLiteral("Export CSV effectué"));
    }

    // Reuses the rows of listes only for their menu item, list, CSV header and total prefix,
    // without inserting any equipment.
    void listesVides_data() { listes_data(); }

    void listesVides()
    {
        QFETCH(QString, item);
        QFETCH(ListeFiltree*, liste);
        QFETCH(QByteArray, csv);
        QFETCH(QString, total);
        bool aucuneLigne = false;
        DansListe(item, liste, [&] {
            // A row count of 1 means that only the header row is present.
            aucuneLigne = liste->StringGrid1->RowCount() == 1;
            // A double-click on a row that does not exist must open nothing and must not fail.
            DoubleCliquer(liste->StringGrid1, 1);   // nothing to open
        });
        QVERIFY(aucuneLigne);
        const Vu v = ouvrirEtExporter(item, liste, cible());
        // Keeps the header line, CRLF included. For example, "Materiel;Designation;Rangement;\r\n"
        // is the whole expected export.
        QCOMPARE(v.export_, csv.left(csv.indexOf("\r\n") + 2));
        if (!total.isEmpty())
            QCOMPARE(v.total, total.left(total.indexOf(u':') + 2) + QStringLiteral("0 €  "));
    }

    // Names that cannot all be read: the grid keeps the rows before the first one
    // whose name is not known, each with its name (never a raw id), and the failure
    // is shown.
    void nomsIllisibles_data()
    {
        // Each data row pairs a list with the table whose names cannot be read and the depuisId
        // given to TableIllisible. Expected rows are written as "name|column 3".
        QTest::addColumn<QString>("item");
        QTest::addColumn<ListeFiltree*>("liste");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("depuisId");
        QTest::addColumn<QStringList>("lignes");
        const auto parRangement = static_cast<ListeFiltree*>(VisualisationMateriel);
        const auto pretes = static_cast<ListeFiltree*>(Visualisationmaterielspretes);
        QTest::newRow("rangements interrompus") << "MenuItem17" << parRangement << "rangement" << qint64(2)
                                                << QStringList{"Anneaux|", "Baguette|Armoire"};
        QTest::newRow("rangements absents") << "MenuItem17" << parRangement << "rangement" << qint64(0)
                                            << QStringList{"Anneaux|"};
        QTest::newRow("emprunteurs interrompus") << "MenuItem21" << pretes << "contacts" << qint64(2)
                                                 << QStringList{"Anneaux|Alice", "Baguette|Alice"};
        // With no borrower name readable, the lent list shows no row at all.
        QTest::newRow("emprunteurs absents") << "MenuItem21" << pretes << "contacts" << qint64(0) << QStringList();
    }
    void nomsIllisibles()
    {
        QFETCH(QString, item);
        QFETCH(ListeFiltree*, liste);
        QFETCH(QString, table);
        QFETCH(qint64, depuisId);
        QFETCH(QStringList, lignes);
        // Anneaux has place 0, Baguette and Dé are in Armoire, and Cartes is in Boîte. All the
        // items are lent, to Alice except Cartes, which goes to Bob.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO rangement (id,nom) VALUES (1,'Armoire'),(2,'Boîte')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
            QStringLiteral("INSERT INTO materiels (id,nom,designation,id_rangement,id_pret) VALUES "
                           "(1,'Anneaux','',0,1),(2,'Baguette','',1,1),(3,'Cartes','',2,2),(4,'Dé','',1,1)"),
        });
        QStringList vues;
        {
            // The inner block limits TableIllisible to the display, so the table is back to normal
            // before the checks and the next slot.
            TableIllisible illisible(table, depuisId);
            DansListe(item, liste, [&] {
                for (const QStringList& l : Lignes(liste->StringGrid1))
                    vues << l.value(1) + u'|' + l.value(3);
            });
        }
        QCOMPARE(vues, lignes);
        // Exactly one plain ("simple") dialog is shown to report the failed read.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().genre, QStringLiteral("simple"));
    }

    void exportImpossible()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Anneaux')")});
        // The "absent" directory is never created, so the write must fail.
        const QString dansDossierAbsent = QDir(m_dossier.path()).filePath(QStringLiteral("absent/x.csv"));
        ouvrirEtExporter(QStringLiteral("MenuItem57"), Inventairecomptable, dansDossierAbsent);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Erreur !"));
        QVERIFY(Scenario::Dialogues().first().texte.startsWith(
            QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n")));
        // The text must be longer than the fixed 70-character opening, so it carries more detail
        // after the first line.
        QVERIFY(Scenario::Dialogues().first().texte.size() > 70);
        // A cancelled dialog writes nothing and says nothing.
        Scenario::Activer();
        // The export is retried with an empty path. Since Activer was just called, any dialog now
        // recorded would come from this cancelled export.
        ouvrirEtExporter(QStringLiteral("MenuItem57"), Inventairecomptable, QString());
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void sensDuTriGardeEntreDeuxAffichages()
    {
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO rangement (id,nom) VALUES (1,'Armoire'),(2,'Boîte')"),
            QStringLiteral("INSERT INTO materiels (id,nom,id_rangement) VALUES (1,'A',2),(2,'B',1),(3,'C',0)"),
        });
        QStringList avant, apresClic, auRetour;
        DansListe(QStringLiteral("MenuItem17"), VisualisationMateriel, [&] {
            avant = Colonne(VisualisationMateriel->StringGrid1, 1);
            // Sorting by column 3 when it is already sorted ascending by that column reverses it.
            VisualisationMateriel->StringGrid1->TrierColonne(3);   // a click on "Rangement": reversed
            apresClic = Colonne(VisualisationMateriel->StringGrid1, 1);
        });
        DansListe(QStringLiteral("MenuItem17"), VisualisationMateriel, [&] {
            // Read before any click, this shows the reversed order that was kept from the first
            // display.
            auRetour = Colonne(VisualisationMateriel->StringGrid1, 1);
            VisualisationMateriel->StringGrid1->TrierColonne(3);   // back to ascending for the other tests
        });
        QCOMPARE(avant, QStringList({"C", "B", "A"}));
        QCOMPARE(apresClic, QStringList({"A", "B", "C"}));
        QCOMPARE(auRetour, QStringList({"A", "B", "C"}));
    }

    // What each list shows once the editor opened from it has saved a change.
    void apresLEditeur_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<ListeFiltree*>("liste");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<int>("ligneApres");
        QTest::addColumn<QString>("total");
        // The loan ended: the item leaves the lent list at once; its row gone, the last is selected.
        QTest::newRow("prêtés") << "MenuItem21" << static_cast<ListeFiltree*>(Visualisationmaterielspretes) << 2
                                << "pret" << QStringList{"A"} << 1 << QString();
        // No longer to order: the list keeps showing what it showed.
        QTest::newRow("à commander") << "MenuItem19" << static_cast<ListeFiltree*>(VisualisationAcommander) << 1
                                     << "commande" << QStringList{"A", "B"} << 1 << QString();
        // Refilled, the selection not restored.
        QTest::newRow("consommables") << "MenuItem18" << static_cast<ListeFiltree*>(Visualisationconsommables) << 2
                                      << "valeur" << QStringList{"A", "B"} << -1
                                      << "Valeur totale des consommables : 10,25 €  ";
        // B's value also becomes 9 here, with the same total, and row 2 stays selected.
        QTest::newRow("inventaire comptable") << "MenuItem57" << static_cast<ListeFiltree*>(Inventairecomptable) << 2
                                              << "valeur" << QStringList{"A", "B"} << 2
                                              << "Valeur totale du matériel : 10,25 €  ";
        // B's value changes, both items stay hors service, and row 2 stays selected.
        QTest::newRow("hors service, ligne gardée") << "MenuItem23" << static_cast<ListeFiltree*>(Visualisationmaterielhs)
                                                     << 2 << "valeur" << QStringList{"A", "B"} << 2 << QString();
    }

    void apresLEditeur()
    {
        QFETCH(QString, item);
        QFETCH(ListeFiltree*, liste);
        QFETCH(int, ligne);
        QFETCH(QString, changement);
        QFETCH(QStringList, noms);
        QFETCH(int, ligneApres);
        QFETCH(QString, total);
        // Both items are consumable, to order and hors service, and each is lent to a different
        // contact, so the same two rows fill every list in the data.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
            QStringLiteral("INSERT INTO materiels (id,nom,designation,id_rangement,id_pret,isConsommable,isAcommander,"
                           "isHS,isMaintenance,quantite,valeur_achat) VALUES "
                           "(1,'A','',0,1,'1','1','1','0','3','1,25'),(2,'B','',0,2,'1','1','1','0','4','2')"),
        });
        bool edition = false, fleches = true;
        qint64 id = 0;
        QStringList apres;
        int selection = 0;
        QString totalApres;
        DansListe(item, liste, [&] {
            liste->StringGrid1->SetRow(ligne);
            // The id is read from column 0 of the row about to be opened, so the editor can be
            // checked against it.
            const qint64 attendu = liste->StringGrid1->Cells(0, ligne).toLongLong();
            DansProchainDialogue(Editionmateriel, [&] {
                edition = Editionmateriel->ModeEdition && !Editionmateriel->ModeConsultation
                          && !Editionmateriel->ModeCreation;
                fleches = Editionmateriel->APrecedent || Editionmateriel->ASuivant
                          || Editionmateriel->BitBtn3->isVisible() || Editionmateriel->BitBtn14->isVisible();
                // Records the id only when the editor opened on the selected row, and records -1
                // otherwise, which fails the check id > 0.
                id = Editionmateriel->IdMateriel == attendu ? attendu : -1;
                // The change depends on the data row: BitBtn4 ends the loan, unchecking CheckBox2
                // removes the item from the list to order, and Edit5 sets the purchase value.
                if (changement == QLatin1String("pret"))
                    Editionmateriel->BitBtn4->click();
                else if (changement == QLatin1String("commande"))
                    Editionmateriel->CheckBox2->setChecked(false);
                else
                    Editionmateriel->Edit5->setText(QStringLiteral("9"));
                // Saves the change, and the editor must then close, as checked after DansListe
                // returns.
                Editionmateriel->Button1->click();
            });
            // Opens the selected row in the editor. The lines that follow see the list as it is
            // after the save.
            DoubleCliquer(liste->StringGrid1, ligne);
            apres = Colonne(liste->StringGrid1, 1);
            selection = liste->StringGrid1->Row();
            if (liste->Label1)
                totalApres = liste->Label1->text();
        });
        QVERIFY(edition);
        QVERIFY(!fleches);
        QVERIFY(id > 0);
        // The editor has closed after saving instead of staying open over the list.
        QVERIFY(!Editionmateriel->isVisible());
        QCOMPARE(apres, noms);
        if (ligneApres >= 0)
            QCOMPARE(selection, ligneApres);
        QCOMPARE(totalApres, total);
    }
};

OMBRELIS_TEST_MAIN(TestListesMateriel)
#include "tst_listesmateriel.moc"
