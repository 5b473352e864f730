#include "inventory/unit_visualisationmaterielhs.h"

#include "common/grille.h"
#include "inventory/ouvertureediteurs.h"

TVisualisationmaterielhs* Visualisationmaterielhs = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationmaterielhs");
    d.legende = QStringLiteral("Liste des matériels hors-service");
    d.instruction = QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isHS='1' ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationmaterielhs::TVisualisationmaterielhs(QWidget* parent) : ListeFiltree(parent, definition()) {}

void TVisualisationmaterielhs::Completer(int n)
{
    // Storage places are read once per fill, not once per row.
    RemplacerParNoms(3, n, ChargerNoms(QStringLiteral("rangement")));
}

void TVisualisationmaterielhs::OuvrirEditeur(qint64 id) { OuvrirMaterielEnEdition(id); }
