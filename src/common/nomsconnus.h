// The names a table already holds, kept in memory for the length of an import so
// that its duplicate tests do not scan the table once per record. Names compare
// the way SQLite's COLLATE NOCASE compares them: only A-Z and a-z fold, so "Épée"
// and "épée" stay two names, as they are to the database.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include "common/outils.h"

class RequeteSql;

class NomsConnus {
public:
    // Adds the first column of every row of `sql` (a SELECT without parameters).
    void Charger(RequeteSql& requete, const QString& sql);
    bool Contient(const QString& nom) const { return m_noms.contains(MajusculesAscii(nom)); }
    void Ajouter(const QString& nom) { m_noms.insert(MajusculesAscii(nom)); }
    void Vider() { m_noms.clear(); }
    qsizetype Taille() const { return m_noms.size(); }

private:
    static QString MajusculesAscii(const QString& nom);
    QSet<QString> m_noms;
};

// RechercherAuteur's answers remembered by name for the length of an import:
// nothing else writes to the authors meanwhile, so the same name always gets the
// same answer. Names are kept as given (the lookup itself folds A-Z).
class AuteursConnus {
public:
    // Reads every author once. Afterwards Rechercher gives RechercherAuteur's answer
    // from memory (the lowest id among the names equal to it or, for a name of two
    // words, to its swapped form, as NOCASE compares them) and reaches the database
    // only to create an author.
    void Charger(RequeteSql& requete);
    qint64 Rechercher(const QString& nom, RequeteSql* requete = nullptr);
    void Vider()
    {
        m_ids.clear();
        m_parNom.clear();
        m_charge = false;
    }

private:
    qint64 Trouver(const QString& nom) const { return m_parNom.value(::MajusculesAscii(nom), 0); }
    void Retenir(const QString& nom, qint64 id);
    QHash<QString, qint64> m_ids;
    bool m_charge = false;
    QHash<QString, qint64> m_parNom;   // name with a-z upper-cased -> its lowest id
};
