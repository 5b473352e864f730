// The items out of service, with their storage place.
#pragma once

#include "common/listefiltree.h"

class TVisualisationmaterielhs : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationmaterielhs(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TVisualisationmaterielhs* Visualisationmaterielhs;
