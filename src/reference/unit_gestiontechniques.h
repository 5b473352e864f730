// The magic techniques: list, search, add, edit, delete.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;

class TGestiontechniques : public FenetreListe {
    Q_OBJECT
public:
    TGestiontechniques();

    QPushButton* BitBtn4 = nullptr;   // search
    QPushButton* BitBtn1 = nullptr;   // add
    QPushButton* BitBtn3 = nullptr;   // edit
    QPushButton* BitBtn2 = nullptr;   // delete
    QPushButton* Button1 = nullptr;   // "Fermer"

    void RemplirGrille() override;

    void BitBtn4Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();
};

extern TGestiontechniques* Gestiontechniques;
