// Opening the records of a list in their editor, from the caller's side.
//
//   OuvrirLigneSelectionnee(StringGrid1, Editionmateriel);   // one record, no arrows
//   OuvrirLigneEnConsultation(StringGrid1, editiontour);     // the same, read-only
//   ParcourirListe(StringGrid1, Editionmateriel);            // edit, walking with the arrows
//   ParcourirListe(grille, [&](int ligne) -> FenetreEdition* {  // an editor chosen per row
//       FenetreEdition* e = editeurDeLaLigne(ligne);
//       e->DefinirModeConsultation();
//       e->DefinirIdFiche(grille->Cells(0, ligne).toLongLong());
//       return e;
//   });
//
// Nothing happens unless the grid holds a selected record (column `colonneCle` of
// row 1 not empty when row 1 is selected). The walk follows the rows as shown
// (after a sort by a column title too): after each showing, an arrow pressed in
// the editor moves the selection one row up or down, when there is one, and the
// editor opens again on the selected row. The loop never refills the list: the
// editor's save refreshes it and keeps the row number, and the walk moves from
// there. It ends when the editor closes without an arrow flag, or when the list
// no longer holds any record.
#pragma once

#include <QtGlobal>
#include <functional>

class FenetreEdition;
class GrilleTexte;

// Readies the editor for the record of grid row `ligne` (its mode and its id) and
// returns it; the loop sets the navigation flags and shows it. A null editor
// (a row no editor opens) opens nothing and ends the walk.
using PreparerEditeur = std::function<FenetreEdition*(int ligne)>;

// The single opening: the selected row's id (column 0) in edition mode, no
// arrows; what the editor leaves in its out-flags is ignored. Returns whether
// the editor was shown.
bool OuvrirLigneSelectionnee(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle = 1);
// The same, read-only: the selected row's id (column 0) in consultation mode.
bool OuvrirLigneEnConsultation(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle = 1);

// The walking loop in edition mode on the id of column 0.
void ParcourirListe(GrilleTexte* grille, FenetreEdition* editeur, int colonneCle = 1);
// The walking loop with each row's editor prepared by `preparer`.
void ParcourirListe(GrilleTexte* grille, const PreparerEditeur& preparer, int colonneCle = 1);
