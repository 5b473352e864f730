/*
 * Lists the documents whose id_auteur, and the routines whose id_createur, equal one chosen author
 * id. The constructor places the author box, its clear button and the search button above the
 * result grid, and hands the box to a ReferencesFiche that fills IdAuteur and redraws the name
 * through AfficherAuteur. Button1Click runs two queries through AjouterTrouves on the shared
 * SQLQuery1, both through one AjoutLignesGrille, so documents come before routines. FormShow and
 * BitBtn5Click set the choice back to 0.
 */
#include "search/unit_rechercheparauteur.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/referencesfiche.h"
#include "common/remplissage.h"
#include "common/saisie.h"
#include "dialogs/omdialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRechercheparauteur* Rechercheparauteur = nullptr;

TRechercheparauteur::TRechercheparauteur()
    : FenetreRecherche(QStringLiteral("Rechercheparauteur"), QStringLiteral("Recherche par auteur / créateur"),
                       {QStringLiteral("id"), QStringLiteral("Nom"), QStringLiteral("Type")}, 2, false)
{
    // The rows keep the order they were found in: documents, then routines.
    StringGrid4->SetTriParTitre(false);

    Label6 = new QLabel(QStringLiteral("Auteur :"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit6 = new QLineEdit(this);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    LimiterSaisie(Edit6, 255);
    Label6->setBuddy(Edit6);
    BitBtn5 = BoutonPoussoirImage(this, QStringLiteral("BitBtn5"), QStringLiteral("delete"),
                                  QStringLiteral("Supprimer l'auteur"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Rechercher"));

    // The box is read-only and a click on it chooses the author.
    m_auteur = new ReferencesFiche(this, {{Edit6, "auteurs", 0, &IdAuteur}}, [] { return false; },
                                   [this] { AfficherAuteur(); });

    auto* auteur = new QHBoxLayout;
    auteur->addWidget(Label6);
    auteur->addWidget(Edit6, 1);
    auteur->addWidget(BitBtn5);
    auteur->addSpacing(12);
    auteur->addWidget(Button1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(Label1);
    bas->addStretch();
    bas->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(auteur);
    tout->addWidget(StringGrid4, 1);
    tout->addLayout(bas);
    // A fixed size makes the minimum and maximum sizes equal, which the window-border test expects
    // of this window.
    setFixedSize(560, 480);

    Sur(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TRechercheparauteur::FormShow()
{
    ViderGrilles();
    Edit6->clear();
    // With IdAuteur at 0, Button1Click empties the grid and stops, so nothing is searched until an
    // author is chosen.
    IdAuteur = 0;
}

void TRechercheparauteur::AfficherAuteur()
{
    m_auteur->AfficherNoms();
}

void TRechercheparauteur::Edit6Click()
{
    m_auteur->Choisir(Edit6);
}

void TRechercheparauteur::BitBtn5Click()
{
    IdAuteur = 0;
    // The grid keeps its rows; only Label1 and the name box are cleared. A later search with no
    // author then empties the grid.
    Label1->clear();
    AfficherAuteur();
}

int TRechercheparauteur::AjouterTrouves(AjoutLignesGrille& ajout, const QString& sql, const QString& type)
{
    RequeteSql* q = BaseCollection->SQLQuery1;
    // The query is shared through BaseCollection, so it is closed before a new statement replaces
    // the one it may still hold open.
    q->Close();
    q->SetSQL(sql);
    // Both statements name their placeholder ":id_auteur", including the routines one, which
    // compares it with id_createur.
    q->ParamEntier(QStringLiteral("id_auteur"), IdAuteur);
    q->Open();
    const int id = q->IndexChamp(QStringLiteral("id"));
    const int nom = q->IndexChamp(QStringLiteral("nom"));
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n)
        AjouterResultat(ajout, q->ChampIndex(id).toLongLong(), q->ChampIndex(nom).toString(), QString(), type);
    // Closed after reading, so the next user of the shared query finds it closed.
    q->Close();
    return n;
}

void TRechercheparauteur::Button1Click()
{
    // The grids are emptied before the check on IdAuteur, so a search with no author still clears
    // the previous results.
    ViderGrilles();
    if (IdAuteur == 0)
        return;
    int n = 0;
    {
        // The inner block ends the wait object and the grid appender before the count is shown and
        // the grid's row count is read.
        const CurseurAttente attente;
        AjoutLignesGrille ajout(StringGrid4);
        n += AjouterTrouves(ajout, QStringLiteral("SELECT id,nom from medias WHERE id_auteur=:id_auteur"),
                            TexteType(2));
        n += AjouterTrouves(ajout, QStringLiteral("SELECT id,nom from routines WHERE id_createur=:id_auteur"),
                            TexteType(3));
    }
    AfficherCompte(n);
    // Row 0 is the header, so a count of 1 or less means neither query found anything.
    if (StringGrid4->RowCount() <= 1)
        MyShowWarning(QStringLiteral("Aucun résultat trouvé !"));
}
