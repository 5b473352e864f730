// The items that no routine uses (at most 10,000), with their storage place.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationmaterielsansroutine : public ListeParRangement {
    Q_OBJECT
public:
    explicit TVisualisationmaterielsansroutine(QWidget* parent = nullptr);
};

extern TVisualisationmaterielsansroutine* Visualisationmaterielsansroutine;
