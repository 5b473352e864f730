// The items to order; a consumable shows its remaining quantity.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationAcommander : public ListeDeMateriels {
    Q_OBJECT
public:
    explicit TVisualisationAcommander(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
};

extern TVisualisationAcommander* VisualisationAcommander;
