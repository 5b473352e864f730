/*
 * Runs the contact form in creation, edition and consultation modes, on three tabs. The tabs hold
 * the fields and four type boxes, the items and documents lent to the contact, and the routines
 * the contact has seen. Fields and boxes come from kChamps and kCases and are kept in m_edits and
 * m_cases in those orders, which loading and saving walk side by side. Loading fills the fields,
 * then both grids, through the shared BaseCollection->SQLQuery1, closed at the end.
 * Double-clicking a grid row opens that record read-only; VoirContact opens this form read-only.
 */
#include "reference/unit_editioncontact.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_gestioncontacts.h"
#include "repertoire/unit_editiontour.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

Teditioncontact* editioncontact = nullptr;

namespace {
// In the order of the form.
const ChampFiche kChamps[] = {
    {"Edit2", "Nom du contact :", "nom", 255},
    {"Edit3", "Adresse :", "adresse", 255},
    {"Edit4", "Complément adresse :", "adresse_suite", 255},
    {"Edit5", "Code postal :", "codepostal", 15},
    {"Edit6", "Ville :", "ville", 255},
    {"Edit7", "Pays :", "pays", 100},
    {"Edit8", "Tél :", "tel", 100},
    {"Edit12", "Fax :", "fax", 100},
    {"Edit9", "Email :", "email", 255},
    {"Edit10", "Site internet :", "site", 255},
    {"Edit11", "Commentaire :", "commentaire", 255},
    {"Edit13", "SIRET :", "siret", 20},
};
// One type box: its object name, its caption, and the contacts column holding "1" or "0" for it;
// the column, with ':' in front, also names the SQL parameter.
struct CaseContact {
    const char* composant;
    const char* legende;
    const char* colonne;
};
const CaseContact kCases[] = {
    {"CheckBox1", "Artiste", "isArtiste"},
    {"CheckBox2", "Client", "isClient"},
    {"CheckBox3", "Prospection commerciale", "isProspection"},
    {"CheckBox4", "Administration", "isAdministration"},
};

// Both statements bind the four type parameters by the names Button1Click builds from kCases, and
// the fields by kChamps column name.
const FicheSql kFiche{
    .table = QStringLiteral("contacts"),
    .messageDoublon = QStringLiteral("Ce contact existe déjà !"),
    .creation = QStringLiteral("INSERT INTO contacts ( nom,commentaire,adresse,adresse_suite,codepostal,ville,pays,tel,email,site,isArtiste,isProspection,isClient,isAdministration,fax,siret ) VALUES ( :nom,:commentaire,:adresse,:adresse_suite,:codepostal,:ville,:pays,:tel,:email,:site,:isArtiste,:isProspection,:isClient,:isAdministration,:fax,:siret )"),
    .modification = QStringLiteral("UPDATE contacts SET nom = :nom,commentaire = :commentaire,adresse = :adresse,adresse_suite = :adresse_suite,codepostal = :codepostal,ville= :ville,pays = :pays,tel = :tel,email = :email,site = :site,isArtiste = :isArtiste,isProspection = :isProspection,isClient = :isClient,isAdministration = :isAdministration, fax=:fax, siret=:siret WHERE id=:id  "),
};
} // namespace

Teditioncontact::Teditioncontact(QWidget* parent) : FenetreEdition(parent)
{
    setObjectName(QStringLiteral("editioncontact"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // "Contact"
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // m_edits follows kChamps, not the Edit numbers: fax is Edit12 yet sits at index 7 after tel,
    // so the assignments below must keep kChamps order.
    QFormLayout* formulaire = FormulaireDeChamps(TabSheet1, kChamps, m_edits, BitBtn15);
    Edit2 = m_edits[0];
    Edit3 = m_edits[1];
    Edit4 = m_edits[2];
    Edit5 = m_edits[3];
    Edit6 = m_edits[4];
    Edit7 = m_edits[5];
    Edit8 = m_edits[6];
    Edit12 = m_edits[7];
    Edit9 = m_edits[8];
    Edit10 = m_edits[9];
    Edit11 = m_edits[10];
    Edit13 = m_edits[11];

    auto* types = new QGroupBox(QStringLiteral("Type de contact :"), TabSheet1);
    auto* disposition = new QVBoxLayout(types);
    // m_cases keeps kCases order, which Charger and Button1Click rely on to pair each box with its
    // column.
    for (const CaseContact& c : kCases) {
        auto* cb = new QCheckBox(QString::fromUtf8(c.legende), types);
        cb->setObjectName(QString::fromUtf8(c.composant));
        disposition->addWidget(cb);
        m_cases.append(cb);
    }
    CheckBox1 = m_cases[0];
    CheckBox2 = m_cases[1];
    CheckBox3 = m_cases[2];
    CheckBox4 = m_cases[3];
    auto* page1 = new QHBoxLayout(TabSheet1);
    page1->addLayout(formulaire);
    page1->addWidget(types, 0, Qt::AlignTop);

    // "Emprunts"
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // Column 0 holds the id and column 2 the kind, "Materiel" or "Documentation", which
    // StringGrid4DblClick tests.
    StringGrid4 = GrilleDeLiens(TabSheet2, QStringLiteral("StringGrid4"),
                                {QStringLiteral("id"), QStringLiteral("Emprunts en cours"), QStringLiteral("Type")});
    (new QVBoxLayout(TabSheet2))->addWidget(StringGrid4);

    // "Routines vues"
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    StringGrid5 = GrilleDeLiens(TabSheet3, QStringLiteral("StringGrid5"),
                                {QStringLiteral("id"), QStringLiteral("Routines vues")});
    (new QVBoxLayout(TabSheet3))->addWidget(StringGrid5);

    // The pages were made without a parent; addTab gives them to the tab widget.
    PageControl1->addTab(TabSheet1, QStringLiteral("Contact"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Emprunts"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Routines vues"));

    auto* tout = new QVBoxLayout(this);
    tout->addWidget(PageControl1);
    AjouterValiderAnnuler(tout, Edit2, Button1, Button2);
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(BitBtn15, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
    Sur(StringGrid4, &GrilleTexte::DoubleClic, this, [this] { StringGrid4DblClick(); });
    Sur(StringGrid5, &GrilleTexte::DoubleClic, this, [this] { StringGrid5DblClick(); });
}

void Teditioncontact::FormShow()
{
    for (QLineEdit* e : m_edits)
        e->setReadOnly(ModeConsultation);
    for (QCheckBox* cb : m_cases)
        cb->setEnabled(!ModeConsultation);
    // What is lent and what was seen exists only for a contact already stored.
    MontrerOnglets(PageControl1, {TabSheet2, TabSheet3}, !ModeCreation);
    // The form always opens on the Contact page, whatever page was open last.
    PageControl1->setCurrentWidget(TabSheet1);
    // Both grids go back to a single row, wiping the previous contact's lines.
    StringGrid4->SetRowCount(1);
    StringGrid5->SetRowCount(1);

    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Nouveau contact"), QStringLiteral("Edition d'un contact"),
                          QStringLiteral("Visualisation d'un contact")});
    if (ModeCreation) {
        for (QLineEdit* e : m_edits)
            e->clear();
        for (QCheckBox* cb : m_cases)
            cb->setChecked(false);
    } else {
        // Garder wraps the whole loading: fields and both grids.
        Garder([this] { Charger(); });
    }
    Edit2->setFocus();
}

void Teditioncontact::Charger()
{
    const qint64 id = IdContact.toLongLong();
    // Each box is checked only when its column reads exactly "1"; any other text leaves it
    // unchecked.
    ChargerFiche(QStringLiteral("contacts"), id, [this](RequeteSql& q) {
        RemplirChamps(q, kChamps, m_edits);
        for (int i = 0; i < m_cases.size(); ++i)
            m_cases[i]->setChecked(q.ChampTexte(QString::fromUtf8(kCases[i].colonne)) == QLatin1String("1"));
    });
    ChargerEmprunts(id);
    ChargerRoutinesVues(id);
    // Both grid loaders leave the shared query open; it is closed once here.
    BaseCollection->SQLQuery1->Close();
}

void Teditioncontact::ChargerEmprunts(qint64 id)
{
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->ClearSQL();
    q->SetSQL(QStringLiteral("SELECT id,nom from materiels WHERE id_pret=:id  ORDER By nom"));
    q->ParamEntier(QStringLiteral(":id"), id);
    q->Open();
    // Materials come first, and the callback writes "Materiel" in the kind column of each row
    // filled. The loop below takes n as the last row used.
    int n = RemplirGrilleDepuisRequete(StringGrid4, *q, {QStringLiteral("id"), QStringLiteral("nom"), QString()},
                                       [this](int ligne) { StringGrid4->SetCells(2, ligne, QStringLiteral("Materiel")); });

    // The documents follow the props in the same grid.
    q->ClearSQL();
    q->SetSQL(QStringLiteral("SELECT id,nom from medias WHERE id_pret=:id  ORDER By nom"));
    q->ParamEntier(QStringLiteral(":id"), id);
    q->Open();
    // Update mode is ended on both paths, normal and exception.
    StringGrid4->BeginUpdate();
    try {
        while (!q->Eof()) {
            // n is incremented before writing: with two materials in rows 1 and 2, the first
            // document goes to row 3.
            ++n;
            // The grid grows by doubling: at n=3 with 3 rows it gets 6, so rows are not added one
            // at a time.
            if (n >= StringGrid4->RowCount())
                StringGrid4->SetRowCount(2 * n);
            StringGrid4->SetCells(0, n, q->ChampTexte(QStringLiteral("id")));
            StringGrid4->SetCells(1, n, q->ChampTexte(QStringLiteral("nom")));
            StringGrid4->SetCells(2, n, QStringLiteral("Documentation"));
            q->Next();
        }
    } catch (...) {
        // On an error, the rows filled so far are kept, the spare rows cut off, and the update
        // ended before rethrowing.
        StringGrid4->SetRowCount(n + 1);
        StringGrid4->EndUpdate();
        throw;
    }
    // Cuts the spare rows left by the doubling: with n=3 the grid ends with 4 rows, row 0 and
    // three records.
    StringGrid4->SetRowCount(n + 1);
    StringGrid4->EndUpdate();
}

void Teditioncontact::ChargerRoutinesVues(qint64 id)
{
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->ClearSQL();
    // lnk_spectateurs ties a spectator contact (id_spectateur) to a routine (id_dest), one row per
    // link.
    q->SetSQL(QStringLiteral("SELECT routines.id as id,routines.nom as nom from lnk_spectateurs,routines WHERE lnk_spectateurs.id_spectateur=:id AND lnk_spectateurs.id_dest=routines.id  ORDER By nom"));
    q->ParamEntier(QStringLiteral(":id"), id);
    q->Open();
    RemplirGrilleDepuisRequete(StringGrid5, *q, {QStringLiteral("id"), QStringLiteral("nom")});
}

void Teditioncontact::Button1Click()
{
    if (ModeConsultation) {
        accept();
        return;
    }
    EnregistrerFiche(kFiche, IdContact.toLongLong(), Edit2, Button1, Gestioncontacts, [this](RequeteSql& q) {
        LierChamps(q, kChamps, m_edits);
        // Each box binds "1" or "0" to ':' plus its column; for example, CheckBox3 binds
        // :isProspection, a parameter of both kFiche statements.
        for (int i = 0; i < m_cases.size(); ++i)
            q.ParamTexte(u':' + QString::fromUtf8(kCases[i].colonne),
                         m_cases[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void Teditioncontact::BitBtn15Click()
{
    // Edit10 holds the site; an empty box opens nothing.
    if (!Edit10->text().isEmpty())
        OuvrirDansNavigateur(Edit10->text());
}

// A read-only contact is itself shown from another editor: it opens nothing more.
void Teditioncontact::StringGrid4DblClick()
{
    if (ModeConsultation || !StringGrid4->EnregistrementSelectionne(1))
        return;
    const int ligne = StringGrid4->Row();
    const qint64 id = StringGrid4->Cells(0, ligne).toLongLong();
    // A row whose kind is neither word opens nothing.
    if (StringGrid4->Cells(2, ligne) == QLatin1String("Materiel"))
        OuvrirMaterielEnConsultation(id);
    else if (StringGrid4->Cells(2, ligne) == QLatin1String("Documentation"))
        OuvrirMediaEnConsultation(id);
}

void Teditioncontact::StringGrid5DblClick()
{
    if (ModeConsultation || !StringGrid5->EnregistrementSelectionne(1))
        return;
    // Column 0 of the selected row holds the routine id.
    OuvrirRoutineEnConsultation(StringGrid5->Cells(0, StringGrid5->Row()).toLongLong());
}

namespace {
// A lent record in its editor, read-only and without navigation; the editor's
// borrower button stays hidden meanwhile (the borrower is this contact) and comes
// back whatever happens in the editor.
void OuvrirPretEnConsultation(FenetreEdition* editeur, QPushButton* emprunteur, qint64 id)
{
    // The scope guard shows the button again even if ShowModal throws.
    emprunteur->hide();
    const auto retour = qScopeGuard([emprunteur] { emprunteur->show(); });
    // Mode, navigation and id are all set before ShowModal.
    editeur->DefinirModeConsultation();
    editeur->SansNavigation();
    editeur->DefinirIdFiche(id);
    editeur->ShowModal();
}
} // namespace

void Teditioncontact::OuvrirMaterielEnConsultation(qint64 idMateriel)
{
    // BitBtn9 is the material editor's button hidden meanwhile.
    OuvrirPretEnConsultation(Editionmateriel, Editionmateriel->BitBtn9, idMateriel);
}

void Teditioncontact::OuvrirMediaEnConsultation(qint64 idMedia)
{
    // BitBtn11 is the document editor's button hidden meanwhile.
    OuvrirPretEnConsultation(Editionmedia, Editionmedia->BitBtn11, idMedia);
}

// Read-only, without navigation; while it shows, the routine editor knows that
// this window is underneath and does not open it again from its audience grid.
void Teditioncontact::OuvrirRoutineEnConsultation(qint64 idRoutine)
{
    editiontour->DefinirModeConsultation();
    editiontour->SansNavigation();
    editiontour->IdRoutine = idRoutine;
    editiontour->DepuisContact = true;
    // The guard resets the flag even if ShowModal throws, so it is never left set after this
    // showing.
    const auto retour = qScopeGuard([] { editiontour->DepuisContact = false; });
    editiontour->ShowModal();
}

void VoirContact(qint64 id)
{
    // Ids below 1 open nothing, nor does a call while the form is visible, which would turn a
    // record being edited read-only.
    if (id < 1 || editioncontact->isVisible())
        return;
    editioncontact->DefinirModeConsultation();
    // IdContact is text; Charger turns it back into a number with toLongLong.
    editioncontact->IdContact = QString::number(id);
    editioncontact->ShowModal();
}
