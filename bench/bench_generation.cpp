// Writing a large collection through the program's database layer against the
// sqlite3 command-line tool inserting the same rows.
//   ombrelis_bench_generation [N] [RUNS] [FOLDER]
// N records of each kind (100000 by default), RUNS interleaved runs of each side
// (5 by default, at least 5 are made), files in FOLDER (a temporary folder by
// default; the files are large: the generated file and its SQL text).
//
// The program's side is the generator (ombrelis_generer, beside this program).
// The tool's side replays the generated file's ".dump" with the table and index
// definitions moved ahead of the rows, so the tool keeps the same indexes up to
// date while it inserts, as the generator does. Both sides are timed as whole
// processes. Prints each run, the medians and the ratio; the exit code does not
// depend on the ratio.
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
#include <vector>

namespace {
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
    const QString outil = QDir(dossier).filePath(QStringLiteral("outil.omb"));
    const QString brut = QDir(dossier).filePath(QStringLiteral("brut.sql"));
    const QString script = QDir(dossier).filePath(QStringLiteral("outil.sql"));
    const QString n_ = QString::number(n);

    // The rows the tool inserts are the generator's own.
    if (Banc::Processus(generateur, {programme, n_}) < 0) {
        std::fprintf(stderr, "le générateur %s a échoué\n", qPrintable(generateur));
        return 2;
    }
    if (Banc::Processus(QStringLiteral("sqlite3"), {programme, QStringLiteral(".dump")}, {}, brut) < 0
        || !reordonner(brut, script)) {
        std::fprintf(stderr, "le texte SQL du fichier généré n'a pas pu être écrit (sqlite3 installé ?)\n");
        return 2;
    }
    QFile::remove(brut);
    QFile::remove(programme);

    std::printf("%d enregistrements de chaque sorte, %d tours alternés\n", n, tours);
    std::printf("%6s %14s %14s\n", "tour", "programme (s)", "sqlite3 (s)");
    std::vector<double> tProgramme, tOutil;
    for (int t = 1; t <= tours; ++t) {
        const double p = Banc::Processus(generateur, {programme, n_}) / 1e3;
        QFile::remove(programme);
        QFile::remove(outil);
        const double s = Banc::OutilSqlite3Script(outil, script) / 1e3;
        QFile::remove(outil);
        if (p < 0 || s < 0) {
            std::fprintf(stderr, "le tour %d a échoué\n", t);
            return 2;
        }
        tProgramme.push_back(p);
        tOutil.push_back(s);
        std::printf("%6d %14.2f %14.2f\n", t, p, s);
        std::fflush(stdout);
    }
    QFile::remove(script);
    const double mp = Banc::Mediane(tProgramme);
    const double ms = Banc::Mediane(tOutil);
    std::printf("médianes : programme %.2f s, sqlite3 %.2f s, rapport %.2f (objectif 1.5)\n", mp, ms, mp / ms);
    return 0;
}
