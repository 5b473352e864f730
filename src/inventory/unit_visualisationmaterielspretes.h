// The items lent, with the contact they are lent to.
#pragma once

#include "common/listefiltree.h"

class TVisualisationmaterielspretes : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationmaterielspretes(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationmaterielspretes* Visualisationmaterielspretes;
