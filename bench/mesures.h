// What the benchmarks share: the in-process floor (SQLite's C API in this same
// process stepping a SELECT and reading every column as text), the sqlite3
// command-line tool for comparison, medians of interleaved runs, the resident
// memory of the process, and the report lines. A benchmark reports; it never
// fails on a figure (its exit code says only whether it could run).
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace Banc {

inline double Mediane(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

inline double Chrono(const std::function<void()>& f)
{
    QElapsedTimer c;
    c.start();
    f();
    return c.nsecsElapsed() / 1e6;
}

// A memory line of this process's status ("VmRSS:", "VmHWM:", ...) in kB, 0 when unknown.
inline long StatutMemoireKo(const char* champ)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char ligne[256];
    long ko = 0;
    const size_t n = std::strlen(champ);
    while (std::fgets(ligne, sizeof ligne, f))
        if (std::strncmp(ligne, champ, n) == 0) {
            ko = std::atol(ligne + n);
            break;
        }
    std::fclose(f);
    return ko;
}

// Resident memory of this process in kB (VmRSS), 0 when unknown.
inline long RssKo() { return StatutMemoireKo("VmRSS:"); }

// A connection of its own on the collection file, for the floor.
class Plancher {
public:
    Plancher() = default;
    explicit Plancher(const QString& fichier) { Ouvrir(fichier); }
    ~Plancher() { sqlite3_close(m_db); }
    Plancher(const Plancher&) = delete;
    Plancher& operator=(const Plancher&) = delete;
    // Opens `fichier` read-only (once); false, the reason written, on failure.
    bool Ouvrir(const QString& fichier)
    {
        if (sqlite3_open_v2(fichier.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plancher : %s\n", sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        return Ouvert();
    }
    bool Ouvert() const { return m_db != nullptr; }

    // Prepares `sql`, steps every row, reads every column as text, finalizes.
    // Returns the number of rows (-1 on failure).
    long Lire(const QString& sql)
    {
        if (!m_db)
            return -1;
        sqlite3_stmt* st = nullptr;
        const QByteArray texte = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, texte.constData(), int(texte.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plancher : %s\n", sqlite3_errmsg(m_db));
            return -1;
        }
        long lignes = 0;
        const int colonnes = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++lignes;
            for (int c = 0; c < colonnes; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                m_octets += t ? std::size_t(sqlite3_column_bytes(st, c)) + t[0] % 2 : 0;
            }
        }
        sqlite3_finalize(st);
        return lignes;
    }
    // Everything read, so that the reading cannot be left out by the compiler.
    std::size_t Octets() const { return m_octets; }

private:
    sqlite3* m_db = nullptr;
    std::size_t m_octets = 0;
};

// Runs `programme` to its end, with the file `entree` (if any) on its standard
// input and its output written to `sortie` (discarded when empty), its errors
// passed on: the elapsed milliseconds, or a negative value when it could not
// start, crashed or failed.
inline double Processus(const QString& programme, const QStringList& arguments, const QString& entree = {},
                        const QString& sortie = {})
{
    QProcess p;
    if (!entree.isEmpty())
        p.setStandardInputFile(entree);
    p.setStandardOutputFile(sortie.isEmpty() ? QProcess::nullDevice() : sortie);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer c;
    c.start();
    p.start(programme, arguments);
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1))
        return -1;
    const double ms = c.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return ms;
}

// The sqlite3 command-line tool running `sql` on `fichier`, output discarded
// (this includes starting the process). Negative when the tool is missing.
inline double OutilSqlite3(const QString& fichier, const QString& sql)
{
    QElapsedTimer c;
    c.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {fichier, sql});
    if (!p.waitForStarted())
        return -1;
    p.waitForFinished(-1);
    const double ms = c.nsecsElapsed() / 1e6;
    // A statement the tool refused is no time to compare with.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return ms;
}

// The tool reading the statements of the file `script` on `fichier`; negative
// when it is missing or a statement failed.
inline double OutilSqlite3Script(const QString& fichier, const QString& script)
{
    return Processus(QStringLiteral("sqlite3"), {fichier}, script);
}

// Each side in turn, `repetitions` times over (no minimum): every side returns
// its own time in ms, so that it may leave out what is no part of the measure.
// The medians, in the order of the sides.
inline std::vector<double> Alterner(int repetitions, const std::vector<std::function<double()>>& cotes)
{
    std::vector<std::vector<double>> temps(cotes.size());
    for (int r = 0; r < repetitions; ++r)
        for (std::size_t c = 0; c < cotes.size(); ++c)
            temps[c].push_back(cotes[c]());
    std::vector<double> medianes;
    for (const auto& t : temps)
        medianes.push_back(Mediane(t));
    return medianes;
}

// One operation timed against the floor, runs interleaved: floor, program, tool,
// `repetitions` times (at least five); then the medians and their ratios.
struct Resultat {
    double programme = 0;
    double plancher = 0;
    double outil = 0;
};

// `apres` (untimed) follows each run of the program: closing a window, for one.
inline Resultat Comparer(Plancher& plancher, const QString& fichier, const QString& sql,
                         const std::function<void()>& programme, int repetitions,
                         const std::function<void()>& apres = {})
{
    const auto unPassage = [&] {
        const double t = Chrono(programme);
        if (apres)
            apres();
        return t;
    };
    unPassage();   // once unmeasured: the first run also warms the file's pages
    plancher.Lire(sql);
    const std::vector<double> m = Alterner(std::max(repetitions, 5), {
        [&] { return Chrono([&] { plancher.Lire(sql); }); },
        unPassage,
        [&] { return OutilSqlite3(fichier, sql); },
    });
    return {m[1], m[0], m[2]};
}

// A write timed beside the sqlite3 tool running the same statements (the file
// `script`) on the same file, runs interleaved, at least five: program then
// tool. `remettre` (untimed) follows every run of either side and brings the
// file back to where the runs start from, so that each run does the same work.
// The program has run once before, unmeasured (the run the script was taken
// from). No floor.
inline Resultat ComparerEcriture(const std::function<double()>& programme, const QString& fichier,
                                 const QString& script, const std::function<void()>& remettre, int repetitions)
{
    const std::vector<double> m = Alterner(std::max(repetitions, 5), {
        [&] {
            const double t = programme();
            remettre();
            return t;
        },
        [&] {
            const double t = OutilSqlite3Script(fichier, script);
            remettre();
            return t;
        },
    });
    return {m[0], 0, m[1]};
}

inline void EnTete()
{
    std::printf("%-44s %8s %11s %11s %8s %11s %8s %6s\n", "opération", "lignes", "Ombrelis ms", "plancher ms",
                "rapport", "sqlite3 ms", "rapport", "cible");
}

// One report line; `cible` is the ratio to the floor the operation should stay under.
inline void Ligne(const char* nom, long lignes, const Resultat& r, double cible)
{
    const double rapport = r.plancher > 0 ? r.programme / r.plancher : 0;
    const double rapportOutil = r.outil > 0 ? r.programme / r.outil : 0;
    std::printf("%-44s %8ld %11.1f %11.1f %8.2f %11.1f %8.2f %6.2f %s\n", nom, lignes, r.programme, r.plancher,
                rapport, r.outil, rapportOutil, cible, rapport <= cible ? "tenu" : "DÉPASSÉ");
    std::fflush(stdout);
}

// One report line of a write, measured beside the tool alone; `cible` is the
// ratio to the tool it should stay under.
inline void LigneEcriture(const char* nom, long lignes, const Resultat& r, double cible)
{
    const double rapport = r.outil > 0 ? r.programme / r.outil : 0;
    std::printf("%-44s %8ld %11.1f %11s %8s %11.1f %8.2f %6.2f %s\n", nom, lignes, r.programme, "-", "-", r.outil,
                rapport, cible, r.outil > 0 && rapport <= cible ? "tenu" : "DÉPASSÉ");
    std::fflush(stdout);
}

inline void Memoire(const char* nom, long ko, double cibleMo)
{
    const double mo = ko / 1024.0;
    std::printf("%-44s %+10.1f Mo  (cible %+.0f Mo) %s\n", nom, mo, cibleMo, mo <= cibleMo ? "tenu" : "DÉPASSÉ");
    std::fflush(stdout);
}

} // namespace Banc
