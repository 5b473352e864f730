// The items out of service, with their storage place.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationmaterielhs : public ListeParRangement {
    Q_OBJECT
public:
    explicit TVisualisationmaterielhs(QWidget* parent = nullptr);
};

extern TVisualisationmaterielhs* Visualisationmaterielhs;
