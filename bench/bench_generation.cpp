// Writing a large collection through the program's database layer against the
// same rows inserted in this process through SQLite's C API (the floor), and
// against the sqlite3 command-line tool inserting them.
//   ombrelis_bench_generation [N] [RUNS] [FOLDER]
// N records of each kind (100000 by default), RUNS interleaved runs of each side
// (5 by default, at least 5 are made), files in FOLDER (a temporary folder by
// default; the files are large: the generated file kept as the rows' source, its
// SQL text, and one side's file at a time).
//
// The program's side is the generator (ombrelis_generer, beside this program),
// timed as a whole process. The floor opens a fresh file in this process, creates
// the generated file's tables and indexes in their order, and inserts the
// generated file's rows, read from it as it goes, through one prepared INSERT per
// table stepped once per row, with the generator's transactions: the schema with
// the first rows, the small tables, the records of each kind with their links in
// groups of 5,000 records, the technical sheets, the sequences, the web links.
// Values are bound where the source's statement holds them (not copied), as the
// program binds its own; the time spent stepping the source (reading the rows) is
// left out.
// The tool's side replays the generated file's ".dump" with the table and index
// definitions moved ahead of the rows, so the tool keeps the same indexes up to
// date while it inserts, as the generator does (one transaction, a whole
// process). Prints each run, the medians and the ratios; the exit code does not
// depend on them.
#include "mesures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <list>
#include <sqlite3.h>
#include <vector>

namespace {
// One table of a step of the copy, and the column that ties its rows to the
// record they were written with (empty: the table's rows in one go).
struct Table {
    const char* nom;
    const char* cle;
};

// A step of the copy: its tables; with keys, the rows of the tables are taken
// record by record (every row of the record's key, table after table, in the
// order given), committed every `parCommit` records (0: the step is one
// transaction).
struct Etape {
    std::vector<Table> tables;
    int parCommit = 0;
};

// The generator's writes, in its order, cut where it commits.
const std::vector<Etape>& etapesDuGenerateur()
{
    static const std::vector<Etape> etapes = {
        {{{"ombredb", ""}, {"moteurs", ""}}, 0},
        {{{"categorie", ""}, {"rangement", ""}, {"auteurs", ""}, {"techniques", ""}, {"fournisseurs", ""}}, 0},
        {{{"contacts", "id"}, {"materiels", "id"}, {"medias", "id"}, {"routines", "id"}, {"lnk_categories", "id_dest"},
          {"lnk_techniques", "id_dest"}, {"lnk_materiels", "id_dest"}, {"lnk_medias", "id_dest"},
          {"lnk_spectateurs", "id_dest"}},
         5000},
        {{{"fiches_techniques", "id"}, {"cues", "id_fiche_technique"}, {"musiques", "id_fiche_technique"}}, 0},
        {{{"enchainements", "id"}, {"lnk_enchainements", "id_enchainement"}}, 0},
        {{{"bookmarks", ""}}, 0},
    };
    return etapes;
}

// Copies the rows of `source` into the fresh file `cible` as described above.
class Copie {
public:
    ~Copie() { Fermer(); }

    void Fermer()
    {
        for (sqlite3_stmt* st : m_instructions)
            sqlite3_finalize(st);
        m_instructions.clear();
        sqlite3_close(m_cible);
        sqlite3_close(m_source);
        m_cible = m_source = nullptr;
    }

    // The source's schema, read before the copy.
    bool Lire(const QString& source)
    {
        if (!ouvrir(source, SQLITE_OPEN_READONLY, m_source))
            return false;
        sqlite3_stmt* st = preparer(m_source, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        if (!st)
            return false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            m_definitions.append(texte(st, 2));
            if (texte(st, 0) == "table")
                m_tables.append(texte(st, 1));
        }
        return true;
    }

    // The copy into the fresh file `cible`.
    bool Executer(const QString& cible)
    {
        if (!ouvrir(cible, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, m_cible))
            return false;
        // Every table of the file is copied: those the generator's steps do not
        // name come last, in one transaction.
        std::vector<Etape> etapes = etapesDuGenerateur();
        Etape reste;
        for (const QByteArray& t : m_tables) {
            bool nommee = false;
            for (const Etape& e : etapes)
                for (const Table& u : e.tables)
                    nommee = nommee || t == u.nom;
            if (!nommee)
                reste.tables.push_back({m_noms.emplace_back(t).constData(), ""});
        }
        etapes.push_back(reste);

        if (!executer("BEGIN"))
            return false;
        for (const QByteArray& d : m_definitions)
            if (!executer(d.constData()))
                return false;
        bool premiere = true;
        for (const Etape& e : etapes) {
            if (!premiere && !executer("BEGIN"))
                return false;
            premiere = false;
            if (!copierEtape(e) || !executer("COMMIT"))
                return false;
        }
        return true;
    }

    // The time spent reading the source's rows (no part of the floor), in ns.
    qint64 Lecture() const { return m_lecture; }

private:
    struct Curseur {
        sqlite3_stmt* lecture = nullptr;
        sqlite3_stmt* insertion = nullptr;
        bool ligne = false;
        int decalage = 0;   // the key, when there is one, is column 0
        sqlite3_int64 cle() const { return sqlite3_column_int64(lecture, 0); }
    };

    bool copierEtape(const Etape& e)
    {
        std::vector<Curseur> curseurs;
        for (const Table& t : e.tables) {
            if (!m_tables.contains(QByteArray(t.nom)))
                continue;
            const QByteArray nom = QByteArray("\"") + t.nom + '"';
            const bool avecCle = *t.cle != 0;
            Curseur c;
            c.decalage = avecCle ? 1 : 0;
            QElapsedTimer lecture;
            lecture.start();
            c.lecture = preparer(m_source, (avecCle ? "SELECT \"" + QByteArray(t.cle) + "\", * FROM " : "SELECT * FROM ")
                                              + nom + " ORDER BY rowid");
            m_lecture += lecture.nsecsElapsed();
            if (!c.lecture)
                return false;
            const int colonnes = sqlite3_column_count(c.lecture) - c.decalage;
            QByteArray sql = "INSERT INTO " + nom + " VALUES (";
            for (int i = 1; i <= colonnes; ++i)
                sql += (i > 1 ? ",?" : "?") + QByteArray::number(i);
            c.insertion = preparer(m_cible, sql + ')');
            if (!c.insertion || !avancer(c))
                return false;
            curseurs.push_back(c);
        }
        if (e.tables.empty() || !*e.tables.front().cle) {
            for (Curseur& c : curseurs)
                while (c.ligne)
                    if (!inserer(c) || !avancer(c))
                        return false;
            return true;
        }
        std::size_t cles = 0;
        for (;;) {
            bool reste = false;
            sqlite3_int64 k = 0;
            for (const Curseur& c : curseurs)
                if (c.ligne && (!reste || c.cle() < k)) {
                    k = c.cle();
                    reste = true;
                }
            if (!reste)
                return true;
            for (Curseur& c : curseurs)
                while (c.ligne && c.cle() == k)
                    if (!inserer(c) || !avancer(c))
                        return false;
            if (e.parCommit > 0 && ++cles % std::size_t(e.parCommit) == 0
                && (!executer("COMMIT") || !executer("BEGIN")))
                return false;
        }
    }

    // The source's next row, its values read (stepping the source reads them).
    bool avancer(Curseur& c)
    {
        QElapsedTimer lecture;
        lecture.start();
        const int rc = sqlite3_step(c.lecture);
        m_lecture += lecture.nsecsElapsed();
        c.ligne = rc == SQLITE_ROW;
        return c.ligne || rc == SQLITE_DONE || erreur(m_source);
    }

    bool inserer(Curseur& c)
    {
        // Texts and pictures bound where they lie, not copied.
        const int colonnes = sqlite3_column_count(c.lecture) - c.decalage;
        for (int i = 0; i < colonnes; ++i) {
            const int k = i + c.decalage;
            switch (sqlite3_column_type(c.lecture, k)) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(c.insertion, i + 1, sqlite3_column_int64(c.lecture, k));
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(c.insertion, i + 1, sqlite3_column_double(c.lecture, k));
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(c.insertion, i + 1, reinterpret_cast<const char*>(sqlite3_column_text(c.lecture, k)),
                                  sqlite3_column_bytes(c.lecture, k), SQLITE_STATIC);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(c.insertion, i + 1, sqlite3_column_blob(c.lecture, k),
                                  sqlite3_column_bytes(c.lecture, k), SQLITE_STATIC);
                break;
            default:
                sqlite3_bind_null(c.insertion, i + 1);
            }
        }
        const int rc = sqlite3_step(c.insertion);
        sqlite3_reset(c.insertion);
        return rc == SQLITE_DONE || erreur(m_cible);
    }

    bool ouvrir(const QString& fichier, int drapeaux, sqlite3*& db)
    {
        return sqlite3_open_v2(fichier.toUtf8().constData(), &db, drapeaux, nullptr) == SQLITE_OK || erreur(db);
    }

    sqlite3_stmt* preparer(sqlite3* db, const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            erreur(db);
            return nullptr;
        }
        m_instructions.push_back(st);
        return st;
    }

    bool executer(const char* sql)
    {
        return sqlite3_exec(m_cible, sql, nullptr, nullptr, nullptr) == SQLITE_OK || erreur(m_cible);
    }

    static QByteArray texte(sqlite3_stmt* st, int colonne)
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, colonne)),
                          sqlite3_column_bytes(st, colonne));
    }

    static bool erreur(sqlite3* db)
    {
        std::fprintf(stderr, "copie en processus : %s\n", sqlite3_errmsg(db));
        return false;
    }

    sqlite3* m_source = nullptr;
    sqlite3* m_cible = nullptr;
    std::vector<sqlite3_stmt*> m_instructions;
    QList<QByteArray> m_definitions;   // CREATE statements, in their order
    QList<QByteArray> m_tables;
    std::list<QByteArray> m_noms;
    qint64 m_lecture = 0;
};

// The floor's run: the copy into a fresh `cible`, in ms, the time spent reading
// the source left out; negative on failure.
double plancher(const QString& source, const QString& cible)
{
    QFile::remove(cible);
    Copie copie;
    if (!copie.Lire(source))
        return -1;
    QElapsedTimer c;
    c.start();
    if (!copie.Executer(cible))
        return -1;
    copie.Fermer();
    const qint64 ecriture = c.nsecsElapsed() - copie.Lecture();
    return ecriture / 1e6;
}

// Each table of `fichier` with its number of rows, in their order of creation.
QByteArray comptes(const QString& fichier)
{
    sqlite3* db = nullptr;
    QByteArray r;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        QList<QByteArray> tables;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                tables.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QByteArray& t : tables) {
            const QByteArray sql = "SELECT count(*) FROM \"" + t + '"';
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                r += t + ' ' + QByteArray::number(sqlite3_column_int64(st, 0)) + '\n';
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return r;
}

// The dump with every CREATE TABLE and CREATE INDEX moved right after its opening
// "BEGIN TRANSACTION;", in their order; the rows and the COMMIT follow.
bool reordonner(const QString& source, const QString& cible)
{
    QFile in(source);
    QFile out(cible);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QList<QByteArray> definitions;
    while (!in.atEnd()) {
        const QByteArray l = in.readLine();
        if (l.startsWith("CREATE TABLE ") || l.startsWith("CREATE INDEX "))
            definitions.append(l);
    }
    in.seek(0);
    bool entete = true;
    while (!in.atEnd()) {
        const QByteArray l = in.readLine();
        if (l.startsWith("CREATE TABLE ") || l.startsWith("CREATE INDEX "))
            continue;
        if (out.write(l) != l.size())
            return false;
        if (entete && l.startsWith("BEGIN TRANSACTION;")) {
            entete = false;
            for (const QByteArray& d : definitions)
                if (out.write(d) != d.size())
                    return false;
        }
    }
    return !entete && out.flush();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int tours = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir temporaire;
    const QString dossier = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporaire.path();
    if (n <= 0 || !QDir().mkpath(dossier)) {
        std::fprintf(stderr, "usage: ombrelis_bench_generation [N] [TOURS] [DOSSIER]\n");
        return 2;
    }
    const QString generateur = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ombrelis_generer"));
    const QString programme = QDir(dossier).filePath(QStringLiteral("programme.omb"));
    const QString source = QDir(dossier).filePath(QStringLiteral("source.omb"));
    const QString copie = QDir(dossier).filePath(QStringLiteral("copie.omb"));
    const QString outil = QDir(dossier).filePath(QStringLiteral("outil.omb"));
    const QString brut = QDir(dossier).filePath(QStringLiteral("brut.sql"));
    const QString script = QDir(dossier).filePath(QStringLiteral("outil.sql"));
    const QString n_ = QString::number(n);

    // The rows the floor and the tool insert are the generator's own.
    QFile::remove(source);
    if (Banc::Processus(generateur, {source, n_}) < 0) {
        std::fprintf(stderr, "le générateur %s a échoué\n", qPrintable(generateur));
        return 2;
    }
    if (Banc::Processus(QStringLiteral("sqlite3"), {source, QStringLiteral(".dump")}, {}, brut) < 0
        || !reordonner(brut, script)) {
        std::fprintf(stderr, "le texte SQL du fichier généré n'a pas pu être écrit (sqlite3 installé ?)\n");
        return 2;
    }
    QFile::remove(brut);
    // Once unmeasured: the floor's copy holds every row of the source.
    if (plancher(source, copie) < 0 || comptes(copie) != comptes(source)) {
        std::fprintf(stderr, "la copie en processus ne reproduit pas le fichier généré\n");
        return 2;
    }
    QFile::remove(copie);

    std::printf("%d enregistrements de chaque sorte, %d tours alternés\n", n, tours);
    std::printf("%6s %14s %14s %14s\n", "tour", "programme (s)", "plancher (s)", "sqlite3 (s)");
    std::vector<double> tProgramme, tPlancher, tOutil;
    for (int t = 1; t <= tours; ++t) {
        QFile::remove(programme);
        const double p = Banc::Processus(generateur, {programme, n_}) / 1e3;
        QFile::remove(programme);
        const double f = plancher(source, copie) / 1e3;
        QFile::remove(copie);
        QFile::remove(outil);
        const double s = Banc::OutilSqlite3Script(outil, script) / 1e3;
        QFile::remove(outil);
        if (p < 0 || f < 0 || s < 0) {
            std::fprintf(stderr, "le tour %d a échoué\n", t);
            return 2;
        }
        tProgramme.push_back(p);
        tPlancher.push_back(f);
        tOutil.push_back(s);
        std::printf("%6d %14.2f %14.2f %14.2f\n", t, p, f, s);
        std::fflush(stdout);
    }
    QFile::remove(script);
    QFile::remove(source);
    const double mp = Banc::Mediane(tProgramme);
    const double mf = Banc::Mediane(tPlancher);
    const double ms = Banc::Mediane(tOutil);
    std::printf("médianes : programme %.2f s, plancher %.2f s, sqlite3 %.2f s\n", mp, mf, ms);
    std::printf("rapport au plancher %.2f (objectif 1.5), rapport à sqlite3 %.2f\n", mp / mf, mp / ms);
    return 0;
}
