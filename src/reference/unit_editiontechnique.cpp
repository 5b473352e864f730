/*
 * Edits one row of the techniques table: its name, its creator (an author id kept in IdAuteur) and
 * a description. For a stored technique it also fills two tabs with the media and routines linked
 * to it through lnk_techniques. The creator field is read-only. A left click on it, caught in
 * eventFilter, opens the author search, and BitBtn5 removes the creator. AfficherCreateur turns
 * IdAuteur into the displayed name, with 0 meaning no creator. Every lookup uses the shared
 * BaseCollection->SQLQuery1 and closes it before and after use.
 */
#include "reference/unit_editiontechnique.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/saisie.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "common/textelong.h"
#include "common/textememo.h"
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
// Unlike the link and search-engine editors, the INSERT omits id, and idEnCreation and
// listeComplete keep their defaults.
const FicheSql kFiche{
    .table = QStringLiteral("techniques"),
    .messageDoublon = QStringLiteral("Cette technique existe déjà !"),
    .creation = QStringLiteral("INSERT INTO techniques ( nom, id_auteur, description ) VALUES ( :nom,:id_auteur,:description )"),
    .modification = QStringLiteral("UPDATE techniques SET nom = :nom,id_auteur=:id_auteur,description=:description WHERE id=:id  "),
};

// Shared by both link grids, matching the id, nom and nom_auteur columns that RemplirLiens copies.
const QStringList kTitresLiens{QStringLiteral("id"), QStringLiteral("Titre"), QStringLiteral("Auteur")};
} // namespace

TEditiontechnique::TEditiontechnique()
{
    setObjectName(QStringLiteral("Editiontechnique"));
    // Maximize button and size grip let the description and link grids grow with the window.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(600, 440);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Edit2 = new QLineEdit(TabSheet1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    LimiterSaisie(Edit2, 255);
    Edit6 = new QLineEdit(TabSheet1);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    // Edit6 cannot be typed into. The event filter turns a click on it into the author selection
    // instead.
    Edit6->setReadOnly(true);
    Edit6->installEventFilter(this);
    BitBtn5 = new QPushButton(TabSheet1);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setIcon(ImageEnregistree(QStringLiteral("delete")));
    BitBtn5->setAutoDefault(false);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Tab inserts a tab character in the description rather than moving focus to the next control.
    Memo1->setTabChangesFocus(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AdapterRetourALaLigne(Memo1);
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
    StringGrid5 = GrilleDeLiens(TabSheet2, QStringLiteral("StringGrid5"), kTitresLiens);
    (new QVBoxLayout(TabSheet2))->addWidget(StringGrid5);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    StringGrid6 = GrilleDeLiens(TabSheet3, QStringLiteral("StringGrid6"), kTitresLiens);
    (new QVBoxLayout(TabSheet3))->addWidget(StringGrid6);

    PageControl1->addTab(TabSheet1, QStringLiteral("Technique"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Documentations liées"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Routines liées"));

    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(boutons);

    // "Valider" follows only the name. Creator and description may be empty.
    Sur(Edit2, &QLineEdit::textChanged, this, [this] { Button1->setEnabled(!Edit2->text().isEmpty()); });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

bool TEditiontechnique::eventFilter(QObject* objet, QEvent* e)
{
    // A left press on Edit6 is consumed (true is returned) and runs the selection through Garder.
    // Every other event goes to the base filter.
    if (objet == Edit6 && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Garder([this] { Edit6Click(); });
        return true;
    }
    return FenetreEdition::eventFilter(objet, e);
}

void TEditiontechnique::FormShow()
{
    // Reset on every show, whatever the previous mode left behind.
    Edit2->setReadOnly(false);
    Edit6->setReadOnly(true);
    Memo1->setReadOnly(false);
    ViderMemo(Memo1);
    PageControl1->setCurrentWidget(TabSheet1);
    // The links exist only for a technique already stored.
    MontrerOnglets(PageControl1, {TabSheet2, TabSheet3}, !ModeCreation);
    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Nouvelle technique"), QStringLiteral("Edition d'une technique"), QString()});
    if (ModeCreation) {
        Edit2->clear();
        Edit6->clear();
        // A new technique starts with no creator. BitBtn5 also uses 0 to mean none.
        IdAuteur = 0;
        return;
    }
    // Both grids are cut back to one row before refilling, so links of the previously shown
    // technique do not remain.
    StringGrid5->SetRowCount(1);
    StringGrid6->SetRowCount(1);
    ChargerFiche(QStringLiteral("techniques"), IdTechnique, [this](RequeteSql& q) {
        Edit2->setText(q.ChampTexte(QStringLiteral("nom")));
        ChargerMemo(Memo1, q.ChampTexte(QStringLiteral("description")));
        IdAuteur = q.ChampEntier(QStringLiteral("id_auteur"));
    });
    // AfficherCreateur must come after ChargerFiche, because IdAuteur is only set inside its
    // lambda.
    RemplirDocumentations(IdTechnique, StringGrid5);
    AfficherCreateur();
    RemplirRoutines(IdTechnique, StringGrid6);
}

void TEditiontechnique::AfficherCreateur()
{
    // No creator: the field is cleared without touching the database.
    if (IdAuteur == 0) {
        Edit6->clear();
        return;
    }
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT nom from auteurs WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdAuteur);
    q.Open();
    // If the author row is gone (Eof), the field is emptied instead of keeping a stale name.
    Edit6->setText(q.Eof() ? QString() : q.ChampTexte(QStringLiteral("nom")));
    q.Close();
}

// Both link queries alias their columns to id, nom and nom_auteur, so this one routine fills
// either grid. The query is closed after the copy so the shared query is left free.
void TEditiontechnique::RemplirLiens(const QString& sql, qint64 id, GrilleTexte* grille)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    q.SetSQL(sql);
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    RemplirGrilleDepuisRequete(grille, q, {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur")});
    q.Close();
}

void TEditiontechnique::RemplirDocumentations(qint64 id, GrilleTexte* grille)
{
    // dest=2 selects links to media. The LEFT OUTER JOIN keeps media that have no author in the
    // list.
    RemplirLiens(QStringLiteral("SELECT medias.id as id, medias.nom as nom, auteurs.nom as nom_auteur FROM lnk_techniques "
                                "JOIN medias ON medias.id=lnk_techniques.id_dest LEFT OUTER JOIN auteurs ON "
                                "auteurs.id=medias.id_auteur WHERE lnk_techniques.id_technique=:id AND "
                                "lnk_techniques.dest=2 ORDER BY medias.nom"),
                 id, grille);
}

void TEditiontechnique::RemplirRoutines(qint64 id, GrilleTexte* grille)
{
    // dest=3 selects links to routines, whose author is found through id_createur rather than
    // id_auteur.
    RemplirLiens(QStringLiteral("SELECT routines.id as id, routines.nom as nom, auteurs.nom as nom_auteur FROM "
                                "lnk_techniques JOIN routines ON routines.id=lnk_techniques.id_dest LEFT OUTER JOIN "
                                "auteurs ON auteurs.id=routines.id_createur WHERE lnk_techniques.id_technique=:id AND "
                                "lnk_techniques.dest=3 ORDER BY routines.nom"),
                 id, grille);
}

void TEditiontechnique::Edit6Click()
{
    // Passes the full author list, a filtered query taking :recherche, and the column to display.
    const qint64 id = RechercheSQLAuteur->SelectionnerAuteur(
        QStringLiteral("select id,nom from auteurs"), QStringLiteral("select id,nom from auteurs WHERE nom LIKE :recherche"),
        QStringLiteral("nom"), 3);
    // A result of 0 or less leaves the current creator in place. The name is refreshed either way.
    if (id > 0)
        IdAuteur = id;
    AfficherCreateur();
}

void TEditiontechnique::BitBtn5Click()
{
    // Removes the creator. The empty field is stored as id_auteur 0 on the next save.
    IdAuteur = 0;
    AfficherCreateur();
}

void TEditiontechnique::Button1Click()
{
    // IdAuteur is bound even when it is 0, so a technique saved without a creator stores 0.
    EnregistrerFiche(kFiche, IdTechnique, Edit2, Button1, Gestiontechniques, [this](RequeteSql& q) {
        q.ParamEntier(QStringLiteral(":id_auteur"), IdAuteur);
        q.ParamTexte(QStringLiteral(":description"), TexteMemo(Memo1));
    });
}
