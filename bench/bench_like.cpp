// The connection's own LIKE (which takes a pattern of any length) beside the
// engine's, on the same rows of one file: the same SELECT stepped by SQLite's C
// API on the program's connection and on a plain handle of the engine, runs
// interleaved, medians and their ratio. The rows are French texts, accents
// included, made for the run:
//   - 100,000 descriptions of about 300 characters, searched for "épée";
//   - 200,000 texts of about 1,000 characters that hold accented letters but no
//     "é", searched for "é" (each row read to its end);
//   - two descriptions of 100,000 characters searched with a run of 16,000 "_"
//     and a "§" behind the "%" a list's search puts in front.
//   ombrelis_bench_like [REPETITIONS [FOLDER [FILTRE]]]
// (7 runs by default; the file is made in FOLDER, a temporary folder by default,
// and removed at the end; FILTRE keeps the searches whose line holds it.)
#include "mesures.h"

#include "common/basedonnees.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

sqlite3* moteurDe(const ConnexionSql& c)
{
    const QVariant h = c.Db().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

// The count of rows of `sql` (one "?1" bound to `motif`), or -1 on failure.
long long Compter(sqlite3* db, const char* sql, const QByteArray& motif)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_bind_text(st, 1, motif.constData(), int(motif.size()), SQLITE_STATIC);
    long long n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Words of a description; those of `kMotsSansE` hold other accents, never "é".
const char* const kMots[] = {"la", "une", "carte", "foulard", "boîte", "pièce", "élastique", "chapeau", "lapin",
                             "corde", "anneaux", "dé", "miroir", "table", "tour", "magie", "scène", "noire", "rouge",
                             "à", "côté", "où", "du", "jeu", "fil", "noué", "très", "forêt", "ça"};
const char* const kMotsSansE[] = {"la", "une", "carte", "foulard", "boîte", "pièce", "chapeau", "lapin", "corde",
                                  "anneaux", "miroir", "table", "tour", "magie", "noire", "rouge", "à", "où",
                                  "du", "jeu", "fil", "très", "forêt", "ça", "être", "garçon", "maître"};

QByteArray Texte(QRandomGenerator& hasard, const char* const* mots, int nombre, int taille)
{
    QByteArray t;
    while (t.size() < taille) {
        if (!t.isEmpty())
            t += ' ';
        t += mots[hasard.bounded(nombre)];
    }
    return t;
}

bool Remplir(sqlite3* db, const char* table, int lignes, const std::function<QByteArray(int)>& texte)
{
    const QByteArray creer = QByteArray("CREATE TABLE ") + table + "(id INTEGER PRIMARY KEY, d TEXT)";
    const QByteArray inserer = QByteArray("INSERT INTO ") + table + "(d) VALUES (?1)";
    if (sqlite3_exec(db, creer.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, inserer.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < lignes; ++i) {
        const QByteArray t = texte(i);
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repetitions = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    QTemporaryDir temporaire(args.size() > 2 && !args[2].isEmpty() ? args[2] + QStringLiteral("/ombrelis-like-XXXXXX")
                                                                   : QString());
    const QString filtre = args.value(3);
    if (!temporaire.isValid()) {
        std::fprintf(stderr, "dossier temporaire impossible\n");
        return 1;
    }
    const QString fichier = temporaire.filePath(QStringLiteral("like.db"));

    // The rows, written by the engine's own handle.
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(fichier).constData(), &db) != SQLITE_OK)
            return 1;
        QRandomGenerator hasard(20261215);
        const int n1 = int(std::size(kMots)), n2 = int(std::size(kMotsSansE));
        const QByteArray cent = QByteArray(100000, 'a');
        const bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
            // One description in a hundred names the sword, somewhere.
            && Remplir(db, "descriptions", 100000, [&](int i) {
                   QByteArray t = Texte(hasard, kMots, n1, 300);
                   if (i % 100 == 0)
                       t.insert(t.indexOf(' ', hasard.bounded(int(t.size()))), " l'épée");
                   return t;
               })
            && Remplir(db, "textes", 200000, [&](int) { return Texte(hasard, kMotsSansE, n2, 1000); })
            && Remplir(db, "longues", 2, [&](int) { return cent; })
            && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok) {
            std::fprintf(stderr, "écriture des lignes impossible\n");
            return 1;
        }
    }

    ConnexionSql connexion(QStringLiteral("banc"));
    connexion.SetDatabaseName(fichier);
    sqlite3* moteur = nullptr;
    try {
        connexion.Open();
    } catch (const ErreurBase& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Texte()));
        return 1;
    }
    sqlite3* nous = moteurDe(connexion);
    if (!nous || sqlite3_open_v2(QFile::encodeName(fichier).constData(), &moteur, SQLITE_OPEN_READONLY, nullptr)
                     != SQLITE_OK) {
        std::fprintf(stderr, "ouverture impossible\n");
        return 1;
    }

    struct Cas {
        const char* nom;
        const char* sql;
        QByteArray motif;
    };
    const std::vector<Cas> cas{
        {"\"%épée%\", 100 000 descriptions", "SELECT COUNT(*) FROM descriptions WHERE d LIKE ?1",
         QByteArray("%épée%")},
        {"\"%é%\", 200 000 textes sans é", "SELECT COUNT(*) FROM textes WHERE d LIKE ?1", QByteArray("%é%")},
        {"\"%\" + 16 000 \"_\" + \"§%\", 2 × 100 000 car.", "SELECT COUNT(*) FROM longues WHERE d LIKE ?1",
         '%' + QByteArray(16000, '_') + "§%"},
    };
    std::printf("%-44s %8s %11s %11s %8s\n", "motif", "trouvés", "Ombrelis ms", "moteur ms", "rapport");
    std::fflush(stdout);
    for (const Cas& c : cas) {
        if (!QString::fromUtf8(c.nom).contains(filtre))
            continue;
        const long long trouvesNous = Compter(nous, c.sql, c.motif);
        const long long trouvesMoteur = Compter(moteur, c.sql, c.motif);   // also warms the pages
        if (trouvesNous < 0 || trouvesNous != trouvesMoteur) {
            std::fprintf(stderr, "%s : %lld lignes contre %lld pour le moteur\n", c.nom, trouvesNous, trouvesMoteur);
            return 1;
        }
        // A short search is run enough times over for each sample to last some 50 ms.
        const double essai = std::max(Banc::Chrono([&] { Compter(moteur, c.sql, c.motif); }),
                                      Banc::Chrono([&] { Compter(nous, c.sql, c.motif); }));
        const int fois = std::clamp(int(50 / std::max(essai, 0.001)), 1, 10000);
        const auto mesurer = [&](sqlite3* db) {
            return Banc::Chrono([&] {
                       for (int i = 0; i < fois; ++i)
                           Compter(db, c.sql, c.motif);
                   })
                / fois;
        };
        const std::vector<double> m = Banc::Alterner(repetitions, {
            [&] { return mesurer(nous); },
            [&] { return mesurer(moteur); },
        });
        std::printf("%-44s %8lld %11.2f %11.2f %8.2f\n", c.nom, trouvesNous, m[0], m[1], m[1] > 0 ? m[0] / m[1] : 0);
        std::fflush(stdout);
    }
    sqlite3_close(moteur);
    connexion.Close();
    return 0;
}
