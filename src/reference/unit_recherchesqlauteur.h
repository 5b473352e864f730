// The author / creator picker: the record picker without the creator column and
// without sorting by a column title, kept as a window of its own.
#pragma once

#include "reference/unit_recherchesql.h"

class TRechercheSQLAuteur : public SelecteurEnregistrement {
    Q_OBJECT
public:
    TRechercheSQLAuteur();
    qint64 SelectionnerAuteur(const QString& requeteTout, const QString& requeteRecherche, const QString& champTri,
                              int typeAjout);
};

extern TRechercheSQLAuteur* RechercheSQLAuteur;
