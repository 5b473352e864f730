// The documents lent, with their author and the contact they are lent to.
#pragma once

#include "inventory/listesinventaire.h"

class TVisualisationdocspretes : public ListeDeDocuments {
    Q_OBJECT
public:
    explicit TVisualisationdocspretes(QWidget* parent = nullptr);
};

extern TVisualisationdocspretes* Visualisationdocspretes;
