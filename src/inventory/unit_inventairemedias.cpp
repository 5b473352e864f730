#include "inventory/unit_inventairemedias.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/inventaire.h"
#include "common/parcours.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmedia.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

TInventairemedias* Inventairemedias = nullptr;

namespace {
const QString kLimite = QString::number(kLignesMaxListe);
const QString kSelection = QStringLiteral(
    "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
    "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id");
} // namespace

TInventairemedias::TInventairemedias()
    : ListeAvecEditeur({.nom = QStringLiteral("Inventairemedias"),
                        .caption = QStringLiteral("Inventaire des ressources documentaires"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Titre"), QStringLiteral("Auteur"),
                                   QStringLiteral("Import")},
                        .imageRecherche = QStringLiteral("search"),
                        .bulleRecherche = QStringLiteral("Rechercher une ressource documentaire"),
                        .bulleAjout = QStringLiteral("Ajouter une ressource documentaire"),
                        .bulleEdition = QStringLiteral("Editer une ressource documentaire"),
                        .bulleSuppression = QStringLiteral("Supprimer une ressource documentaire")})
{
    setMinimumSize(550, 410);
    resize(760, 520);
    StringGrid1->SetColonneCachee(3, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);

    CheckBox2 = new QCheckBox(QStringLiteral("Trier par date d'ajout"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Sur(CheckBox2, &QCheckBox::toggled, this, [this] { RemplirGrille(); });
    DisposerBarreEnBas({BitBtn4, BitBtn3, BitBtn1, BitBtn2, CheckBox2}, Button1, Label1);
}

void TInventairemedias::RemplirGrille()
{
    const QString tri = CheckBox2->isChecked() ? QStringLiteral("id DESC") : QStringLiteral("nom");
    const QString fin = QStringLiteral("ORDER By ") + tri + QStringLiteral(" LIMIT ") + kLimite;
    const QString filtre =
        RechercheEtendue
            ? kSelection + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                          ":clausewhere) OR (medias.contenu LIKE :clausewhere) OR (medias.commentaire "
                                          "LIKE :clausewhere) OR (auteurs.nom LIKE :clausewhere) ")
            : kSelection + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                          ":clausewhere)  ");
    BaseCollection->SQLQuery1->Close();
    const int n = RemplirSelonRecherche(kSelection + QStringLiteral(" ") + fin, filtre + fin,
                                        {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"),
                                         QStringLiteral("isImport")});
    MarquerImports(StringGrid1, 3);
    Label1->setText(LigneDeCompte(n, !TexteRecherche.isEmpty(), QStringLiteral(" documentation(s) enregistrée(s)  "),
                                  QStringLiteral(" documentation(s)  ")));
}

void TInventairemedias::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher un document :"),
                             QStringLiteral("Rechercher également dans la description et le nom de l'auteur"),
                             RechercheEtendue, 440, 380, 380);
}

void TInventairemedias::BitBtn1Click()
{
    Editionmedia->DefinirModeCreation();
    Editionmedia->ShowModal();
}

// The selected document in the editor, whose arrows walk the list from there.
void TInventairemedias::Editer(const QString&)
{
    ParcourirListe(StringGrid1, Editionmedia);
}

bool TInventairemedias::Supprimer(qint64 id, const QString& nom)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from lnk_medias WHERE id_media=:id_media COLLATE NOCASE"));
    q.ParamEntier(QStringLiteral(":id_media"), id);
    q.Open();
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    const QString question =
        nb > 0 ? QStringLiteral("Ce média est actuellement affecté à une ou plusieurs routines. Voulez-vous quand même "
                                "le supprimer ?")
               : QStringLiteral("Voulez-vous supprimer le média ") + nom + QStringLiteral(" ?");
    if (!ConfirmerSuppression(question))
        return false;
    q.Close();
    // Each statement is committed on its own, as soon as it has run.
    for (const char* sql : {"DELETE FROM lnk_medias WHERE id_media=:id_media",
                            "DELETE FROM lnk_categories WHERE dest=2 AND id_dest=:id_media",
                            "DELETE FROM lnk_techniques WHERE dest=2 AND id_dest=:id_media"}) {
        q.ClearSQL();
        ExecuterEtValider(QString::fromUtf8(sql), QStringLiteral(":id_media"), id);
    }
    q.ClearSQL();
    ExecuterEtValider(QStringLiteral("DELETE FROM medias WHERE id=:id "), QStringLiteral(":id"), id);
    return true;
}
