// The supplier list: the shops and makers from which props and documents were
// bought. Opens the supplier editor to add or change one; deleting a supplier
// clears it from every prop and document that named it.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;

class TGestionfournisseurs : public FenetreListe {
    Q_OBJECT
public:
    explicit TGestionfournisseurs(QWidget* parent = nullptr);

    QPushButton* BitBtn1 = nullptr;   // add
    QPushButton* BitBtn2 = nullptr;   // delete
    QPushButton* BitBtn3 = nullptr;   // edit
    QPushButton* BitBtn4 = nullptr;   // search
    QPushButton* Button1 = nullptr;   // "Fermer"

    void RemplirGrille() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
};

extern TGestionfournisseurs* Gestionfournisseurs;
