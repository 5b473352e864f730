/*
 * Lists the items with isMaintenance='1' through ListeParRangement, which gets their id, name,
 * designation and id_rangement, sorted by name.
 */
#include "inventory/unit_visualisationmaterielmaintenance.h"

TVisualisationmaterielmaintenance* Visualisationmaterielmaintenance = nullptr;

TVisualisationmaterielmaintenance::TVisualisationmaterielmaintenance(QWidget* parent)
    : ListeParRangement(parent, QStringLiteral("Visualisationmaterielmaintenance"), QStringLiteral("Visualisation des matériels en maintenance"),
                        QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isMaintenance='1' ORDER By nom"))
{
}
