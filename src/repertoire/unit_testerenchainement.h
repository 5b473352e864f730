// Lists the routines of a sequence in running order, each marked as already seen
// by a contact or not. Nothing is written.
#pragma once

#include "common/fenetre.h"

class ReferencesFiche;
class GrilleTexte;
class QLineEdit;
class QPushButton;

class TTesterenchainement : public FenetreModale {
    Q_OBJECT
public:
    TTesterenchainement();

    qint64 IdEnchainement = 0;
    qint64 IdPublic = 0;

    QLineEdit* Edit1 = nullptr;         // the sequence (a click chooses it)
    QLineEdit* Edit2 = nullptr;         // the contact (a click chooses it)
    GrilleTexte* StringGrid1 = nullptr; // id, name, creator, check
    QPushButton* Button1 = nullptr;     // "Tester l'enchainement"
    QPushButton* Button2 = nullptr;     // "Fermer"
    QPushButton* Button3 = nullptr;     // "Remize à zéro"

    void AfficherSelection();
    void Button1Click();
    void Button3Click();
    void StringGrid1DblClick();

protected:
    // The rows of the last test stay until the next one.
    void FormShow() override;

private:
    // The sequence (Edit1) and the contact (Edit2), each chosen by a click.
    ReferencesFiche* m_choix = nullptr;
};

extern TTesterenchainement* Testerenchainement;
