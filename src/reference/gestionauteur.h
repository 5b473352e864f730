// The list of authors and creators. Unlike the other create-only tables, an
// author's name can be changed here (by id, so every document, routine and
// technique shows the new name); a deletion leaves them without author.
#pragma once

#include "common/listecreationseule.h"

class QToolButton;

class TGestionauteurs : public ListeCreationSeule {
    Q_OBJECT
public:
    TGestionauteurs();

    QToolButton* BitBtn3 = nullptr;   // rename

    void RemplirGrille() override;
    void BitBtn3Click();
};

extern TGestionauteurs* Gestionauteurs;
