// Filling a grid from a query: the one routine behind every list of the program.
#pragma once

#include <QStringList>
#include <functional>

class GrilleTexte;
class RequeteSql;

// Copies every row of the open query `q` into the grid, from row 1: column c of the
// grid receives the field named champs[c] (an empty name leaves that column empty).
// The row count doubles whenever it is reached and is trimmed to the rows read + 1
// at the end, also when reading fails. `parLigne` (optional) is called for each row
// after its cells are written, with the query still on that row.
// Returns the number of rows read.
int RemplirGrilleDepuisRequete(GrilleTexte* grille, RequeteSql& q, const QStringList& champs,
                               const std::function<void(int ligne)>& parLigne = {});
