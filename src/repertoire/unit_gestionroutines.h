// The routine list: every routine with its creator, searchable (optionally in
// the detailed texts and the creator's name too), sorted by name or by date of
// addition. Adding and editing go through the routine editor, which refreshes
// this list after each save; editing walks the list with the editor's arrows.
#pragma once

#include "common/listeavecediteur.h"

class QCheckBox;
class QLabel;

class TGestionroutines : public ListeAvecEditeur {
    Q_OBJECT
public:
    TGestionroutines();

    QCheckBox* CheckBox1 = nullptr;   // show the "Demo vidéo" column
    QCheckBox* CheckBox2 = nullptr;   // newest first
    QLabel* Label1 = nullptr;         // count line under the grid

    // The search also covers the detailed texts and the creator's name.
    bool RechercheEtendue = false;

    void RemplirGrille() override;

    void BitBtn4Click() override;
    void BitBtn1Click() override;

protected:
    void Editer(const QString& id) override;
    bool Supprimer(qint64 id, const QString& nom) override;

private:
    void MontrerColonneDemo();
};

extern TGestionroutines* Gestionroutines;
