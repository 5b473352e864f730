/*
 * Lists suppliers by ID and name, searched on name, and opens the supplier editor in creation or
 * edition mode. Once the user confirms a deletion, every materiels and medias row that named the
 * supplier has id_fournisseur set to 0, and then the supplier row is deleted.
 */
#include "reference/unit_gestionfournisseurs.h"

#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editfournisseur.h"

#include <QPushButton>

TGestionfournisseurs* Gestionfournisseurs = nullptr;

TGestionfournisseurs::TGestionfournisseurs(QWidget* parent)
    : ListeAvecEditeur({.nom = QStringLiteral("Gestionfournisseurs"),
                        .caption = QStringLiteral("Gestion des fournisseurs"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Fournisseurs")},
                        .imageRecherche = QStringLiteral("find"),
                        .bulleRecherche = QStringLiteral("Rechercher un fournisseur"),
                        .bulleAjout = QStringLiteral("Ajouter un fournisseur"),
                        .bulleEdition = QStringLiteral("Editer un fournisseur"),
                        .bulleSuppression = QStringLiteral("Supprimer un fournisseur"),
                        .questionRecherche = QStringLiteral("Rechercher le fournisseur :")},
                       parent)
{
    resize(480, 520);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    DisposerBarreEnHaut({BitBtn4, BitBtn1, BitBtn3, BitBtn2}, Button1);
    FermerOublieLaRecherche = false;
}

void TGestionfournisseurs::RemplirGrille()
{
    // The first statement lists every supplier; the second holds the :clausewhere placeholder for
    // the search text.
    RemplirSelonRecherche(
        QStringLiteral("SELECT id,nom from fournisseurs ORDER By nom"),
        QStringLiteral("SELECT id,nom from fournisseurs WHERE nom LIKE :clausewhere ORDER By nom"),
        {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestionfournisseurs::BitBtn1Click()
{
    editfournisseur->DefinirModeCreation();
    editfournisseur->ShowModal();
}

void TGestionfournisseurs::Editer(const QString& id)
{
    editfournisseur->DefinirModeEdition();
    // IdFournisseur takes the ID as text, while the technique and link editors are given a number.
    editfournisseur->IdFournisseur = id;
    editfournisseur->ShowModal();
}

bool TGestionfournisseurs::Supprimer(qint64 id, const QString& nom)
{
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le fournisseur ") + nom + QStringLiteral(" ?")))
        return false;
    // Props and documents keep their record but lose the supplier; each step is
    // committed on its own.
    for (const QString& sql : {QStringLiteral("UPDATE materiels set id_fournisseur=0 WHERE id_fournisseur=:id_fournisseur"),
                               QStringLiteral("UPDATE medias set id_fournisseur=0 WHERE id_fournisseur=:id_fournisseur")})
        ExecuterEtValider(sql, QStringLiteral(":id_fournisseur"), id);
    // Runs only after both updates, so no prop or document still carries the id of the deleted
    // supplier.
    ExecuterEtValider(QStringLiteral("DELETE FROM fournisseurs WHERE id=:id"), QStringLiteral(":id"), id);
    // true reports that the supplier was deleted; the confirmation refusal above returns false.
    return true;
}
