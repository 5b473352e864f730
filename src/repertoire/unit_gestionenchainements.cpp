/*
 * Sets up the sequence list on ListeAvecCompte. It supplies the titles and tooltips, a query for
 * all sequences sorted by name, and a filtered query that matches :clausewhere against name or
 * description. Adding and editing open the sequence editor modally, in creation or edition mode.
 * Deleting asks first, then removes the sequence's routine links and then the sequence itself.
 * Each statement is executed and committed through ExecuterEtValider.
 */
#include "repertoire/unit_gestionenchainements.h"

#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "repertoire/unit_editionenchainement.h"

#include <QPushButton>

TGestionenchainements* Gestionenchainements = nullptr;

TGestionenchainements::TGestionenchainements()
    : ListeAvecCompte({.liste = {.nom = QStringLiteral("Gestionenchainements"),
                                 .caption = QStringLiteral("Liste des enchainements"),
                                 .titres = {QStringLiteral("ID"), QStringLiteral("Nom de l'enchainement")},
                                 .imageRecherche = QStringLiteral("search"),
                                 .bulleRecherche = QStringLiteral("Rechercher un enchainement"),
                                 .bulleAjout = QStringLiteral("Ajouter un enchainement"),
                                 .bulleEdition = QStringLiteral("Editer un enchainement"),
                                 .bulleSuppression = QStringLiteral("Supprimer un enchainement")},
                       .tout = QStringLiteral("SELECT id,nom from enchainements ORDER By nom"),
                       .filtre = QStringLiteral("SELECT id,nom from enchainements WHERE (nom LIKE :clausewhere) OR "
                                                "(description LIKE :clausewhere)  ORDER By nom"),
                       .enregistres = QStringLiteral(" enchainement(s) enregistré(s)  "),
                       .trouves = QStringLiteral(" enchainement(s)  ")})
{
}

void TGestionenchainements::BitBtn4Click() { DemanderRecherche(QStringLiteral("Rechercher un enchainement :")); }

void TGestionenchainements::BitBtn1Click()
{
    Editionenchainement->DefinirModeCreation();
    Editionenchainement->ShowModal();
}

void TGestionenchainements::Editer(const QString& id)
{
    Editionenchainement->DefinirModeEdition();
    // The id comes from the grid as text; toLongLong gives 0 for text that is not a number.
    Editionenchainement->IdEnchainement = id.toLongLong();
    Editionenchainement->ShowModal();
}

bool TGestionenchainements::Supprimer(qint64 id, const QString& nom)
{
    // Returns false, with nothing deleted, when the user declines.
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer l'enchainement ") + nom + QStringLiteral(" ?")))
        return false;
    // Links are deleted first, so no lnk_enchainements row is left naming a sequence that is gone.
    ExecuterEtValider(QStringLiteral("DELETE FROM lnk_enchainements WHERE id_enchainement=:id"),
                      QStringLiteral(":id"), id);
    ExecuterEtValider(QStringLiteral("DELETE FROM enchainements WHERE id=:id"), QStringLiteral(":id"), id);
    return true;
}
