/*
 * Lists storage places by name and description, searched on both, and hands their creation and
 * deletion to ListeCreationSeule as data. The grid has no ID column. For deletion it is therefore
 * given a statement that reads the id from the name, two updates that set id_rangement to 0 in
 * materiels and medias for that id, and the delete by name.
 */
#include "reference/unit_gestionrangements.h"

#include "common/grille.h"
#include "reference/unit_assistantrangement.h"

#include <QPushButton>
#include <QToolButton>

TGestionRangements* GestionRangements = nullptr;

TGestionRangements::TGestionRangements()
    : ListeCreationSeule(
        {.nom = QStringLiteral("GestionRangements"),
         .caption = QStringLiteral("Gestion des rangements"),
         .titres = {QStringLiteral("Nom"), QStringLiteral("Description")},
         .bulleRecherche = QStringLiteral("Rechercher un rangement"),
         .bulleAjout = QStringLiteral("Ajouter un rangement"),
         .bulleSuppression = QStringLiteral("Supprimer le rangement"),
         .questionRecherche = QStringLiteral("Rechercher un rangement :"),
         .questionSuppression = QStringLiteral("Voulez-vous supprimer le rangement "),
         .lectureId = QStringLiteral("SELECT id FROM rangement WHERE nom=:nom "),
         .detachements = {QStringLiteral("UPDATE materiels set id_rangement=0 WHERE id_rangement=:id_rangement"),
                          QStringLiteral("UPDATE medias set id_rangement=0 WHERE id_rangement=:id_rangement")},
         .parametreId = QStringLiteral(":id_rangement"),
         .effacement = QStringLiteral("DELETE FROM rangement WHERE nom=:nom ")},
        [] { AssistantRangement->ShowModal(); })
{
    // The name column gets a fixed width of 220.
    StringGrid1->SetLargeurColonne(0, 220);
    DisposerBarreEnBas({BitBtn4, BitBtn1, BitBtn2}, Button1);
    resize(600, 450);
}

void TGestionRangements::RemplirGrille()
{
    // A search matches the text in either the name or the description, e.g. a shelf whose
    // description alone holds the word.
    RemplirSelonRecherche(QStringLiteral("SELECT nom, description from rangement ORDER By nom"),
                          QStringLiteral("SELECT nom, description from rangement WHERE (nom LIKE :clausewhere) OR "
                                         "(description LIKE :clausewhere) ORDER By nom"),
                          {QStringLiteral("nom"), QStringLiteral("description")});
}
