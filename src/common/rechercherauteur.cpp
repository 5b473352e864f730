/*
 * Finds an author's id by name with case-insensitive SQL lookups, retries with the two words of
 * the name swapped, and otherwise inserts the author. Every step runs on one RequeteSql, either
 * the caller's or the main window's shared query, and each statement is closed before the next one
 * is prepared.
 */
#include "common/rechercherauteur.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/outils.h"

namespace {

// Gives the id of the first row matching `nom` (NOCASE), or 0 when there is none.
qint64 PremierAuteur(RequeteSql& q, const QString& nom)
{
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT id FROM auteurs WHERE nom=:nom  COLLATE NOCASE"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    const qint64 id = q.Eof() ? 0 : q.ChampEntier(QStringLiteral("id"));
    q.Close();
    return id;
}

// Counts the matches first, and reads an id only when the count is above 0.
qint64 TrouverAuteur(RequeteSql& q, const QString& nom)
{
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    q.Close();
    return nb > 0 ? PremierAuteur(q, nom) : 0;
}

} // namespace

qint64 RechercherAuteur(const QString& nom, RequeteSql* requete)
{
    if (nom.isEmpty())
        return 0;
    RequeteSql& q = requete ? *requete : *BaseCollection->SQLQuery1;

    qint64 id = TrouverAuteur(q, nom);
    const QString inverse = NomInverse(nom);
    // The swapped name is tried only when the name as given finds nothing. "Jean Dupont" thus
    // finds "Dupont Jean" without any insert.
    if (id == 0 && !inverse.isEmpty())
        id = TrouverAuteur(q, inverse);
    if (id == 0) {
        q.ClearSQL();
        q.SetSQL(QStringLiteral("INSERT INTO auteurs ( nom ) VALUES ( :nom )"));
        q.ParamTexte(QStringLiteral(":nom"), nom);
        q.ExecSQL();
        q.Close();
        // The new row's id is read back through the same name lookup.
        id = PremierAuteur(q, nom);
    }
    return id;
}

QString NomInverse(const QString& nom)
{
    // Only a name with exactly one blank is swapped. "A B C" has two blanks and gives the empty
    // text.
    if (CompterCaractere(nom, u' ') != 1)
        return {};
    const qsizetype blanc = nom.indexOf(u' ');
    return nom.mid(blanc + 1) + u' ' + nom.left(blanc);
}

qint64 CreerAuteur(const QString& nom, RequeteSql* requete)
{
    RequeteSql& q = requete ? *requete : *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("INSERT INTO auteurs ( nom ) VALUES ( :nom )"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ExecSQL();
    q.ClearSQL();
    // The new row's id comes from SQLite's last_insert_rowid() right after the insert.
    q.SetSQL(QStringLiteral("SELECT last_insert_rowid()"));
    q.Open();
    const qint64 id = q.ChampIndex(0).toLongLong();
    q.Close();
    return id;
}
