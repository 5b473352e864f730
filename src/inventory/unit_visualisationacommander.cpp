/*
 * Lists the equipment flagged for ordering, sorted by name. After loading, the grid shows "oui" or
 * "non" for the consumable flag and keeps the remaining quantity only for consumables.
 */
#include "inventory/unit_visualisationacommander.h"

#include "common/grille.h"

TVisualisationAcommander* VisualisationAcommander = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("VisualisationAcommander");
    d.legende = QStringLiteral("Visualisation des matériels à commander");
    // The flag is compared with the text '1'.
    d.instruction = QStringLiteral("SELECT id,nom,designation,isConsommable,quantite from materiels WHERE IsACommander='1' ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Est un consommable"), QStringLiteral("Quantité restante")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("isConsommable"), QStringLiteral("quantite")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Est un consommable;Quantite restante;");
    d.colonnesCSV = {1, 2, 3, 4};
    // After the editor closes, this list does nothing more.
    d.apres = ListeFiltree::ApresEditeur::Rien;
    return d;
}
} // namespace

TVisualisationAcommander::TVisualisationAcommander(QWidget* parent) : ListeDeMateriels(parent, definition()) {}

void TVisualisationAcommander::Completer(int n)
{
    // Row 0 holds the titles, so the data rows run from 1 to n.
    for (int ligne = 1; ligne <= n; ++ligne) {
        // The flag is read before column 3 is overwritten. Only "1" counts as consumable; an empty
        // or other value shows "non".
        const bool consommable = StringGrid1->Cells(3, ligne) == QLatin1String("1");
        StringGrid1->SetCells(3, ligne, consommable ? QStringLiteral("oui") : QStringLiteral("non"));
        // For a non-consumable, the remaining quantity is blanked.
        if (!consommable)
            StringGrid1->SetCells(4, ligne, QString());
    }
}
