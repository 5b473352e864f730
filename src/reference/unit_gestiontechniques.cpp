#include "reference/unit_gestiontechniques.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editiontechnique.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGestiontechniques* Gestiontechniques = nullptr;

namespace {
QPushButton* BoutonImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(nom);
    b->setIcon(ImageEnregistree(image));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TGestiontechniques::TGestiontechniques()
{
    setObjectName(QStringLiteral("Gestiontechniques"));
    setWindowTitle(QStringLiteral("Gestion des techniques"));
    resize(480, 440);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Nom des techniques")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetTriParTitre(true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);

    BitBtn4 = BoutonImage(this, QStringLiteral("BitBtn4"), QStringLiteral("search"), QStringLiteral("Rechercher une technique"));
    BitBtn1 = BoutonImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une technique"));
    BitBtn3 = BoutonImage(this, QStringLiteral("BitBtn3"), QStringLiteral("edit"), QStringLiteral("Editer une technique"));
    BitBtn2 = BoutonImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une technique"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn1, BitBtn3, BitBtn2})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(StringGrid1, 1);
    l->addLayout(boutons);

    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
    BrancherFermer(Button1);
}

void TGestiontechniques::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT id,nom from techniques ORDER By nom"));
    } else {
        q.SetSQL(QStringLiteral("SELECT id,nom from techniques  WHERE nom LIKE :clausewhere ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestiontechniques::BitBtn4Click()
{
    DemanderRechercheCourte(QStringLiteral("Rechercher la technique :"));
}

void TGestiontechniques::BitBtn1Click()
{
    Editiontechnique->DefinirModeCreation();
    Editiontechnique->ShowModal();
}

void TGestiontechniques::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    Editiontechnique->DefinirModeEdition();
    Editiontechnique->IdTechnique = StringGrid1->Cells(0, StringGrid1->Row()).toLongLong();
    Editiontechnique->ShowModal();
}

void TGestiontechniques::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const int r = StringGrid1->Row();
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la techniques ") + StringGrid1->Cells(1, r)
                              + QStringLiteral(" ?")))
        return;
    const qint64 id = StringGrid1->Cells(0, r).toLongLong();
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    // The documents and routines lose the technique with it.
    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM lnk_techniques WHERE id_technique=:id_categorie"));
    q.ParamEntier(QStringLiteral(":id_categorie"), id);
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM techniques WHERE id=:id "));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    RafraichirApresSuppression();
}
