// The documentation inventory: every document with its author, by title or by
// date of addition, searched, created, deleted with its links, and opened in the
// documentation editor, whose arrows walk the list.
#pragma once

#include "common/listeavecediteur.h"

class QCheckBox;
class QLabel;

class TInventairemedias : public ListeAvecEditeur {
    Q_OBJECT
public:
    TInventairemedias();

    QCheckBox* CheckBox2 = nullptr;   // "Trier par date d'ajout"
    QLabel* Label1 = nullptr;         // the count line
    bool RechercheEtendue = false;    // the search also covers contents, remarks and the author

    void RemplirGrille() override;
    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;
};

extern TInventairemedias* Inventairemedias;
