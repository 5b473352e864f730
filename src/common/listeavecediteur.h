// The lists whose records are added and changed in an editor window: a search
// button, "add" and "edit" buttons that open the editor, a "delete" button and
// "Fermer"; a double click edits too. The grid's first column holds the hidden
// record id. Each list gives its texts, its statements and what its buttons do.
#pragma once

#include "common/fenetreliste.h"

#include <QStringList>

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
