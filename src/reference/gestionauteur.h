// The list of authors and creators. Unlike the other create-only tables, an
// author's name can be changed here (by id, so every document, routine and
// technique shows the new name); a deletion leaves them without author.
#pragma once

#include "common/fenetreliste.h"

class QPushButton;
class QToolButton;

class TGestionauteurs : public FenetreListe {
    Q_OBJECT
public:
    TGestionauteurs();

    QToolButton* BitBtn4;   // search
    QToolButton* BitBtn1;   // add
    QToolButton* BitBtn3;   // rename
    QToolButton* BitBtn2;   // delete
    QPushButton* Button1;   // "Fermer"

    void RemplirGrille() override;
    void BitBtn3Click();
    void BitBtn2Click();
};

extern TGestionauteurs* Gestionauteurs;
