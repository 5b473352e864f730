#include "common/basedonnees.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <sqlite3.h>

ErreurBase::ErreurBase(const QString& texte) : std::runtime_error(texte.toStdString()) {}

namespace {
QString texteErreur(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}
} // namespace

void NommerFichierExistant(QSqlDatabase& db, const QString& fichier)
{
    // SQLite creates a missing file unless told otherwise, and the driver always
    // asks it to: a URI with "mode=rw" takes that flag away.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
}

QString NomPlaceholder(const QString& nom) { return nom.startsWith(u':') ? nom : u':' + nom; }

// ---------------------------------------------------------------- ConnexionSql

ConnexionSql::ConnexionSql(const QString& nomConnexion) : m_nom(nomConnexion)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nom);
}

ConnexionSql::~ConnexionSql()
{
    LibererInstructions();
    for (RequeteSql* r : m_requetes)
        r->m_connexion = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nom, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nom);
}

QSqlDatabase ConnexionSql::Db() const { return QSqlDatabase::database(m_nom, false); }

void ConnexionSql::Open(ModeOuverture mode)
{
    QSqlDatabase db = Db();
    if (db.isOpen())
        return;
    if (mode == ModeOuverture::Existant) {
        NommerFichierExistant(db, m_fichier);
    } else {
        db.setConnectOptions();
        db.setDatabaseName(m_fichier);
    }
    m_transaction = false;
    if (!db.open())
        throw ErreurBase(texteErreur(db.lastError()));
    m_handle = nullptr;
    if (QSqlDriver* d = db.driver()) {
        const QVariant h = d->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3* const*>(h.constData());
    }
}

void ConnexionSql::Close()
{
    FermerRequetes();
    LibererInstructions();
    QSqlDatabase db = Db();
    if (db.isOpen()) {
        // The transaction ends by a commit, as it does everywhere else: closing never
        // throws away work. What cannot be committed is rolled back by the engine.
        if (TransactionActive() && !db.commit())
            db.rollback();
        db.close();
    }
    m_transaction = false;
    m_handle = nullptr;
}

bool ConnexionSql::Connected() const { return Db().isOpen(); }

bool ConnexionSql::TransactionActive() const
{
    return m_transaction && m_handle && !sqlite3_get_autocommit(m_handle);
}

void ConnexionSql::SuivreMoteur()
{
    if (m_transaction && !TransactionActive())
        m_transaction = false;
}

void ConnexionSql::DemarrerTransaction()
{
    SuivreMoteur();
    if (m_transaction)
        return;
    QSqlDatabase db = Db();
    if (!db.isOpen())
        throw ErreurBase(QStringLiteral("Base de données non connectée"));
    if (!db.transaction())
        throw ErreurBase(texteErreur(db.lastError()));
    m_transaction = true;
}

void ConnexionSql::Commit()
{
    SuivreMoteur();
    if (!m_transaction)
        return;
    QSqlDatabase db = Db();
    if (!db.commit()) {
        const QString texte = texteErreur(db.lastError());
        // The engine may keep the transaction open after a failed commit (the file
        // locked by another program): it is rolled back, so that the writes the
        // caller now reports as failed are not committed later with the next ones.
        if (TransactionActive()) {
            FermerRequetes();
            db.rollback();
        }
        m_transaction = false;
        throw ErreurBase(texte);
    }
    m_transaction = false;
}

void ConnexionSql::Rollback()
{
    SuivreMoteur();
    if (!m_transaction)
        return;
    // Read statements still stepping would keep the rollback from ending them cleanly.
    FermerRequetes();
    Db().rollback();
    m_transaction = false;
}

void ConnexionSql::ExecuteDirect(const QString& sql)
{
    DemarrerTransaction();
    QSqlQuery q(Db());
    if (!q.exec(sql))
        throw ErreurBase(texteErreur(q.lastError()));
}

void ConnexionSql::FermerRequetes()
{
    for (RequeteSql* r : m_requetes)
        r->Close();
}

ConnexionSql::Instruction ConnexionSql::Emprunter(const QString& sql)
{
    for (auto it = m_cache.rbegin(); it != m_cache.rend(); ++it) {
        if (it->sql == sql) {
            Instruction trouvee = std::move(*it);
            m_cache.erase(std::next(it).base());
            return trouvee;
        }
    }
    Instruction n{sql, QSqlQuery(Db()), {}};
    n.requete.setForwardOnly(true);
    if (!n.requete.prepare(sql))
        throw ErreurBase(texteErreur(n.requete.lastError()));
    ++m_preparations;
    return n;
}

void ConnexionSql::Rendre(Instruction&& instruction)
{
    if (!m_handle)
        return;
    instruction.requete.finish();
    m_cache.push_back(std::move(instruction));
    if (m_cache.size() > size_t(kTailleCache))
        m_cache.erase(m_cache.begin());
}

void ConnexionSql::LibererInstructions()
{
    for (RequeteSql* r : m_requetes) {
        r->m_requete = QSqlQuery();
        r->m_sqlPrepare.clear();
        r->m_nomsLies.clear();
    }
    m_cache.clear();
}

// ---------------------------------------------------------------- RequeteSql

RequeteSql::RequeteSql(ConnexionSql* connexion) : m_connexion(connexion)
{
    m_connexion->m_requetes.append(this);
}

RequeteSql::~RequeteSql()
{
    if (m_connexion) {
        Close();
        RendreInstruction();
        m_connexion->m_requetes.removeAll(this);
    }
}

void RequeteSql::RendreInstruction()
{
    if (m_connexion && !m_sqlPrepare.isEmpty())
        m_connexion->Rendre({m_sqlPrepare, std::move(m_requete), m_nomsLies});
    m_requete = QSqlQuery();
    m_sqlPrepare.clear();
    m_nomsLies.clear();
}

void RequeteSql::Close()
{
    if (m_actif || m_requete.isActive())
        m_requete.finish();
    m_actif = false;
    m_surLigne = false;
    m_index.clear();
}

void RequeteSql::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    m_parametres.clear();
}

void RequeteSql::Param(const QString& nom, const QVariant& valeur)
{
    const QString p = NomPlaceholder(nom);
    for (auto& paire : m_parametres) {
        if (paire.first == p) {
            paire.second = valeur;
            return;
        }
    }
    m_parametres.append({p, valeur});
}

void RequeteSql::Preparer()
{
    if (!m_connexion)
        throw ErreurBase(QStringLiteral("Requête sans connexion"));
    Close();
    m_connexion->DemarrerTransaction();
    if (m_sqlPrepare.isEmpty() || m_sqlPrepare != m_sql) {
        RendreInstruction();
        ConnexionSql::Instruction i = m_connexion->Emprunter(m_sql);
        m_requete = std::move(i.requete);
        m_nomsLies = std::move(i.noms);
        m_sqlPrepare = m_sql;
    }
    // A statement used before keeps its values: what this run does not bind is
    // NULL, as on a statement just prepared.
    for (const QString& nom : std::as_const(m_nomsLies)) {
        bool lie = false;
        for (const auto& paire : m_parametres)
            lie = lie || paire.first == nom;
        if (!lie)
            m_requete.bindValue(nom, QVariant());
    }
    m_nomsLies.clear();
    for (const auto& paire : m_parametres) {
        m_requete.bindValue(paire.first, paire.second);
        m_nomsLies.append(paire.first);
    }
}

void RequeteSql::Open()
{
    Preparer();
    if (!m_requete.exec())
        throw ErreurBase(texteErreur(m_requete.lastError()));
    m_actif = true;
    m_lignesTouchees = 0;
    m_surLigne = m_requete.next();
    if (!m_surLigne && m_requete.lastError().isValid())
        throw ErreurBase(texteErreur(m_requete.lastError()));
}

void RequeteSql::ExecSQL()
{
    Preparer();
    const bool ok = m_requete.exec();
    if (!ok) {
        const QString t = texteErreur(m_requete.lastError());
        m_requete.finish();
        throw ErreurBase(t);
    }
    m_lignesTouchees = m_requete.numRowsAffected();
    // Read before finish(): the driver answers only while the statement is active.
    m_dernierId = m_requete.lastInsertId().toLongLong();
    m_requete.finish();
    m_actif = false;
    m_surLigne = false;
}

void RequeteSql::Next()
{
    if (!m_actif)
        return;
    m_surLigne = m_requete.next();
    if (!m_surLigne && m_requete.lastError().isValid())
        throw ErreurBase(texteErreur(m_requete.lastError()));
}

sqlite3_stmt* RequeteSql::InstructionMoteur() const
{
    if (!m_actif)
        return nullptr;
    const QSqlResult* r = m_requete.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

int RequeteSql::IndexChamp(const QString& nom) const
{
    const QString cle = nom.toLower();
    auto it = m_index.constFind(cle);
    if (it != m_index.constEnd())
        return *it;
    const QSqlRecord rec = m_requete.record();
    int i = -1;
    for (int c = 0; c < rec.count(); ++c) {
        if (rec.fieldName(c).compare(nom, Qt::CaseInsensitive) == 0) {
            i = c;
            break;
        }
    }
    m_index.insert(cle, i);
    return i;
}

bool RequeteSql::AChamp(const QString& nom) const { return IndexChamp(nom) >= 0; }

QVariant RequeteSql::Champ(const QString& nom) const
{
    const int i = IndexChamp(nom);
    if (i < 0)
        throw ErreurBase(QStringLiteral("Champ introuvable : %1").arg(nom));
    return m_requete.value(i);
}

qint64 RequeteSql::ChampEntier(const QString& nom) const
{
    const QVariant v = Champ(nom);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}
