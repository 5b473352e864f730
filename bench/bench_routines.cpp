// The routine list on a generated collection: its fill and its two searches in
// the window shown and painted, each timed beside the in-process floor (the
// statements the window sent, replayed in this process, every column read) and
// the sqlite3 command-line tool running them on the same file (runs
// interleaved, medians), the memory its first show took, and
// one save from the routine editor (the routine, its links rewritten as one
// group, the list refilled).
//   ombrelis_bench_routines FILE [REPETITIONS]
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "common/grille.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionroutines.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>


int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    QString fichier;
    int repetitions = 0;
    Banc::Plancher plancher;
    if (!Banc::Demarrer(argc, argv, "ombrelis_bench_routines FICHIER [REPETITIONS]", 7, fichier, repetitions, plancher))
        return 2;

    const auto remplir = [] {
        Gestionroutines->RemplirGrille();
        Gestionroutines->repaint();
        QApplication::processEvents();
    };
    const auto lignes = [] { return long(Gestionroutines->StringGrid1->RowCount() - 1); };
    QTemporaryDir dossier;
    const QString script = dossier.filePath(QStringLiteral("envoyees.sql"));

    Gestionroutines->TexteRecherche.clear();
    const long avant = Banc::RssKo();
    Gestionroutines->show();
    Gestionroutines->repaint();
    QApplication::processEvents();
    std::printf("%-44s %+10.1f Mo\n", "liste des routines : mémoire au premier affichage",
                (Banc::RssKo() - avant) / 1024.0);
    Banc::EnTete();
    Banc::Resultat r = Banc::ComparerEnvoyees(plancher, fichier, script, remplir, repetitions);
    Banc::Ligne("liste des routines", lignes(), r, 1.5);

    Gestionroutines->TexteRecherche = QStringLiteral("Corde");
    Gestionroutines->RechercheEtendue = false;
    r = Banc::ComparerEnvoyees(plancher, fichier, script, remplir, repetitions);
    Banc::Ligne("recherche (nom, description)", lignes(), r, 1.5);

    Gestionroutines->RechercheEtendue = true;
    r = Banc::ComparerEnvoyees(plancher, fichier, script, remplir, repetitions);
    Banc::Ligne("recherche étendue (textes, créateur)", lignes(), r, 1.5);
    Gestionroutines->TexteRecherche.clear();
    Gestionroutines->RechercheEtendue = false;

    // A save from the editor opened on the list's first row, with the links
    // marked changed so that every link table is rewritten.
    Gestionroutines->RemplirGrille();
    Gestionroutines->StringGrid1->SetRow(1);
    const qint64 id = Gestionroutines->StringGrid1->Cells(0, 1).toLongLong();
    std::vector<double> sauvegardes;
    for (int k = 0; k < repetitions; ++k) {
        editiontour->DefinirModeEdition();
        editiontour->SansNavigation();
        editiontour->IdRoutine = id;
        editiontour->show();
        editiontour->LiensModifies = true;
        sauvegardes.push_back(Banc::Chrono([] { editiontour->Button1Click(); }));
        editiontour->hide();
    }
    std::printf("%-44s %8ld %11.1f\n", "enregistrer une routine (liens, liste)", lignes(),
                Banc::Mediane(sauvegardes));
    return 0;
}
