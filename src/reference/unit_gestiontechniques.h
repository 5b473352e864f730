// The magic techniques: list, search, add, edit, delete.
#pragma once

#include "common/listeavecediteur.h"

class TGestiontechniques : public ListeAvecEditeur {
    Q_OBJECT
public:
    TGestiontechniques();

    void RemplirGrille() override;

    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestiontechniques* Gestiontechniques;
