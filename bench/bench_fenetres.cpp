// The program's own windows on a generated collection: the contact list, its
// search, and the record picker narrowing 100,000 candidates, each timed beside
// the sqlite3 command-line tool running the same statement on the same file.
//   ombrelis_bench_fenetres FILE [REPETITIONS]
#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"
#include "common/grille.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_recherchesql.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double chrono(const std::function<void()>& f, int repetitions)
{
    std::vector<double> t;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer c;
        c.start();
        f();
        QApplication::processEvents();
        t.push_back(c.nsecsElapsed() / 1e6);
    }
    return mediane(t);
}

double sqlite3(const QString& fichier, const QString& sql, int repetitions)
{
    return chrono([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sqlite3"), {fichier, sql});
        p.waitForFinished(-1);
    }, repetitions);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_fenetres FICHIER [REPETITIONS]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 7;
    CreerFenetres();
    FormPrincipal->FichierCollection = fichier;
    ConnecterFichier(fichier);

    bool ok = true;
    std::printf("%-40s %8s %12s %12s %8s\n", "opération", "lignes", "Ombrelis (ms)", "sqlite3 (ms)", "rapport");
    const auto ligne = [&](const char* nom, int lignes, double t, double s) {
        std::printf("%-40s %8d %12.1f %12.1f %8.2f\n", nom, lignes, t, s, t / s);
        ok = ok && t <= 1.5 * s;
    };

    Gestioncontacts->TexteRecherche.clear();
    double t = chrono([] { Gestioncontacts->RemplirGrille(); }, repetitions);
    ligne("liste des contacts", Gestioncontacts->StringGrid1->RowCount() - 1, t,
          sqlite3(fichier, QStringLiteral("SELECT id,nom from contacts ORDER By nom"), repetitions));

    Gestioncontacts->TexteRecherche = QStringLiteral("Contact 12");
    t = chrono([] { Gestioncontacts->RemplirGrille(); }, repetitions);
    ligne("recherche dans les contacts", Gestioncontacts->StringGrid1->RowCount() - 1, t,
          sqlite3(fichier, QStringLiteral("SELECT id,nom from contacts WHERE nom LIKE '%Contact 12%' ORDER By nom"),
                  repetitions));
    Gestioncontacts->TexteRecherche.clear();

    recherchesql->RequeteTout = QStringLiteral("SELECT id, nom FROM materiels");
    recherchesql->RequeteRecherche = QStringLiteral("SELECT id, nom FROM materiels WHERE nom LIKE :recherche");
    recherchesql->ChampTri = QStringLiteral("nom");
    recherchesql->Edit1->setText(QStringLiteral("Corde"));
    t = chrono([] { recherchesql->RemplirListe(recherchesql->RequeteRecherche, true); }, repetitions);
    ligne("sélecteur : filtre sur 100 000 matériels", recherchesql->StringGrid1->RowCount() - 1, t,
          sqlite3(fichier, QStringLiteral("SELECT id, nom FROM materiels WHERE nom LIKE '%Corde%'  ORDER BY  nom LIMIT 10001"),
                  repetitions));
    t = chrono([] { recherchesql->RemplirListe(recherchesql->RequeteTout, false); }, repetitions);
    ligne("sélecteur : liste complète", recherchesql->StringGrid1->RowCount() - 1, t,
          sqlite3(fichier, QStringLiteral("SELECT id, nom FROM materiels  ORDER BY  nom LIMIT 10001"), repetitions));

    std::printf(ok ? "Tout reste sous 1,5 fois le temps de sqlite3.\n"
                   : "Au moins une opération dépasse 1,5 fois le temps de sqlite3.\n");
    return ok ? 0 : 1;
}
