// The documents lent, with their author and the contact they are lent to.
#pragma once

#include "common/listefiltree.h"

class TVisualisationdocspretes : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationdocspretes(QWidget* parent = nullptr);

protected:
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationdocspretes* Visualisationdocspretes;
