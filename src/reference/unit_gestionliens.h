// The collection of web links: list, search, visit, add, edit, delete.
#pragma once

#include "common/fenetreliste.h"

class QLabel;
class QPushButton;

class TGestionliens : public FenetreListe {
    Q_OBJECT
public:
    TGestionliens();

    QLabel* Label1 = nullptr;          // count line under the grid
    QPushButton* BitBtn12 = nullptr;   // visit
    QPushButton* BitBtn4 = nullptr;    // search
    QPushButton* BitBtn3 = nullptr;    // edit
    QPushButton* BitBtn1 = nullptr;    // add
    QPushButton* BitBtn2 = nullptr;    // delete
    QPushButton* Button1 = nullptr;    // "Fermer"

    // The search also covers the description.
    bool RechercheEtendue = false;

    void RemplirGrille() override;

    void BitBtn12Click();
    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TGestionliens* Gestionliens;
