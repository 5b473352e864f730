// Every document with its author and storage place.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationglobaledocs : public ListeDocumentsParRangement {
    Q_OBJECT
public:
    explicit TVisualisationglobaledocs(QWidget* parent = nullptr);
};

extern TVisualisationglobaledocs* Visualisationglobaledocs;
