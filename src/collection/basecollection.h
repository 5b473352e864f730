// The open collection's database objects: the one connection, its transaction
// and the shared query. They belong to the collection, not to any window, so
// every window reaches them here without knowing the main window.
#pragma once

#include <QString>
#include <functional>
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

    // The open collection's file and its folder, with a trailing separator; the
    // file is empty while no collection is open.
    QString FichierCollection;
    QString DossierCollection;

    // What the program's shell shows of the collection: the collection's own units
    // report each change here and never reach the main window, which listens.
    enum class Changement {
        Nommee,      // the collection being opened or created has this name
        Creee,       // a new collection is open
        Ouverte,     // an existing collection is open
        Fermee,      // closed by the user
        Abandonnee,  // a refused or failed open was undone
    };
    std::function<void(Changement, const QString& nom)> SurChangement;
    void Signaler(Changement changement, const QString& nom = QString());

    // Undoes a refused or failed open: the query and the connection closed, no
    // file or folder left, and the shell told.
    void Abandonner();

private:
    std::unique_ptr<ConnexionSql> m_connexion;
    std::unique_ptr<TransactionSql> m_transaction;
    std::unique_ptr<RequeteSql> m_requete;
};

// Created with the main window, first of all the program's objects.
extern TBaseCollection* BaseCollection;
