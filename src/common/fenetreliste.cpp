#include "common/fenetreliste.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineEdit>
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
    RemplirApresRecherche();
}

void FenetreListe::DemanderRechercheEtendue(const QString& question, const QString& libelleCase, bool& etendue)
{
    auto* panneau = new QFrame;
    panneau->setObjectName(QStringLiteral("PanelSaisie"));
    panneau->setFrameShape(QFrame::NoFrame);
    panneau->setLineWidth(0);
    panneau->resize(300, 60);
    auto* edit = new QLineEdit(panneau);
    edit->setObjectName(QStringLiteral("EditSaisie"));
    edit->setGeometry(0, 0, 280, edit->sizeHint().height());
    auto* caseEtendue = new QCheckBox(libelleCase, panneau);
    caseEtendue->setObjectName(QStringLiteral("CheckBoxSaisie"));
    caseEtendue->setGeometry(0, 30, 250, caseEtendue->sizeHint().height());
    const int r = MyMessageDialog(QStringLiteral("Recherche ..."), question, dtSearch, {mbCancel, mbOK},
                                  {QStringLiteral("Annuler"), QStringLiteral("Rechercher")}, mbOK, -1, -1, panneau);
    if (r == mrOk) {
        TexteRecherche = edit->text();
        etendue = caseEtendue->isChecked();
    } else {
        TexteRecherche.clear();
    }
    delete panneau;
    RemplirApresRecherche();
}

void FenetreListe::RemplirApresRecherche()
{
    const int ligne = StringGrid1->Row();
    RemplirGrille();
    if (ligne >= 1 && ligne < StringGrid1->RowCount())
        StringGrid1->SetRow(ligne);
    else if (StringGrid1->RowCount() > 1)
        StringGrid1->SetRow(StringGrid1->RowCount() - 1);
}

void FenetreListe::DemanderRechercheCourte(const QString& question)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("EditSaisie"));
    edit->setFixedWidth(150);
    const int r = MyMessageDialog(QStringLiteral("Recherche ..."), question, dtSearch, {mbCancel, mbOK},
                                  {QStringLiteral("Annuler"), QStringLiteral("Rechercher")}, mbOK, -1, -1, edit);
    if (r == mrOk)
        TexteRecherche = edit->text();
    else
        TexteRecherche.clear();
    delete edit;
    RemplirGrille();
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
    if (FermerOublieLaRecherche)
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
