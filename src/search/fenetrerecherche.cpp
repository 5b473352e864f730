/*
 * Provides the shared body of the search windows: a result grid with its id column hidden and
 * sortable titles, a count line, a "Fermer" button, and two queries of its own on the collection's
 * first connection. Subclasses fill the grid row by row through AjouterFiche or AjouterResultat
 * with one AjoutLignesGrille, then call AfficherCompte. AjouterFiche reads the record on SQLQuery1
 * and its author on SQLQuery2, which leaves BaseCollection->SQLQuery1 free to stay open on the
 * rows being read. A double-click hands the result grid to ParcourirListe, which for each row gets
 * the editor matching the row's "Type" cell, in read-only mode and set to that row's id.
 */
#include "search/fenetrerecherche.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/fenetreedition.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/parcours.h"
#include "common/remplissage.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_editionlien.h"
#include "repertoire/unit_editiontour.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

FenetreRecherche::FenetreRecherche(const QString& nomObjet, const QString& legende, const QStringList& titres,
                                   int colonneType, bool avecLiens)
    : m_colonneType(colonneType),
      m_avecLiens(avecLiens),
      m_requete1(std::make_unique<RequeteSql>(BaseCollection->SQLite3Connection1)),
      m_requete2(std::make_unique<RequeteSql>(BaseCollection->SQLite3Connection1))
{
    // Escape runs the same closing as the "Fermer" button, so the count is cleared and the shared
    // query closed either way.
    SurEchap([this] { Button2Click(); });
    setObjectName(nomObjet);
    setWindowTitle(legende);
    // These plain pointers alias the owned queries and stay valid for as long as the window, since
    // the unique_ptr members live with it.
    SQLQuery1 = m_requete1.get();
    SQLQuery2 = m_requete2.get();

    StringGrid4 = new GrilleTexte(this);
    StringGrid4->setObjectName(QStringLiteral("StringGrid4"));
    StringGrid4->SetColCount(int(titres.size()));
    StringGrid4->SetTitres(titres);
    // Column 0 holds the record id; it stays hidden but the double-click walk reads it back.
    StringGrid4->SetColonneCachee(0, true);
    StringGrid4->SetTriParTitre(true);
    StringGrid4->SetColonnesRemplissantLaLargeur(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);

    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Fermer"));
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(StringGrid4, &GrilleTexte::DoubleClic, this, [this] { StringGrid4DblClick(); });
}

FenetreRecherche::~FenetreRecherche() = default;

// These texts are the ones EditeurDuType compares, so a row written from a destination code opens
// in the matching editor; 2 gives "Documentation", which maps to Editionmedia.
QString FenetreRecherche::TexteType(int dest)
{
    switch (dest) {
    case 1:
        return QStringLiteral("Materiel");
    case 2:
        return QStringLiteral("Documentation");
    case 3:
        return QStringLiteral("Routine");
    default:
        return QString();
    }
}

namespace {
// Leaves the title row alone, so a RowCount() of 1 afterwards means no rows, as the searches test
// once they have run.
void Vider(GrilleTexte* g)
{
    g->Vider();
    g->SetRowCount(1);
}
} // namespace

void FenetreRecherche::ViderGrilles()
{
    // findChildren reaches every GrilleTexte under the window, the result grid and any list grid a
    // subclass adds.
    for (GrilleTexte* g : findChildren<GrilleTexte*>())
        Vider(g);
}

void FenetreRecherche::ViderResultats() { Vider(StringGrid4); }

QString FenetreRecherche::NomAuteur(qint64 idAuteur)
{
    // Zero or a negative id stands for no author, so no query is made.
    if (idAuteur <= 0)
        return QString();
    // The author is read on SQLQuery2 because the caller, AjouterFiche, still holds the record's
    // row on SQLQuery1.
    SQLQuery2->Close();
    SQLQuery2->SetSQL(QStringLiteral("SELECT nom FROM auteurs WHERE id=:id_auteur"));
    SQLQuery2->ParamEntier(QStringLiteral("id_auteur"), idAuteur);
    SQLQuery2->Open();
    // An id with no matching author opens on Eof and yields the empty name.
    const QString nom = SQLQuery2->Eof() ? QString() : SQLQuery2->ChampTexte(QStringLiteral("nom"));
    SQLQuery2->Close();
    return nom;
}

bool FenetreRecherche::AjouterFiche(AjoutLignesGrille& ajout, qint64 id, int dest)
{
    const char* sql = nullptr;
    // The destination code picks the table; routines rename id_createur to id_auteur so kinds 2
    // and 3 read the author under one field name.
    switch (dest) {
    case 1:
        sql = "SELECT nom from materiels WHERE id=:id";
        break;
    case 2:
        sql = "SELECT nom,id_auteur from medias WHERE id=:id";
        break;
    case 3:
        sql = "SELECT nom,id_createur as id_auteur from routines WHERE id=:id";
        break;
    default:
        return false;   // a link to no known kind of record
    }
    SQLQuery1->Close();
    SQLQuery1->SetSQL(QString::fromLatin1(sql));
    SQLQuery1->ParamEntier(QStringLiteral("id"), id);
    SQLQuery1->Open();
    if (SQLQuery1->Eof())
        return false;   // the record no longer exists
    const QString nom = SQLQuery1->ChampTexte(QStringLiteral("nom"));
    // Looked up for this record alone: an author never carries over from the row before.
    const QString auteur = dest == 1 ? QString() : NomAuteur(SQLQuery1->ChampEntier(QStringLiteral("id_auteur")));
    // The type text comes from the same code, so the row's "Type" cell later leads to the right
    // editor.
    AjouterResultat(ajout, id, nom, auteur, TexteType(dest));
    return true;
}

void FenetreRecherche::AjouterResultat(AjoutLignesGrille& ajout, qint64 id, const QString& nom, const QString& auteur,
                                       const QString& type)
{
    const int ligne = ajout.Ajouter();
    StringGrid4->SetCells(0, ligne, QString::number(id));
    StringGrid4->SetCells(1, ligne, nom);
    // Only a grid whose type sits in column 3 has the author in column 2; with any other layout
    // the author is dropped. RechercheParListe passes the titles id, Nom, Auteur, Type with 3.
    if (m_colonneType == 3 && !auteur.isEmpty())
        StringGrid4->SetCells(2, ligne, auteur);
    StringGrid4->SetCells(m_colonneType, ligne, type);
}

void FenetreRecherche::AfficherCompte(int n)
{
    Label1->setText(QString::number(n) + QStringLiteral(" résultat(s) trouvé(s)"));
}

void FenetreRecherche::Button2Click()
{
    Label1->clear();
    // The shared query that the subclasses' searches run on is closed before the dialog is
    // rejected.
    BaseCollection->SQLQuery1->Close();
    reject();
}

QList<FenetreEdition*> FenetreRecherche::Editeurs() const
{
    // The links editor joins the walk only in windows whose hits include web links.
    QList<FenetreEdition*> editeurs{Editionmateriel, Editionmedia, editiontour};
    if (m_avecLiens)
        editeurs.append(Editionlien);
    return editeurs;
}

FenetreEdition* FenetreRecherche::EditeurDuType(const QString& type) const
{
    if (type == QLatin1String("Materiel"))
        return Editionmateriel;
    if (type == QLatin1String("Documentation"))
        return Editionmedia;
    if (type == QLatin1String("Routine"))
        return editiontour;
    if (m_avecLiens && type == QLatin1String("Lien Internet"))
        return Editionlien;
    return nullptr;
}

void FenetreRecherche::StringGrid4DblClick()
{
    ParcourirListe(StringGrid4, [this](int ligne) -> FenetreEdition* {
        // Every editor's arrow flags are reset before each row, so a flag set while an earlier row
        // was shown does not carry into the editor chosen next.
        for (FenetreEdition* e : Editeurs()) {
            e->AllerPrecedent = false;
            e->AllerSuivant = false;
        }
        // The editor is chosen from the row's type text; a text with no editor, or "Lien Internet"
        // in a window without links, gives null.
        FenetreEdition* e = EditeurDuType(StringGrid4->Cells(m_colonneType, ligne));
        if (!e)
            return nullptr;
        // The editor is put in read-only mode before it receives the id of the record to show.
        e->DefinirModeConsultation();
        e->DefinirIdFiche(StringGrid4->Cells(0, ligne).toLongLong());
        return e;
    });
}
