// The items in maintenance, with their storage place.
#pragma once

#include "common/listefiltree.h"

class TVisualisationmaterielmaintenance : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationmaterielmaintenance(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationmaterielmaintenance* Visualisationmaterielmaintenance;
