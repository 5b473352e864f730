// The items lent, with the contact they are lent to.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationmaterielspretes : public ListeDeMateriels {
    Q_OBJECT
public:
    explicit TVisualisationmaterielspretes(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
};

extern TVisualisationmaterielspretes* Visualisationmaterielspretes;
