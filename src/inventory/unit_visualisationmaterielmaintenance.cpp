#include "inventory/unit_visualisationmaterielmaintenance.h"

#include "common/grille.h"
#include "inventory/ouvertureediteurs.h"

TVisualisationmaterielmaintenance* Visualisationmaterielmaintenance = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationmaterielmaintenance");
    d.legende = QStringLiteral("Visualisation des matériels en maintenance");
    d.instruction = QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isMaintenance='1' ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationmaterielmaintenance::TVisualisationmaterielmaintenance(QWidget* parent) : ListeFiltree(parent, definition()) {}

void TVisualisationmaterielmaintenance::Completer(int n)
{
    // Storage places are read once per fill, not once per row.
    RemplacerParNoms(3, n, ChargerNoms(QStringLiteral("rangement")));
}

void TVisualisationmaterielmaintenance::OuvrirEditeur(qint64 id) { OuvrirMaterielEnEdition(id); }
