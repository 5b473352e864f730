/*
 * Checks the document lists opened from the main window's menu against one small collection built
 * once in initTestCase. Each slot opens a list through DansListe with its menu item name and reads
 * the grid while the list is shown. It then exports the list to docs.csv in the temporary
 * directory and compares both the rows and the exported bytes with expected values. The slots run
 * in declaration order, and the two editor slots come last because they change rows that the
 * earlier expectations depend on.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairecomptabledocs.h"
#include "inventory/unit_visualisationdocsglobales.h"
#include "inventory/unit_visualisationdocspartype.h"
#include "inventory/unit_visualisationdocspretes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;
using Lignes_t = QList<QStringList>;

// A single instance serves every slot, so the temporary directory and the collection file inside
// it last for the whole run and are deleted with the object.
class TestListesDocs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Path of the collection returned by NouvelleCollectionOuverte, used to read a saved value
    // straight from the file with LireValeur after the editor has written it.
    QString m_fichier;

    QString cible() const { return QDir(m_dossier.path()).filePath(QStringLiteral("docs.csv")); }
    // Returns an empty array when the file cannot be opened, so a missing export fails the byte
    // comparison instead of matching anything.
    QByteArray exporte() const
    {
        QFile f(cible());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The path is handed to Scenario before Button2 is clicked, so the export triggered by the
    // click writes to cible(). It has to run inside a DansListe callback, while the list is on
    // screen.
    void exporter(ListeFiltree* l)
    {
        Scenario::CheminSuivant(cible());
        l->Button2->click();
    }

private slots:
    void initTestCase()
    {
        // Fixes the default locale to French so that grid values and totals such as "10,10" and
        // "14,2" match the expected strings on any machine.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The rows inserted below target edge cases: Bravo's borrower 5 and Charlie's storage
        // place 9 match no row, Delta holds NULLs, and the purchase values use a comma, a point, a
        // non-number and NULL.
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
        // Flags in the order isLivre, isNotes, isNotice, isEbook, isDVD, isK7, isVideo, isStreaming, isFichier.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon')"),
            QStringLiteral("INSERT INTO rangement (id,nom,description) VALUES (1,'Armoire','Haut; gauche')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,id_rangement,id_pret,valeur_achat,isLivre,isNotes,"
                           "isNotice,isEbook,isDVD,isK7,isVideo,isStreaming,isFichier) VALUES "
                           "(1,'Alpha',1,1,1,'10,10','1','0','0','0','1','0','0','0','0'),"
                           "(2,'Bravo',0,0,5,'0.9','0','0','0','0','0','0','0','0','0'),"
                           "(3,'Charlie',1,9,0,'x','0','0','0','0','0','0','1','0','0'),"
                           "(4,'Delta',NULL,NULL,0,NULL,'0',NULL,'0','0','0','0','0','0','0')"),
        });
    }
    // Closes the collection once, after the last slot.
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Re-arms Scenario before each slot, so paths and dialogs from one slot do not leak into
        // the next.
        Scenario::Activer();
        // Removes the previous export, so a slot whose export fails cannot pass by reading another
        // slot's file.
        QFile::remove(cible());
    }

    // A borrower deleted since still leaves the document in the list, with an empty name.
    void pretees()
    {
        Lignes_t lignes;
        DansListe(QStringLiteral("MenuItem26"), Visualisationdocspretes, [&] {
            lignes = Lignes(Visualisationdocspretes->StringGrid1);
            exporter(Visualisationdocspretes);
        });
        QCOMPARE(Visualisationdocspretes->windowTitle(), QStringLiteral("Liste des documentations prêtées"));
        // Bravo (id_pret 5) comes first with empty author and borrower, while Alpha resolves
        // author 1 and contact 1. Column 0 holds the id.
        QCOMPARE(lignes, Lignes_t({{"2", "Bravo", "", ""}, {"1", "Alpha", "Vernon", "Alice"}}));
        // The export drops the id column and ends every field, the last one included, with ';'
        // before CRLF.
        QCOMPARE(exporte(), QByteArray("Titre;Auteur;Prete a;\r\nBravo;;;\r\nAlpha;Vernon;Alice;\r\n"));
    }

    void globale()
    {
        Lignes_t lignes;
        DansListe(QStringLiteral("MenuItem28"), Visualisationglobaledocs, [&] {
            lignes = Lignes(Visualisationglobaledocs->StringGrid1);
            exporter(Visualisationglobaledocs);
        });
        // Bravo (place 0), Charlie (place 9, unknown) and Delta (NULL) show no place and come
        // before Alpha's "Armoire".
        QCOMPARE(lignes, Lignes_t({{"2", "Bravo", "", "", ""},
                                   {"3", "Charlie", "Vernon", "", ""},
                                   {"4", "Delta", "", "", ""},
                                   {"1", "Alpha", "Vernon", "Armoire", "Haut; gauche"}}));
        // The ';' inside "Haut; gauche" becomes ',' in the export, so the description stays in one
        // CSV field.
        QCOMPARE(exporte(), QByteArray("Titre;Auteur;Rangement;Description rangement;\r\nBravo;;;;\r\nCharlie;Vernon;;;\r\n"
                                       "Delta;;;;\r\nAlpha;Vernon;Armoire;Haut, gauche;\r\n"));
    }

    void parType_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("titres");
        // Each row pairs a combo text with the titles expected in grid column 1. Alpha has both
        // isLivre and isDVD set, so it appears under two kinds.
        QTest::newRow("Livres") << "Livres" << QStringList{"Alpha"};
        QTest::newRow("DVD") << "DVD" << QStringList{"Alpha"};
        QTest::newRow("Vidéo") << "Vidéo" << QStringList{"Charlie"};
        // No document has isNotice set, so the grid is empty and the export holds only the header
        // line.
        QTest::newRow("Notices") << "Notices" << QStringList{};
        // A flag holding NULL keeps Delta out of the documents without kind.
        QTest::newRow("Aucun type affecté") << "Aucun type affecté" << QStringList{"Bravo"};
    }

    void parType()
    {
        QFETCH(QString, genre);
        QFETCH(QStringList, titres);
        QStringList vus, items;
        QByteArray entete;
        DansListe(QStringLiteral("MenuItem27"), Visualisationdocspartype, [&] {
            QComboBox* choix = Trouver<QComboBox>(Visualisationdocspartype, QStringLiteral("ComboBox1"));
            // Collects every combo entry before the selection changes, to check the full list of
            // kinds and their order.
            for (int i = 0; i < choix->count(); ++i)
                items << choix->itemText(i);
            choix->setCurrentText(genre);   // refills at once
            vus = Colonne(Visualisationdocspartype->StringGrid1, 1);
            exporter(Visualisationdocspartype);
        });
        // The entries follow the order of the nine flags, with "Aucun type affecté" last.
        QCOMPARE(items, QStringList({"Livres", "Notes de conférence", "Notices", "Ebook", "DVD", "K7", "Vidéo",
                                     "Streaming", "Fichier", "Aucun type affecté"}));
        QCOMPARE(vus, titres);
        QByteArray attendu("Titre;Auteur;Rangement;Description rangement;\r\n");
        for (const QString& t : titres)
            attendu += t.toUtf8() + (t == QLatin1String("Alpha") ? ";Vernon;Armoire;Haut, gauche;\r\n"
                                     : t == QLatin1String("Charlie") ? ";Vernon;;;\r\n" : ";;;;\r\n");
        QCOMPARE(exporte(), attendu);
    }

    void choixGardeEntreDeuxAffichages()
    {
        QString auRetour;
        // The first display only chooses "Vidéo". The second DansListe reopens the same list
        // without touching the combo.
        DansListe(QStringLiteral("MenuItem27"), Visualisationdocspartype,
                  [&] { Visualisationdocspartype->ComboBox1->setCurrentText(QStringLiteral("Vidéo")); });
        DansListe(QStringLiteral("MenuItem27"), Visualisationdocspartype, [&] {
            auRetour = Colonne(Visualisationdocspartype->StringGrid1, 1).join(u',');
        });
        // The choice survives the reopening, and the grid is filled for that choice rather than
        // for the first entry.
        QCOMPARE(Visualisationdocspartype->ComboBox1->currentText(), QStringLiteral("Vidéo"));
        QCOMPARE(auRetour, QStringLiteral("Charlie"));
    }

    void inventaireComptable()
    {
        Lignes_t lignes;
        QString total;
        DansListe(QStringLiteral("MenuItem58"), Inventairecomptabledocs, [&] {
            lignes = Lignes(Inventairecomptabledocs->StringGrid1);
            total = Inventairecomptabledocs->Label1->text();
            exporter(Inventairecomptabledocs);
        });
        QCOMPARE(Inventairecomptabledocs->windowTitle(), QStringLiteral("Inventaire comptable des documents"));
        // '10,10' is kept as written, '0.9' is shown as "0,9", and both the non-number 'x' and
        // NULL are shown as "0".
        QCOMPARE(lignes, Lignes_t({{"1", "Alpha", "Vernon", "Armoire", "10,10"},
                                   {"2", "Bravo", "", "", "0,9"},
                                   {"3", "Charlie", "Vernon", "", "0"},
                                   {"4", "Delta", "", "", "0"}}));
        // The total is 10.10 + 0.9 = 11, written without decimals and followed by the currency
        // sign and two spaces.
        QCOMPARE(total, QStringLiteral("Valeur totale des documentations : 11 €  "));
        QCOMPARE(exporte(), QByteArray("Titre;Auteur;Rangement;Valeur d achat;\r\nAlpha;Vernon;Armoire;10,10;\r\n"
                                       "Bravo;;;0,9;\r\nCharlie;Vernon;;0;\r\nDelta;;;0;\r\n"));
    }

    // Last: these change the collection through the editor.
    void editeurOuvertSansFlechesPuisListeRemplie()
    {
        QStringList avant, apres;
        int ligneApres = 0;
        bool edition = false, fleches = true;
        qint64 id = 0;
        DansListe(QStringLiteral("MenuItem27"), Visualisationdocspartype, [&] {
            Visualisationdocspartype->ComboBox1->setCurrentText(QStringLiteral("Livres"));
            // Charlie becomes a book after the list is shown, so RemplirGrille must be called
            // before the grid shows it.
            ExecuterPrincipal({QStringLiteral("UPDATE medias SET isLivre='1' WHERE id=3")});
            Visualisationdocspartype->RemplirGrille();
            avant = Colonne(Visualisationdocspartype->StringGrid1, 1);
            // Row 1 is Charlie, because its unknown place 9 sorts before "Armoire".
            Visualisationdocspartype->StringGrid1->SetRow(1);
            // The handler is registered before the double-click so that it runs inside the editor
            // that the double-click opens.
            DansProchainDialogue(Editionmedia, [&] {
                // The editor must be in edit mode only, with no navigation arrows and no BitBtn3,
                // when opened from this list.
                edition = Editionmedia->ModeEdition && !Editionmedia->ModeConsultation && !Editionmedia->ModeCreation;
                fleches = Editionmedia->APrecedent || Editionmedia->ASuivant || Editionmedia->BitBtn3->isVisible();
                id = Editionmedia->IdMedia;
                Editionmedia->CheckBox1->setChecked(false);   // no longer a book
                Editionmedia->Button1->click();
            });
            // Opens the selected row. The statements after it run once the editor has saved and
            // closed.
            DoubleCliquer(Visualisationdocspartype->StringGrid1, 1);
            apres = Colonne(Visualisationdocspartype->StringGrid1, 1);
            ligneApres = Visualisationdocspartype->StringGrid1->Row();
        });
        QCOMPARE(avant, QStringList({"Charlie", "Alpha"}));   // sorted by storage place
        // Id 3 proves that the double-clicked row, not another one, reached the editor.
        QCOMPARE(id, 3);
        QVERIFY(edition);
        QVERIFY(!fleches);
        // Unchecking the book box drops Charlie from the "Livres" grid as soon as the editor
        // closes.
        QCOMPARE(apres, QStringList({"Alpha"}));
        QCOMPARE(ligneApres, 1);   // row 1 kept
        // The unchecked box was saved to the collection file as '0', and not only changed on
        // screen.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT isLivre FROM medias WHERE id=3")).toString(),
                 QStringLiteral("0"));
    }

    void inventaireApresEditeur()
    {
        QString total;
        QStringList valeurs;
        int ligne = 0;
        DansListe(QStringLiteral("MenuItem58"), Inventairecomptabledocs, [&] {
            // Row 2 is Bravo in this id-ordered grid. Its value is changed from 0.9 to 4,1.
            Inventairecomptabledocs->StringGrid1->SetRow(2);
            DansProchainDialogue(Editionmedia, [&] {
                Editionmedia->Edit5->setText(QStringLiteral("4,1"));
                Editionmedia->Button1->click();
            });
            DoubleCliquer(Inventairecomptabledocs->StringGrid1, 2);
            valeurs = Colonne(Inventairecomptabledocs->StringGrid1, 4);
            total = Inventairecomptabledocs->Label1->text();
            ligne = Inventairecomptabledocs->StringGrid1->Row();
        });
        QCOMPARE(valeurs, QStringList({"10,10", "4,1", "0", "0"}));
        // The total is recomputed as 10.10 + 4.1 = 14.2, shown as "14,2".
        QCOMPARE(total, QStringLiteral("Valeur totale des documentations : 14,2 €  "));
        QCOMPARE(ligne, 2);
    }
};

OMBRELIS_TEST_MAIN(TestListesDocs)
#include "tst_listesdocs.moc"
