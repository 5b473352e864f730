#include "inventory/unit_visualisationmateriel.h"

#include "common/grille.h"
#include "inventory/ouvertureediteurs.h"

TVisualisationMateriel* VisualisationMateriel = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("VisualisationMateriel");
    d.legende = QStringLiteral("Visualisation par rangement");
    d.instruction = QStringLiteral("SELECT id,nom,designation,id_rangement from materiels ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationMateriel::TVisualisationMateriel(QWidget* parent) : ListeFiltree(parent, definition()) {}

void TVisualisationMateriel::Completer(int n)
{
    // Storage places are read once per fill, not once per row.
    RemplacerParNoms(3, n, ChargerNoms(QStringLiteral("rangement")));
}

void TVisualisationMateriel::OuvrirEditeur(qint64 id) { OuvrirMaterielEnEdition(id); }
