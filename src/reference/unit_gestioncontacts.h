// The address book list. Opens the contact editor to add or change a contact;
// a contact who still has something on loan cannot be deleted.
#pragma once

#include "common/listeavecediteur.h"

class TGestioncontacts : public ListeAvecEditeur {
    Q_OBJECT
public:
    explicit TGestioncontacts(QWidget* parent = nullptr);

    void RemplirGrille() override;

    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestioncontacts* Gestioncontacts;
