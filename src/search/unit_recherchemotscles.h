// The equipment, documentation, routines and web links whose text fields
// contain typed keywords: one pass per kind, any-mode (one of the keywords) or
// all-mode (each keyword in one of the kind's columns).
#pragma once

#include "search/rechercheparliste.h"

class TRecherchemotscles : public RechercheParListe {
    Q_OBJECT
public:
    TRecherchemotscles();

    void BitBtn1Click() override;
    void BitBtn2Click() override;
    void Button1Click() override;
    void Button3Click() override { FormShow(); }

    // The statement of pass `passe` (0 equipment, 1 documentation, 2 routines,
    // 3 web links) for the keywords as they stand; each keyword k is the
    // parameter "clausewhere" followed by k.
    QString InstructionPasse(int passe) const;

    // Removes keyword row `ligne` and numbers the rows left 1..n.
    static void SupprimerMotCle(GrilleTexte* grille, int ligne);

protected:
    void FormShow() override;

private:
    int Passe(int passe, AjoutLignesGrille& ajout);
};

extern TRecherchemotscles* Recherchemotscles;
