#include "reference/unit_gestionliens.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionlien.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TGestionliens* Gestionliens = nullptr;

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

TGestionliens::TGestionliens()
{
    setObjectName(QStringLiteral("Gestionliens"));
    setWindowTitle(QStringLiteral("Collection de liens internet"));
    resize(720, 480);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(3);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("URL")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetTriParTitre(true);
    StringGrid1->SetLargeurColonne(1, 260);
    StringGrid1->SetLargeurColonne(2, 380);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);

    BitBtn12 = BoutonImage(this, QStringLiteral("BitBtn12"), QStringLiteral("find"), QStringLiteral("Visiter un lien"));
    BitBtn4 = BoutonImage(this, QStringLiteral("BitBtn4"), QStringLiteral("search"), QStringLiteral("Rechercher un lien"));
    BitBtn3 = BoutonImage(this, QStringLiteral("BitBtn3"), QStringLiteral("edit"), QStringLiteral("Editer un lien"));
    BitBtn1 = BoutonImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter un lien"));
    BitBtn2 = BoutonImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer un lien"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn12, BitBtn4, BitBtn3, BitBtn1, BitBtn2})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(StringGrid1, 1);
    l->addWidget(Label1);
    l->addLayout(boutons);

    Sur(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
    BrancherFermer(Button1);
}

void TGestionliens::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT id,nom,url from bookmarks ORDER By nom"));
    } else {
        if (RechercheEtendue)
            q.SetSQL(QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                    ":clausewhere) OR (description LIKE :clausewhere)  ORDER By nom"));
        else
            q.SetSQL(QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                    ":clausewhere)  ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    const int n = RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("id"), QStringLiteral("nom"),
                                                             QStringLiteral("url")});
    if (!TexteRecherche.isEmpty())
        Label1->setText(QStringLiteral("Résultat de la recherche : ") + QString::number(n) + QStringLiteral(" lien(s)  "));
    else
        Label1->setText(QString::number(n) + QStringLiteral(" lien(s) enregistré(s)  "));
}

void TGestionliens::BitBtn12Click()
{
    if (!StringGrid1->EnregistrementSelectionne(2))
        return;
    const QString adresse = StringGrid1->Cells(2, StringGrid1->Row());
    if (!adresse.isEmpty())
        OuvrirDansNavigateur(adresse);
}

void TGestionliens::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher un lien internet :"),
                             QStringLiteral("Rechercher également dans la description"), RechercheEtendue);
}

void TGestionliens::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    Editionlien->DefinirModeEdition();
    Editionlien->SansNavigation();
    Editionlien->IdLien = StringGrid1->Cells(0, StringGrid1->Row()).toLongLong();
    Editionlien->ShowModal();
}

void TGestionliens::BitBtn1Click()
{
    Editionlien->DefinirModeCreation();
    Editionlien->SansNavigation();
    Editionlien->ShowModal();
}

void TGestionliens::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    const int r = StringGrid1->Row();
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le lien ") + StringGrid1->Cells(1, r)
                              + QStringLiteral(" ?")))
        return;
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM bookmarks WHERE id=:id "));
    q.ParamEntier(QStringLiteral(":id"), StringGrid1->Cells(0, r).toLongLong());
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    RafraichirApresSuppression();
}
