// The sequences (running orders of routines): list, search by name or
// description, add, edit, delete.
#pragma once

#include "common/listeavecediteur.h"

class TGestionenchainements : public ListeAvecCompte {
    Q_OBJECT
public:
    TGestionenchainements();

    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestionenchainements* Gestionenchainements;
