// The twin searches of the records linked to chosen tags or to chosen
// techniques: a chosen list of at most 20 entries picked with the record picker,
// any-mode (a record linked to one of them) or all-mode (linked to each), and the
// results in the shared result grid.
#pragma once

#include "search/fenetrerecherche.h"

class QRadioButton;

struct TextesRechercheLien {
    QString nomObjet;
    QString legende;
    QString table;             // the picked table: "categorie" or "techniques"
    QString sousSelection;     // the link sub-select, the id appended
    QString titreListe;
    QString bulleAjout;
    QString bulleSuppression;
    QString choixUn;           // RadioButton1
    QString choixTous;         // RadioButton2
    QString messageLimite;
    bool compteEffaceALAffichage;   // whether showing the window clears Label1 too
};

class RechercheParLien : public FenetreRecherche {
    Q_OBJECT
public:
    static constexpr int kLimite = 20;

    GrilleTexte* StringGrid1 = nullptr;   // the chosen list
    QPushButton* BitBtn1 = nullptr;       // add
    QPushButton* BitBtn2 = nullptr;       // remove
    QRadioButton* RadioButton1 = nullptr; // any-mode
    QRadioButton* RadioButton2 = nullptr; // all-mode
    QPushButton* Button1 = nullptr;       // "Rechercher"
    QPushButton* Button3 = nullptr;       // "Effacer"

    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();
    void Button3Click();

    // The statement of the link query for the chosen list as it stands.
    QString InstructionLiens() const;

protected:
    explicit RechercheParLien(const TextesRechercheLien& textes);
    void FormShow() override;

private:
    TextesRechercheLien m_textes;
};
