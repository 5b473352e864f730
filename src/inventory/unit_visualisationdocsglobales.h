// Every document with its author and storage place.
#pragma once

#include "common/listefiltree.h"

class TVisualisationglobaledocs : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationglobaledocs(QWidget* parent = nullptr);

protected:
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationglobaledocs* Visualisationglobaledocs;
