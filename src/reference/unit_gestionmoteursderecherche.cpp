/*
 * Lists the search engines with their ID, name and an Actif column, searched on name, and on URL
 * too when RechercheEtendue is on. The grid is filled from the query field by field, and a per-row
 * callback writes OUI into the Actif column for active engines. Creation and editing set both mode
 * flags of the engine editor before opening it. A confirmed deletion removes the moteurs row.
 */
#include "reference/unit_gestionmoteursderecherche.h"

#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionmoteurderecherche.h"

#include <QHeaderView>
#include <QPushButton>

TGestionmoteursderecherche* Gestionmoteursderecherche = nullptr;

TGestionmoteursderecherche::TGestionmoteursderecherche()
    : ListeAvecEditeur({.nom = QStringLiteral("Gestionmoteursderecherche"),
                        .caption = QStringLiteral("Gestion des moteurs de recherche"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Actif")},
                        .imageRecherche = QStringLiteral("search"),
                        .bulleRecherche = QStringLiteral("Rechercher un moteur de recherche"),
                        .bulleAjout = QStringLiteral("Ajouter un moteur de recherche"),
                        .bulleEdition = QStringLiteral("Editer un moteur de recherche"),
                        .bulleSuppression = QStringLiteral("Supprimer un moteur de recherche"),
                        .colonneSuppression = 0})
{
    resize(520, 420);
    // Interactive sizing keeps the fixed widths set just below and lets the user drag the column
    // edges.
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->SetLargeurColonne(1, 330);
    StringGrid1->SetLargeurColonne(2, 80);
    DisposerBarreEnBas({BitBtn4, BitBtn3, BitBtn1, BitBtn2}, Button1);
}

void TGestionmoteursderecherche::RemplirGrille()
{
    RequeteSql& q = OuvrirSelonRecherche(
        QStringLiteral("SELECT id,nom,actif from moteurs ORDER By nom"),
        RechercheEtendue ? QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                          ":clausewhere)  ORDER By nom")
                         : QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere)  ORDER By nom"));
    // The index of the actif field is looked up once, so the callback can read it by position for
    // every row.
    const int colActif = q.IndexChamp(QStringLiteral("actif"));
    // Column 2 gets an empty field name; its text comes only from the callback below.
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("id"), QStringLiteral("nom"), QString()},
                               [&](int ligne) {
                                   // Only an actif value of 1 writes OUI; 0 or any other value
                                   // writes nothing into the cell.
                                   if (q.ChampIndex(colActif).toLongLong() == 1)
                                       StringGrid1->SetCells(2, ligne, QStringLiteral("OUI"));
                               });
}

void TGestionmoteursderecherche::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher un moteur de recherche :"),
                             QStringLiteral("Rechercher également dans l' URL"), RechercheEtendue);
}

void TGestionmoteursderecherche::Editer(const QString& id)
{
    // Both flags are set on every call, because the editor keeps them as two separate fields.
    Editionmoteurderecherche->ModeEdition = true;
    Editionmoteurderecherche->ModeCreation = false;
    Editionmoteurderecherche->IdMoteur = id.toLongLong();
    Editionmoteurderecherche->ShowModal();
}

void TGestionmoteursderecherche::BitBtn1Click()
{
    Editionmoteurderecherche->ModeEdition = false;
    Editionmoteurderecherche->ModeCreation = true;
    Editionmoteurderecherche->ShowModal();
}

bool TGestionmoteursderecherche::Supprimer(qint64 id, const QString& nom)
{
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le moteur ") + nom + QStringLiteral(" ?")))
        return false;
    ExecuterEtValider(QStringLiteral("DELETE FROM moteurs WHERE id=:id "), QStringLiteral(":id"), id);
    return true;
}
