/*
 * Builds the frame of lists edited in a separate window. The constructor creates the grid with a
 * hidden id column, four picture buttons and "Fermer", and routes each click, and a double click,
 * to a virtual handler that subclasses complete. Edit and delete both start from the grid's
 * selected row and read the record id from column 0. ListeAvecCompte adds a bottom bar with a
 * count label and fills the grid from its two statements.
 */
#include "common/listeavecediteur.h"

#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"

#include <QLabel>
#include <QPushButton>

ListeAvecEditeur::ListeAvecEditeur(const TextesListeEditeur& textes, QWidget* parent)
    : FenetreListe(parent), m_colonneSuppression(textes.colonneSuppression),
      m_questionRecherche(textes.questionRecherche)
{
    setObjectName(textes.nom);
    setWindowTitle(textes.caption);
    CreerGrille(textes.titres, true);

    BitBtn4 = BoutonPoussoirImage(this, QStringLiteral("BitBtn4"), textes.imageRecherche, textes.bulleRecherche);
    BitBtn1 = BoutonPoussoirImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"), textes.bulleAjout);
    BitBtn3 = BoutonPoussoirImage(this, QStringLiteral("BitBtn3"), QStringLiteral("edit"), textes.bulleEdition);
    BitBtn2 = BoutonPoussoirImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"), textes.bulleSuppression);
    Button1 = CreerFermer();

    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
}

void ListeAvecEditeur::BitBtn4Click() { DemanderRechercheCourte(m_questionRecherche); }

void ListeAvecEditeur::BitBtn3Click()
{
    // Column 1 must hold something, so the title row or an empty grid opens nothing.
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    Editer(StringGrid1->Cells(0, StringGrid1->Row()));
}

void ListeAvecEditeur::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(m_colonneSuppression))
        return;
    const int ligne = StringGrid1->Row();
    // Column 0 is parsed as a 64-bit integer, and the name in column 1 is passed for the
    // subclass's question. The grid is refreshed only when the subclass reports a deletion.
    if (!Supprimer(StringGrid1->Cells(0, ligne).toLongLong(), StringGrid1->Cells(1, ligne)))
        return;
    RafraichirApresSuppression();
}

ListeAvecCompte::ListeAvecCompte(const TextesListeAvecCompte& textes, QWidget* parent)
    : ListeAvecEditeur(textes.liste, parent), m_textes(textes)
{
    FermerOublieLaRecherche = false;
    resize(560, 480);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    DisposerBarreEnBas({BitBtn4, BitBtn3, BitBtn1, BitBtn2}, Button1, Label1);
}

void ListeAvecCompte::RemplirGrille()
{
    const int n = RemplirSelonRecherche(m_textes.tout, m_textes.filtre, {QStringLiteral("id"), QStringLiteral("nom")});
    // The wording follows whether a search text is set, as LigneDeCompte does, but without its
    // truncation note.
    if (TexteRecherche.isEmpty())
        Label1->setText(QString::number(n) + m_textes.enregistres);
    else
        Label1->setText(QStringLiteral("Résultat de la recherche : ") + QString::number(n) + m_textes.trouves);
}
