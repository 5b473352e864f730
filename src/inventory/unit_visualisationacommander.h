// The items to order; a consumable shows its remaining quantity.
#pragma once

#include "common/listefiltree.h"

class TVisualisationAcommander : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationAcommander(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationAcommander* VisualisationAcommander;
