/*
 * Sets up the technical sheet list on ListeAvecCompte, which searches by name only. Adding and
 * editing run the sheet editor modally and refill the grid once it closes. Deleting asks first,
 * then runs five statements on the shared query inside EcrireEnGroupe. ChoisirFicheTechnique opens
 * the record search over the sheets and returns the chosen id, or 0.
 */
#include "repertoire/unit_gestionfichestechniques.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/groupe.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editionfichetechnique.h"

#include <QPushButton>

TGestionFichesTechniques* GestionFichesTechniques = nullptr;

TGestionFichesTechniques::TGestionFichesTechniques()
    : ListeAvecCompte({.liste = {.nom = QStringLiteral("GestionFichesTechniques"),
                                 .caption = QStringLiteral("Inventaire des fiches techniques"),
                                 .titres = {QStringLiteral("ID"), QStringLiteral("Nom de la fiche technique")},
                                 .imageRecherche = QStringLiteral("search"),
                                 .bulleRecherche = QStringLiteral("Rechercher une fiche technique"),
                                 .bulleAjout = QStringLiteral("Ajouter une fiche technique"),
                                 .bulleEdition = QStringLiteral("Editer une fiche technique"),
                                 .bulleSuppression = QStringLiteral("Supprimer une fiche technique")},
                       .tout = QStringLiteral("SELECT id,nom from fiches_techniques ORDER By nom"),
                       .filtre = QStringLiteral(
                           "SELECT id,nom from fiches_techniques WHERE (nom LIKE :clausewhere)  ORDER By nom"),
                       .enregistres = QStringLiteral(" fiche(s) enregistrée(s)  "),
                       .trouves = QStringLiteral(" fiche(s)  ")})
{
}

void TGestionFichesTechniques::BitBtn4Click() { DemanderRecherche(QStringLiteral("Rechercher une fiche :"), 440, 380); }

void TGestionFichesTechniques::BitBtn1Click()
{
    Editionfichetechnique->DefinirModeCreation();
    Editionfichetechnique->ShowModal();
    // The grid is refilled whenever the editor closes, whether or not anything was saved.
    RemplirGrille();
}

void TGestionFichesTechniques::Editer(const QString& id)
{
    Editionfichetechnique->DefinirModeEdition();
    // The id comes from the grid as text; toLongLong gives 0 for text that is not a number.
    Editionfichetechnique->IdFiche = id.toLongLong();
    Editionfichetechnique->ShowModal();
    RemplirGrille();
}

bool TGestionFichesTechniques::Supprimer(qint64 id, const QString& nom)
{
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la fiche ") + nom + QStringLiteral(" ?")))
        return false;
    // The soundtracks, the cues, the references and the sheet go together or not at
    // all: a routine never ends up pointing at a sheet half deleted. A deletion
    // that failed leaves the list and its selection as they were.
    return EcrireEnGroupe([id] {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        // The order is: the sheet's soundtracks and cues, then routines and sequences that point
        // at it are reset to 0, then the sheet row itself.
        const QString instructions[] = {
            QStringLiteral("DELETE FROM musiques WHERE id_fiche_technique=:id"),
            QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id"),
            QStringLiteral("UPDATE routines SET fiche_technique_interne=0 WHERE fiche_technique_interne=:id "),
            QStringLiteral("UPDATE enchainements SET fiche_technique_interne=0 WHERE fiche_technique_interne=:id "),
            QStringLiteral("DELETE FROM fiches_techniques WHERE id=:id "),
        };
        for (const QString& sql : instructions) {
            // One query object is reused for each statement, so it is closed and given new text
            // before the id is bound again.
            q.Close();
            q.SetSQL(sql);
            q.ParamEntier(QStringLiteral(":id"), id);
            q.ExecSQL();
        }
        // The shared query is left closed for whatever runs next.
        q.Close();
    });
}

qint64 ChoisirFicheTechnique()
{
    // Matches the typed text against nom through :recherche.
    const qint64 id = recherchesql->SelectionnerAffectation(
        QStringLiteral("select id,nom from fiches_techniques"),
        QStringLiteral("select id,nom from fiches_techniques WHERE nom LIKE :recherche"), QStringLiteral("nom"), 0, 0);
    // Any result of 0 or below becomes 0; a result of -1, for example, returns 0.
    return id > 0 ? id : 0;
}
