// Records that a contact has seen every routine of a sequence.
#pragma once

#include "common/fenetre.h"

#include <memory>

class ReferencesFiche;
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
    // The sequence (Edit1) and the contact (Edit2), each chosen by a click.
    ReferencesFiche* m_choix = nullptr;
};

extern TAffecterpublic* Affecterpublic;
