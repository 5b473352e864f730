// The documentation inventory: every document with its author, by title or by
// date of addition, searched, created, deleted with its links, and opened in the
// documentation editor, whose arrows walk the list.
#pragma once

#include "common/inventaire.h"

class TInventairemedias : public ListeInventaire {
    Q_OBJECT
public:
    TInventairemedias();

    void RemplirGrille() override;
    void BitBtn1Click() override;

protected:
    FenetreEdition* Editeur() override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TInventairemedias* Inventairemedias;
