// The consumables with their remaining quantity, purchase price and the total of the prices
// (not multiplied by the quantities).
#pragma once

#include "common/listefiltree.h"

class TVisualisationconsommables : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationconsommables(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationconsommables* Visualisationconsommables;
