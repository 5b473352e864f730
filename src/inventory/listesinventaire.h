// The lists of equipment and of documentation open their records in their own
// editor; four equipment lists are the same list of items with their storage
// place, each with its own statement.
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
