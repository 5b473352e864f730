#include "reference/unit_gestionfournisseurs.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editfournisseur.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGestionfournisseurs* Gestionfournisseurs = nullptr;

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

TGestionfournisseurs::TGestionfournisseurs(QWidget* parent) : FenetreListe(parent)
{
    setObjectName(QStringLiteral("Gestionfournisseurs"));
    setWindowTitle(QStringLiteral("Gestion des fournisseurs"));
    resize(480, 520);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Fournisseurs")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->SetTriParTitre(true);

    BitBtn4 = boutonImage(this, "BitBtn4", "find", QStringLiteral("Rechercher un fournisseur"));
    BitBtn1 = boutonImage(this, "BitBtn1", "add", QStringLiteral("Ajouter un fournisseur"));
    BitBtn3 = boutonImage(this, "BitBtn3", "edit", QStringLiteral("Editer un fournisseur"));
    BitBtn2 = boutonImage(this, "BitBtn2", "delete", QStringLiteral("Supprimer un fournisseur"));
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

void TGestionfournisseurs::RemplirGrille()
{
    RequeteSql* q = FormPrincipal->SQLQuery1;
    q->ClearSQL();
    if (TexteRecherche.isEmpty()) {
        q->SetSQL(QStringLiteral("SELECT id,nom from fournisseurs ORDER By nom"));
    } else {
        q->SetSQL(QStringLiteral("SELECT id,nom from fournisseurs WHERE nom LIKE :clausewhere ORDER By nom"));
        q->ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q->Open();
    RemplirGrilleDepuisRequete(StringGrid1, *q, {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestionfournisseurs::BitBtn4Click()
{
    DemanderRechercheCourte(QStringLiteral("Rechercher le fournisseur :"));
}

void TGestionfournisseurs::BitBtn1Click()
{
    editfournisseur->DefinirModeCreation();
    editfournisseur->ShowModal();
}

void TGestionfournisseurs::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    editfournisseur->DefinirModeEdition();
    editfournisseur->IdFournisseur = StringGrid1->Cells(0, StringGrid1->Row());
    editfournisseur->ShowModal();
}

void TGestionfournisseurs::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const int ligne = StringGrid1->Row();
    const qint64 id = StringGrid1->Cells(0, ligne).toLongLong();
    const QString nom = StringGrid1->Cells(1, ligne);
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le fournisseur ") + nom + QStringLiteral(" ?")))
        return;

    // Props and documents keep their record but lose the supplier; each step is
    // committed on its own.
    RequeteSql* q = FormPrincipal->SQLQuery1;
    for (const QString& sql : {QStringLiteral("UPDATE materiels set id_fournisseur=0 WHERE id_fournisseur=:id_fournisseur"),
                               QStringLiteral("UPDATE medias set id_fournisseur=0 WHERE id_fournisseur=:id_fournisseur")}) {
        q->ClearSQL();
        q->SetSQL(sql);
        q->ParamEntier(QStringLiteral(":id_fournisseur"), id);
        q->ExecSQL();
        FormPrincipal->SQLTransaction1->Commit();
        q->Close();
    }
    q->ClearSQL();
    q->SetSQL(QStringLiteral("DELETE FROM fournisseurs WHERE id=:id"));
    q->ParamEntier(QStringLiteral(":id"), id);
    q->ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q->Close();

    RafraichirApresSuppression();
}
