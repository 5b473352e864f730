// The database layer: one SQLite connection, one transaction and query objects
// with named parameters, in the way every window of the program uses them.
// Failures are thrown as ErreurBase carrying the database engine's own text.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

class ErreurBase : public std::runtime_error {
public:
    explicit ErreurBase(const QString& texte);
    QString Texte() const { return QString::fromUtf8(what()); }
};

class RequeteSql;
class QSqlError;

struct sqlite3;
struct sqlite3_stmt;

// How a file is opened: only an existing one (a missing file fails to open and
// nothing is created at its path), or created when missing (a new collection, a
// throw-away database).
enum class ModeOuverture { Existant, Creation };

// Names the file `fichier` on `db` so that opening it never creates it.
void NommerFichierExistant(QSqlDatabase& db, const QString& fichier);

// The connection. Statements run inside the transaction, which starts by itself
// before the first statement after a commit (as a data-access transaction does).
// The layer follows the engine's own idea of the transaction: SQLite rolls a
// transaction back by itself on some failures (a full disk), and a commit that
// fails ends the transaction too, so the next statement always starts afresh.
// Prepared statements are kept by SQL text, so that a loop prepares once.
class ConnexionSql {
public:
    explicit ConnexionSql(const QString& nomConnexion);
    ~ConnexionSql();
    ConnexionSql(const ConnexionSql&) = delete;
    ConnexionSql& operator=(const ConnexionSql&) = delete;

    void SetDatabaseName(const QString& fichier) { m_fichier = fichier; }
    QString DatabaseName() const { return m_fichier; }

    // Throws ErreurBase. The connection's LIKE takes a pattern of any length (a
    // search box's whole text), where the engine's own stops at 50,000 bytes.
    void Open(ModeOuverture mode = ModeOuverture::Existant);
    // Force close: closes every query first, commits what is pending and frees
    // every prepared statement.
    void Close();
    bool Connected() const;

    // Runs one statement directly on the connection, inside the transaction.
    void ExecuteDirect(const QString& sql);

    QSqlDatabase Db() const;
    QString NomConnexion() const { return m_nom; }

    // Transaction
    void DemarrerTransaction();   // begins one if none is active
    // Commits the active transaction, if any. A commit that fails throws, and what
    // it did not commit is rolled back: a write reported as failed is never stored
    // later by the next commit.
    void Commit();
    void Rollback();              // rolls back the active transaction, if any
    bool TransactionActive() const;

    // Closes every query of this connection ("close the transaction's data sets").
    void FermerRequetes();

    // Statements prepared since the connection object was made (the cache's misses).
    int Preparations() const { return m_preparations; }
    static constexpr int kTailleCache = 24;

private:
    friend class RequeteSql;
    void SuivreMoteur();   // forgets a transaction the engine has already ended
    // The engine's text for a failure of this connection, followed by the system's
    // reason when the engine failed on a file and the reason is known to be this
    // failure's own. `appel`: the call that failed.
    enum class Appel { Instruction, Validation, Ouverture };
    QString TexteEchec(const QSqlError& erreur, Appel appel = Appel::Instruction) const;
    struct Instruction {
        QString sql;
        QSqlQuery requete;
        QStringList noms;   // the placeholders its last user bound
    };
    Instruction Emprunter(const QString& sql);   // throws ErreurBase when it cannot be prepared
    void Rendre(Instruction&& instruction);
    void LibererInstructions();

    QString m_nom;
    QString m_fichier;
    bool m_transaction = false;
    QList<RequeteSql*> m_requetes;
    // Finished statements waiting for their text again, the most recent last. A
    // statement in use belongs to its query object and is not here, so it is never
    // handed to a second one.
    std::vector<Instruction> m_cache;
    int m_preparations = 0;
    sqlite3* m_handle = nullptr;   // the engine's handle while open
    int m_erreurFichierAvant = 0;  // the collection file's error number kept just before the commit
};

// A query object: SQL text, named parameters, open (read) or execute (write),
// a current row and fields read by name.
class RequeteSql {
public:
    explicit RequeteSql(ConnexionSql* connexion);
    ~RequeteSql();
    RequeteSql(const RequeteSql&) = delete;
    RequeteSql& operator=(const RequeteSql&) = delete;

    void Close();
    void ClearSQL() { Close(); m_sql.clear(); m_parametres.clear(); }
    void SetSQL(const QString& sql);
    QString SQL() const { return m_sql; }

    // Parameters are bound by the exact name that the statement spells (":nom" or "nom").
    void Param(const QString& nom, const QVariant& valeur);
    void ParamTexte(const QString& nom, const QString& valeur) { Param(nom, QVariant(valeur)); }
    void ParamEntier(const QString& nom, qint64 valeur) { Param(nom, QVariant(valeur)); }
    void ParamBlob(const QString& nom, const QByteArray& octets) { Param(nom, QVariant(octets)); }

    void Open();       // runs a SELECT and stands on its first row; throws ErreurBase
    void ExecSQL();    // runs a writing statement; throws ErreurBase
    bool Active() const { return m_actif; }
    bool Eof() const { return !m_actif || !m_surLigne; }
    void Next();
    // The rows were read past the end by other means (the fast grid fill).
    void MarquerFin() { m_surLigne = false; }
    int RowsAffected() const { return m_lignesTouchees; }
    // The rowid SQLite reports after the last ExecSQL: the new row's id after an INSERT.
    qint64 DernierIdInsere() const { return m_dernierId; }

    bool AChamp(const QString& nom) const;
    QVariant Champ(const QString& nom) const;        // throws when the column does not exist
    QString ChampTexte(const QString& nom) const { return Champ(nom).toString(); }
    qint64 ChampEntier(const QString& nom) const;    // 0 for NULL or text that is no integer
    QByteArray ChampBlob(const QString& nom) const { return Champ(nom).toByteArray(); }
    int IndexChamp(const QString& nom) const;        // -1 when absent
    QVariant ChampIndex(int index) const { return m_requete.value(index); }

    QSqlQuery& Brut() { return m_requete; }
    // The engine's own statement behind an open query, standing on the current row,
    // for the readers that go through many rows without the driver's copy of each
    // value (null when the query is not open on SQLite). Whoever steps it past the
    // last row says so with MarquerFin().
    sqlite3_stmt* InstructionMoteur() const;

private:
    void Preparer();
    void RendreInstruction();
    friend class ConnexionSql;
    ConnexionSql* m_connexion;
    QSqlQuery m_requete;
    QString m_sql;
    QString m_sqlPrepare;   // the text m_requete was prepared for, empty when none
    QStringList m_nomsLies; // the placeholders bound on m_requete
    QList<QPair<QString, QVariant>> m_parametres;
    mutable QHash<QString, int> m_index;
    bool m_actif = false;
    bool m_surLigne = false;
    int m_lignesTouchees = 0;
    qint64 m_dernierId = 0;
};

// The connection's LIKE (without ESCAPE) on one pattern and one text, each read
// within its bytes, whether a NUL follows them or not: what "texte LIKE motif"
// gives in a statement.
bool CorrespondLike(QByteArrayView motif, QByteArrayView texte);

// The lower-case name form that SQLite uses to compare column names.
QString NomPlaceholder(const QString& nom);

// The transaction object of the connection, as the windows name it.
class TransactionSql {
public:
    explicit TransactionSql(ConnexionSql* connexion) : m_connexion(connexion) {}
    void Commit() { m_connexion->Commit(); }
    void Rollback() { m_connexion->Rollback(); }
    bool Active() const { return m_connexion->TransactionActive(); }
    void CloseDataSets() { m_connexion->FermerRequetes(); }

private:
    ConnexionSql* m_connexion;
};
