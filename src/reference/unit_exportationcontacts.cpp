/*
 * Lists the contacts of the type chosen in ComboBox1 and writes them to a CSV file. Choosing a
 * type runs the matching SELECT on the collection's shared query and refills the grid with nine
 * columns, of which only ID, name, email and phone are shown. The export takes grid columns 1 to
 * 8, so the hidden address columns are written and the ID is not. A double click opens the contact
 * in the editor, then refreshes the list.
 */
#include "reference/unit_exportationcontacts.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/exportcsv.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "reference/unit_editioncontact.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TExportationcontacts* Exportationcontacts = nullptr;

namespace {
// One statement per entry of ComboBox1, in the same order.
const char* const kRequetes[] = {
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts WHERE isArtiste='1' ORDER By nom",
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts  WHERE isProspection='1' ORDER By nom",
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts  WHERE isClient='1' ORDER By nom",
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts  WHERE isAdministration='1' ORDER By nom",
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts  WHERE isArtiste='0' AND isProspection='0' AND isClient='0' AND isAdministration='0' ORDER By nom",
    "SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM contacts  ORDER By nom",
};
// The combo index is used directly as the index into kRequetes, so entry i here must label
// statement i; both arrays hold six entries.
const char* const kTypes[] = {"Artiste", "Prospection commerciale", "Client", "Administration", "Non catégorisé",
                              "Tous les contacts"};
} // namespace

TExportationcontacts::TExportationcontacts(QWidget* parent) : FenetreListe(parent)
{
    setObjectName(QStringLiteral("Exportationcontacts"));
    setWindowTitle(QStringLiteral("Exportation des contacts"));
    resize(720, 520);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    for (const char* t : kTypes)
        ComboBox1->addItem(QString::fromUtf8(t));
    ComboBox1->setCurrentIndex(0);
    auto* libelle = new QLabel(QStringLiteral("Type de contacts :"), this);
    libelle->setBuddy(ComboBox1);

    // The field list in RemplirGrille follows this same column order, so the two lists must change
    // together.
    CreerGrille({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Email"), QStringLiteral("Téléphone"),
                 QStringLiteral("Adresse"), QStringLiteral("Adresse (complement)"), QStringLiteral("Code Postal"),
                 QStringLiteral("Ville"), QStringLiteral("Pays")},
                true);
    // The address columns are exported but not shown.
    for (int c : {4, 5, 6, 7, 8})
        StringGrid1->SetColonneCachee(c, true);
    StringGrid1->SetLargeurColonne(1, 240);
    StringGrid1->SetLargeurColonne(2, 240);
    StringGrid1->SetLargeurColonne(3, 160);

    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Exporter en CSV"));
    Button1 = CreerFermer();

    auto* haut = new QHBoxLayout;
    haut->addWidget(libelle);
    haut->addWidget(ComboBox1);
    haut->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addWidget(Button2);
    bas->addStretch();
    bas->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addWidget(StringGrid1);
    tout->addLayout(bas);

    // Connected only after the combo is filled, so adding the items and choosing index 0 run no
    // query during construction.
    Sur(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RemplirGrille(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { StringGrid1DblClick(); });
}

void TExportationcontacts::RemplirGrille()
{
    StringGrid1->Vider();
    StringGrid1->SetRowCount(1);
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->ClearSQL();
    // An index outside the six statements, such as -1 on an empty combo, leaves the grid emptied
    // to a row count of 1 and opens no query.
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= int(std::size(kRequetes)))
        return;
    q->SetSQL(QString::fromUtf8(kRequetes[i]));
    q->Open();
    RemplirGrilleDepuisRequete(StringGrid1, *q,
                               {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("email"),
                                QStringLiteral("tel"), QStringLiteral("adresse"), QStringLiteral("adresse_suite"),
                                QStringLiteral("codepostal"), QStringLiteral("ville"), QStringLiteral("pays")});
    // The query belongs to BaseCollection and is used elsewhere too, so it is closed once the rows
    // are copied into the grid.
    q->Close();
}

void TExportationcontacts::Button2Click()
{
    // The header's eight names match grid columns 1 to 8, from Nom in column 1 to Pays in column
    // 8; column 0, the ID, is not written.
    ExporterGrilleCSV(this, QStringLiteral("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;"),
                      StringGrid1, {1, 2, 3, 4, 5, 6, 7, 8});
}

void TExportationcontacts::StringGrid1DblClick()
{
    // Nothing opens unless the grid reports a selected record.
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    editioncontact->DefinirModeEdition();
    // The editor receives the ID as the text of column 0 in the current row.
    editioncontact->IdContact = StringGrid1->Cells(0, StringGrid1->Row());
    editioncontact->ShowModal();

    // A changed type or name may move the contact or drop it from this list.
    RafraichirEnGardantLaLigneOuLaDerniere();
}
