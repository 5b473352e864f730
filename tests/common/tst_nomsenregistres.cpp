// The save dialogs of the exports (CSV, PDF, RTF) add no extension: a name typed without one is the
// file written, and no other file appears beside it (the overwrite question, asked
// by the dialog, is about that same name). The file dialog seam gives the typed
// name the default extension a dialog would add, so a default is seen here.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/unit_nouvellecollection.h"
#include "common/grille.h"
#include "common/listefiltree.h"
#include "inventory/unit_inventairecomptable.h"
#include "inventory/unit_visualisationmateriel.h"
#include "reference/unit_exportationcontacts.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editionenchainement.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_genererchecklist.h"
#include "repertoire/unit_gestionenchainements.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_visualisationroutinespartype.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Soutien;

namespace {
// Runs an export into the file `chemin`, as the name typed in its save dialog.
using Exporter = std::function<void(const QString& chemin)>;

Exporter liste(const char* item, ListeFiltree* fenetre)
{
    return [item, fenetre](const QString& chemin) {
        DansListe(QString::fromLatin1(item), fenetre, [&] {
            Scenario::CheminSuivant(chemin);
            fenetre->Button2->click();
        });
    };
}
} // namespace

class TestNomsEnregistres : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO rangement (id,nom) VALUES (1,'Malle')"),
            QStringLiteral("INSERT INTO materiels (id,nom,id_rangement,valeur_achat) VALUES (1,'Foulard',1,'12')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Robert')"),
            QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (1,'Fiche')"),
            QStringLiteral("INSERT INTO cues (titre,id_fiche_technique,ordre) VALUES ('Début',1,1)"),
            QStringLiteral("INSERT INTO routines (id,nom,evaluation,difficulte,fiche_technique_interne) "
                           "VALUES (1,'Cordes',4,2,1)"),
            QStringLiteral("INSERT INTO enchainements (id,nom,fiche_technique_interne) VALUES (1,'Soirée',1)"),
            QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (1,1,1)"),
        });
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void nomTapeSansExtension_data()
    {
        QTest::addColumn<Exporter>("exporter");
        QTest::addColumn<QString>("note");
        const QString csv = QStringLiteral("Export CSV effectué");
        QTest::newRow("matériel par rangement") << liste("MenuItem17", VisualisationMateriel) << csv;
        QTest::newRow("inventaire comptable") << liste("MenuItem57", Inventairecomptable) << csv;
        QTest::newRow("routines par statut") << liste("MenuItem46", Visualisationroutinespartype) << csv;
        QTest::newRow("contacts") << Exporter([](const QString& chemin) {
            DansListe(QStringLiteral("MenuItem48"), Exportationcontacts, [&] {
                Scenario::CheminSuivant(chemin);
                Exportationcontacts->Button2->click();
            });
        }) << csv;
        // The sequence's editor, opened from its list, exporting with `bouton`.
        const auto depuisLEnchainement = [](QAbstractButton* bouton) {
            return Exporter([bouton](const QString& chemin) {
                DansListe(QStringLiteral("MenuItem29"), Gestionenchainements, [&] {
                    Gestionenchainements->StringGrid1->SetRow(1);
                    DansDialogue(Editionenchainement, [&] {
                        Scenario::CheminSuivant(chemin);
                        bouton->click();
                    }, [] { Gestionenchainements->BitBtn3->click(); }, {recherchesql});
                }, Fermeture::Fermer, {recherchesql, Editionenchainement});
            });
        };
        QTest::newRow("enchainement") << depuisLEnchainement(Editionenchainement->Button3) << csv;

        const QString fiche = QStringLiteral("Fiche technique générée !");
        QTest::newRow("fiche de l'enchainement") << depuisLEnchainement(Editionenchainement->BitBtn5) << fiche;
        QTest::newRow("checklist") << Exporter([](const QString& chemin) {
            DansDialogue(Genererchecklist, [&] {
                Choisir([] { QTest::mouseClick(Genererchecklist->Edit1, Qt::LeftButton); }, QStringLiteral("Soirée"));
                Scenario::CheminSuivant(chemin);
                Genererchecklist->Button2->click();
            }, [] { Declencher(QStringLiteral("MenuItem31")); }, {recherchesql});
        }) << QStringLiteral("Checklist générée !");
        QTest::newRow("éditeur de fiche technique") << Exporter([](const QString& chemin) {
            DansListe(QStringLiteral("MenuItem62"), GestionFichesTechniques, [&] {
                DansDialogue(Editionfichetechnique, [&] {
                    Scenario::CheminSuivant(chemin);
                    Editionfichetechnique->Button6->click();
                }, [] { DoubleCliquer(GestionFichesTechniques->StringGrid1, 1); });
            });
        }) << fiche;
        const auto dansLaRoutine = [](const std::function<void()>& corps) {
            editiontour->DefinirModeConsultation();
            editiontour->IdRoutine = 1;
            editiontour->SansNavigation();
            DansDialogue(editiontour, corps, [] { editiontour->ShowModal(); }, {recherchesql});
        };
        QTest::newRow("fiche de la routine") << Exporter([dansLaRoutine](const QString& chemin) {
            dansLaRoutine([&] {
                Scenario::CheminSuivant(chemin);
                editiontour->BitBtn25->click();
            });
        }) << fiche;
        QTest::newRow("routine en RTF") << Exporter([dansLaRoutine](const QString& chemin) {
            dansLaRoutine([&] {
                Scenario::CheminSuivant(chemin);
                editiontour->Button3->click();
            });
        }) << QStringLiteral("Export du fichier effectué");
    }
    void nomTapeSansExtension()
    {
        QFETCH(Exporter, exporter);
        QFETCH(QString, note);
        QTemporaryDir sortie;
        const QString chemin = sortie.filePath(QStringLiteral("export"));
        exporter(chemin);
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files), QStringList{QStringLiteral("export")});
        QVERIFY(!LireOctets(chemin).isEmpty());
        QCOMPARE(DernierDialogue().texte, note);
    }

    // The one save dialog with a default extension keeps it: a new collection's
    // name typed without one gets ".omb", one with an extension is kept.
    void collectionNommeeEnOmb()
    {
        QTemporaryDir sortie;
        QStringList choisis;
        for (const QString& tape : {QStringLiteral("choisi"), QStringLiteral("choisi.db")}) {
            NouvelleCollection->Vider();
            Scenario::CheminSuivant(sortie.filePath(tape));
            NouvelleCollection->BitBtn1->click();
            choisis << QFileInfo(NouvelleCollection->Edit2->text()).fileName();
        }
        NouvelleCollection->Vider();
        QCOMPARE(choisis, (QStringList{QStringLiteral("choisi.omb"), QStringLiteral("choisi.db")}));
    }
};

OMBRELIS_TEST_MAIN(TestNomsEnregistres)
#include "tst_nomsenregistres.moc"
