/*
 * Lists every item through ListeParRangement, giving a query with no WHERE that selects
 * id_rangement for the storage place.
 */
#include "inventory/unit_visualisationmateriel.h"

TVisualisationMateriel* VisualisationMateriel = nullptr;

TVisualisationMateriel::TVisualisationMateriel(QWidget* parent)
    : ListeParRangement(parent, QStringLiteral("VisualisationMateriel"), QStringLiteral("Visualisation par rangement"),
                        QStringLiteral("SELECT id,nom,designation,id_rangement from materiels ORDER By nom"))
{
}
