// One web link: created, edited, or shown read-only while a caller walks its list.
#pragma once

#include "common/fenetreedition.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TEditionlien : public FenetreEdition {
    Q_OBJECT
public:
    TEditionlien();

    qint64 IdLien = 0;
    void DefinirIdFiche(qint64 id) override { IdLien = id; }

    QLineEdit* Edit1 = nullptr;         // name
    QLineEdit* Edit2 = nullptr;         // address
    QPushButton* BitBtn12 = nullptr;    // visit the address
    QPlainTextEdit* Memo1 = nullptr;    // description
    QPushButton* Button1 = nullptr;     // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;     // "Annuler"
    QPushButton* BitBtn14 = nullptr;    // previous record
    QPushButton* BitBtn3 = nullptr;     // next record

    void Button1Click();
    void BitBtn12Click();

protected:
    void FormShow() override;

private:
    void Edit1Change();
    void ChargerLien();
};

extern TEditionlien* Editionlien;
