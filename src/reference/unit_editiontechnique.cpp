#include "reference/unit_editiontechnique.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_gestiontechniques.h"
#include "reference/unit_recherchesqlauteur.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TEditiontechnique* Editiontechnique = nullptr;

namespace {
GrilleTexte* GrilleLiens(QWidget* parent, const QString& nom)
{
    auto* g = new GrilleTexte(parent);
    g->setObjectName(nom);
    g->SetColCount(3);
    g->SetTitres({QStringLiteral("id"), QStringLiteral("Titre"), QStringLiteral("Auteur")});
    g->SetColonneCachee(0, true);
    g->SetColonnesRemplissantLaLargeur(true);
    return g;
}
} // namespace

TEditiontechnique::TEditiontechnique()
{
    setObjectName(QStringLiteral("Editiontechnique"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(600, 440);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Edit2 = new QLineEdit(TabSheet1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(255);
    Edit6 = new QLineEdit(TabSheet1);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setReadOnly(true);
    Edit6->installEventFilter(this);
    BitBtn5 = new QPushButton(TabSheet1);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setIcon(ImageEnregistree(QStringLiteral("delete")));
    BitBtn5->setAutoDefault(false);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* g1 = new QGridLayout(TabSheet1);
    g1->addWidget(new QLabel(QStringLiteral("Nom de la technique :"), TabSheet1), 0, 0);
    g1->addWidget(Edit2, 0, 1, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Créateur :"), TabSheet1), 1, 0);
    g1->addWidget(Edit6, 1, 1);
    g1->addWidget(BitBtn5, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Description :"), TabSheet1), 2, 0, Qt::AlignTop);
    g1->addWidget(Memo1, 2, 1, 1, 2);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    StringGrid5 = GrilleLiens(TabSheet2, QStringLiteral("StringGrid5"));
    (new QVBoxLayout(TabSheet2))->addWidget(StringGrid5);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    StringGrid6 = GrilleLiens(TabSheet3, QStringLiteral("StringGrid6"));
    (new QVBoxLayout(TabSheet3))->addWidget(StringGrid6);

    PageControl1->addTab(TabSheet1, QStringLiteral("Technique"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Documentations liées"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Routines liées"));

    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(boutons);

    Sur(Edit2, &QLineEdit::textChanged, this, [this] { Button1->setEnabled(!Edit2->text().isEmpty()); });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

bool TEditiontechnique::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Edit6 && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Garder([this] { Edit6Click(); });
        return true;
    }
    return FenetreEdition::eventFilter(objet, e);
}

void TEditiontechnique::MontrerOngletsLiens(bool visibles)
{
    for (QWidget* onglet : {TabSheet2, TabSheet3}) {
        const int i = PageControl1->indexOf(onglet);
        PageControl1->setTabVisible(i, visibles);
        PageControl1->setTabEnabled(i, visibles);
    }
}

void TEditiontechnique::FormShow()
{
    Edit2->setReadOnly(false);
    Edit6->setReadOnly(true);
    Memo1->setReadOnly(false);
    Memo1->clear();
    Button2->show();
    Button1->setText(QStringLiteral("Valider"));
    PageControl1->setCurrentWidget(TabSheet1);
    if (ModeCreation) {
        Edit2->clear();
        Edit6->clear();
        IdAuteur = 0;
        MontrerOngletsLiens(false);
        Button1->setEnabled(false);
        setWindowTitle(QStringLiteral("Nouvelle technique"));
        return;
    }
    if (!ModeEdition)
        return;
    StringGrid5->SetRowCount(1);
    StringGrid6->SetRowCount(1);
    Button1->setEnabled(true);
    MontrerOngletsLiens(true);
    setWindowTitle(QStringLiteral("Edition d'une technique"));

    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT * from techniques WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdTechnique);
    q.Open();
    if (!q.Eof()) {
        Edit2->setText(q.ChampTexte(QStringLiteral("nom")));
        Memo1->setPlainText(q.ChampTexte(QStringLiteral("description")));
        IdAuteur = q.ChampEntier(QStringLiteral("id_auteur"));
    }
    q.Close();
    RemplirDocumentations(IdTechnique, StringGrid5);
    AfficherCreateur();
    RemplirRoutines(IdTechnique, StringGrid6);
}

void TEditiontechnique::AfficherCreateur()
{
    if (IdAuteur == 0) {
        Edit6->clear();
        return;
    }
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT nom from auteurs WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdAuteur);
    q.Open();
    Edit6->setText(q.Eof() ? QString() : q.ChampTexte(QStringLiteral("nom")));
    q.Close();
}

void TEditiontechnique::RemplirLiens(const QString& sql, qint64 id, GrilleTexte* grille)
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    q.SetSQL(sql);
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    RemplirGrilleDepuisRequete(grille, q, {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur")});
    q.Close();
}

void TEditiontechnique::RemplirDocumentations(qint64 id, GrilleTexte* grille)
{
    RemplirLiens(QStringLiteral("SELECT medias.id as id, medias.nom as nom, auteurs.nom as nom_auteur FROM lnk_techniques "
                                "JOIN medias ON medias.id=lnk_techniques.id_dest LEFT OUTER JOIN auteurs ON "
                                "auteurs.id=medias.id_auteur WHERE lnk_techniques.id_technique=:id AND "
                                "lnk_techniques.dest=2 ORDER BY medias.nom"),
                 id, grille);
}

void TEditiontechnique::RemplirRoutines(qint64 id, GrilleTexte* grille)
{
    RemplirLiens(QStringLiteral("SELECT routines.id as id, routines.nom as nom, auteurs.nom as nom_auteur FROM "
                                "lnk_techniques JOIN routines ON routines.id=lnk_techniques.id_dest LEFT OUTER JOIN "
                                "auteurs ON auteurs.id=routines.id_createur WHERE lnk_techniques.id_technique=:id AND "
                                "lnk_techniques.dest=3 ORDER BY routines.nom"),
                 id, grille);
}

void TEditiontechnique::Edit6Click()
{
    const qint64 id = RechercheSQLAuteur->SelectionnerAuteur(
        QStringLiteral("select id,nom from auteurs"), QStringLiteral("select id,nom from auteurs WHERE nom LIKE :recherche"),
        QStringLiteral("nom"), 3);
    if (id > 0)
        IdAuteur = id;
    AfficherCreateur();
}

void TEditiontechnique::BitBtn5Click()
{
    IdAuteur = 0;
    AfficherCreateur();
}

void TEditiontechnique::Button1Click()
{
    Edit2->setText(Edit2->text().trimmed());
    const QString nom = Edit2->text();
    if (nom.isEmpty()) {
        Button1->setEnabled(false);
        return;
    }
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (ModeCreation) {
        q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from techniques WHERE nom=:nom COLLATE NOCASE"));
    } else {
        q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from techniques WHERE nom=:nom COLLATE NOCASE AND id<>:id"));
        q.ParamEntier(QStringLiteral(":id"), IdTechnique);
    }
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    if (q.ChampEntier(QStringLiteral("nb")) > 0) {
        q.Close();
        MyShowError(QStringLiteral("Cette technique existe déjà !"));
        return;
    }
    q.Close();
    q.ClearSQL();
    if (ModeCreation) {
        q.SetSQL(QStringLiteral("INSERT INTO techniques ( nom, id_auteur, description ) VALUES ( :nom,:id_auteur,:description )"));
    } else {
        q.SetSQL(QStringLiteral("UPDATE techniques SET nom = :nom,id_auteur=:id_auteur,description=:description WHERE id=:id  "));
        q.ParamEntier(QStringLiteral(":id"), IdTechnique);
    }
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ParamEntier(QStringLiteral(":id_auteur"), IdAuteur);
    q.ParamTexte(QStringLiteral(":description"), Memo1->toPlainText());
    q.ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q.Close();
    accept();
    Gestiontechniques->RafraichirEnGardantLaLigne();
}
