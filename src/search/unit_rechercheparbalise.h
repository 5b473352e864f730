// The records (equipment, documentation, routines) that carry chosen tags.
#pragma once

#include "search/recherchelien.h"

class TRechercheparbalise : public RechercheParLien {
    Q_OBJECT
public:
    TRechercheparbalise();
};

extern TRechercheparbalise* Rechercheparbalise;
