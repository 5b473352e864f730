// The contact editor: creates a contact, changes one, or shows one read-only.
// For an existing contact it also lists what the contact has borrowed and which
// routines the contact has seen.
#pragma once

#include "common/fenetreedition.h"

#include <QList>
#include <QString>

class GrilleTexte;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class RequeteSql;

class Teditioncontact : public FenetreEdition {
    Q_OBJECT
public:
    explicit Teditioncontact(QWidget* parent = nullptr);

    QString IdContact;   // the record shown, as decimal text (not read in creation)
    void DefinirIdFiche(qint64 id) override { IdContact = QString::number(id); }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // "Contact"
    QWidget* TabSheet2 = nullptr;   // "Emprunts"
    QWidget* TabSheet3 = nullptr;   // "Routines vues"

    QLineEdit* Edit2 = nullptr;    // nom
    QLineEdit* Edit3 = nullptr;    // adresse
    QLineEdit* Edit4 = nullptr;    // adresse_suite
    QLineEdit* Edit5 = nullptr;    // codepostal
    QLineEdit* Edit6 = nullptr;    // ville
    QLineEdit* Edit7 = nullptr;    // pays
    QLineEdit* Edit8 = nullptr;    // tel
    QLineEdit* Edit12 = nullptr;   // fax
    QLineEdit* Edit9 = nullptr;    // email
    QLineEdit* Edit10 = nullptr;   // site
    QLineEdit* Edit11 = nullptr;   // commentaire
    QLineEdit* Edit13 = nullptr;   // siret
    QCheckBox* CheckBox1 = nullptr;   // isArtiste
    QCheckBox* CheckBox2 = nullptr;   // isClient
    QCheckBox* CheckBox3 = nullptr;   // isProspection
    QCheckBox* CheckBox4 = nullptr;   // isAdministration
    QPushButton* BitBtn15 = nullptr;  // visit the site

    GrilleTexte* StringGrid4 = nullptr;   // loans: id (hidden), name, type
    GrilleTexte* StringGrid5 = nullptr;   // routines seen: id (hidden), name

    QPushButton* Button1 = nullptr;   // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;   // "Annuler"

    void Button1Click();
    void BitBtn15Click();
    void StringGrid4DblClick();
    void StringGrid5DblClick();

protected:
    void FormShow() override;

private:
    void Charger();
    void ChargerEmprunts(qint64 id);
    void ChargerRoutinesVues(qint64 id);
    void OuvrirMaterielEnConsultation(qint64 idMateriel);
    void OuvrirMediaEnConsultation(qint64 idMedia);
    void OuvrirRoutineEnConsultation(qint64 idRoutine);
    QList<QLineEdit*> m_edits;
    QList<QCheckBox*> m_cases;
};

extern Teditioncontact* editioncontact;

// The contact editor, read-only, on record `id` (nothing below 1). Nothing either
// while that editor is already showing further down: opening it again would turn
// the edited record read-only and lose its changes.
void VoirContact(qint64 id);
