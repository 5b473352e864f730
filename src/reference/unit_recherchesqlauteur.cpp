/*
 * Builds the author / creator picker as a record picker of its own with no creator column, and
 * forwards each selection to Selectionner with avecCreateur fixed at 0.
 */
#include "reference/unit_recherchesqlauteur.h"

TRechercheSQLAuteur* RechercheSQLAuteur = nullptr;

TRechercheSQLAuteur::TRechercheSQLAuteur()
    : SelecteurEnregistrement(QStringLiteral("RechercheSQLAuteur"), QStringLiteral("Selectionnez un auteur / créateur"),
                              false)
{
}

qint64 TRechercheSQLAuteur::SelectionnerAuteur(const QString& requeteTout, const QString& requeteRecherche,
                                               const QString& champTri, int typeAjout)
{
    return Selectionner(requeteTout, requeteRecherche, champTri, typeAjout, 0);
}
