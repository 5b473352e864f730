/*
 * The equipment inventory fills its grid from one of three queries and opens the equipment editor
 * to create a record. Deleting an item asks first and also removes the item's link rows.
 */
#include "inventory/unit_inventairemateriel.h"

#include "inventory/unit_editionmateriel.h"

TInventairemateriel* Inventairemateriel = nullptr;

namespace {
const QString kSelection = QStringLiteral("SELECT id,nom,designation,isImport from materiels");
// The same named parameter serves both LIKE tests, so one search text is matched against the name
// and the designation.
const QString kFiltre = QStringLiteral(" WHERE (nom LIKE :clausewhere) OR (designation LIKE :clausewhere) ");
} // namespace

TInventairemateriel::TInventairemateriel()
    : ListeInventaire({
          .liste = {.nom = QStringLiteral("Inventairemateriel"),
                    .caption = QStringLiteral("Inventaire materiel"),
                    .titres = {QStringLiteral("ID"), QStringLiteral("Materiel"), QStringLiteral("Désignation"),
                               QStringLiteral("Import")},
                    .imageRecherche = QStringLiteral("search"),
                    .bulleRecherche = QStringLiteral("Rechercher un matériel"),
                    .bulleAjout = QStringLiteral("Ajouter un matériel"),
                    .bulleEdition = QStringLiteral("Editer un matériel"),
                    .bulleSuppression = QStringLiteral("Supprimer un matériel")},
          .enregistres = QStringLiteral(" matériel(s) enregistré(s)  "),
          .trouves = QStringLiteral(" matériel(s)  "),
          .question = QStringLiteral("Rechercher un matériel :"),
          .libelleCase = QStringLiteral("Rechercher également dans la description"),
      })
{
}

void TInventairemateriel::RemplirGrille()
{
    // The plain selection lists everything. The second query filters on name and designation, and
    // the third also searches the description, which matches the checkbox label. The field names
    // give the grid columns in the order of the titles.
    RemplirInventaire(kSelection, kSelection + kFiltre + QStringLiteral(" "),
                      kSelection + kFiltre + QStringLiteral("OR (description LIKE :clausewhere)  "),
                      {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"),
                       QStringLiteral("isImport")});
}

void TInventairemateriel::BitBtn1Click()
{
    Editionmateriel->DefinirModeCreation();
    // Cleared so no earlier item's id stays set while a new item is created.
    Editionmateriel->IdMateriel = 0;
    Editionmateriel->ShowModal();
}

FenetreEdition* TInventairemateriel::Editeur() { return Editionmateriel; }

bool TInventairemateriel::Supprimer(qint64 id, const QString& nom)
{
    // The COUNT over lnk_materiels decides whether the second question is asked. The link
    // deletions are given apart from the final DELETE of the row itself. In lnk_categories, dest=1
    // marks equipment, while documents use 2.
    return SupprimerAvecLiens(
        id, QStringLiteral("SELECT COUNT(*) as nb from lnk_materiels WHERE id_materiel=:id_materiel COLLATE NOCASE"),
        QStringLiteral(":id_materiel"), QStringLiteral("Voulez-vous supprimer le materiel ") + nom + QStringLiteral(" ?"),
        QStringLiteral("Ce matériel est actuellement affecté à une ou plusieurs routines. Voulez-vous quand même le "
                       "supprimer ?"),
        {QStringLiteral("DELETE FROM lnk_materiels WHERE id_materiel=:id_materiel"),
         QStringLiteral("DELETE FROM lnk_categories WHERE dest=1 AND id_dest=:id_materiel")},
        QStringLiteral("DELETE FROM materiels WHERE id=:id "));
}
