#include "search/recherchelien.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RechercheParLien::RechercheParLien(const TextesRechercheLien& textes)
    : FenetreRecherche(textes.nomObjet, textes.legende,
                       {QStringLiteral("id"), QStringLiteral("Nom"), QStringLiteral("Auteur"), QStringLiteral("Type")}, 3,
                       false),
      m_textes(textes)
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

void RechercheParLien::FormShow()
{
    ViderGrilles();
    if (m_textes.compteEffaceALAffichage)
        Label1->clear();
}

void RechercheParLien::Button3Click()
{
    ViderGrilles();
    Label1->clear();
}

void RechercheParLien::BitBtn1Click()
{
    if (StringGrid1->RowCount() - 1 >= kLimite && !StringGrid1->Cells(0, 1).isEmpty()) {
        MyShowError(m_textes.messageLimite);
        return;
    }
    const QString tous = QStringLiteral("select id,nom from ") + m_textes.table;
    const qint64 id = recherchesql->SelectionnerAffectation(
        tous, tous + QStringLiteral(" WHERE nom LIKE :recherche"), QStringLiteral("nom"), 0, 0);
    if (id <= 0)
        return;
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(0, r) == QString::number(id))
            return;

    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(QStringLiteral("SELECT id,nom from ") + m_textes.table + QStringLiteral(" WHERE id=:id"));
    q->ParamEntier(QStringLiteral("id"), id);
    q->Open();
    if (!q->Eof()) {
        const int selection = StringGrid1->Row();
        // An empty list is its title row and one empty row: the first choice fills it.
        int ligne = StringGrid1->RowCount();
        if (ligne == 2 && StringGrid1->Cells(0, 1).isEmpty())
            ligne = 1;
        else
            StringGrid1->SetRowCount(ligne + 1);
        StringGrid1->SetCells(0, ligne, QString::number(q->ChampEntier(QStringLiteral("id"))));
        StringGrid1->SetCells(1, ligne, q->ChampTexte(QStringLiteral("nom")));
        if (selection >= 1)
            StringGrid1->SetRow(selection);
    }
    q->Close();
}

void RechercheParLien::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    SupprimerLigneGrille(StringGrid1, StringGrid1->Row());
}

QString RechercheParLien::InstructionLiens() const
{
    const QString entre = RadioButton2->isChecked() ? QStringLiteral("  INTERSECT ") : QStringLiteral("  UNION ");
    QString sql;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (r > 1)
            sql += entre;
        // The ids are the program's own, read back as integers.
        sql += m_textes.sousSelection + QString::number(StringGrid1->Cells(0, r).toLongLong());
    }
    return sql + QStringLiteral("  ORDER by dest LIMIT ") + QString::number(10000);
}

void RechercheParLien::Button1Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    StringGrid4->Vider();
    StringGrid4->SetRowCount(1);

    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(InstructionLiens());
    q->Open();
    int n = 0;
    {
        AjoutLignesGrille ajout(StringGrid4);
        for (; !q->Eof(); q->Next())
            if (AjouterFiche(ajout, q->ChampEntier(QStringLiteral("id_dest")), int(q->ChampEntier(QStringLiteral("dest")))))
                ++n;
    }
    AfficherCompte(n);
    q->Close();
    SQLQuery1->Close();
    if (StringGrid4->RowCount() <= 1)
        MyShowWarning(QStringLiteral("Aucun résultat trouvé !"));
}
