// The grids of an editor that list a record's linked records (tags, techniques,
// and in the routine editor equipment, documentation, audience): column 0 the
// linked id (hidden), column 1 its name. Nothing reaches the database before the
// save rewrites the links.
//
//   const SqlLiens balises = LiensBalises(1);          // equipment's tags
//   ChargerLiens(StringGrid1, balises, IdMateriel);    // when the record is loaded
//   if (AjouterLien(StringGrid1, balises)) LiensModifies = true;   // "Ajouter"
//   if (RetirerLien(StringGrid1)) LiensModifies = true;            // "Supprimer"
//   // the save, after the record's own commit (EnregistrerFiche's apresValidation):
//   if (LiensModifies) EcrireEnGroupe([&] { EcrireLiens(StringGrid1, balises, IdMateriel); });
//
// Several grids rewritten in one save form one group: call EcrireLiens for each
// inside one EcrireEnGroupe, so that a failure part-way rolls all of them back.
#pragma once

#include <QString>
#include <QtGlobal>

class GrilleTexte;

struct SqlLiens {
    QString chargement;    // SELECT of the linked records' "id" and "nom", the record bound as ":id"
    QString tous;          // the record picker's query for every row
    QString recherche;     // the picker's query narrowed by ":recherche"
    int genreAjout = 0;    // what the picker's add button creates
    QString nom;           // "id" and "nom" of the chosen record, bound as ":id"
    QString suppression;   // deletes the record's links, the record bound as ":id"
    QString insertion;     // inserts one link: ":idcat" the linked id, ":iddest" the record
};

// Tags (lnk_categories) and techniques (lnk_techniques) of the records of kind
// `dest` (1 equipment, 2 documentation, 3 routine).
SqlLiens LiensBalises(int dest);
SqlLiens LiensTechniques(int dest);

// Empties the grid to its title row and fills it with the record's links.
void ChargerLiens(GrilleTexte* grille, const SqlLiens& sql, qint64 id);

// Asks the record picker for a record; when one is chosen it is appended unless
// the grid already holds its id, and the last row is selected. Returns whether a
// record was chosen (the links then count as changed, even when it was there).
bool AjouterLien(GrilleTexte* grille, const SqlLiens& sql);

// Removes the selected row when the grid holds a selected record. Returns
// whether a row was removed.
bool RetirerLien(GrilleTexte* grille);

// Deletes the record's links and inserts one per grid row, in grid order,
// through the shared query, without committing.
void EcrireLiens(GrilleTexte* grille, const SqlLiens& sql, qint64 id);
