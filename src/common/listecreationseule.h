// The lists of the simple tables whose records are created in a small dialog and
// never edited there: a search button, an "add" button that opens the creation
// dialog, a "delete" button and "Fermer". A record is deleted by its name: its id
// is looked up first to detach everything that used it, then the name's row goes.
#pragma once

#include "common/fenetreliste.h"

#include <QStringList>
#include <functional>

class QPushButton;
class QToolButton;

struct TextesListeCreationSeule {
    QString nom;                  // object name
    QString caption;
    QStringList titres;           // column titles
    bool idCache = false;         // the first column holds the hidden id, the name is next
    QString bulleRecherche;
    QString bulleAjout;
    QString bulleSuppression;
    QString questionRecherche;
    QString questionSuppression;  // followed by the name and " ?"
    QString lectureId;            // SELECT id ... WHERE nom=:nom
    QStringList detachements;     // run in turn, each committed, with the id bound to parametreId
    QString parametreId;
    QString effacement;           // DELETE ... WHERE nom=:nom
};

class ListeCreationSeule : public FenetreListe {
    Q_OBJECT
public:
    // `ouvrirAssistant` shows the creation dialog (looked up when clicked: the
    // dialogs may be created after their list).
    ListeCreationSeule(const TextesListeCreationSeule& textes, std::function<void()> ouvrirAssistant,
                       QWidget* parent = nullptr);

    QToolButton* BitBtn4 = nullptr;   // search
    QToolButton* BitBtn1 = nullptr;   // add
    QToolButton* BitBtn2 = nullptr;   // delete
    QPushButton* Button1 = nullptr;   // "Fermer"

    void BitBtn2Click();

protected:
    int ColonneNom() const { return m_textes.idCache ? 1 : 0; }

private:
    TextesListeCreationSeule m_textes;
};
