// The equipment inventory: every prop and piece of equipment by name or by date
// of addition, searched, created, deleted with its links, and opened in the
// equipment editor, whose arrows walk the list.
#pragma once

#include "common/inventaire.h"

class TInventairemateriel : public ListeInventaire {
    Q_OBJECT
public:
    TInventairemateriel();

    void RemplirGrille() override;
    void BitBtn1Click() override;

protected:
    FenetreEdition* Editeur() override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TInventairemateriel* Inventairemateriel;
