// The items that no routine uses (at most 10,000), with their storage place.
#pragma once

#include "common/listefiltree.h"

class TVisualisationmaterielsansroutine : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationmaterielsansroutine(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationmaterielsansroutine* Visualisationmaterielsansroutine;
