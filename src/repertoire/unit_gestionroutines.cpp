/*
 * Sets up the routine list on ListeAvecEditeur. It has five columns: id, name, creator, a hidden
 * import flag, and a demo column shown only while CheckBox1 is checked. RemplirGrille joins
 * kSelection with the plain or extended search clause and an ORDER BY picked by CheckBox2, limited
 * to kLignesMaxListe rows. It then marks imports, turns any demo value into "OUI" and writes the
 * count line. Toggling either box refills the grid. Editing walks the list through ParcourirListe,
 * and deleting clears every link table before the routine.
 */
#include "repertoire/unit_gestionroutines.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/inventaire.h"
#include "common/parcours.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "repertoire/unit_editiontour.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

TGestionroutines* Gestionroutines = nullptr;

namespace {
// The trailing space lets a WHERE clause or ORDER BY be appended directly.
const QString kSelection = QStringLiteral(
    "SELECT routines.id as id,routines.nom as nom,routines.isImport as isImport,routines.demo as demo,auteurs.nom as auteur "
    "from routines LEFT OUTER JOIN auteurs ON auteurs.id=routines.id_createur ");
const QString kRecherche = QStringLiteral("WHERE (routines.nom LIKE :clausewhere) OR (routines.description LIKE :clausewhere) ");
const QString kRechercheEtendue = QStringLiteral(
    "WHERE (routines.nom LIKE :clausewhere) OR (routines.description LIKE :clausewhere) OR (routines.preparation LIKE "
    ":clausewhere) OR (routines.modus LIKE :clausewhere) OR (routines.remarques LIKE :clausewhere) OR (auteurs.nom LIKE "
    ":clausewhere) ");

// These indexes follow the order of the titles and of the field names given to
// RemplirGrilleDepuisRequete.
enum Colonne { cId = 0, cNom = 1, cCreateur = 2, cImport = 3, cDemo = 4 };
} // namespace

TGestionroutines::TGestionroutines()
    : ListeAvecEditeur({.nom = QStringLiteral("Gestionroutines"),
                        .caption = QStringLiteral("Gestion des routines"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Nom de la routine"), QStringLiteral("Créateur"),
                                   QStringLiteral("Import"), QStringLiteral("Demo vidéo")},
                        .imageRecherche = QStringLiteral("find"),
                        .bulleRecherche = QStringLiteral("Rechercher une routine"),
                        .bulleAjout = QStringLiteral("Ajouter une routine"),
                        .bulleEdition = QStringLiteral("Editer une routine"),
                        .bulleSuppression = QStringLiteral("Supprimer une routine")})
{
    resize(760, 560);
    // The import column stays hidden; MarquerImports reads it.
    StringGrid1->SetColonneCachee(cImport, true);
    StringGrid1->SetLargeurColonne(cNom, 360);
    StringGrid1->SetLargeurColonne(cCreateur, 260);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    CheckBox1 = new QCheckBox(QStringLiteral("Afficher la disponibilité d'une vidéo de démonstration"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Trier par date d'ajout"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    // Called before the toggle is connected, so the starting visibility matches the box without a
    // refill.
    MontrerColonneDemo();

    auto* sousGrille = new QWidget(this);
    auto* ligne = new QHBoxLayout(sousGrille);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(Label1, 1);
    ligne->addWidget(CheckBox1);
    ligne->addWidget(CheckBox2);
    DisposerBarreEnBas({BitBtn4, BitBtn3, BitBtn1, BitBtn2}, Button1, sousGrille);

    // Any change of either box, also by code, refills; the column follows the box.
    Sur(CheckBox1, &QCheckBox::toggled, this, [this] {
        MontrerColonneDemo();
        RemplirGrille();
    });
    Sur(CheckBox2, &QCheckBox::toggled, this, [this] { RemplirGrille(); });
}

void TGestionroutines::MontrerColonneDemo() { StringGrid1->SetColonneCachee(cDemo, !CheckBox1->isChecked()); }

void TGestionroutines::RemplirGrille()
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    // Checked: "ORDER By routines.id DESC LIMIT n", highest id first. Unchecked: sorted by routine
    // name. Both texts share the same tail.
    const QString fin = QStringLiteral("ORDER By ") + (CheckBox2->isChecked() ? QStringLiteral("routines.id DESC")
                                                                                 : QStringLiteral("routines.nom"))
                        + QStringLiteral(" LIMIT ") + QString::number(kLignesMaxListe);
    const QString filtre = (RechercheEtendue ? kRechercheEtendue : kRecherche) + u' ';
    // One of two query texts is opened: the plain one, or the one with the search clause. `n` is
    // the number of rows filled.
    const int n = RemplirGrilleDepuisRequete(StringGrid1, OuvrirSelonRecherche(kSelection + fin, kSelection + filtre + fin),
                                       {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("auteur"),
                                        QStringLiteral("isImport"), QStringLiteral("demo")});

    MarquerImports(StringGrid1, cImport);
    // The demonstration column says only whether there is one.
    StringGrid1->BeginUpdate();
    // Row 0 holds the titles, so data rows run from 1 to n. Any non-empty demo value becomes
    // "OUI", and an empty one stays empty.
    for (int r = 1; r <= n; ++r)
        if (!StringGrid1->Cells(cDemo, r).isEmpty())
            StringGrid1->SetCells(cDemo, r, QStringLiteral("OUI"));
    StringGrid1->EndUpdate();
    // Whether a search text is set decides which of the two count texts is used.
    Label1->setText(LigneDeCompte(n, !TexteRecherche.isEmpty(), QStringLiteral(" routine(s) enregistrée(s)  "),
                                  QStringLiteral(" routines(s)  ")));
}

void TGestionroutines::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher une routine :"),
                             QStringLiteral("Rechercher également dans la description et le nom du créateur"),
                             RechercheEtendue, 440, 380, 380);
}

void TGestionroutines::BitBtn1Click()
{
    editiontour->DefinirModeCreation();
    // The creator id is reset to 0 before the editor opens in creation mode.
    editiontour->IdCreateur = 0;
    editiontour->ShowModal();
}

// Each save refills this list with the same row selected, so the walk goes on
// from there in the refreshed order.
void TGestionroutines::Editer(const QString&) { ParcourirListe(StringGrid1, editiontour); }

bool TGestionroutines::Supprimer(qint64 id, const QString& nom)
{
    // Returns false, with nothing deleted, when the user declines.
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la routine ") + nom + QStringLiteral(" ?")))
        return false;
    // Each link table is cleared and committed in turn, then the routine itself.
    for (const char* sql : {"DELETE FROM lnk_categories WHERE dest=3 AND id_dest=:id",
                            "DELETE FROM lnk_medias WHERE id_dest=:id", "DELETE FROM lnk_spectateurs WHERE id_dest=:id",
                            "DELETE FROM lnk_materiels WHERE id_dest=:id",
                            "DELETE FROM lnk_enchainements WHERE id_routine=:id",
                            "DELETE FROM lnk_techniques WHERE dest=3 AND id_dest=:id", "DELETE FROM routines WHERE id=:id "})
        ExecuterEtValider(QString::fromUtf8(sql), QStringLiteral(":id"), id);
    return true;
}
