// The lists of equipment and of documentation open their records in their own
// editor; four equipment lists are the same list of items with their storage
// place, each with its own statement, and two documentation lists the same list
// of documents with their author and storage place.
#pragma once

#include "common/listefiltree.h"

class ListeDeMateriels : public ListeFiltree {
    Q_OBJECT
protected:
    using ListeFiltree::ListeFiltree;
    FenetreEdition* Editeur() const override;
};

class ListeDeDocuments : public ListeFiltree {
    Q_OBJECT
protected:
    using ListeFiltree::ListeFiltree;
    FenetreEdition* Editeur() const override;
};

// Columns "Materiel", "Désignation", "Rangement", sorted by storage place.
class ListeParRangement : public ListeDeMateriels {
    Q_OBJECT
protected:
    ListeParRangement(QWidget* parent, const QString& nom, const QString& legende, const QString& instruction);
    void Completer(int n) override;
};

// Columns "Titre", "Auteur", "Rangement", "Description du rangement": every
// document joined to its author and storage place, the statement ending with
// `fin` (a condition, then the order); an empty `fin` leaves the statement to
// Instruction().
class ListeDocumentsParRangement : public ListeDeDocuments {
    Q_OBJECT
protected:
    ListeDocumentsParRangement(QWidget* parent, const QString& nom, const QString& legende, const QString& fin,
                               QLayout* enHaut = nullptr);
    // The statement for `fin`.
    static QString InstructionPour(const QString& fin);
};
