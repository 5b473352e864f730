// The lists whose records are added and changed in an editor window: a search
// button, "add" and "edit" buttons that open the editor, a "delete" button and
// "Fermer"; a double click edits too. The grid's first column holds the hidden
// record id. Each list gives its texts, its statements and what its buttons do.
#pragma once

#include "common/fenetreliste.h"

#include <QStringList>

class QLabel;
class QPushButton;

struct TextesListeEditeur {
    QString nom;                // object name
    QString caption;
    QStringList titres;         // column titles, the hidden id's first
    QString imageRecherche;     // picture of the search button
    QString bulleRecherche;
    QString bulleAjout;
    QString bulleEdition;
    QString bulleSuppression;
    QString questionRecherche = {};  // for the short search prompt
    int colonneSuppression = 1; // the cell that must hold something for a deletion
};

class ListeAvecEditeur : public FenetreListe {
    Q_OBJECT
public:
    explicit ListeAvecEditeur(const TextesListeEditeur& textes, QWidget* parent = nullptr);

    QPushButton* BitBtn4 = nullptr;   // search
    QPushButton* BitBtn1 = nullptr;   // add
    QPushButton* BitBtn3 = nullptr;   // edit
    QPushButton* BitBtn2 = nullptr;   // delete
    QPushButton* Button1 = nullptr;   // "Fermer"

    // The short search prompt; lists with a wider search give their own.
    virtual void BitBtn4Click();
    virtual void BitBtn1Click() = 0;
    // Opens the editor on the selected record, if any.
    virtual void BitBtn3Click();
    // Deletes the selected record, if any, then selects the row above it.
    void BitBtn2Click();

protected:
    // Shows the editor on the record whose id is given.
    virtual void Editer(const QString& id) = 0;
    // Asks and deletes; false when nothing was deleted.
    virtual bool Supprimer(qint64 id, const QString& nom) = 0;

private:
    int m_colonneSuppression;
    QString m_questionRecherche;
};

// A list of named records (id and name) with the count line under its grid.
struct TextesListeAvecCompte {
    TextesListeEditeur liste;
    QString tout;           // the statement without a search text
    QString filtre;         // with one, :clausewhere bound to it
    QString enregistres;    // count line without a search: n + this
    QString trouves;        // with one: "Résultat de la recherche : " + n + this
};

class ListeAvecCompte : public ListeAvecEditeur {
    Q_OBJECT
public:
    // "Fermer" keeps the search for the next showing.
    explicit ListeAvecCompte(const TextesListeAvecCompte& textes, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;   // the count

    // The grid filled with "id" and "nom" through `tout` or `filtre`, then the count line.
    void RemplirGrille() override;

private:
    TextesListeAvecCompte m_textes;
};
