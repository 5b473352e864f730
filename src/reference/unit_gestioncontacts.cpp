/*
 * Lists contacts by ID and name, searched on name, and opens the shared contact editor in creation
 * or edition mode. A deletion first counts what is lent to the contact in materiels and medias.
 * Only when that sum is zero and the user confirms are the contact's lnk_spectateurs links
 * removed, and then the contact row.
 */
#include "reference/unit_gestioncontacts.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editioncontact.h"

#include <QPushButton>

TGestioncontacts* Gestioncontacts = nullptr;

TGestioncontacts::TGestioncontacts(QWidget* parent)
    : ListeAvecEditeur({.nom = QStringLiteral("Gestioncontacts"),
                        .caption = QStringLiteral("Gestion des contacts"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Contacts")},
                        .imageRecherche = QStringLiteral("find"),
                        .bulleRecherche = QStringLiteral("Rechercher un contact"),
                        .bulleAjout = QStringLiteral("Ajouter un contact"),
                        .bulleEdition = QStringLiteral("Editer le contact"),
                        .bulleSuppression = QStringLiteral("Supprimer le contact"),
                        .questionRecherche = QStringLiteral("Rechercher le contact :")},
                       parent)
{
    resize(480, 520);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    DisposerBarreEnHaut({BitBtn4, BitBtn1, BitBtn3, BitBtn2}, Button1);
    FermerOublieLaRecherche = false;
}

void TGestioncontacts::RemplirGrille()
{
    RemplirSelonRecherche(QStringLiteral("SELECT id,nom from contacts ORDER By nom"),
                          QStringLiteral("SELECT id,nom from contacts WHERE nom LIKE :clausewhere ORDER By nom"),
                          {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestioncontacts::BitBtn1Click()
{
    editioncontact->DefinirModeCreation();
    editioncontact->ShowModal();
}

void TGestioncontacts::Editer(const QString& id)
{
    editioncontact->DefinirModeEdition();
    // IdContact takes the ID as the same text this method receives, with no conversion to a
    // number.
    editioncontact->IdContact = id;
    editioncontact->ShowModal();
}

bool TGestioncontacts::Supprimer(qint64 id, const QString& nom)
{
    // A borrower stays in the address book until everything lent is back.
    RequeteSql* q = BaseCollection->SQLQuery1;
    // Both counts are added, e.g. 1 prop and 2 documents lent give 3, and any total above zero
    // stops the deletion before the user is even asked.
    qint64 prets = 0;
    for (const QString& sql : {QStringLiteral("SELECT COUNT(*) as nb from materiels WHERE id_pret=:id COLLATE NOCASE"),
                               QStringLiteral("SELECT COUNT(*) as nb from medias WHERE id_pret=:id COLLATE NOCASE")}) {
        q->SetSQL(sql);
        q->ParamEntier(QStringLiteral(":id"), id);
        q->Open();
        prets += q->ChampEntier(QStringLiteral("nb"));
        q->Close();
    }
    if (prets > 0) {
        MyShowError(QStringLiteral("Du matériel ou une ressource documentaire est actuellement prété à ce contact. "
                                   "Vous ne pourrez supprimer ce contact qu'à l'issue du prêt."));
        // Returning false reports that nothing was deleted.
        return false;
    }

    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le contact ") + nom + QStringLiteral(" ?")))
        return false;

    // The links go first, so no lnk_spectateurs row is left naming a contact that no longer
    // exists.
    ExecuterEtValider(QStringLiteral("DELETE FROM lnk_spectateurs WHERE id_spectateur=:id_spectateur"),
                      QStringLiteral(":id_spectateur"), id);
    ExecuterEtValider(QStringLiteral("DELETE FROM contacts WHERE id=:id"), QStringLiteral(":id"), id);
    return true;
}
