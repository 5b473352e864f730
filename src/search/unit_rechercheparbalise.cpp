/*
 * Configures the tag search as a RechercheParLien: its window texts, the "categorie" reference,
 * the lnk_categories statement that is completed by the chosen tag's id, the message for the
 * 20-tag limit, and a final flag set to true, where the technique search passes false.
 */
#include "search/unit_rechercheparbalise.h"

TRechercheparbalise* Rechercheparbalise = nullptr;

TRechercheparbalise::TRechercheparbalise()
    : RechercheParLien({{QStringLiteral("Rechercheparbalise"), QStringLiteral("Recherche par balise"),
                         QStringLiteral("Rechercher les balises suivantes :"), QStringLiteral("Ajouter une balise"),
                         QStringLiteral("Supprimer une balise"), QStringLiteral("Comporte l'une ou l'autre de ces balises"),
                         QStringLiteral("Comporte l'ensemble de ces balises")},
                        QStringLiteral("categorie"),
                        QStringLiteral("SELECT id_dest,dest from lnk_categories WHERE id_categorie="),
                        QStringLiteral("La recherche est limitée à 20 balises"), true})
{
}
