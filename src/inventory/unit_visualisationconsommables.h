// The consumables with their remaining quantity, purchase price and the total of the prices
// (not multiplied by the quantities).
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationconsommables : public ListeDeMateriels {
    Q_OBJECT
public:
    explicit TVisualisationconsommables(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
};

extern TVisualisationconsommables* Visualisationconsommables;
