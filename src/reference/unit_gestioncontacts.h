// The address book list. Opens the contact editor to add or change a contact;
// a contact who still has something on loan cannot be deleted.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;

class TGestioncontacts : public FenetreListe {
    Q_OBJECT
public:
    explicit TGestioncontacts(QWidget* parent = nullptr);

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

extern TGestioncontacts* Gestioncontacts;
