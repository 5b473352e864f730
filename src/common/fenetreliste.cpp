/*
 * Implements the behaviour that list windows share, on top of each list's own RemplirGrille.
 * Showing the window refills the grid, and a hide by the program frees the grid's rows. Escape or
 * the wired "Fermer" button closes the shared query before rejecting. The search prompts store
 * their answer in TexteRecherche, destroy their input widgets, then refill under a wait cursor;
 * OuvrirSelonRecherche turns that text into the query a refill opens. The layout helpers rely on
 * CreerGrille having made StringGrid1 first, and they set the window's single top layout and its
 * tab order.
 */
#include "common/fenetreliste.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

FenetreListe::FenetreListe(QWidget* parent) : FenetreModale(parent)
{
    SurEchap([this] { Fermer(); });
}

void FenetreListe::FormShow() { RemplirGrille(); }

// StringGrid1 is null until CreerGrille runs, hence the test.
void FenetreListe::hideEvent(QHideEvent* e)
{
    FenetreModale::hideEvent(e);
    // Not when the window system hides it (minimised): showing it again does not refill it.
    if (!e->spontaneous() && StringGrid1)
        StringGrid1->LibererLignes();
}

// The row number is kept, not the record. After the refill, SetRow ignores a number that is no
// longer inside the data rows, and the grid's own adjustment stands.
void FenetreListe::RafraichirEnGardantLaLigne()
{
    const int ligne = StringGrid1->Row();
    RemplirGrille();
    StringGrid1->SetRow(ligne);
}

// Cancelling clears the search, so the next refill shows every record.
void FenetreListe::DemanderRecherche(const QString& question)
{
    QString texte;
    if (DemanderTexte(QStringLiteral("Recherche ..."), question, dtSearch, QStringLiteral("Rechercher"), texte))
        TexteRecherche = texte;
    else
        TexteRecherche.clear();
    const CurseurAttente attente;
    RafraichirEnGardantLaLigneOuLaDerniere();
}

void FenetreListe::DemanderRecherche(const QString& question, int largeurPanneau, int largeurSaisie)
{
    QLineEdit* edit = nullptr;
    // The panel is owned here. Its edit box is read before the panel is destroyed, and the panel
    // is destroyed before the refill.
    std::unique_ptr<QFrame> panneau(PanneauSaisie(largeurPanneau, edit));
    edit->resize(largeurSaisie, edit->height());
    if (PoserRecherche(question, panneau.get()))
        TexteRecherche = edit->text();
    else
        TexteRecherche.clear();
    panneau.reset();
    const CurseurAttente attente;
    RafraichirEnGardantLaLigneOuLaDerniere();
}

bool FenetreListe::PoserRecherche(const QString& question, QWidget* saisie)
{
    return MyMessageDialog(QStringLiteral("Recherche ..."), question, dtSearch, {mbCancel, mbOK},
                           {QStringLiteral("Annuler"), QStringLiteral("Rechercher")}, mbOK, -1, -1, saisie)
        == mrOk;
}

void FenetreListe::DemanderRechercheEtendue(const QString& question, const QString& libelleCase, bool& etendue,
                                            int largeurPanneau, int largeurEdit, int largeurCase)
{
    QLineEdit* edit = nullptr;
    std::unique_ptr<QFrame> panneau(PanneauSaisie(largeurPanneau, edit));
    edit->setGeometry(0, 0, largeurEdit, edit->height());
    auto* caseEtendue = new QCheckBox(libelleCase, panneau.get());
    caseEtendue->setObjectName(QStringLiteral("CheckBoxSaisie"));
    // The widths are minimums: the box and the panel grow to show the whole caption.
    caseEtendue->setGeometry(0, 30, std::max(largeurCase, caseEtendue->sizeHint().width()),
                             caseEtendue->sizeHint().height());
    // The panel width keeps the margin the defaults leave to the right of the box. With
    // 300/280/250 and a caption 320 wide, the box is 320 wide with its right edge at 319, so the
    // panel becomes 319 + 1 + 50 = 370. With a caption 200 wide, the box is 250 wide and 249 + 1 +
    // 50 = 300 leaves the panel as it is.
    panneau->resize(std::max(panneau->width(), caseEtendue->geometry().right() + 1 + largeurPanneau - largeurCase),
                    std::max(panneau->height(), caseEtendue->geometry().bottom() + 1));
    if (PoserRecherche(question, panneau.get())) {
        TexteRecherche = edit->text();
        etendue = caseEtendue->isChecked();
    } else {
        TexteRecherche.clear();
    }
    panneau.reset();
    const CurseurAttente attente;
    RafraichirEnGardantLaLigneOuLaDerniere();
}

// Example: with row 8 selected, a refill that leaves 4 records (RowCount 5) selects row 4. Row 0
// before the refill also ends on the last row, and a grid with no record selects nothing.
void FenetreListe::RafraichirEnGardantLaLigneOuLaDerniere()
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
    // An edit box with no parent, owned here and destroyed before the refill.
    auto edit = std::make_unique<QLineEdit>();
    edit->setObjectName(QStringLiteral("EditSaisie"));
    edit->setFixedWidth(150);
    if (PoserRecherche(question, edit.get()))
        TexteRecherche = edit->text();
    else
        TexteRecherche.clear();
    edit.reset();
    const CurseurAttente attente;
    RemplirGrille();
}

void FenetreListe::RafraichirApresSuppression()
{
    const int r = StringGrid1->Row();
    RemplirGrille();
    // Deleting row 5 selects row 4; deleting row 1 selects row 1 again, which SetRow ignores when
    // no record is left.
    StringGrid1->SetRow(r > 1 ? r - 1 : 1);
}

void FenetreListe::Fermer()
{
    BaseCollection->SQLQuery1->Close();
    if (FermerOublieLaRecherche)
        TexteRecherche.clear();
    reject();
}

void FenetreListe::BrancherFermer(QPushButton* bouton)
{
    // Not auto-default: having focus does not make it the button that Enter presses in the dialog.
    bouton->setAutoDefault(false);
    Sur(bouton, &QPushButton::clicked, this, [this] { Fermer(); });
}

void FenetreListe::CreerGrille(const QStringList& titres, bool idCache)
{
    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(int(titres.size()));
    StringGrid1->SetTitres(titres);
    if (idCache)
        StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetTriParTitre(true);
}

QPushButton* FenetreListe::CreerFermer()
{
    QPushButton* b = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));
    BrancherFermer(b);
    return b;
}

void FenetreListe::DisposerBarreEnBas(const QList<QWidget*>& boutons, QWidget* fermer, QWidget* sousGrille)
{
    auto* barre = new QHBoxLayout;
    for (QWidget* b : boutons)
        barre->addWidget(b);
    barre->addStretch();
    barre->addWidget(fermer);
    // QVBoxLayout(this) installs the window's top layout, so only one of the three Disposer
    // functions can set a given window's layout.
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(StringGrid1, 1);
    if (sousGrille)
        tout->addWidget(sousGrille);
    tout->addLayout(barre);
    OrdreDeTabulation(boutons, fermer);
}

void FenetreListe::DisposerColonneADroite(const QList<QWidget*>& boutons, QWidget* fermer, QWidget* sousGrille,
                                          QWidget* enBas)
{
    auto* colonne = new QVBoxLayout;
    for (QWidget* b : boutons)
        colonne->addWidget(b);
    colonne->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addWidget(StringGrid1, 1);
    haut->addLayout(colonne);
    auto* bas = new QHBoxLayout;
    bas->addWidget(enBas);
    bas->addStretch();
    bas->addWidget(fermer);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    // Unlike in DisposerBarreEnBas, sousGrille and enBas are both added here without a null test.
    tout->addWidget(sousGrille);
    tout->addLayout(bas);
    // enBas takes its tab place after the column's buttons, just before "Fermer".
    OrdreDeTabulation(QList<QWidget*>(boutons) << enBas, fermer);
}

void FenetreListe::DisposerBarreEnHaut(const QList<QWidget*>& boutons, QWidget* fermer)
{
    auto* outils = new QHBoxLayout;
    for (QWidget* b : boutons)
        outils->addWidget(b);
    outils->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(outils);
    tout->addWidget(StringGrid1);
    tout->addLayout(bas);
    OrdreDeTabulation(boutons, fermer);
}

// Tab goes from the grid through the buttons in the order shown, whatever order
// they were created in.
void FenetreListe::OrdreDeTabulation(const QList<QWidget*>& boutons, QWidget* fermer)
{
    QWidget* precedent = StringGrid1;
    for (QWidget* b : boutons) {
        setTabOrder(precedent, b);
        precedent = b;
    }
    setTabOrder(precedent, fermer);
}

RequeteSql& FenetreListe::OuvrirSelonRecherche(const QString& tout, const QString& filtre)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(tout);
    } else {
        q.SetSQL(filtre);
        // The text is wrapped in "%": a search for "lamp" binds "%lamp%", which matches it
        // anywhere in the field when the filtre statement compares with LIKE.
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    return q;
}

int FenetreListe::RemplirSelonRecherche(const QString& tout, const QString& filtre, const QStringList& champs)
{
    return RemplirGrilleDepuisRequete(StringGrid1, OuvrirSelonRecherche(tout, filtre), champs);
}

// An exception from SetSQL, Param or ExecSQL skips both the commit and the close.
void FenetreListe::ExecuterEtValider(const QString& sql, const QString& parametre, const QVariant& valeur)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.SetSQL(sql);
    q.Param(parametre, valeur);
    q.ExecSQL();
    BaseCollection->SQLTransaction1->Commit();
    q.Close();
}
