// The record picker: a modal list of candidate records through which a window
// links a record of another table. The caller supplies the SQL (a query for all
// rows and one narrowed by ":recherche"); the picker lists the names, narrows the
// list 250 ms after the last keystroke, can create a record on the spot, and
// returns the chosen id (> 0), 0 when "Sélectionner" found no valid row, or -1
// when the user left it.
//
// Two separate instances exist (the general picker and the author one), because a
// window opened from one picker may itself open the other while the first is shown.
#pragma once

#include "common/choixenregistrement.h"
#include "common/fenetre.h"

#include <QString>
#include <memory>

class GrilleTexte;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class RequeteSql;

class SelecteurEnregistrement : public FenetreModale {
    Q_OBJECT
public:
    ~SelecteurEnregistrement() override;

    // At most this many rows are read and listed; a list that reaches it says so in
    // the caption.
    static constexpr int kLignesAffichees = 10000;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    GrilleTexte* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;   // "Annuler"
    QPushButton* Button2 = nullptr;   // "Sélectionner"
    QTimer* TimerRecherche = nullptr;
    RequeteSql* SQLQuery1 = nullptr;  // the picker's own query on the main connection

    // The arguments of the current call.
    QString RequeteTout;
    QString RequeteRecherche;
    QString ChampTri;
    int TypeAjout = 0;
    int AvecCreateur = 0;

    // The result of the current call.
    qint64 IdSelection = -1;

    // Fills the list with `requete` (narrowed by the search text when `filtre`).
    void RemplirListe(const QString& requete, bool filtre);

    // The sort column is pasted into the statement: only a plain column name is taken.
    static bool ColonneTriValide(const QString& colonne);

protected:
    SelecteurEnregistrement(const QString& nomObjet, const QString& legende, bool colonneCreateur);

    qint64 Selectionner(const QString& requeteTout, const QString& requeteRecherche, const QString& champTri,
                        int typeAjout, int avecCreateur);

    void showEvent(QShowEvent* e) override;

private:
    void Edit1Change();
    void TimerRechercheTimer();
    void RemplirSelonRecherche();
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void StringGrid1DblClick();
    void PoserTitres();
    bool LigneValide() const;
    qint64 IdLigneSelectionnee() const;

    QString m_legende;
    bool m_colonneCreateur;
    bool m_gardeDoubleClic = false;
    std::unique_ptr<RequeteSql> m_requete;
};

class Trecherchesql : public SelecteurEnregistrement, public ChoixEnregistrement {
    Q_OBJECT
public:
    Trecherchesql();
    ~Trecherchesql() override;
    qint64 SelectionnerAffectation(const QString& requeteTout, const QString& requeteRecherche,
                                   const QString& champTri, int typeAjout, int avecCreateur) override;
};

// The storage place's name and description in the storage message, read through
// the record picker's own query.
void MontrerInfosRangement(qint64 id);

extern Trecherchesql* recherchesql;
