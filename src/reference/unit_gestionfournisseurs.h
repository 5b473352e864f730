// The supplier list: the shops and makers from which props and documents were
// bought. Opens the supplier editor to add or change one; deleting a supplier
// clears it from every prop and document that named it.
#pragma once

#include "common/listeavecediteur.h"

class TGestionfournisseurs : public ListeAvecEditeur {
    Q_OBJECT
public:
    explicit TGestionfournisseurs(QWidget* parent = nullptr);

    void RemplirGrille() override;

    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestionfournisseurs* Gestionfournisseurs;
