// The supplier editor: creates a supplier, changes one, or shows one read-only.
// The caller sets the mode (and IdFournisseur outside creation) before showing it.
#pragma once

#include "common/fenetreedition.h"

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;

class Teditfournisseur : public FenetreEdition {
    Q_OBJECT
public:
    explicit Teditfournisseur(QWidget* parent = nullptr);

    QString IdFournisseur;   // the record shown, as decimal text (not read in creation)
    void DefinirIdFiche(qint64 id) override { IdFournisseur = QString::number(id); }

    QLineEdit* Edit1 = nullptr;    // nom
    QLineEdit* Edit2 = nullptr;    // nom_contact
    QLineEdit* Edit3 = nullptr;    // adresse
    QLineEdit* Edit4 = nullptr;    // adresse_suite
    QLineEdit* Edit5 = nullptr;    // codepostal
    QLineEdit* Edit6 = nullptr;    // ville
    QLineEdit* Edit7 = nullptr;    // pays
    QLineEdit* Edit8 = nullptr;    // tel
    QLineEdit* Edit9 = nullptr;    // email
    QLineEdit* Edit10 = nullptr;   // site
    QPushButton* BitBtn15 = nullptr;   // visit the site
    QPushButton* Button1 = nullptr;    // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;    // "Annuler"

    void Button1Click();
    void BitBtn15Click();

protected:
    void FormShow() override;

private:
    void Charger();
    QList<QLineEdit*> m_edits;
};

extern Teditfournisseur* editfournisseur;

// The supplier editor, read-only, on record `id` (nothing below 1). Nothing either
// while that editor is already showing further down: opening it again would turn
// the edited record read-only and lose its changes.
void VoirFournisseur(qint64 id);
