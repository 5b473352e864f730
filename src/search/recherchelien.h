// The twin searches of the records linked to chosen tags or to chosen
// techniques: the entries picked with the record picker, a record found when
// linked to one of them (any-mode) or to each (all-mode).
#pragma once

#include "search/rechercheparliste.h"

struct TextesRechercheLien {
    TextesListe liste;
    QString table;             // the picked table: "categorie" or "techniques"
    QString sousSelection;     // the link sub-select, the id appended
    QString messageLimite;
    bool compteEffaceALAffichage;   // whether showing the window clears Label1 too
};

class RechercheParLien : public RechercheParListe {
    Q_OBJECT
public:
    void BitBtn1Click() override;
    void BitBtn2Click() override;
    void Button1Click() override;
    void Button3Click() override;

    // The statement of the link query for the chosen list as it stands.
    QString InstructionLiens() const;

protected:
    explicit RechercheParLien(const TextesRechercheLien& textes);
    void FormShow() override;

private:
    TextesRechercheLien m_textes;
};
