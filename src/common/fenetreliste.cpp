#include "common/fenetreliste.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"

#include <QKeyEvent>
#include <QPushButton>

FenetreListe::FenetreListe(QWidget* parent) : FenetreModale(parent) {}

void FenetreListe::FormShow() { RemplirGrille(); }

void FenetreListe::RafraichirEnGardantLaLigne()
{
    const int ligne = StringGrid1->Row();
    RemplirGrille();
    StringGrid1->SetRow(ligne);
}

void FenetreListe::DemanderRecherche(const QString& question)
{
    QString texte;
    if (DemanderTexte(QStringLiteral("Recherche ..."), question, dtSearch, QStringLiteral("Rechercher"), texte))
        TexteRecherche = texte;
    else
        TexteRecherche.clear();
    const int ligne = StringGrid1->Row();
    RemplirGrille();
    if (ligne >= 1 && ligne < StringGrid1->RowCount())
        StringGrid1->SetRow(ligne);
    else if (StringGrid1->RowCount() > 1)
        StringGrid1->SetRow(StringGrid1->RowCount() - 1);
}

void FenetreListe::RafraichirApresSuppression()
{
    const int r = StringGrid1->Row();
    RemplirGrille();
    StringGrid1->SetRow(r > 1 ? r - 1 : 1);
}

void FenetreListe::Fermer()
{
    FormPrincipal->SQLQuery1->Close();
    TexteRecherche.clear();
    reject();
}

void FenetreListe::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        Garder([this] { Fermer(); });
        return;
    }
    FenetreModale::keyPressEvent(e);
}

void FenetreListe::BrancherFermer(QPushButton* bouton)
{
    bouton->setAutoDefault(false);
    Sur(bouton, &QPushButton::clicked, this, [this] { Fermer(); });
}
