// Records that a contact has seen every routine of a sequence.
#pragma once

#include "common/fenetre.h"

#include <memory>

class ChoixParClic;
class QLineEdit;
class QPushButton;
class RequeteSql;

class TAffecterpublic : public FenetreModale {
    Q_OBJECT
public:
    TAffecterpublic();
    ~TAffecterpublic() override;

    qint64 IdEnchainement = 0;
    qint64 IdPublic = 0;

    QLineEdit* Edit1 = nullptr;      // the sequence (a click chooses it)
    QLineEdit* Edit2 = nullptr;      // the contact (a click chooses it)
    QPushButton* Button1 = nullptr;  // "Annuler"
    QPushButton* Button2 = nullptr;  // "Valider"

    void AfficherSelection();
    void Button2Click();
    // "Annuler", Escape and the close box.
    void reject() override;

protected:
    void FormShow() override;

private:
    std::unique_ptr<RequeteSql> SQLQuery1;
    ChoixParClic* m_choixEnchainement = nullptr;
    ChoixParClic* m_choixPublic = nullptr;
};

extern TAffecterpublic* Affecterpublic;
