// Every item of equipment with its storage place, ordered by storage place.
#pragma once

#include "common/listefiltree.h"

class TVisualisationMateriel : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationMateriel(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationMateriel* VisualisationMateriel;
