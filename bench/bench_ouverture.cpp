// Opening a large collection through the program ("Ouvrir collection" without its
// file dialog), with and without the check of the file's structure that follows
// the optimisation. An open rewrites the file (VACUUM), so the runs work on a copy
// made in FOLDER (the system's temporary folder by default), removed at the end.
// Runs interleaved, medians and their ratio printed.
//   ombrelis_bench_ouverture FILE [REPETITIONS [FOLDER]]
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"
#include "common/scenario.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [REPETITIONS [FOLDER]]\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int repetitions = std::max(1, argc > 2 ? std::atoi(argv[2]) : 2);
    QTemporaryDir dossier(argc > 3 ? QDir(QString::fromLocal8Bit(argv[3])).filePath(QStringLiteral("ouverture-XXXXXX"))
                                   : QDir::temp().filePath(QStringLiteral("ouverture-XXXXXX")));
    if (!QFileInfo::exists(source) || !dossier.isValid()) {
        std::fprintf(stderr, "fichier ou dossier introuvable\n");
        return 1;
    }
    const QString copie = dossier.filePath(QFileInfo(source).fileName());
    QElapsedTimer chrono;
    chrono.start();
    if (!QFile::copy(source, copie)) {
        std::fprintf(stderr, "copie impossible vers %s\n", qPrintable(copie));
        return 1;
    }
    std::printf("copie de %s (%.1f Go) en %.1f s\n", qPrintable(source), QFileInfo(copie).size() / 1e9,
                chrono.elapsed() / 1000.0);
    std::fflush(stdout);

    // A warning about the file is answered by the script, not shown.
    Scenario::Activer();
    CreerFenetres();
    bool echec = false;
    // One open, timed to the collection-open state; then disconnected without the
    // optimisation of "Fermer", which is no part of the measure.
    const auto ouvrir = [&](bool verifier) {
        VerifierALOuverture = verifier;
        QElapsedTimer t;
        t.start();
        const bool ouverte = OuvrirCollection(copie);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        echec = echec || !ouverte;
        FormPrincipal->FermerCollection();
        FormPrincipal->EtatSansCollection();
        std::printf("  %s vérification : %.0f ms\n", verifier ? "avec" : "sans", ms);
        std::fflush(stdout);
        return ms;
    };
    const std::vector<double> m = Banc::Alterner(repetitions, {[&] { return ouvrir(false); },
                                                               [&] { return ouvrir(true); }});
    VerifierALOuverture = true;
    if (echec) {
        std::fprintf(stderr, "une ouverture a échoué\n");
        return 1;
    }
    const QList<Scenario::AppelDialogue> d = Scenario::Dialogues();
    std::printf("ouverture de la collection (optimisation, %d exécutions de chaque) :\n", repetitions);
    std::printf("  sans vérification : %.0f ms (médiane)\n", m[0]);
    std::printf("  avec vérification : %.0f ms (médiane)\n", m[1]);
    std::printf("  rapport avec / sans : %.2f (objectif <= 1.3) %s\n", m[1] / m[0], m[1] <= 1.3 * m[0] ? "tenu" : "DÉPASSÉ");
    std::printf("  avertissements : %lld\n", qint64(d.size()));
    return 0;
}
