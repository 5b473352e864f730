#include "reference/unit_gestioncontacts.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editioncontact.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGestioncontacts* Gestioncontacts = nullptr;

namespace {
QPushButton* boutonImage(QWidget* parent, const char* nom, const char* image, const QString& bulle)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromUtf8(nom));
    b->setIcon(QIcon(ImageEnregistree(QString::fromUtf8(image))));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TGestioncontacts::TGestioncontacts(QWidget* parent) : FenetreListe(parent)
{
    setObjectName(QStringLiteral("Gestioncontacts"));
    setWindowTitle(QStringLiteral("Gestion des contacts"));
    resize(480, 520);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Contacts")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->SetTriParTitre(true);

    BitBtn4 = boutonImage(this, "BitBtn4", "find", QStringLiteral("Rechercher un contact"));
    BitBtn1 = boutonImage(this, "BitBtn1", "add", QStringLiteral("Ajouter un contact"));
    BitBtn3 = boutonImage(this, "BitBtn3", "edit", QStringLiteral("Editer le contact"));
    BitBtn2 = boutonImage(this, "BitBtn2", "delete", QStringLiteral("Supprimer le contact"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* outils = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn1, BitBtn3, BitBtn2})
        outils->addWidget(b);
    outils->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(outils);
    tout->addWidget(StringGrid1);
    tout->addLayout(bas);

    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
    BrancherFermer(Button1);
    FermerOublieLaRecherche = false;
}

void TGestioncontacts::RemplirGrille()
{
    RequeteSql* q = FormPrincipal->SQLQuery1;
    q->ClearSQL();
    if (TexteRecherche.isEmpty()) {
        q->SetSQL(QStringLiteral("SELECT id,nom from contacts ORDER By nom"));
    } else {
        q->SetSQL(QStringLiteral("SELECT id,nom from contacts WHERE nom LIKE :clausewhere ORDER By nom"));
        q->ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q->Open();
    RemplirGrilleDepuisRequete(StringGrid1, *q, {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestioncontacts::BitBtn4Click()
{
    DemanderRechercheCourte(QStringLiteral("Rechercher le contact :"));
}

void TGestioncontacts::BitBtn1Click()
{
    editioncontact->DefinirModeCreation();
    editioncontact->ShowModal();
}

void TGestioncontacts::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    editioncontact->DefinirModeEdition();
    editioncontact->IdContact = StringGrid1->Cells(0, StringGrid1->Row());
    editioncontact->ShowModal();
}

void TGestioncontacts::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const int ligne = StringGrid1->Row();
    const qint64 id = StringGrid1->Cells(0, ligne).toLongLong();
    const QString nom = StringGrid1->Cells(1, ligne);

    // A borrower stays in the address book until everything lent is back.
    RequeteSql* q = FormPrincipal->SQLQuery1;
    qint64 prets = 0;
    for (const QString& sql : {QStringLiteral("SELECT COUNT(*) as nb from materiels WHERE id_pret=:id COLLATE NOCASE"),
                               QStringLiteral("SELECT COUNT(*) as nb from medias WHERE id_pret=:id COLLATE NOCASE")}) {
        q->ClearSQL();
        q->SetSQL(sql);
        q->ParamEntier(QStringLiteral(":id"), id);
        q->Open();
        prets += q->ChampEntier(QStringLiteral("nb"));
        q->Close();
    }
    if (prets > 0) {
        MyShowError(QStringLiteral("Du matériel ou une ressource documentaire est actuellement prété à ce contact. "
                                   "Vous ne pourrez supprimer ce contact qu'à l'issue du prêt."));
        return;
    }

    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le contact ") + nom + QStringLiteral(" ?")))
        return;

    q->ClearSQL();
    q->SetSQL(QStringLiteral("DELETE FROM lnk_spectateurs WHERE id_spectateur=:id_spectateur"));
    q->ParamEntier(QStringLiteral(":id_spectateur"), id);
    q->ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q->Close();

    q->ClearSQL();
    q->SetSQL(QStringLiteral("DELETE FROM contacts WHERE id=:id"));
    q->ParamEntier(QStringLiteral(":id"), id);
    q->ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q->Close();

    RafraichirApresSuppression();
}
