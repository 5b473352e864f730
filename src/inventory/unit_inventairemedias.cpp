/*
 * The documentation inventory lists documents with their author's name, fills the grid from one of
 * three queries, and opens the documentation editor to create a record. Deleting a document asks
 * first and removes its link rows as well.
 */
#include "inventory/unit_inventairemedias.h"

#include "inventory/unit_editionmedia.h"

TInventairemedias* Inventairemedias = nullptr;

namespace {
// The outer join keeps documents without an author; their author column is null.
const QString kSelection = QStringLiteral(
    "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
    "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id");
} // namespace

// This inventory sets the panel, edit and checkbox widths, which the equipment inventory does not.
// Its checkbox label is also the longer of the two.
TInventairemedias::TInventairemedias()
    : ListeInventaire({
          .liste = {.nom = QStringLiteral("Inventairemedias"),
                    .caption = QStringLiteral("Inventaire des ressources documentaires"),
                    .titres = {QStringLiteral("ID"), QStringLiteral("Titre"), QStringLiteral("Auteur"),
                               QStringLiteral("Import")},
                    .imageRecherche = QStringLiteral("search"),
                    .bulleRecherche = QStringLiteral("Rechercher une ressource documentaire"),
                    .bulleAjout = QStringLiteral("Ajouter une ressource documentaire"),
                    .bulleEdition = QStringLiteral("Editer une ressource documentaire"),
                    .bulleSuppression = QStringLiteral("Supprimer une ressource documentaire")},
          .enregistres = QStringLiteral(" documentation(s) enregistrée(s)  "),
          .trouves = QStringLiteral(" documentation(s)  "),
          .question = QStringLiteral("Rechercher un document :"),
          .libelleCase = QStringLiteral("Rechercher également dans la description et le nom de l'auteur"),
          .largeurPanneau = 440,
          .largeurEdit = 380,
          .largeurCase = 380,
      })
{
}

void TInventairemedias::RemplirGrille()
{
    // The basic search looks at title and description. The wider one adds content, comment and the
    // author's name, and that last test needs the auteurs join from kSelection.
    RemplirInventaire(kSelection,
                      kSelection + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                                  ":clausewhere)  "),
                      kSelection + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                                  ":clausewhere) OR (medias.contenu LIKE :clausewhere) OR "
                                                  "(medias.commentaire LIKE :clausewhere) OR (auteurs.nom LIKE "
                                                  ":clausewhere) "),
                      {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"),
                       QStringLiteral("isImport")});
}

FenetreEdition* TInventairemedias::Editeur() { return Editionmedia; }

void TInventairemedias::BitBtn1Click()
{
    Editionmedia->DefinirModeCreation();
    Editionmedia->ShowModal();
}

bool TInventairemedias::Supprimer(qint64 id, const QString& nom)
{
    // Besides the categories, a document's links to techniques are removed too. dest=2 marks
    // documents in both link tables.
    return SupprimerAvecLiens(
        id, QStringLiteral("SELECT COUNT(*) as nb from lnk_medias WHERE id_media=:id_media COLLATE NOCASE"),
        QStringLiteral(":id_media"), QStringLiteral("Voulez-vous supprimer le média ") + nom + QStringLiteral(" ?"),
        QStringLiteral("Ce média est actuellement affecté à une ou plusieurs routines. Voulez-vous quand même le "
                       "supprimer ?"),
        {QStringLiteral("DELETE FROM lnk_medias WHERE id_media=:id_media"),
         QStringLiteral("DELETE FROM lnk_categories WHERE dest=2 AND id_dest=:id_media"),
         QStringLiteral("DELETE FROM lnk_techniques WHERE dest=2 AND id_dest=:id_media")},
        QStringLiteral("DELETE FROM medias WHERE id=:id "));
}
