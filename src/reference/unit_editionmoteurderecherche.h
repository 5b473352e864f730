// One web search engine: its name, its address template and whether the editors'
// search menus offer it.
#pragma once

#include "common/fenetreedition.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TEditionmoteurderecherche : public FenetreEdition {
    Q_OBJECT
public:
    TEditionmoteurderecherche();

    qint64 IdMoteur = 0;   // ModeCreation or ModeEdition is set by the caller
    void DefinirIdFiche(qint64 id) override { IdMoteur = id; }

    QLineEdit* Edit1 = nullptr;      // name
    QLineEdit* Edit2 = nullptr;      // address template
    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // active
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;  // "Valider"
    QPushButton* Button2 = nullptr;  // "Annuler"

    void Button1Click();
    void Button2Click();

    // Whether a template may be saved: as typed, nothing trimmed, it must start
    // with "http://" or "https://" (letters A-Z in any case) and be at least 8
    // bytes long.
    static bool AdresseAcceptable(const QString& url);

    // "Annuler", Escape and the close box leave without saving.
    void reject() override;

protected:
    void FormShow() override;

private:
    void Edit1Change();
};

extern TEditionmoteurderecherche* Editionmoteurderecherche;
