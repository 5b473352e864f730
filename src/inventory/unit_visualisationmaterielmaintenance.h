// The items in maintenance, with their storage place.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationmaterielmaintenance : public ListeParRangement {
    Q_OBJECT
public:
    explicit TVisualisationmaterielmaintenance(QWidget* parent = nullptr);
};

extern TVisualisationmaterielmaintenance* Visualisationmaterielmaintenance;
