// What the inventories and the routine list share around their grid.
//
//   const int n = RemplirGrilleDepuisRequete(StringGrid1, q, {"id", "nom", "designation", "isImport"});
//   MarquerImports(StringGrid1, 3);   // column 3 becomes "1"/"0", its "1" rows grey
//   Label1->setText(LigneDeCompte(n, !TexteRecherche.isEmpty(),
//                                 " matériel(s) enregistré(s)  ", " matériel(s)  "));
#pragma once

#include <QString>

class GrilleTexte;

// The rows a list reads at most ("LIMIT 100000").
inline constexpr int kLignesMaxListe = 100000;

// The count line under a list: n + `enregistres` without a search,
// "Résultat de la recherche : " + n + `trouves` with one; a list cut at
// kLignesMaxListe rows adds "- liste tronquée, affinez la recherche  ".
QString LigneDeCompte(int n, bool recherche, const QString& enregistres, const QString& trouves);

// The import mark of column `colonne`, as read from the database, becomes "1"
// when it reads as the integer 1, else "0" (NULL included), and the rows marked
// "1" are drawn in grey. One pass after the fill, in one grid update.
void MarquerImports(GrilleTexte* grille, int colonne);
