/*
 * Builds the program's windows, each stored in its own pointer variable: the main window first,
 * then the other fifty-eight in one batch. CreerFenetres does both at once with no event loop
 * needed, which is how the benchmarks start the program. CreerAutresFenetresApresDessin instead
 * defers the batch until the main window has first painted, or one second has passed, so that it
 * can show before the rest exist. Whichever path reaches CreerAutresFenetres first builds the
 * batch, and any later call returns at once.
 */
#include "app/fenetres.h"

#include "app/unit_apropos.h"
#include "app/unit_principal.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_optimizedatabase.h"
#include "exchange/unit_export.h"
#include "exchange/unit_import.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_visualisationmateriel.h"
#include "inventory/unit_visualisationconsommables.h"
#include "inventory/unit_visualisationacommander.h"
#include "inventory/unit_visualisationmaterielspretes.h"
#include "inventory/unit_visualisationmaterielsansroutine.h"
#include "inventory/unit_visualisationmaterielhs.h"
#include "inventory/unit_visualisationmaterielmaintenance.h"
#include "inventory/unit_visualisationdocspretes.h"
#include "inventory/unit_visualisationdocsglobales.h"
#include "inventory/unit_visualisationdocspartype.h"
#include "inventory/unit_inventairecomptable.h"
#include "inventory/unit_inventairecomptabledocs.h"
#include "inventory/unit_importcsvmateriel.h"
#include "inventory/unit_importdemassez.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/gestionauteur.h"
#include "reference/unit_assistantauteur.h"
#include "reference/unit_assistantcategories.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_editionmoteurderecherche.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_exportationcontacts.h"
#include "reference/unit_gestioncategories.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_gestionfournisseurs.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestionrangements.h"
#include "reference/unit_gestiontechniques.h"
#include "reference/unit_recherchesql.h"
#include "reference/unit_recherchesqlauteur.h"
#include "repertoire/unit_affecterpublic.h"
#include "repertoire/unit_editionenchainement.h"
#include "repertoire/unit_genererchecklist.h"
#include "repertoire/unit_testerenchainement.h"
#include "repertoire/unit_visualisationroutinespartype.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_gestionenchainements.h"
#include "search/unit_recherchemotscles.h"
#include "search/unit_rechercheavancee.h"
#include "search/unit_rechercheparbalise.h"
#include "search/unit_recherchepartechnique.h"
#include "search/unit_rechercheparauteur.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionroutines.h"

#include <QEvent>
#include <QTimer>

// Makes only the main window. The others follow from CreerAutresFenetres, either right away
// through CreerFenetres or once the main window has been drawn.
void CreerFenetrePrincipale() { FormPrincipal = new TFormPrincipal; }

void CreerAutresFenetres()
{
    // NouvelleCollection is the first window of the batch, so a set pointer means the batch
    // already ran. Both the fallback timer and one or more paints in ApresPremierDessin may each
    // queue a call here before that object is deleted, and only the first of them may build the
    // windows; the others must return without making a second set.
    if (NouvelleCollection)
        return;
    NouvelleCollection = new TNouvelleCollection;       // 2
    AssistantRangement = new TAssistantRangement;       // 3
    GestionRangements = new TGestionRangements;         // 4
    Gestioncategories = new TGestioncategories;         // 5
    Assistantcategories = new TAssistantcategories;     // 6
    Gestionauteurs = new TGestionauteurs;               // 7
    Assistantauteur = new TAssistantauteur;             // 8
    Gestionfournisseurs = new TGestionfournisseurs;     // 9
    editfournisseur = new Teditfournisseur;             // 10
    Gestioncontacts = new TGestioncontacts;             // 11
    editioncontact = new Teditioncontact;               // 12
    Inventairemateriel = new TInventairemateriel;       // 13
    Editionmateriel = new TEditionmateriel;             // 14
    recherchesql = new Trecherchesql;                   // 15
    Inventairemedias = new TInventairemedias;           // 16
    Editionmedia = new TEditionmedia;                   // 17
    Optimizedatabase = new TOptimizedatabase;           // 18
    Gestionroutines = new TGestionroutines;             // 19
    editiontour = new Teditiontour;                     // 20
    VisualisationMateriel = new TVisualisationMateriel; // 21
    Visualisationconsommables = new TVisualisationconsommables; // 22
    VisualisationAcommander = new TVisualisationAcommander; // 23
    Visualisationmaterielspretes = new TVisualisationmaterielspretes; // 24
    Visualisationmaterielsansroutine = new TVisualisationmaterielsansroutine; // 25
    Visualisationmaterielhs = new TVisualisationmaterielhs; // 26
    Visualisationmaterielmaintenance = new TVisualisationmaterielmaintenance; // 27
    Visualisationdocspretes = new TVisualisationdocspretes; // 28
    Visualisationglobaledocs = new TVisualisationglobaledocs; // 29
    Visualisationdocspartype = new TVisualisationdocspartype; // 30
    Gestionenchainements = new TGestionenchainements;   // 31
    Editionenchainement = new TEditionenchainement;     // 32
    Affecterpublic = new TAffecterpublic;               // 33
    Testerenchainement = new TTesterenchainement;       // 34
    Genererchecklist = new TGenererchecklist;           // 35
    Gestionliens = new TGestionliens;                   // 36
    Editionlien = new TEditionlien;                     // 37
    Rechercheparbalise = new TRechercheparbalise;       // 38
    Recherchepartechnique = new TRecherchepartechnique; // 39
    Apropos = new TApropos;                             // 40
    Visualisationroutinespartype = new TVisualisationroutinespartype; // 41
    Exportationcontacts = new TExportationcontacts;     // 42
    Gestiontechniques = new TGestiontechniques;         // 43
    Editiontechnique = new TEditiontechnique;           // 44
    Recherchemotscles = new TRecherchemotscles;         // 45
    Importdemasse = new TImportdemasse;                 // 46
    Rechercheparauteur = new TRechercheparauteur;       // 47
    RechercheSQLAuteur = new TRechercheSQLAuteur;       // 48
    Rechercheavancee = new TRechercheavancee;           // 49
    ImportCSV = new TImportCSV;                         // 50
    Inventairecomptable = new TInventairecomptable;                 // 51
    Inventairecomptabledocs = new TInventairecomptabledocs; // 52
    ImportCSVMateriel = new TImportCSVMateriel;         // 53
    Export = new TExport;                               // 54
    Import = new TImport;                               // 55
    GestionFichesTechniques = new TGestionFichesTechniques; // 56
    Editionfichetechnique = new TEditionfichetechnique; // 57
    Gestionmoteursderecherche = new TGestionmoteursderecherche; // 58
    Editionmoteurderecherche = new TEditionmoteurderecherche; // 59
}

// Builds everything before returning, so a caller can use any window pointer right after.
// DemarrerSur in the benchmarks relies on this.
void CreerFenetres()
{
    CreerFenetrePrincipale();   // 1
    CreerAutresFenetres();
}

namespace {
// Waits for the main window's first paint, then has the other windows made as
// soon as the event loop is free again.
class ApresPremierDessin : public QObject {
public:
    // Parented to the main window, so the object is destroyed with it if the batch never came. It
    // watches that window's events through the filter below.
    explicit ApresPremierDessin(QWidget* principale) : QObject(principale)
    {
        principale->installEventFilter(this);
        // A main window that is never drawn (kept hidden by the desktop) does not
        // hold the other windows back for long.
        QTimer::singleShot(1000, this, [this] { Creer(); });
    }
    // Each paint of the main window queues a call to Creer behind the events already waiting, so
    // that the batch of windows is not built inside the paint itself. Several paints before
    // deletion queue several calls, and the guard in CreerAutresFenetres turns the extra ones into
    // nothing. The event itself is always passed on unchanged, so the main window still draws.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Creer(); });
        return QObject::eventFilter(o, e);
    }

private:
    // Builds the remaining windows, then schedules this object's deletion. Because the filter and
    // the pending timers are tied to this object, its deletion removes the filter and cancels any
    // call to Creer not yet run; calls already running finish first.
    void Creer()
    {
        CreerAutresFenetres();
        deleteLater();
    }
};
} // namespace

// The caller keeps no pointer: the object is owned by the main window and ends through its own
// deleteLater. Both triggers go through the event loop, so nothing is built until that loop runs
// and then paints the window or reaches the one-second timeout.
void CreerAutresFenetresApresDessin(QWidget* principale) { new ApresPremierDessin(principale); }
