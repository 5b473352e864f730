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

} // namespace Banc
