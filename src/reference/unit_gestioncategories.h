// The list of tags ("balises"): searched on name, deleted by name together with
// every link that attaches the tag to equipment, a document or a routine.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;
class QToolButton;

class TGestioncategories : public FenetreListe {
    Q_OBJECT
public:
    TGestioncategories();

    QToolButton* BitBtn4;   // search
    QToolButton* BitBtn1;   // add
    QToolButton* BitBtn2;   // delete
    QPushButton* Button1;   // "Fermer"

    void RemplirGrille() override;
    void BitBtn2Click();
};

extern TGestioncategories* Gestioncategories;
