// Every item of equipment with its storage place, ordered by storage place.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationMateriel : public ListeParRangement {
    Q_OBJECT
public:
    explicit TVisualisationMateriel(QWidget* parent = nullptr);
};

extern TVisualisationMateriel* VisualisationMateriel;
