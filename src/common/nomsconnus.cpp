/*
 * Fills the in-memory name caches of an import from the database and answers author look-ups.
 * AuteursConnus works in two modes: before Charger, each exact name's RechercherAuteur answer is
 * cached as it comes; after Charger, answers come from the table of folded names, and only a new
 * author reaches the database.
 */
#include "common/nomsconnus.h"

#include "common/basedonnees.h"
#include "common/outils.h"
#include "common/rechercherauteur.h"

void NomsConnus::Charger(RequeteSql& requete, const QString& sql)
{
    requete.ClearSQL();
    requete.SetSQL(sql);
    requete.Open();
    while (!requete.Eof()) {
        // Names are stored folded, so Contient and Ajouter match regardless of A-Z case.
        m_noms.insert(MajusculesAscii(requete.ChampIndex(0).toString()));
        requete.Next();
    }
    requete.Close();
}

QString NomsConnus::MajusculesAscii(const QString& nom)
{
    return ::MajusculesAscii(nom);
}

void AuteursConnus::Charger(RequeteSql& requete)
{
    requete.ClearSQL();
    requete.SetSQL(QStringLiteral("SELECT id, nom FROM auteurs"));
    requete.Open();
    while (!requete.Eof()) {
        // Column 1 is the name, column 0 its id.
        Retenir(requete.ChampIndex(1).toString(), requete.ChampIndex(0).toLongLong());
        requete.Next();
    }
    requete.Close();
    m_charge = true;
}

// The lookup statement scans the table in id order and takes the first row
// that matches: of several names equal but for A-Z case, the lowest id wins.
void AuteursConnus::Retenir(const QString& nom, qint64 id)
{
    const QString cle = ::MajusculesAscii(nom);
    const auto it = m_parNom.find(cle);
    if (it == m_parNom.end())
        m_parNom.insert(cle, id);
    else if (id < it.value())
        it.value() = id;
}

qint64 AuteursConnus::Rechercher(const QString& nom, RequeteSql* requete)
{
    if (m_charge) {
        // An empty name gives 0 without touching the database.
        if (nom.isEmpty())
            return 0;
        qint64 id = Trouver(nom);
        const QString inverse = NomInverse(nom);
        if (id == 0 && !inverse.isEmpty())
            id = Trouver(inverse);
        if (id == 0) {
            // The new author is remembered, so the same name later, in any A-Z case, reuses its id
            // instead of creating another.
            id = CreerAuteur(nom, requete);
            Retenir(nom, id);
        }
        return id;
    }
    // Not loaded: the cache is keyed on the exact name, so "dupont" and "Dupont" each call
    // RechercherAuteur once.
    const auto it = m_ids.constFind(nom);
    if (it != m_ids.constEnd())
        return it.value();
    const qint64 id = RechercherAuteur(nom, requete);
    m_ids.insert(nom, id);
    return id;
}
