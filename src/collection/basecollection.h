// The open collection's database objects: the one connection, its transaction
// and the shared query. They belong to the collection, not to any window, so
// every window reaches them here without knowing the main window.
#pragma once

#include <QString>
#include <memory>

class ConnexionSql;
class TransactionSql;
class RequeteSql;

class TBaseCollection {
public:
    TBaseCollection();
    ~TBaseCollection();
    TBaseCollection(const TBaseCollection&) = delete;
    TBaseCollection& operator=(const TBaseCollection&) = delete;

    ConnexionSql* SQLite3Connection1 = nullptr;
    TransactionSql* SQLTransaction1 = nullptr;
    RequeteSql* SQLQuery1 = nullptr;

private:
    std::unique_ptr<ConnexionSql> m_connexion;
    std::unique_ptr<TransactionSql> m_transaction;
    std::unique_ptr<RequeteSql> m_requete;
};

// Created with the main window, first of all the program's objects.
extern TBaseCollection* BaseCollection;
