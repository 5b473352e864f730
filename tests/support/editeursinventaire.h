// Driving the equipment and documentation editors from their inventories: the
// editor opened on a new record or on a listed one, and the checks both editors
// share on the record's name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class EditeurInventaire;
class ListeAvecEditeur;
class QDialog;

namespace Soutien {

struct EditeurDInventaire {
    QString item;                 // the menu item that shows the list
    ListeAvecEditeur* liste;
    EditeurInventaire* editeur;
    QList<QDialog*> filles;       // windows the editor may open and leave showing
    QString table;
    QString messageDoublon;       // the refusal of a name another record holds
};

// Runs `f` inside the editor opened from its list: in creation mode when `nom`
// is empty, else on the listed record named `nom`. Whatever `f` leaves open is
// then closed, the editor and the list included.
void DansEditeur(const EditeurDInventaire& e, const QString& nom, const std::function<void()>& f);

// With the records (1, `premier`) and (2, 'Épée') stored: `saisi` typed as the
// name of a new record (`ouvert` empty) or of the record named `ouvert`, then
// "Valider". A refused name keeps the editor open on the trimmed name with the
// duplicate message, and stores nothing.
void VerifierNomEnDouble(const EditeurDInventaire& e, const QString& premier, const QString& ouvert,
                         const QString& saisi, bool refuse);

// A name of blanks greys "Valider", keeps the editor open and changes nothing.
void VerifierNomVide(const EditeurDInventaire& e, const QString& nom);

// The record 7 of the editor's table, of link kind `dest`, tagged 'Balles' and
// 'Cartes': renamed, 'Balles' removed and 'Dés' added, whose link row the
// database refuses, then "Valider". The failure is shown; after "Fermer" the file
// holds the new name and the two tags it had, nothing of the half-done rewrite.
void VerifierReecritureEnEchec(const EditeurDInventaire& e, int dest);

} // namespace Soutien
