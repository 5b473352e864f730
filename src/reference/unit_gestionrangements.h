// The list of storage places: searched on name and description, deleted by name
// (equipment and documents that used a deleted place are left without one).
#pragma once

#include "common/listecreationseule.h"

class TGestionRangements : public ListeCreationSeule {
    Q_OBJECT
public:
    TGestionRangements();

    void RemplirGrille() override;
};

extern TGestionRangements* GestionRangements;
