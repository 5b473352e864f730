/*
 * Lists the tags by name, searched on name, and hands their creation and deletion to
 * ListeCreationSeule as data. Creation opens the tag assistant. For deletion it is given a
 * statement that reads the tag's id from its name, a statement that removes the lnk_categories
 * rows carrying that id under :id_categorie, and the final delete by name.
 */
#include "reference/unit_gestioncategories.h"

#include "reference/unit_assistantcategories.h"

#include <QPushButton>
#include <QToolButton>

TGestioncategories* Gestioncategories = nullptr;

TGestioncategories::TGestioncategories()
    : ListeCreationSeule(
        {.nom = QStringLiteral("Gestioncategories"),
         .caption = QStringLiteral("Gestion des balises"),
         .titres = {QStringLiteral("Balises")},
         .bulleRecherche = QStringLiteral("Rechercher une balise"),
         .bulleAjout = QStringLiteral("Ajouter une balise"),
         .bulleSuppression = QStringLiteral("Supprimer une balise"),
         .questionRecherche = QStringLiteral("Rechercher une balise :"),
         .questionSuppression = QStringLiteral("Voulez-vous supprimer la catégorie "),
         .lectureId = QStringLiteral("SELECT id FROM categorie WHERE nom=:nom "),
         .detachements = {QStringLiteral("DELETE FROM lnk_categories WHERE id_categorie=:id_categorie")},
         .parametreId = QStringLiteral(":id_categorie"),
         .effacement = QStringLiteral("DELETE FROM categorie WHERE nom=:nom ")},
        [] { Assistantcategories->ShowModal(); })
{
    DisposerBarreEnBas({BitBtn4, BitBtn1, BitBtn2}, Button1);
    resize(420, 450);
}

void TGestioncategories::RemplirGrille()
{
    // The first statement lists every tag; the second holds the :clausewhere placeholder for the
    // search text.
    RemplirSelonRecherche(QStringLiteral("SELECT nom from categorie ORDER By nom"),
                          QStringLiteral("SELECT nom from categorie WHERE (nom LIKE :clausewhere) ORDER By nom"),
                          {QStringLiteral("nom")});
}
