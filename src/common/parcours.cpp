/*
 * Opens grid rows in an editor window, either once (in edition or consultation mode) or in a loop
 * that reopens the editor as its arrow flags move the grid's selection. Each entry first checks
 * that the grid holds a selected record, and the record's id is read from column 0 of the row.
 * enEdition is the default preparation shared by the single edition opening and the edition walk.
 */
#include "common/parcours.h"

#include "common/fenetreedition.h"
#include "common/grille.h"

namespace {
// Sets edition mode and the id from column 0 of `ligne`, then returns the same editor so that it
// fits PreparerEditeur.
FenetreEdition* enEdition(GrilleTexte* grille, FenetreEdition* editeur, int ligne)
{
    editeur->DefinirModeEdition();
    editeur->DefinirIdFiche(grille->Cells(0, ligne).toLongLong());
    return editeur;
}
} // namespace

bool OuvrirLigneSelectionnee(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle)
{
    if (!grille->EnregistrementSelectionne(colonneCle))
        return false;
    enEdition(grille, editeur, grille->Row());
    editeur->SansNavigation();
    editeur->ShowModal();
    return true;
}

bool OuvrirLigneEnConsultation(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle)
{
    if (!grille->EnregistrementSelectionne(colonneCle))
        return false;
    editeur->DefinirModeConsultation();
    editeur->SansNavigation();
    editeur->DefinirIdFiche(grille->Cells(0, grille->Row()).toLongLong());
    editeur->ShowModal();
    return true;
}

void ParcourirListe(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle)
{
    ParcourirListe(grille, [grille, editeur](int ligne) { return enEdition(grille, editeur, ligne); }, colonneCle);
}

void ParcourirListe(GrilleTexte* grille, const PreparerEditeur& preparer, int colonneCle)
{
    if (!grille->EnregistrementSelectionne(colonneCle))
        return;
    for (;;) {
        const int ligne = grille->Row();
        FenetreEdition* editeur = preparer(ligne);
        if (!editeur)
            return;   // a row that no editor opens
        // The out-flags are cleared before each showing, so a flag left by the previous showing
        // cannot move the selection again.
        editeur->AllerPrecedent = false;
        editeur->AllerSuivant = false;
        // Row 0 holds the titles, so a previous record exists from row 2 on. For example, with
        // RowCount 5 (records on rows 1 to 4), row 4 gets no next arrow.
        editeur->APrecedent = ligne >= 2;
        editeur->ASuivant = ligne < grille->RowCount() - 1;
        editeur->ShowModal();

        const bool precedent = editeur->AllerPrecedent;
        const bool suivant = editeur->AllerSuivant;
        // The bounds are checked again on the grid's current row, since a save during the showing
        // may have refilled the list.
        if (precedent && grille->Row() >= 2)
            grille->SetRow(grille->Row() - 1);
        if (suivant && grille->Row() < grille->RowCount() - 1)
            grille->SetRow(grille->Row() + 1);
        if (!precedent && !suivant)
            return;
        // A save may have emptied the list (the last record left the search):
        // there is nothing more to open.
        if (grille->RowCount() <= 1 || grille->Row() < 1)
            return;
    }
}
