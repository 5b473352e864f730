/*
 * Lists the items with isHS='1' through ListeParRangement; the query selects id_rangement for the
 * storage place.
 */
#include "inventory/unit_visualisationmaterielhs.h"

TVisualisationmaterielhs* Visualisationmaterielhs = nullptr;

TVisualisationmaterielhs::TVisualisationmaterielhs(QWidget* parent)
    : ListeParRangement(parent, QStringLiteral("Visualisationmaterielhs"), QStringLiteral("Liste des matériels hors-service"),
                        QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isHS='1' ORDER By nom"))
{
}
