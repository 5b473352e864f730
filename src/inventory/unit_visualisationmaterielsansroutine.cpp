#include "inventory/unit_visualisationmaterielsansroutine.h"

TVisualisationmaterielsansroutine* Visualisationmaterielsansroutine = nullptr;

TVisualisationmaterielsansroutine::TVisualisationmaterielsansroutine(QWidget* parent)
    : ListeParRangement(parent, QStringLiteral("Visualisationmaterielsansroutine"), QStringLiteral("Visualisation des matériels non affectés à une routine"),
                        // A link row without item must not empty the list: NOT IN matches nothing once
                        // its sub-query yields one NULL.
                        QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE id NOT IN (SELECT id_materiel FROM lnk_materiels WHERE id_materiel IS NOT NULL) ORDER By nom LIMIT 10000"))
{
}
