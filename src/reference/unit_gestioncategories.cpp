#include "reference/unit_gestioncategories.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantcategories.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TGestioncategories* Gestioncategories = nullptr;

namespace {
QToolButton* bouton(QWidget* parent, const char* nom, const QString& image, const QString& bulle)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setIcon(QIcon(ImageEnregistree(image)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    return b;
}
} // namespace

TGestioncategories::TGestioncategories()
{
    setObjectName(QStringLiteral("Gestioncategories"));
    setWindowTitle(QStringLiteral("Gestion des balises"));

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(1);
    StringGrid1->SetTitres({QStringLiteral("Balises")});
    StringGrid1->SetTriParTitre(true);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn4 = bouton(this, "BitBtn4", QStringLiteral("find"), QStringLiteral("Rechercher une balise"));
    BitBtn1 = bouton(this, "BitBtn1", QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = bouton(this, "BitBtn2", QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* barre = new QHBoxLayout;
    barre->addWidget(BitBtn4);
    barre->addWidget(BitBtn1);
    barre->addWidget(BitBtn2);
    barre->addStretch();
    barre->addWidget(Button1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(StringGrid1);
    principal->addLayout(barre);
    resize(420, 450);

    Sur(BitBtn4, &QToolButton::clicked, this, [this] { DemanderRecherche(QStringLiteral("Rechercher une balise :")); });
    Sur(BitBtn1, &QToolButton::clicked, this, [] { Assistantcategories->ShowModal(); });
    Sur(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    BrancherFermer(Button1);
}

void TGestioncategories::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT nom from categorie ORDER By nom"));
    } else {
        q.SetSQL(QStringLiteral("SELECT nom from categorie WHERE (nom LIKE :clausewhere) ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("nom")});
}

void TGestioncategories::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    const QString nom = StringGrid1->Cells(0, StringGrid1->Row());
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la catégorie ") + nom + QStringLiteral(" ?")))
        return;

    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT id FROM categorie WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    // A stale name finds no row: id 0, and no link carries tag 0.
    const qint64 id = q.Eof() ? 0 : q.ChampEntier(QStringLiteral("id"));
    q.Close();

    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM lnk_categories WHERE id_categorie=:id_categorie"));
    q.ParamEntier(QStringLiteral(":id_categorie"), id);
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();

    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM categorie WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();

    RafraichirApresSuppression();
}
