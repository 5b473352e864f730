// The list of tags ("balises"): searched on name, deleted by name together with
// every link that attaches the tag to equipment, a document or a routine.
#pragma once

#include "common/listecreationseule.h"

class TGestioncategories : public ListeCreationSeule {
    Q_OBJECT
public:
    TGestioncategories();

    void RemplirGrille() override;
};

extern TGestioncategories* Gestioncategories;
