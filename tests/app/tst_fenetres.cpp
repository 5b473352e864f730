// Rules every window follows: a fixed dialog border cannot be resized by the
// user; Escape closes only a window that has a cancel button.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "collection/unit_nouvellecollection.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "common/inventaire.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_importcsvmateriel.h"
#include "inventory/unit_importdemassez.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_assistantauteur.h"
#include "reference/unit_assistantcategories.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editiontour.h"
#include "search/unit_rechercheavancee.h"
#include "search/unit_recherchemotscles.h"
#include "search/unit_rechercheparauteur.h"
#include "search/unit_rechercheparbalise.h"
#include "search/unit_recherchepartechnique.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;
// QtTest data columns need registered types, so each window-pointer type used in QFETCH is
// declared here.
Q_DECLARE_METATYPE(FenetreModale*)
Q_DECLARE_METATYPE(FenetreImport*)
Q_DECLARE_METATYPE(ListeInventaire*)

class TestFenetres : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    // One new collection is created and opened in the temporary folder for all the tests, and
    // closed once at the end.
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void bordures_data()
    {
        QTest::addColumn<FenetreModale*>("fenetre");
        QTest::addColumn<bool>("fixe");
        // QtTest requires each row value to have exactly the column's type, so every window
        // pointer goes through this conversion to FenetreModale*.
        const auto f = [](FenetreModale* w) { return w; };
        QTest::newRow("nouvelle collection") << f(NouvelleCollection) << true;
        QTest::newRow("assistant rangement") << f(AssistantRangement) << true;
        QTest::newRow("assistant balise") << f(Assistantcategories) << true;
        QTest::newRow("assistant auteur") << f(Assistantauteur) << true;
        QTest::newRow("éditeur fournisseur") << f(editfournisseur) << true;
        QTest::newRow("éditeur contact") << f(editioncontact) << true;
        // The technique editor is the only window listed here that is expected to be resizable.
        QTest::newRow("éditeur technique") << f(Editiontechnique) << false;
        QTest::newRow("éditeur routine") << f(editiontour) << true;
        QTest::newRow("éditeur matériel") << f(Editionmateriel) << true;
        QTest::newRow("éditeur documentation") << f(Editionmedia) << true;
        QTest::newRow("recherche par balise") << f(Rechercheparbalise) << true;
        QTest::newRow("recherche par technique") << f(Recherchepartechnique) << true;
        QTest::newRow("recherche par mot-clé") << f(Recherchemotscles) << true;
        QTest::newRow("recherche par auteur") << f(Rechercheparauteur) << true;
        QTest::newRow("recherche avancée") << f(Rechercheavancee) << true;
    }
    void bordures()
    {
        QFETCH(FenetreModale*, fenetre);
        QFETCH(bool, fixe);
        // Edit windows are set to creation mode without navigation before they are shown; the
        // other windows are shown as they are.
        if (auto* editeur = qobject_cast<FenetreEdition*>(fenetre)) {
            editeur->DefinirModeCreation();
            editeur->SansNavigation();
        }
        QSize minimum, maximum;
        DansDialogue(fenetre, [&] {
            minimum = fenetre->minimumSize();
            maximum = fenetre->maximumSize();
        }, [fenetre] { fenetre->ShowModal(); }, {recherchesql});
        // Fixed means the minimum and maximum sizes are equal, as setFixedSize makes them, for
        // example 560 x 480 for the author search.
        QCOMPARE(minimum == maximum, fixe);
    }

    // The import windows have no cancel button: Escape leaves them open with their
    // log, as it leaves every window without one.
    void echapSansBoutonAnnuler_data()
    {
        QTest::addColumn<FenetreImport*>("fenetre");
        // Each pointer is cast to FenetreImport* so that it matches the column type.
        QTest::newRow("import CSV de documents") << static_cast<FenetreImport*>(ImportCSV);
        QTest::newRow("import CSV de matériel") << static_cast<FenetreImport*>(ImportCSVMateriel);
        QTest::newRow("import de masse") << static_cast<FenetreImport*>(Importdemasse);
    }
    void echapSansBoutonAnnuler()
    {
        QFETCH(FenetreImport*, fenetre);
        bool ouverte = false;
        QString journal;
        DansDialogue(fenetre, [&] {
            // A log line is written first so the test can see that Escape leaves the log untouched
            // as well as the window open.
            fenetre->Memo1->appendPlainText(QStringLiteral("ligne du journal"));
            QTest::keyClick(fenetre, Qt::Key_Escape);
            ouverte = fenetre->isVisible();
            journal = fenetre->Memo1->toPlainText();
        }, [fenetre] { fenetre->ShowModal(); });
        QVERIFY(ouverte);
        QCOMPARE(journal, QStringLiteral("ligne du journal"));
    }

    // The inventories' buttons stand in a column at the right of the grid, in
    // their order from the top; the count line is under the grid.
    void colonneDeBoutonsDesInventaires_data()
    {
        QTest::addColumn<ListeInventaire*>("fenetre");
        QTest::newRow("matériel") << static_cast<ListeInventaire*>(Inventairemateriel);
        QTest::newRow("documentation") << static_cast<ListeInventaire*>(Inventairemedias);
    }
    void colonneDeBoutonsDesInventaires()
    {
        QFETCH(ListeInventaire*, fenetre);
        QRect grille, compte;
        QList<QRect> boutons;
        DansDialogue(fenetre, [&] {
            // Each widget's rectangle is mapped into the window's own coordinates, so widgets held
            // in different layouts can be compared.
            const auto dans = [fenetre](QWidget* w) { return QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size()); };
            grille = dans(fenetre->StringGrid1);
            compte = dans(fenetre->Label1);
            // The buttons are listed in their expected order from the top.
            for (QWidget* b : {fenetre->BitBtn4, fenetre->BitBtn3, fenetre->BitBtn1, fenetre->BitBtn2})
                boutons << dans(b);
        }, [fenetre] { fenetre->ShowModal(); });
        for (int i = 0; i < boutons.size(); ++i) {
            // The index in the message tells which button failed.
            QVERIFY2(boutons[i].left() > grille.right(), qPrintable(QString::number(i)));
            // The button's top is above the grid's bottom, so it stands beside the grid and not
            // under it.
            QVERIFY(boutons[i].top() < grille.bottom());
            // All the buttons share the first button's left edge, forming one column.
            QCOMPARE(boutons[i].left(), boutons[0].left());
            if (i > 0)
                QVERIFY(boutons[i].top() > boutons[i - 1].bottom());
        }
        // The count label lies entirely below the grid.
        QVERIFY(compte.top() > grille.bottom());
    }
};

OMBRELIS_TEST_MAIN(TestFenetres)
#include "tst_fenetres.moc"
