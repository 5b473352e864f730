/*
 * Builds the connection, transaction and shared query a collection uses, and reports its changes
 * through the SurChangement callback.
 */
#include "collection/basecollection.h"

#include "common/basedonnees.h"

TBaseCollection* BaseCollection = nullptr;

TBaseCollection::TBaseCollection()
{
    // The connection is made first because the transaction and the query are both given its
    // pointer.
    m_connexion = std::make_unique<ConnexionSql>(QStringLiteral("ombrelis"));
    m_transaction = std::make_unique<TransactionSql>(m_connexion.get());
    m_requete = std::make_unique<RequeteSql>(m_connexion.get());
    SQLite3Connection1 = m_connexion.get();
    SQLTransaction1 = m_transaction.get();
    SQLQuery1 = m_requete.get();
}

// The query goes before the connection it runs on.
TBaseCollection::~TBaseCollection()
{
    m_requete.reset();
    m_transaction.reset();
    m_connexion.reset();
}

void TBaseCollection::Signaler(Changement changement, const QString& nom)
{
    // With no callback set, the change is dropped.
    if (SurChangement)
        SurChangement(changement, nom);
}

void TBaseCollection::Abandonner()
{
    // Each close has its own try, so a throw still lets the fields be cleared and the change be
    // signalled.
    try {
        SQLQuery1->Close();
    } catch (...) {
    }
    try {
        SQLite3Connection1->Close();
    } catch (...) {
    }
    FichierCollection.clear();
    DossierCollection.clear();
    Signaler(Changement::Abandonnee);
}
