#include "common/nomsconnus.h"

#include "common/basedonnees.h"
#include "common/outils.h"
#include "exchange/rechercherauteur.h"

void NomsConnus::Charger(RequeteSql& requete, const QString& sql)
{
    requete.ClearSQL();
    requete.SetSQL(sql);
    requete.Open();
    while (!requete.Eof()) {
        m_noms.insert(MajusculesAscii(requete.ChampIndex(0).toString()));
        requete.Next();
    }
    requete.Close();
}

QString NomsConnus::MajusculesAscii(const QString& nom)
{
    return ::MajusculesAscii(nom);
}

qint64 AuteursConnus::Rechercher(const QString& nom, RequeteSql* requete)
{
    const auto it = m_ids.constFind(nom);
    if (it != m_ids.constEnd())
        return it.value();
    const qint64 id = RechercherAuteur(nom, requete);
    m_ids.insert(nom, id);
    return id;
}
