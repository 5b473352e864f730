// The routine list on a generated collection: its fill and its two searches,
// each timed beside the in-process floor and the sqlite3 command-line tool
// running the same statement on the same file (runs interleaved, medians), and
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
#include <cstdio>
#include <cstdlib>

namespace {
const QString kDebut = QStringLiteral(
    "SELECT routines.id as id,routines.nom as nom,routines.isImport as isImport,routines.demo as demo,auteurs.nom as "
    "auteur from routines LEFT OUTER JOIN auteurs ON auteurs.id=routines.id_createur ");
const QString kFin = QStringLiteral(" ORDER By routines.nom LIMIT 100000");
} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    QString fichier;
    int repetitions = 0;
    Banc::Plancher plancher;
    if (!Banc::Demarrer(argc, argv, "ombrelis_bench_routines FICHIER [REPETITIONS]", 7, fichier, repetitions, plancher))
        return 2;

    const auto remplir = [] { Gestionroutines->RemplirGrille(); };
    const auto lignes = [] { return long(Gestionroutines->StringGrid1->RowCount() - 1); };
    Banc::EnTete();

    Gestionroutines->TexteRecherche.clear();
    Banc::Resultat r = Banc::Comparer(plancher, fichier, kDebut + kFin.mid(1), remplir, repetitions);
    Banc::Ligne("liste des routines", lignes(), r, 1.5);

    Gestionroutines->TexteRecherche = QStringLiteral("Corde");
    Gestionroutines->RechercheEtendue = false;
    r = Banc::Comparer(plancher, fichier,
                       kDebut + QStringLiteral("WHERE (routines.nom LIKE '%Corde%') OR (routines.description LIKE "
                                               "'%Corde%') ") + kFin,
                       remplir, repetitions);
    Banc::Ligne("recherche (nom, description)", lignes(), r, 1.5);

    Gestionroutines->RechercheEtendue = true;
    r = Banc::Comparer(plancher, fichier,
                       kDebut + QStringLiteral("WHERE (routines.nom LIKE '%Corde%') OR (routines.description LIKE "
                                               "'%Corde%') OR (routines.preparation LIKE '%Corde%') OR (routines.modus "
                                               "LIKE '%Corde%') OR (routines.remarques LIKE '%Corde%') OR (auteurs.nom "
                                               "LIKE '%Corde%') ") + kFin,
                       remplir, repetitions);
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
