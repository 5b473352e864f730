/*
 * A modal picker that lists records from two statements given by the caller and returns the id the
 * user chooses. Selectionner sets up the grid and the add button, fills the list from the full
 * statement and shows the dialog. It returns -1 on cancel, 0 when Sélectionner is pressed with no
 * valid row, or else the chosen id. Typing restarts a single-shot timer, and when it fires the
 * list is refilled from the search statement with :recherche bound to the text; every fill is
 * ordered by the sort column and capped at kLignesAffichees rows. Trecherchesql is the picker with
 * a creator column and is registered in ChoixReferences; MontrerInfosRangement borrows its query
 * to show one storage place.
 */
#include "reference/unit_recherchesql.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantauteur.h"
#include "reference/unit_assistantcategories.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editiontechnique.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

Trecherchesql* recherchesql = nullptr;

namespace {
// When BitBtn1 is shown the search box shrinks from 576 to 536, so the whole line keeps the same
// width.
constexpr int kLargeurRechercheSeule = 576;    // no add button beside it
constexpr int kLargeurRechercheAvecAjout = 536;
constexpr int kDelaiFiltre = 250;               // ms after the last keystroke
} // namespace

SelecteurEnregistrement::SelecteurEnregistrement(const QString& nomObjet, const QString& legende,
                                                 bool colonneCreateur)
    : m_legende(legende), m_colonneCreateur(colonneCreateur)
{
    // Escape acts like Annuler: IdSelection becomes -1 and the dialog is rejected.
    SurEchap([this] { Button1Click(); });
    setObjectName(nomObjet);
    setWindowTitle(legende);
    resize(680, 500);

    // The picker owns its query through m_requete; SQLQuery1 is a non-owning pointer to it, valid
    // as long as the dialog exists.
    m_requete = std::make_unique<RequeteSql>(BaseCollection->SQLite3Connection1);
    SQLQuery1 = m_requete.get();

    auto* principal = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Recherche :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(kLargeurRechercheSeule);
    Label1->setBuddy(Edit1);
    // A small picture: the button sits on the search box's line.
    BitBtn1 = BoutonTexte(this, QStringLiteral("BitBtn1"), QString());
    BitBtn1->setIcon(QIcon(ImageEnregistree(QStringLiteral("add"))));
    BitBtn1->setToolTip(QStringLiteral("Ajouter ..."));
    haut->addWidget(Label1);
    haut->addWidget(Edit1);
    haut->addWidget(BitBtn1);
    haut->addStretch(1);
    principal->addLayout(haut);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Column 0 holds the hidden ID and column 1 the name. Column 2, when it exists, holds the
    // creator and stays hidden until a call asks for it.
    StringGrid1->SetColCount(m_colonneCreateur ? 3 : 2);
    PoserTitres();
    if (m_colonneCreateur)
        StringGrid1->SetColonneCachee(2, true);
    // Sorting by clicking a header is enabled only on a picker that has the creator column.
    StringGrid1->SetTriParTitre(m_colonneCreateur);
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    principal->addWidget(StringGrid1, 1);

    auto* bas = new QHBoxLayout;
    // Enter means nothing here: no button is pressed by it.
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Annuler"));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Sélectionner"));
    bas->addStretch(1);
    bas->addWidget(Button1);
    bas->addWidget(Button2);
    principal->addLayout(bas);

    TimerRecherche = new QTimer(this);
    TimerRecherche->setObjectName(QStringLiteral("TimerRecherche"));
    TimerRecherche->setInterval(kDelaiFiltre);
    // Single shot, so a burst of typing causes one refill rather than one per key.
    TimerRecherche->setSingleShot(true);

    Sur(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Sur(TimerRecherche, &QTimer::timeout, this, [this] { TimerRechercheTimer(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { StringGrid1DblClick(); });
}

SelecteurEnregistrement::~SelecteurEnregistrement() = default;

void SelecteurEnregistrement::PoserTitres()
{
    QStringList titres{QStringLiteral("ID"), QStringLiteral("Selection")};
    if (m_colonneCreateur)
        titres << QStringLiteral("Créateur");
    StringGrid1->SetTitres(titres);
}

// The sort column is pasted into the SQL text, so only ASCII letters, digits and underscores are
// accepted. For example "nom" and "id_pret" pass, "nom DESC" fails on the space, and an empty name
// fails at once.
bool SelecteurEnregistrement::ColonneTriValide(const QString& colonne)
{
    if (colonne.isEmpty())
        return false;
    for (QChar c : colonne) {
        const char16_t u = c.unicode();
        const bool permis = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!permis)
            return false;
    }
    return true;
}

qint64 SelecteurEnregistrement::Selectionner(const QString& requeteTout, const QString& requeteRecherche,
                                             const QString& champTri, int typeAjout, int avecCreateur)
{
    // Checked before anything is changed, so an invalid column throws and leaves the dialog as it
    // was.
    if (!ColonneTriValide(champTri))
        throw std::invalid_argument("Colonne de tri invalide : " + champTri.toStdString());

    // Only the value 1 shows the creator, and only on a picker built with that column; 0, 2 or any
    // other value hides it.
    AvecCreateur = (m_colonneCreateur && avecCreateur == 1) ? 1 : 0;
    if (m_colonneCreateur)
        StringGrid1->SetColonneCachee(2, AvecCreateur != 1);

    // Any nonzero typeAjout shows the add button, but BitBtn1Click acts only on the values 1 to 6.
    const bool avecAjout = typeAjout != 0;
    BitBtn1->setVisible(avecAjout);
    BitBtn1->setEnabled(avecAjout);
    Edit1->setFixedWidth(avecAjout ? kLargeurRechercheAvecAjout : kLargeurRechercheSeule);

    TypeAjout = typeAjout;
    // The previous call's rows go; the titles stay.
    StringGrid1->Vider();
    PoserTitres();
    RequeteTout = requeteTout;
    RequeteRecherche = requeteRecherche;
    ChampTri = champTri;

    // The full statement binds no parameter, so filling it before the box is cleared does not
    // depend on the old search text.
    RemplirListe(RequeteTout, false);
    Edit1->clear();
    TimerRecherche->stop();   // emptying the box has started it

    // The value stays -1 unless Button2 or a double click replaces it before the dialog closes.
    IdSelection = -1;
    ShowModal();

    // Read once ShowModal returns: -1 for Annuler or Escape, 0 for Sélectionner with no valid row,
    // otherwise the row's ID. AvecCreateur then goes back to 0 and the query is closed until the
    // next call.
    const qint64 resultat = IdSelection;
    AvecCreateur = 0;
    SQLQuery1->Close();
    return resultat;
}

void SelecteurEnregistrement::RemplirListe(const QString& requete, bool filtre)
{
    // This method is also reached from the timer and from the add button, so the column is checked
    // on every fill.
    if (!ColonneTriValide(ChampTri))
        throw std::invalid_argument("Colonne de tri invalide : " + ChampTri.toStdString());

    SQLQuery1->Close();
    // For example, "SELECT id,nom FROM t WHERE nom LIKE :recherche" with ChampTri "nom" gains "
    // ORDER BY nom LIMIT " followed by kLignesAffichees. The caller's statement must therefore end
    // at a point where ORDER BY may follow.
    SQLQuery1->SetSQL(requete + QStringLiteral("  ORDER BY  ") + ChampTri + QStringLiteral(" LIMIT ")
                      + QString::number(kLignesAffichees));
    // Typing "ab" binds "%ab%", so LIKE matches the text anywhere in the field.
    if (filtre)
        SQLQuery1->ParamTexte(QStringLiteral(":recherche"), u'%' + Edit1->text() + u'%');
    SQLQuery1->Open();

    QStringList champs{QStringLiteral("id"), QStringLiteral("nom")};
    // With the creator hidden, an empty name takes the place of auteur for column 2.
    if (m_colonneCreateur)
        champs << (AvecCreateur == 1 ? QStringLiteral("auteur") : QString());

    int lues = 0;
    StringGrid1->BeginUpdate();
    // EndUpdate runs on both paths, so an exception during the fill still ends the grid's update
    // before it is passed on.
    try {
        lues = RemplirGrilleDepuisRequete(StringGrid1, *SQLQuery1, champs);
    } catch (...) {
        StringGrid1->EndUpdate();
        throw;
    }
    StringGrid1->EndUpdate();

    // A full list may hold every candidate: the caption cannot tell, and asks to
    // refine the search all the same.
    if (lues >= kLignesAffichees)
        setWindowTitle(m_legende + QStringLiteral(" - ") + QString::number(kLignesAffichees)
                       + QStringLiteral(" premiers résultats affichés, affinez la recherche"));
    else
        setWindowTitle(m_legende);
}

void SelecteurEnregistrement::Edit1Change()
{
    // Each keystroke starts a new wait.
    TimerRecherche->stop();
    TimerRecherche->start();
}

void SelecteurEnregistrement::TimerRechercheTimer()
{
    TimerRecherche->stop();
    // The timer can still fire after the dialog has closed; in that case no query runs.
    if (!isVisible())
        return;
    RemplirSelonRecherche();
}

// Fewer than 2 bytes of search text list everything; from 2 bytes (one accented
// letter is enough) the list is narrowed.
void SelecteurEnregistrement::RemplirSelonRecherche()
{
    // For example, "a" is 1 byte and lists everything, while "ab" or "é" is 2 bytes and filters.
    if (Edit1->text().toUtf8().size() < 2)
        RemplirListe(RequeteTout, false);
    else
        RemplirListe(RequeteRecherche, true);
}

void SelecteurEnregistrement::BitBtn1Click()
{
    // The cases follow TypeAjout: 1 storage place, 2 tag, 3 creator, 4 contact, 5 supplier, 6
    // technique. The contact, supplier and technique editors are put into creation mode first.
    switch (TypeAjout) {
    case 1:
        AssistantRangement->ShowModal();
        break;
    case 2:
        Assistantcategories->ShowModal();
        break;
    case 3:
        Assistantauteur->ShowModal();
        break;
    case 4:
        editioncontact->DefinirModeCreation();
        editioncontact->ShowModal();
        break;
    case 5:
        editfournisseur->DefinirModeCreation();
        editfournisseur->ShowModal();
        break;
    case 6:
        Editiontechnique->DefinirModeCreation();
        Editiontechnique->ShowModal();
        break;
    default:
        // Any other value opens nothing and skips the refill.
        return;
    }
    // The new record is listed but not selected: the user picks it.
    RemplirSelonRecherche();
}

// A line is valid when the grid reports a selected record, judged on column 1.
bool SelecteurEnregistrement::LigneValide() const { return StringGrid1->EnregistrementSelectionne(1); }

qint64 SelecteurEnregistrement::IdLigneSelectionnee() const
{
    // The ID comes from the hidden column 0 of the current row; text that is not a number gives 0.
    return StringGrid1->Cells(0, StringGrid1->Row()).toLongLong();
}

void SelecteurEnregistrement::Button1Click()
{
    IdSelection = -1;
    // Cancelling closes the collection's shared query and rejects the dialog, leaving IdSelection
    // at -1.
    BaseCollection->SQLQuery1->Close();
    reject();
}

void SelecteurEnregistrement::Button2Click()
{
    // Sélectionner with no valid row still accepts the dialog, but the call then returns 0 instead
    // of an ID.
    IdSelection = LigneValide() ? IdLigneSelectionnee() : 0;
    BaseCollection->SQLQuery1->Close();
    SQLQuery1->Close();
    accept();
}

void SelecteurEnregistrement::StringGrid1DblClick()
{
    // m_gardeDoubleClic lets only the first double click after each showing accept the dialog;
    // showEvent sets it back to true.
    if (!LigneValide() || !m_gardeDoubleClic)
        return;
    m_gardeDoubleClic = false;
    IdSelection = IdLigneSelectionnee();
    SQLQuery1->Close();
    accept();
}

void SelecteurEnregistrement::showEvent(QShowEvent* e)
{
    FenetreModale::showEvent(e);
    m_gardeDoubleClic = true;
    // Every call starts in the search box, wherever the last one left the focus.
    if (!e->spontaneous())
        Edit1->setFocus();
}

// ---------------------------------------------------------------- Trecherchesql

Trecherchesql::Trecherchesql()
    : SelecteurEnregistrement(QStringLiteral("recherchesql"), QStringLiteral("Selectionnez une affectation"), true)
{
    // Makes this picker the one that ChoixReferences points to.
    ChoixReferences = this;
}

Trecherchesql::~Trecherchesql()
{
    // Cleared only while it still points at this object, so a picker registered later keeps its
    // entry.
    if (ChoixReferences == this)
        ChoixReferences = nullptr;
}

qint64 Trecherchesql::SelectionnerAffectation(const QString& requeteTout, const QString& requeteRecherche,
                                              const QString& champTri, int typeAjout, int avecCreateur)
{
    // A plain forward with the same arguments and the same results: -1, 0 or an ID.
    return Selectionner(requeteTout, requeteRecherche, champTri, typeAjout, avecCreateur);
}

void MontrerInfosRangement(qint64 id)
{
    // Uses the global picker's query and grid, so recherchesql must exist before this is called.
    RequeteSql& q = *recherchesql->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT nom,description FROM rangement WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    recherchesql->StringGrid1->SetRowCount(1);
    QString nom, description;
    // When several rows match, the last one's values are kept; when none match, both stay empty
    // and the message reads just " - ".
    while (!q.Eof()) {
        nom = q.ChampTexte(QStringLiteral("nom"));
        description = q.ChampTexte(QStringLiteral("description"));
        q.Next();
    }
    q.Close();
    // Shows the name and description joined by " - ", e.g. "Armoire - Salle 2".
    MyShowStorage(nom + QStringLiteral(" - ") + description);
}
