// The searches driven by a list of up to 20 chosen entries (tags, techniques,
// keywords): the list with its add and remove buttons, the any-mode / all-mode
// choice, "Rechercher" and "Effacer" above the shared result grid.
#pragma once

#include "search/fenetrerecherche.h"

class QRadioButton;

struct TextesListe {
    QString nomObjet;
    QString legende;
    QString titreListe;
    QString bulleAjout;
    QString bulleSuppression;
    QString choixUn;     // RadioButton1
    QString choixTous;   // RadioButton2
};

class RechercheParListe : public FenetreRecherche {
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

    virtual void BitBtn1Click() = 0;
    virtual void BitBtn2Click() = 0;
    virtual void Button1Click() = 0;
    virtual void Button3Click() = 0;

protected:
    RechercheParListe(const TextesListe& textes, bool avecLiens);

    // The number of entries of the chosen list (an empty first row counts none).
    int Choisis() const;
    // Refuses a new entry once the list holds the limit: shows `message` and says so.
    bool ListePleine(const QString& message) const;
    // The row that takes a new entry: row 1 of an empty list, else a new last row.
    int NouvelleLigne();
    // What joins two sub-selects: "  UNION " in any-mode, "  INTERSECT " in all-mode.
    QString Liaison() const;
};
