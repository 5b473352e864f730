#include "reference/unit_gestionrangements.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantrangement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TGestionRangements* GestionRangements = nullptr;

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

TGestionRangements::TGestionRangements()
{
    setObjectName(QStringLiteral("GestionRangements"));
    setWindowTitle(QStringLiteral("Gestion des rangements"));

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("Nom"), QStringLiteral("Description")});
    StringGrid1->SetTriParTitre(true);
    StringGrid1->SetLargeurColonne(0, 220);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn4 = bouton(this, "BitBtn4", QStringLiteral("find"), QStringLiteral("Rechercher un rangement"));
    BitBtn1 = bouton(this, "BitBtn1", QStringLiteral("add"), QStringLiteral("Ajouter un rangement"));
    BitBtn2 = bouton(this, "BitBtn2", QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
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
    resize(600, 450);

    Sur(BitBtn4, &QToolButton::clicked, this, [this] { DemanderRecherche(QStringLiteral("Rechercher un rangement :")); });
    Sur(BitBtn1, &QToolButton::clicked, this, [] { AssistantRangement->ShowModal(); });
    Sur(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    BrancherFermer(Button1);
}

void TGestionRangements::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT nom, description from rangement ORDER By nom"));
    } else {
        q.SetSQL(QStringLiteral("SELECT nom, description from rangement WHERE (nom LIKE :clausewhere) OR "
                                "(description LIKE :clausewhere) ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("nom"), QStringLiteral("description")});
}

void TGestionRangements::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    const QString nom = StringGrid1->Cells(0, StringGrid1->Row());
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le rangement ") + nom + QStringLiteral(" ?")))
        return;

    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT id FROM rangement WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    // A stale name finds no row: id 0, and the statements below change nothing.
    const qint64 id = q.Eof() ? 0 : q.ChampEntier(QStringLiteral("id"));
    q.Close();

    for (const QString& sql : {QStringLiteral("UPDATE materiels set id_rangement=0 WHERE id_rangement=:id_rangement"),
                               QStringLiteral("UPDATE medias set id_rangement=0 WHERE id_rangement=:id_rangement")}) {
        q.ClearSQL();
        q.SetSQL(sql);
        q.ParamEntier(QStringLiteral(":id_rangement"), id);
        q.ExecSQL();
        FormPrincipal->SQLTransaction1->Commit();
    }

    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM rangement WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();

    RafraichirApresSuppression();
}
