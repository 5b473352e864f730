/*
 * Lists every document through ListeDocumentsParRangement, given only a name, a caption and an
 * ordering clause with no WHERE.
 */
#include "inventory/unit_visualisationdocsglobales.h"

TVisualisationglobaledocs* Visualisationglobaledocs = nullptr;

TVisualisationglobaledocs::TVisualisationglobaledocs(QWidget* parent)
    : ListeDocumentsParRangement(parent, QStringLiteral("Visualisationglobaledocs"),
                                 QStringLiteral("Liste globale des documents"), QStringLiteral("ORDER By medias.nom"))
{
}
