// Fills a grid with every row of a SELECT on a generated collection and compares
// the time with the sqlite3 command-line tool running the same SELECT on the same file.
//   ombrelis_bench_grille FILE [REPETITIONS]
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/remplissage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Cas {
    const char* nom;
    const char* sql;
    QStringList champs;
};

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_grille FICHIER [REPETITIONS]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 7;

    const QList<Cas> cas = {
        {"matériels (4 colonnes)", "SELECT id, nom, designation, quantite FROM materiels ORDER BY nom",
         {"id", "nom", "designation", "quantite"}},
        {"contacts (4 colonnes)", "SELECT id, nom, ville, email FROM contacts ORDER BY nom",
         {"id", "nom", "ville", "email"}},
        {"documents (4 colonnes)", "SELECT id, nom, description, id_auteur FROM medias ORDER BY nom",
         {"id", "nom", "description", "id_auteur"}},
    };

    ConnexionSql c(QStringLiteral("banc"));
    c.SetDatabaseName(fichier);
    c.Open();
    RequeteSql q(&c);
    GrilleTexte grille;
    grille.SetColCount(4);
    grille.resize(800, 600);
    grille.show();

    std::printf("%-26s %10s %12s %10s %8s\n", "liste", "lignes", "grille (ms)", "sqlite3 (ms)", "rapport");
    bool ok = true;
    for (const Cas& k : cas) {
        std::vector<double> tGrille, tSqlite;
        int lignes = 0;
        for (int r = 0; r < repetitions; ++r) {
            QElapsedTimer t;
            t.start();
            q.SetSQL(QString::fromUtf8(k.sql));
            q.Open();
            lignes = RemplirGrilleDepuisRequete(&grille, q, k.champs);
            q.Close();
            QApplication::processEvents();
            tGrille.push_back(t.nsecsElapsed() / 1e6);

            QElapsedTimer s;
            s.start();
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(QStringLiteral("sqlite3"), {fichier, QString::fromUtf8(k.sql)});
            p.waitForFinished(-1);
            tSqlite.push_back(s.nsecsElapsed() / 1e6);
        }
        const double g = mediane(tGrille), s = mediane(tSqlite);
        std::printf("%-26s %10d %12.1f %10.1f %8.2f\n", k.nom, lignes, g, s, g / s);
        ok = ok && g <= 1.5 * s;
    }
    c.Commit();
    q.Close();
    c.Close();
    std::printf(ok ? "Toutes les listes restent sous 1,5 fois le temps de sqlite3.\n"
                   : "Au moins une liste dépasse 1,5 fois le temps de sqlite3.\n");
    return ok ? 0 : 1;
}
