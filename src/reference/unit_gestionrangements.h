// The list of storage places: searched on name and description, deleted by name
// (equipment and documents that used a deleted place are left without one).
#pragma once

#include "common/fenetreliste.h"

class QPushButton;
class QToolButton;

class TGestionRangements : public FenetreListe {
    Q_OBJECT
public:
    TGestionRangements();

    QToolButton* BitBtn4;   // search
    QToolButton* BitBtn1;   // add
    QToolButton* BitBtn2;   // delete
    QPushButton* Button1;   // "Fermer"

    void RemplirGrille() override;
    void BitBtn2Click();
};

extern TGestionRangements* GestionRangements;
