#include "common/basedonnees.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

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

QString NomPlaceholder(const QString& nom) { return nom.startsWith(u':') ? nom : u':' + nom; }

// ---------------------------------------------------------------- ConnexionSql

ConnexionSql::ConnexionSql(const QString& nomConnexion) : m_nom(nomConnexion)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nom);
}

ConnexionSql::~ConnexionSql()
{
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

void ConnexionSql::Open()
{
    QSqlDatabase db = Db();
    if (db.isOpen())
        return;
    db.setDatabaseName(m_fichier);
    m_transaction = false;
    if (!db.open())
        throw ErreurBase(texteErreur(db.lastError()));
}

void ConnexionSql::Close()
{
    FermerRequetes();
    QSqlDatabase db = Db();
    if (db.isOpen()) {
        // The transaction ends by a commit, as it does everywhere else: closing never
        // throws away work. What cannot be committed is rolled back by the engine.
        if (m_transaction && !db.commit())
            db.rollback();
        db.close();
    }
    m_transaction = false;
}

bool ConnexionSql::Connected() const { return Db().isOpen(); }

void ConnexionSql::DemarrerTransaction()
{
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
    if (!m_transaction)
        return;
    QSqlDatabase db = Db();
    if (!db.commit())
        throw ErreurBase(texteErreur(db.lastError()));
    m_transaction = false;
}

void ConnexionSql::Rollback()
{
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

// ---------------------------------------------------------------- RequeteSql

RequeteSql::RequeteSql(ConnexionSql* connexion) : m_connexion(connexion)
{
    m_connexion->m_requetes.append(this);
}

RequeteSql::~RequeteSql()
{
    if (m_connexion)
        m_connexion->m_requetes.removeAll(this);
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
    m_requete = QSqlQuery(m_connexion->Db());
    m_requete.setForwardOnly(true);
    if (!m_requete.prepare(m_sql))
        throw ErreurBase(texteErreur(m_requete.lastError()));
    for (const auto& paire : m_parametres)
        m_requete.bindValue(paire.first, paire.second);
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
