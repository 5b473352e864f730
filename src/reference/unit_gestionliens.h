// The collection of web links: list, search, visit, add, edit, delete.
#pragma once

#include "common/listeavecediteur.h"

class QLabel;
class QPushButton;

class TGestionliens : public ListeAvecEditeur {
    Q_OBJECT
public:
    TGestionliens();

    QLabel* Label1 = nullptr;          // count line under the grid
    QPushButton* BitBtn12 = nullptr;   // visit

    // The search also covers the description.
    bool RechercheEtendue = false;

    void RemplirGrille() override;

    void BitBtn12Click();
    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TGestionliens* Gestionliens;
