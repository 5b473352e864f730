/*
 * Lays out the list-driven search windows in a fixed 640 by 640 frame: the chosen list with its id
 * column hidden, add and remove buttons beside it, the any-mode and all-mode pair with any-mode
 * checked at the start, "Rechercher" and "Effacer", then the shared result grid and the count
 * line. The four buttons call pure virtual handlers, so each subclass supplies what they do.
 * Choisis, ListePleine, NouvelleLigne and Liaison are the helpers those handlers use to count,
 * limit, extend and join the list.
 */
#include "search/rechercheparliste.h"

#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The titles id, Nom, Auteur, Type with type column 3 are what lets AjouterResultat write an
// author into column 2.
RechercheParListe::RechercheParListe(const TextesListe& textes, bool avecLiens)
    : FenetreRecherche(textes.nomObjet, textes.legende,
                       {QStringLiteral("id"), QStringLiteral("Nom"), QStringLiteral("Auteur"), QStringLiteral("Type")}, 3,
                       avecLiens)
{
    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("id"), textes.titreListe});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);

    BitBtn1 = BoutonPoussoirImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"), textes.bulleAjout);
    BitBtn2 = BoutonPoussoirImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"), textes.bulleSuppression);
    RadioButton1 = new QRadioButton(textes.choixUn, this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(textes.choixTous, this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Rechercher"));
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Effacer"));

    auto* boutonsListe = new QVBoxLayout;
    boutonsListe->addWidget(BitBtn1);
    boutonsListe->addWidget(BitBtn2);
    boutonsListe->addStretch();
    auto* liste = new QHBoxLayout;
    liste->addWidget(StringGrid1);
    liste->addLayout(boutonsListe);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Button1);
    actions->addWidget(Button3);
    actions->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addWidget(Label1);
    bas->addStretch();
    bas->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    // The stretch factors 1 and 2 give the result grid twice the list's share of any spare height.
    tout->addLayout(liste, 1);
    tout->addWidget(RadioButton1);
    tout->addWidget(RadioButton2);
    tout->addLayout(actions);
    tout->addWidget(StringGrid4, 2);
    tout->addLayout(bas);
    setFixedSize(640, 640);

    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

int RechercheParListe::Choisis() const
{
    // The title row is not counted.
    const int n = StringGrid1->RowCount() - 1;
    // A lone row 1 with both cells blank counts as none: RowCount 2 with empty cells gives 0,
    // RowCount 3 gives 2.
    return n == 1 && StringGrid1->Cells(0, 1).isEmpty() && StringGrid1->Cells(1, 1).isEmpty() ? 0 : n;
}

bool RechercheParListe::ListePleine(const QString& message) const
{
    // The check comes before the add, so once the list holds 20 entries an add is refused and the
    // list does not go past the limit this way.
    if (Choisis() < kLimite)
        return false;
    MyShowError(message);
    return true;
}

int RechercheParListe::NouvelleLigne()
{
    // A blank row 1 is reused rather than left above the new entry. RowCount 2 and blank returns
    // 1; RowCount 3 becomes 4 and returns 3; an emptied list at RowCount 1 becomes 2 and returns
    // 1.
    if (Choisis() == 0 && StringGrid1->RowCount() == 2)
        return 1;
    const int ligne = StringGrid1->RowCount();
    StringGrid1->SetRowCount(ligne + 1);
    return ligne;
}

QString RechercheParListe::Liaison() const
{
    // UNION keeps a record linked to any chosen entry, INTERSECT only one linked to each of them.
    return RadioButton2->isChecked() ? QStringLiteral("  INTERSECT ") : QStringLiteral("  UNION ");
}
