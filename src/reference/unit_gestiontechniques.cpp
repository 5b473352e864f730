/*
 * Lists techniques by ID and name, searched on name, and opens the technique editor in creation or
 * edition mode, passing the ID as a number. A confirmed deletion first removes every
 * lnk_techniques row for the technique, and then the techniques row.
 */
#include "reference/unit_gestiontechniques.h"

#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editiontechnique.h"

#include <QPushButton>

TGestiontechniques* Gestiontechniques = nullptr;

TGestiontechniques::TGestiontechniques()
    : ListeAvecEditeur({.nom = QStringLiteral("Gestiontechniques"),
                        .caption = QStringLiteral("Gestion des techniques"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Nom des techniques")},
                        .imageRecherche = QStringLiteral("search"),
                        .bulleRecherche = QStringLiteral("Rechercher une technique"),
                        .bulleAjout = QStringLiteral("Ajouter une technique"),
                        .bulleEdition = QStringLiteral("Editer une technique"),
                        .bulleSuppression = QStringLiteral("Supprimer une technique"),
                        .questionRecherche = QStringLiteral("Rechercher la technique :")})
{
    resize(480, 440);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    DisposerBarreEnBas({BitBtn4, BitBtn1, BitBtn3, BitBtn2}, Button1);
}

void TGestiontechniques::RemplirGrille()
{
    // The second statement holds the :clausewhere placeholder for the search text.
    RemplirSelonRecherche(QStringLiteral("SELECT id,nom from techniques ORDER By nom"),
                          QStringLiteral("SELECT id,nom from techniques  WHERE nom LIKE :clausewhere ORDER By nom"),
                          {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestiontechniques::BitBtn1Click()
{
    Editiontechnique->DefinirModeCreation();
    Editiontechnique->ShowModal();
}

void TGestiontechniques::Editer(const QString& id)
{
    Editiontechnique->DefinirModeEdition();
    // toLongLong turns the grid's text ID into the editor's qint64; text that is not a number
    // gives 0.
    Editiontechnique->IdTechnique = id.toLongLong();
    Editiontechnique->ShowModal();
}

bool TGestiontechniques::Supprimer(qint64 id, const QString& nom)
{
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la techniques ") + nom + QStringLiteral(" ?")))
        return false;
    // The documents and routines lose the technique with it.
    ExecuterEtValider(QStringLiteral("DELETE FROM lnk_techniques WHERE id_technique=:id_categorie"),
                      QStringLiteral(":id_categorie"), id);
    // Runs after the links are removed. The link delete above binds the id to a placeholder named
    // :id_categorie; that name only has to agree within its own statement.
    ExecuterEtValider(QStringLiteral("DELETE FROM techniques WHERE id=:id "), QStringLiteral(":id"), id);
    return true;
}
