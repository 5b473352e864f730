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

// Appending rows one at a time after the grid's last row, inside one grid update:
// the row count doubles whenever the next row reaches it and is trimmed to the
// last appended row + 1 when the appender ends, also when a failure leaves early
// (the rows appended so far stay and the update always ends).
class AjoutLignesGrille {
public:
    explicit AjoutLignesGrille(GrilleTexte* grille);
    ~AjoutLignesGrille();
    AjoutLignesGrille(const AjoutLignesGrille&) = delete;
    AjoutLignesGrille& operator=(const AjoutLignesGrille&) = delete;

    // The number of the new, empty row.
    int Ajouter();
    int Ajoutees() const { return m_ajoutees; }

private:
    GrilleTexte* m_grille;
    int m_derniere;
    int m_ajoutees = 0;
};
