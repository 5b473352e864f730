// The web search engines offered by the editors' search menus: list, search, add,
// edit, delete.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;

class TGestionmoteursderecherche : public FenetreListe {
    Q_OBJECT
public:
    TGestionmoteursderecherche();

    QPushButton* BitBtn4 = nullptr;   // search
    QPushButton* BitBtn3 = nullptr;   // edit
    QPushButton* BitBtn1 = nullptr;   // add
    QPushButton* BitBtn2 = nullptr;   // delete
    QPushButton* Button1 = nullptr;   // "Fermer"

    // The search also covers the address template.
    bool RechercheEtendue = false;

    void RemplirGrille() override;

    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TGestionmoteursderecherche* Gestionmoteursderecherche;
