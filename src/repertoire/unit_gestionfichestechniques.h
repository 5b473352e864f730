// The technical sheets: list, search by name, add, edit, delete (with their
// soundtracks, their cues and every routine or sequence that points at them).
#pragma once

#include "common/listeavecediteur.h"

class TGestionFichesTechniques : public ListeAvecCompte {
    Q_OBJECT
public:
    TGestionFichesTechniques();

    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestionFichesTechniques* GestionFichesTechniques;

// The sheet chosen in the record picker (searched by name); 0 when the picker is
// left without a choice.
qint64 ChoisirFicheTechnique();
