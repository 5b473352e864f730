// The tables and indexes of an empty collection, with its identity row, written
// through the program's database layer on a connection the bench has opened on a
// new file; the bench adds its rows and commits.
#pragma once

#include "collection/schema.h"
#include "common/basedonnees.h"

#include <QString>

namespace Banc {

inline void CreerSchema(ConnexionSql& c, const QString& nom)
{
    c.ExecuteDirect(kCreationOmbredb);
    RequeteSql q(&c);
    q.SetSQL(kInsertionOmbredb);
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ParamTexte(QStringLiteral(":databaseversion"), QString::number(kVersionSchema));
    q.ExecSQL();
    q.Close();
    for (const TableSchema& t : TablesSchema()) {
        c.ExecuteDirect(t.creation);
        for (const QString& i : t.index)
            c.ExecuteDirect(i);
    }
}

} // namespace Banc
