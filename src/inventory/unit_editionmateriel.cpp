/*
 * Builds the equipment editor's form and leaves the record work to its EditeurInventaire base,
 * which receives the table, statements and duplicate message in kFiche and the titles in kTitres.
 * The constructor creates every widget, lays them out with the picture and tags beside the fields,
 * ties the supplier, storage and borrower boxes to their tables and id members, then connects the
 * buttons. CopierFiche and LierFiche are the override hooks for the equipment-only columns:
 * designation, quantity, url and the four flags, read from a row and bound to the placeholders of
 * the same names.
 */
#include "inventory/unit_editionmateriel.h"

#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/valeurachat.h"
#include "common/textememo.h"
#include "inventory/unit_inventairemateriel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TEditionmateriel* Editionmateriel = nullptr;

namespace {
const QString kTitreEdition = QStringLiteral("Edition d'un matériel");
// The creation title first, then the same edition title for the other two entries.
const TitresFiche kTitres{QStringLiteral("Nouveau matériel"), kTitreEdition, kTitreEdition};

// Both statements write isImport as the literal 0, so any save from this editor clears the import
// mark. The lower-case placeholders such as :isacommander and :ishs must match the names LierFiche
// binds. The INSERT also takes :id, so the id is bound before the row exists.
const FicheSql kFiche{
    .table = QStringLiteral("materiels"),
    .messageDoublon = QStringLiteral("Ce matériel existe déjà !"),
    .creation = QStringLiteral(
        "INSERT INTO materiels (id,nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:id,:nom,"
        ":designation,:isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,"
        ":id_fournisseur,:id_rangement,:description,:id_pret,:url,:visuel,0)"),
    .modification = QStringLiteral(
        "UPDATE materiels SET nom=:nom,designation=:designation,isAcommander=:isacommander,isHS=:ishs,"
        "isMaintenance=:ismaintenance,isConsommable=:isconsommable,quantite=:quantite,date_achat=:date_achat,"
        "valeur_achat=:valeur_achat,id_fournisseur=:id_fournisseur,id_rangement=:id_rangement,"
        "description=:description,id_pret=:id_pret,url=:url,visuel=:visuel,isImport=0 WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};
} // namespace

// Widgets come first because the layouts need them; LierReferences and the handlers come last,
// once every button and id member they touch exists.
TEditionmateriel::TEditionmateriel() : EditeurInventaire(QStringLiteral("Editionmateriel"), kFiche, kTitres)
{
    auto bouton = [this](const QString& nom, const QString& image, const QString& bulle) {
        return BoutonPoussoirImage(this, nom, image, bulle);
    };

    CreerImage(this, QStringLiteral("Cliquez pour ajouter une photo"));
    Edit1 = Boite(this, QStringLiteral("Edit1"), 255);
    BitBtn16 = bouton(QStringLiteral("BitBtn16"), QStringLiteral("find"), QStringLiteral("Rechercher le nom sur internet"));
    Edit2 = Boite(this, QStringLiteral("Edit2"), 255);
    BitBtn15 = bouton(QStringLiteral("BitBtn15"), QStringLiteral("find"),
                      QStringLiteral("Rechercher la désignation sur internet"));
    CheckBox2 = CaseACocher(this, QStringLiteral("CheckBox2"), QStringLiteral("A commander"));
    CheckBox3 = CaseACocher(this, QStringLiteral("CheckBox3"), QStringLiteral("Hors-service"));
    CheckBox4 = CaseACocher(this, QStringLiteral("CheckBox4"), QStringLiteral("En maintenance"));
    CheckBox1 = CaseACocher(this, QStringLiteral("CheckBox1"), QStringLiteral("Consommable"));
    Edit3 = Boite(this, QStringLiteral("Edit3"), 255);
    // Quantity starts disabled; only the Consommable toggled handler below enables it, and
    // PreparerMode disables it again for each mode.
    Edit3->setEnabled(false);
    Edit4 = Boite(this, QStringLiteral("Edit4"), 10);
    Edit5 = Boite(this, QStringLiteral("Edit5"), 255);
    // Purchase value; in creation mode PreparerMode starts it at "0".
    PreparerBoiteValeur(Edit5);
    Edit6 = Boite(this, QStringLiteral("Edit6"), 0);
    BitBtn7 = bouton(QStringLiteral("BitBtn7"), QStringLiteral("find"), QStringLiteral("Voir la fiche fournisseur"));
    BitBtn5 = bouton(QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer le fournisseur"));
    Edit7 = Boite(this, QStringLiteral("Edit7"), 0);
    BitBtn8 = bouton(QStringLiteral("BitBtn8"), QStringLiteral("rangement"), QStringLiteral("Infos sur le rangement"));
    BitBtn6 = bouton(QStringLiteral("BitBtn6"), QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
    Edit9 = Boite(this, QStringLiteral("Edit9"), 255);
    BitBtn12 = BoutonVisiterSite(this, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    Memo1 = Memo(this, QStringLiteral("Memo1"));
    // Tags grid, built with LiensBalises(1) where the documentation editor passes 2; BrancherLiens
    // wires its add and remove buttons.
    StringGrid1 = GrilleLiee(this, QStringLiteral("StringGrid1"), QStringLiteral("Balises"), LiensBalises(1));
    BitBtn1 = bouton(QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = bouton(QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    Edit8 = Boite(this, QStringLiteral("Edit8"), 0);
    BitBtn9 = bouton(QStringLiteral("BitBtn9"), QStringLiteral("find"),
                     QStringLiteral("Visualiser la fiche de l'emprunteur"));
    BitBtn4 = bouton(QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer le prêt"));
    CreerValiderAnnuler();
    CreerFlechesDuBas();
    CreerMenuMoteurs();

    // ---- layout: the picture and the tags on the left, the fields on the right
    auto libelle = [this](const QString& texte) { return new QLabel(texte, this); };
    auto* champs = new QGridLayout;
    // Each field row puts its label in column 0 and its controls in column 1, and r moves on only
    // once the controls are placed.
    int r = 0;
    champs->addWidget(libelle(QStringLiteral("Nom du matériel :")), r, 0);
    champs->addLayout(Ligne({Edit1, BitBtn16}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Désignation :")), r, 0);
    champs->addLayout(Ligne({Edit2, BitBtn15}), r++, 1);
    auto* etats = new QHBoxLayout;
    for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4, CheckBox1})
        etats->addWidget(c);
    etats->addStretch();
    champs->addLayout(etats, r++, 0, 1, 2);
    auto* achat = new QHBoxLayout;
    achat->addWidget(Edit3);
    achat->addWidget(libelle(QStringLiteral("Date d'achat :")));
    achat->addWidget(Edit4);
    achat->addWidget(libelle(QStringLiteral("Valeur d'achat ( € )  :")));
    achat->addWidget(Edit5);
    champs->addWidget(libelle(QStringLiteral("Quantité restante :")), r, 0);
    // The remaining-quantity row also carries the purchase date and value, which is why Edit3
    // comes first in it.
    champs->addLayout(achat, r++, 1);
    champs->addWidget(libelle(QStringLiteral("Fournisseur :")), r, 0);
    champs->addLayout(Ligne({Edit6, BitBtn7, BitBtn5}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Rangement :")), r, 0);
    champs->addLayout(Ligne({Edit7, BitBtn8, BitBtn6}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Lien Internet :")), r, 0);
    champs->addLayout(Ligne({Edit9, BitBtn12}), r++, 1);
    // AlignTop keeps the label level with the first line of the tall description box, and the row
    // stretch gives that row all spare height.
    champs->addWidget(libelle(QStringLiteral("Description :")), r, 0, Qt::AlignTop);
    champs->addWidget(Memo1, r, 1);
    champs->setRowStretch(r++, 1);
    champs->addWidget(libelle(QStringLiteral("Preté à :")), r, 0);
    champs->addLayout(Ligne({Edit8, BitBtn9, BitBtn4}), r++, 1);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(Image1);
    gauche->addWidget(StringGrid1, 1);
    auto* boutonsBalises = new QHBoxLayout;
    boutonsBalises->addStretch();
    boutonsBalises->addWidget(BitBtn1);
    boutonsBalises->addWidget(BitBtn2);
    gauche->addLayout(boutonsBalises);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    // Only the fields column stretches; the picture and tags keep their natural width.
    haut->addLayout(champs, 1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(BarreDuBas());
    FixerTaille(QSize(900, 560));

    // Each entry ties a name box to a table and to the id member that the matching clear button
    // below resets through BrancherOubli.
    LierReferences({{Edit6, "fournisseurs", 5, &IdFournisseur},
                    {Edit7, "rangement", 1, &IdRangement},
                    {Edit8, "contacts", 4, &IdPret}});

    // ---- handlers
    BrancherValidation();
    // Quantity is editable only while Consommable is ticked; setting the box to the state it
    // already has emits no toggled signal, so the enabled state is not touched then.
    Sur(CheckBox1, &QCheckBox::toggled, this, [this](bool coche) { Edit3->setEnabled(coche); });
    BrancherOubli(BitBtn5, IdFournisseur);
    BrancherOubli(BitBtn6, IdRangement);
    BrancherOubli(BitBtn4, IdPret);
    // Supplier sheet, storage note for the place named in Edit7, and borrower sheet.
    BrancherVisionneuses(BitBtn7, BitBtn8, Edit7, BitBtn9);
    BrancherLiens(BitBtn1, BitBtn2, StringGrid1);
    BrancherVisite(BitBtn12, Edit9);
    BrancherRecherche(BitBtn16, Edit1);
    BrancherRecherche(BitBtn15, Edit2);
}

FenetreListe* TEditionmateriel::ListeDeLaFiche() const { return Inventairemateriel; }

void TEditionmateriel::PreparerMode()
{
    // The base runs first, so the quantity box ends up disabled whatever the base leaves and
    // whatever the Consommable box shows.
    EditeurInventaire::PreparerMode();
    Edit3->setEnabled(false);
    // Only a new record gets a purchase value of "0"; an existing record's value is not set here.
    if (ModeCreation)
        Edit5->setText(QStringLiteral("0"));
}

void TEditionmateriel::CopierFiche(RequeteSql& q)
{
    // Quantity lands in Edit3 even though the box may stay disabled.
    Edit2->setText(q.ChampTexte(QStringLiteral("designation")));
    Edit3->setText(q.ChampTexte(QStringLiteral("quantite")));
    Edit9->setText(q.ChampTexte(QStringLiteral("url")));
    ChargerDrapeaux(q, {{"isAcommander", CheckBox2}, {"isHS", CheckBox3}, {"isMaintenance", CheckBox4},
                        {"isConsommable", CheckBox1}});
}

void TEditionmateriel::LierFiche(RequeteSql& q)
{
    // Quantity is read from Edit3 even while it is disabled, since a disabled box still holds its
    // text.
    q.ParamTexte(QStringLiteral(":designation"), NonNul(Edit2->text()));
    q.ParamTexte(QStringLiteral(":isacommander"), Drapeau(CheckBox2));
    q.ParamTexte(QStringLiteral(":ishs"), Drapeau(CheckBox3));
    q.ParamTexte(QStringLiteral(":ismaintenance"), Drapeau(CheckBox4));
    q.ParamTexte(QStringLiteral(":isconsommable"), Drapeau(CheckBox1));
    q.ParamTexte(QStringLiteral(":quantite"), NonNul(Edit3->text()));
    q.ParamTexte(QStringLiteral(":url"), NonNul(Edit9->text()));
}
