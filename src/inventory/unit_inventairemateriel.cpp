#include "inventory/unit_inventairemateriel.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"

TInventairemateriel* Inventairemateriel = nullptr;

namespace {
const QString kSelection = QStringLiteral("SELECT id,nom,designation,isImport from materiels");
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
    RemplirInventaire(kSelection, kSelection + kFiltre + QStringLiteral(" "),
                      kSelection + kFiltre + QStringLiteral("OR (description LIKE :clausewhere)  "),
                      {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"),
                       QStringLiteral("isImport")});
}

void TInventairemateriel::BitBtn1Click()
{
    Editionmateriel->DefinirModeCreation();
    Editionmateriel->IdMateriel = 0;
    Editionmateriel->ShowModal();
}

FenetreEdition* TInventairemateriel::Editeur() { return Editionmateriel; }

bool TInventairemateriel::Supprimer(qint64 id, const QString& nom)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from lnk_materiels WHERE id_materiel=:id_materiel COLLATE NOCASE"));
    q.ParamEntier(QStringLiteral(":id_materiel"), id);
    q.Open();
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    const QString question =
        nb > 0 ? QStringLiteral("Ce matériel est actuellement affecté à une ou plusieurs routines. Voulez-vous quand "
                                "même le supprimer ?")
               : QStringLiteral("Voulez-vous supprimer le materiel ") + nom + QStringLiteral(" ?");
    if (!ConfirmerSuppression(question))
        return false;
    q.Close();
    // Each statement is committed as soon as it has run.
    for (const char* sql : {"DELETE FROM lnk_materiels WHERE id_materiel=:id_materiel",
                            "DELETE FROM lnk_categories WHERE dest=1 AND id_dest=:id_materiel"}) {
        q.ClearSQL();
        ExecuterEtValider(QString::fromUtf8(sql), QStringLiteral(":id_materiel"), id);
    }
    q.ClearSQL();
    ExecuterEtValider(QStringLiteral("DELETE FROM materiels WHERE id=:id "), QStringLiteral(":id"), id);
    return true;
}
