// The documentation and routine records that carry chosen techniques.
#pragma once

#include "search/recherchelien.h"

class TRecherchepartechnique : public RechercheParLien {
    Q_OBJECT
public:
    TRecherchepartechnique();
};

extern TRecherchepartechnique* Recherchepartechnique;
