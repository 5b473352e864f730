/*
 * Configures the technique search as a RechercheParLien: its window texts, the "techniques"
 * reference, the lnk_techniques statement that is completed by the chosen technique's id, the
 * message for the 20-technique limit, and a final flag set to false, where the tag search passes
 * true.
 */
#include "search/unit_recherchepartechnique.h"

TRecherchepartechnique* Recherchepartechnique = nullptr;

TRecherchepartechnique::TRecherchepartechnique()
    : RechercheParLien({{QStringLiteral("Recherchepartechnique"), QStringLiteral("Recherche par technique"),
                         QStringLiteral("Rechercher les techniques suivantes :"), QStringLiteral("Ajouter une technique"),
                         QStringLiteral("Supprimer une technique"),
                         QStringLiteral("Comporte l'une ou l'autre de ces techniques"),
                         QStringLiteral("Comporte l'ensemble de ces techniques")},
                        QStringLiteral("techniques"),
                        QStringLiteral("SELECT id_dest,dest from lnk_techniques WHERE id_technique="),
                        QStringLiteral("La recherche est limitée à 20 techniques"), false})
{
}
