#include "reference/unit_gestionmoteursderecherche.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionmoteurderecherche.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TGestionmoteursderecherche* Gestionmoteursderecherche = nullptr;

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

TGestionmoteursderecherche::TGestionmoteursderecherche()
{
    setObjectName(QStringLiteral("Gestionmoteursderecherche"));
    setWindowTitle(QStringLiteral("Gestion des moteurs de recherche"));
    resize(520, 420);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(3);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Actif")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetTriParTitre(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->SetLargeurColonne(1, 330);
    StringGrid1->SetLargeurColonne(2, 80);

    BitBtn4 = BoutonImage(this, QStringLiteral("BitBtn4"), QStringLiteral("search"),
                          QStringLiteral("Rechercher un moteur de recherche"));
    BitBtn3 = BoutonImage(this, QStringLiteral("BitBtn3"), QStringLiteral("edit"),
                          QStringLiteral("Editer un moteur de recherche"));
    BitBtn1 = BoutonImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"),
                          QStringLiteral("Ajouter un moteur de recherche"));
    BitBtn2 = BoutonImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"),
                          QStringLiteral("Supprimer un moteur de recherche"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn1, BitBtn2})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(StringGrid1, 1);
    l->addLayout(boutons);

    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
    BrancherFermer(Button1);
}

void TGestionmoteursderecherche::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT id,nom,actif from moteurs ORDER By nom"));
    } else {
        if (RechercheEtendue)
            q.SetSQL(QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                    ":clausewhere)  ORDER By nom"));
        else
            q.SetSQL(QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere)  ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    const int colActif = q.IndexChamp(QStringLiteral("actif"));
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("id"), QStringLiteral("nom"), QString()},
                               [&](int ligne) {
                                   if (q.ChampIndex(colActif).toLongLong() == 1)
                                       StringGrid1->SetCells(2, ligne, QStringLiteral("OUI"));
                               });
}

void TGestionmoteursderecherche::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher un moteur de recherche :"),
                             QStringLiteral("Rechercher également dans l' URL"), RechercheEtendue);
}

void TGestionmoteursderecherche::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    Editionmoteurderecherche->ModeEdition = true;
    Editionmoteurderecherche->ModeCreation = false;
    Editionmoteurderecherche->IdMoteur = StringGrid1->Cells(0, StringGrid1->Row()).toLongLong();
    Editionmoteurderecherche->ShowModal();
}

void TGestionmoteursderecherche::BitBtn1Click()
{
    Editionmoteurderecherche->ModeEdition = false;
    Editionmoteurderecherche->ModeCreation = true;
    Editionmoteurderecherche->ShowModal();
}

void TGestionmoteursderecherche::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    const int r = StringGrid1->Row();
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le moteur ") + StringGrid1->Cells(1, r)
                              + QStringLiteral(" ?")))
        return;
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM moteurs WHERE id=:id "));
    q.ParamEntier(QStringLiteral(":id"), StringGrid1->Cells(0, r).toLongLong());
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    RafraichirApresSuppression();
}
