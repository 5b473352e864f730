// The web search engines offered by the editors' search menus: list, search, add,
// edit, delete.
#pragma once

#include "common/listeavecediteur.h"

class TGestionmoteursderecherche : public ListeAvecEditeur {
    Q_OBJECT
public:
    TGestionmoteursderecherche();

    // The search also covers the address template.
    bool RechercheEtendue = false;

    void RemplirGrille() override;

    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestionmoteursderecherche* Gestionmoteursderecherche;
