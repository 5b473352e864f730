/*
 * Checks a sequence against a contact. ReferencesFiche binds Edit1 to a sequence (IdEnchainement)
 * and Edit2 to a contact (IdPublic). Button1 is enabled only while both show a name. Button1Click
 * lists the sequence's routines in running order, each with how many lnk_spectateurs rows link it
 * to that contact, and fills the grid from that. Showing the window and Button3 both reset the two
 * ids, and a double click opens the row's routine in the routine editor.
 */
#include "repertoire/unit_testerenchainement.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/parcours.h"
#include "common/referencesfiche.h"
#include "common/remplissage.h"
#include "repertoire/unit_editiontour.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTesterenchainement* Testerenchainement = nullptr;

TTesterenchainement::TTesterenchainement()
{
    setObjectName(QStringLiteral("Testerenchainement"));
    setWindowTitle(QStringLiteral("Tester un enchainement sur du public"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(4);
    StringGrid1->SetTitres({QStringLiteral("id"), QStringLiteral("Nom de la routine"), QStringLiteral("Créateur"),
                            QStringLiteral("Vérification")});
    // Column 0 keeps the routine id in each row but is not displayed.
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->setMinimumSize(600, 300);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Tester l'enchainement"));
    // This stays disabled until AfficherSelection finds both names set.
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Fermer"));
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Remize à zéro"));

    auto* tout = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Sélectionner un enchainement :"), this), 0, 0);
    grille->addWidget(Edit1, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Sélectionner un public :"), this), 1, 0);
    grille->addWidget(Edit2, 1, 1);
    tout->addLayout(grille);
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(Button3);
    milieu->addStretch();
    milieu->addWidget(Button1);
    tout->addLayout(milieu);
    tout->addWidget(StringGrid1, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(Button2);
    tout->addLayout(bas);

    m_choix = new ReferencesFiche(this, {{Edit1, "enchainements", 0, &IdEnchainement}, {Edit2, "contacts", 0, &IdPublic}},
                                  [] { return false; }, [this] { AfficherSelection(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { StringGrid1DblClick(); });
}

void TTesterenchainement::FormShow()
{
    // Both ids are set to 0, then the display is refreshed from them.
    IdPublic = 0;
    IdEnchainement = 0;
    AfficherSelection();
}

void TTesterenchainement::AfficherSelection()
{
    m_choix->AfficherNomsOuOublier();
    Button1->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty());
}

void TTesterenchainement::Button1Click()
{
    // The grid is cut back to its title row before the new rows go in.
    StringGrid1->Vider();
    StringGrid1->SetRowCount(1);
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    // The inner join drops a link whose routine row is missing. The left join on auteurs leaves
    // the creator cell empty when there is none. nbvu counts the contact's viewings of each
    // routine.
    q.SetSQL(QStringLiteral(
        "SELECT routines.id as id_routine,routines.nom as nom,auteurs.nom as auteur,(SELECT COUNT(*) from "
        "lnk_spectateurs WHERE lnk_spectateurs.id_spectateur=:id_contact AND lnk_spectateurs.id_dest=routines.id) as "
        "nbvu from lnk_enchainements JOIN routines ON routines.id=lnk_enchainements.id_routine LEFT OUTER JOIN "
        "auteurs ON auteurs.id=routines.id_createur WHERE lnk_enchainements.id_enchainement=:id ORDER By "
        "lnk_enchainements.position ASC"));
    q.ParamEntier(QStringLiteral(":id"), IdEnchainement);
    q.ParamEntier(QStringLiteral(":id_contact"), IdPublic);
    q.Open();
    // The fourth field name is empty because the check column is filled by the callback, row by
    // row, while `q` is on that row's record.
    RemplirGrilleDepuisRequete(StringGrid1, q,
                               {QStringLiteral("id_routine"), QStringLiteral("nom"), QStringLiteral("auteur"), QString()},
                               [this, &q](int ligne) {
                                   // nbvu 2 gives "*** DEJA VU ***", and nbvu 0 gives " [ OK ] ".
                                   StringGrid1->SetCells(3, ligne, q.ChampEntier(QStringLiteral("nbvu")) >= 1
                                                                       ? QStringLiteral("*** DEJA VU ***")
                                                                       : QStringLiteral(" [ OK ] "));
                               });
    // The shared query is closed once the grid is filled.
    q.Close();
}

void TTesterenchainement::Button3Click()
{
    IdPublic = 0;
    IdEnchainement = 0;
    AfficherSelection();
}

void TTesterenchainement::StringGrid1DblClick()
{
    // Opens the double-clicked row's routine in the routine editor for consultation.
    OuvrirLigneEnConsultation(StringGrid1, editiontour);
}
