#include "inventory/unit_visualisationmaterielsansroutine.h"

#include "common/grille.h"
#include "inventory/ouvertureediteurs.h"

TVisualisationmaterielsansroutine* Visualisationmaterielsansroutine = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationmaterielsansroutine");
    d.legende = QStringLiteral("Visualisation des matériels non affectés à une routine");
    // A link row without item must not empty the list: NOT IN matches nothing once
    // its sub-query yields one NULL.
    d.instruction = QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE id NOT IN (SELECT id_materiel FROM lnk_materiels WHERE id_materiel IS NOT NULL) ORDER By nom LIMIT 10000");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationmaterielsansroutine::TVisualisationmaterielsansroutine(QWidget* parent) : ListeFiltree(parent, definition()) {}

void TVisualisationmaterielsansroutine::Completer(int n)
{
    // Storage places are read once per fill, not once per row.
    RemplacerParNoms(3, n, ChargerNoms(QStringLiteral("rangement")));
}

void TVisualisationmaterielsansroutine::OuvrirEditeur(qint64 id) { OuvrirMaterielEnEdition(id); }
