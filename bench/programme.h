// The program as the benchmarks drive it: no screen, its windows created once as
// at start, and a collection connected as opening one connects it.
#pragma once

#include "mesures.h"

#include "app/fenetres.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"

#include <QApplication>
#include <QFile>
#include <QSqlDriver>
#include <QStringList>
#include <cstring>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Banc {

// Before the application object is made.
inline void SansEcran()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
}

// The windows created and the collection `fichier` connected (its folder follows).
inline void DemarrerSur(const QString& fichier)
{
    CreerFenetres();
    BaseCollection->FichierCollection = fichier;
    ConnecterFichier(fichier);
}

// The command line "FILE [REPETITIONS ...]": the file and the number of runs
// (`parDefaut` when not given, never below five); false, the usage line
// written, without a file.
inline bool Arguments(int argc, char** argv, const char* usage, QString& fichier, int& repetitions, int parDefaut)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    fichier = QString::fromLocal8Bit(argv[1]);
    repetitions = std::max(5, argc > 2 ? std::atoi(argv[2]) : parDefaut);
    return true;
}

// The start of a benchmark on a generated collection: the command line read as
// Arguments reads it, the floor's own connection opened on the file, then the
// program started on it. False when the arguments or the file are missing.
inline bool Demarrer(int argc, char** argv, const char* usage, int parDefaut, QString& fichier, int& repetitions,
                     Plancher& plancher)
{
    if (!Arguments(argc, argv, usage, fichier, repetitions, parDefaut) || !plancher.Ouvrir(fichier))
        return false;
    DemarrerSur(fichier);
    return true;
}

// Shows a window as the menu would (its show event fills it) and paints it, with
// what the show left to the event loop.
inline void Montrer(QWidget* w)
{
    w->show();
    QApplication::processEvents();
    w->repaint();
}

// Closes a window as "Fermer" would, with what that left to the event loop.
inline void Cacher(QWidget* w)
{
    w->hide();
    QApplication::processEvents();
}

// The first column of the first row of `sql`, on the program's shared query.
inline qint64 Entier(const QString& sql)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.SetSQL(sql);
    q.Open();
    const qint64 n = q.ChampIndex(0).toLongLong();
    q.Close();
    return n;
}

// The SQLite handle of the program's connection.
inline sqlite3* MoteurProgramme()
{
    const QVariant h = BaseCollection->SQLite3Connection1->Db().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// The statements the program's connection runs during `f`, each with its values
// in place, in order (statements run by triggers left out).
inline QStringList InstructionsEnvoyees(const std::function<void()>& f)
{
    QStringList instructions;
    const auto rappel = [](unsigned, void* contexte, void* instruction, void* texte) -> int {
        if (std::strncmp(static_cast<const char*>(texte), "--", 2) == 0)
            return 0;
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(instruction))) {
            static_cast<QStringList*>(contexte)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(MoteurProgramme(), SQLITE_TRACE_STMT, rappel, &instructions);
    f();
    sqlite3_trace_v2(MoteurProgramme(), 0, nullptr, nullptr);
    return instructions;
}

// A read operation of the program against the statements it sent: one run
// (unmeasured, it also warms the file's pages) traced, then runs interleaved of
// the floor replaying those statements in this process (every row stepped,
// every column read), the program, and the sqlite3 tool running them as a
// script (a failing tool gives a negative time). Writes are not replayed: this
// is for operations that only read. `apres` (untimed) follows each run of the
// program; `script` receives the statements' file for the tool.
inline Resultat ComparerEnvoyees(Plancher& plancher, const QString& fichier, const QString& script,
                                 const std::function<void()>& programme, int repetitions,
                                 const std::function<void()>& apres = {}, int* envoyees = nullptr)
{
    QStringList instructions = InstructionsEnvoyees(programme);
    if (apres)
        apres();
    instructions.erase(std::remove_if(instructions.begin(), instructions.end(),
                                      [](const QString& sql) {
                                          const QString debut = sql.trimmed().left(6).toUpper();
                                          return debut != QLatin1String("SELECT") && !debut.startsWith(QLatin1String("WITH"));
                                      }),
                       instructions.end());
    if (envoyees)
        *envoyees = int(instructions.size());
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("écriture impossible : %s", qPrintable(script));
        f.write(".bail on\n");
        for (const QString& sql : instructions)
            f.write(sql.toUtf8() + ";\n");
    }
    const auto plancherSeul = [&] {
        for (const QString& sql : instructions)
            plancher.Lire(sql);
    };
    plancherSeul();
    const auto unPassage = [&] {
        const double t = Chrono(programme);
        if (apres)
            apres();
        return t;
    };
    const std::vector<double> m = Alterner(std::max(repetitions, 5), {
        [&] { return Chrono(plancherSeul); },
        unPassage,
        [&] { return OutilSqlite3Script(fichier, script); },
    });
    return {m[1], m[0], m[2]};
}

} // namespace Banc
