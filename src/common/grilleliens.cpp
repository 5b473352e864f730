/*
 * Builds the SQL for a record's links to categories or techniques and moves those links between a
 * grid of id and name columns and the database. ChargerLiens fills the grid from the link table.
 * AjouterLien and RetirerLien change only the grid, and EcrireLiens replaces the stored links with
 * the grid's rows. Every function shares the query object BaseCollection->SQLQuery1, clearing and
 * setting its SQL before each use.
 */
#include "common/grilleliens.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/choixenregistrement.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/remplissage.h"

namespace {
// The links of `table` records to records of kind `dest`, kept in `lien` whose
// column `colonne` holds the linked id.
SqlLiens liensVers(const QString& table, const QString& lien, const QString& colonne, int genreAjout, int dest)
{
    // The destination kind is written into the statements as a number, while record ids stay bound
    // parameters; with dest 5, loading filters on lnk_categories.dest=5.
    const QString d = QString::number(dest);
    return {
        .chargement = QStringLiteral("SELECT %1.id as id,%1.nom as nom from %1,%2 WHERE %2.dest=%3 AND "
                                     "%2.id_dest=:id AND %1.id=%2.%4 ORDER By %1.nom")
                          .arg(table, lien, d, colonne),
        .tous = QStringLiteral("select id,nom from ") + table,
        .recherche = QStringLiteral("select id,nom from ") + table + QStringLiteral(" WHERE nom LIKE :recherche"),
        .genreAjout = genreAjout,
        .nom = QStringLiteral("SELECT id,nom from ") + table + QStringLiteral(" WHERE id=:id"),
        .suppression = QStringLiteral("DELETE FROM %1 WHERE dest=%2 AND id_dest=:id").arg(lien, d),
        .insertion = QStringLiteral("INSERT INTO %1 (%2,dest,id_dest) VALUES (:idcat,%3,:iddest)").arg(lien, colonne, d),
    };
}
} // namespace

SqlLiens LiensBalises(int dest)
{
    return liensVers(QStringLiteral("categorie"), QStringLiteral("lnk_categories"), QStringLiteral("id_categorie"), 2,
                     dest);
}

SqlLiens LiensTechniques(int dest)
{
    return liensVers(QStringLiteral("techniques"), QStringLiteral("lnk_techniques"), QStringLiteral("id_technique"), 6,
                     dest);
}

void ChargerLiens(GrilleTexte* grille, const SqlLiens& sql, qint64 id)
{
    grille->Vider();
    // Cutting the grid to its titles row before filling leaves no link of the previously loaded
    // record.
    grille->SetRowCount(1);
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(sql.chargement);
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    RemplirGrilleDepuisRequete(grille, q, {QStringLiteral("id"), QStringLiteral("nom")});
    q.Close();
}

bool AjouterLien(GrilleTexte* grille, const SqlLiens& sql)
{
    const qint64 id = ChoixReferences->SelectionnerAffectation(sql.tous, sql.recherche, QStringLiteral("nom"),
                                                               sql.genreAjout, 0);
    // A non-positive id means nothing was chosen: the grid is left as it was and false is
    // returned.
    if (id <= 0)
        return false;
    const QString texteId = QString::number(id);
    bool present = false;
    // An id already in column 0 is not added twice, yet true is still returned and the last row
    // selected.
    for (int r = 0; r < grille->RowCount() && !present; ++r)
        present = grille->Cells(0, r) == texteId;
    if (!present) {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(sql.nom);
        q.ParamEntier(QStringLiteral(":id"), id);
        q.Open();
        if (!q.Eof()) {
            // An empty grid keeps one blank row under its titles: fill that one first.
            int ligne = grille->RowCount();
            // With two rows and a blank row 1, the new link goes into row 1 rather than growing
            // the grid to three rows.
            if (ligne == 2 && grille->Cells(0, 1).isEmpty())
                ligne = 1;
            else
                grille->SetRowCount(ligne + 1);
            grille->SetCells(0, ligne, q.ChampTexte(QStringLiteral("id")));
            grille->SetCells(1, ligne, q.ChampTexte(QStringLiteral("nom")));
        }
        q.Close();
    }
    if (grille->RowCount() > 1)
        grille->SetRow(grille->RowCount() - 1);
    return true;
}

bool RetirerLien(GrilleTexte* grille)
{
    // The name column is the key here, so a lone blank row 1 counts as no selection and nothing is
    // removed.
    if (!grille->EnregistrementSelectionne(1))
        return false;
    SupprimerLigneGrille(grille, grille->Row());
    return true;
}

void EcrireLiens(GrilleTexte* grille, const SqlLiens& sql, qint64 id)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(sql.suppression);
    q.ParamEntier(QStringLiteral(":id"), id);
    // Every stored link for this record and kind is deleted first, so a grid left with no filled
    // row removes them all.
    q.ExecSQL();
    // The rows that hold a linked record: a grid emptied by removals may keep one
    // blank row under its titles.
    for (int r = 1; r < grille->RowCount(); ++r) {
        const QString lie = grille->Cells(0, r);
        if (lie.isEmpty())
            continue;
        q.ClearSQL();
        q.SetSQL(sql.insertion);
        // Blank rows were skipped above; the id text is converted to a number for the insert.
        q.ParamEntier(QStringLiteral(":idcat"), lie.toLongLong());
        q.ParamEntier(QStringLiteral(":iddest"), id);
        q.ExecSQL();
    }
    q.Close();
}
