// The equipment editor: one prop or piece of equipment, created, edited, or shown
// read-only, possibly while the caller walks its list with the two arrows.
#pragma once

#include "inventory/editeurinventaire.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RequeteSql;

class TEditionmateriel : public EditeurInventaire {
    Q_OBJECT
public:
    TEditionmateriel();

    qint64 IdMateriel = 0;

    void DefinirIdFiche(qint64 id) override { IdMateriel = id; }

    QLineEdit* Edit2 = nullptr;   // designation
    QLineEdit* Edit3 = nullptr;   // quantite
    QLineEdit* Edit6 = nullptr;   // supplier's name
    QLineEdit* Edit7 = nullptr;   // storage place's name
    QLineEdit* Edit8 = nullptr;   // borrower's name
    QLineEdit* Edit9 = nullptr;   // url
    QCheckBox* CheckBox1 = nullptr;   // isConsommable
    QCheckBox* CheckBox2 = nullptr;   // isAcommander
    QCheckBox* CheckBox3 = nullptr;   // isHS
    QCheckBox* CheckBox4 = nullptr;   // isMaintenance

    QPushButton* BitBtn4 = nullptr;    // end the loan
    QPushButton* BitBtn5 = nullptr;    // clear the supplier
    QPushButton* BitBtn6 = nullptr;    // clear the storage place
    QPushButton* BitBtn7 = nullptr;    // view the supplier
    QPushButton* BitBtn8 = nullptr;    // storage-place note
    QPushButton* BitBtn9 = nullptr;    // view the borrower
    QPushButton* BitBtn12 = nullptr;   // visit the address
    QPushButton* BitBtn15 = nullptr;   // web search on the designation
    QPushButton* BitBtn16 = nullptr;   // web search on the name

protected:
    qint64& IdFiche() override { return IdMateriel; }
    FenetreListe* ListeDeLaFiche() const override;
    void CopierFiche(RequeteSql& q) override;
    void LierFiche(RequeteSql& q) override;
    void PreparerMode() override;
};

extern TEditionmateriel* Editionmateriel;
