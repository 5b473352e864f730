// The documentation inventory on a generated collection: its fill, its two
// searches and one arrow press in the documentation editor (the record saved,
// then the list refilled), each run in turn with the sqlite3 command-line tool
// running the same statement on the same file; medians are compared.
//   ombrelis_bench_medias FILE [REPETITIONS]   (FILE from ombrelis_generer)
#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"
#include "common/grille.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemedias.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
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

double mesurer(const std::function<void()>& f)
{
    QElapsedTimer c;
    c.start();
    f();
    QApplication::processEvents();
    return c.nsecsElapsed() / 1e6;
}

double sqlite3(const QString& fichier, const QString& sql)
{
    return mesurer([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sqlite3"), {fichier, sql});
        p.waitForFinished(-1);
    });
}

// The statement as the inventory runs it, with the search text in place of its parameter.
QString avecTexte(QString sql, const QString& texte)
{
    return sql.replace(QStringLiteral(":clausewhere"), QStringLiteral("'%") + texte + QStringLiteral("%'"));
}

const QString kDebut = QStringLiteral(
    "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
    "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id");
const QString kFin = QStringLiteral("ORDER By nom LIMIT 100000");
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_medias FICHIER [REPETITIONS]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    const int repetitions = std::max(5, argc > 2 ? std::atoi(argv[2]) : 7);
    CreerFenetres();
    FormPrincipal->FichierCollection = fichier;
    ConnecterFichier(fichier);
    TInventairemedias* inv = Inventairemedias;
    inv->CheckBox2->setChecked(false);

    std::printf("%-44s %8s %14s %12s %8s\n", "opération", "lignes", "Ombrelis (ms)", "sqlite3 (ms)", "rapport");
    bool sous = true;
    const auto comparer = [&](const char* nom, const QString& texte, bool etendue, const QString& sql) {
        std::vector<double> o, s;
        for (int r = 0; r < repetitions; ++r) {
            inv->TexteRecherche = texte;
            inv->RechercheEtendue = etendue;
            o.push_back(mesurer([&] { inv->RemplirGrille(); }));
            s.push_back(sqlite3(fichier, sql));
        }
        const double mo = mediane(o), ms = mediane(s);
        std::printf("%-44s %8d %14.1f %12.1f %8.2f\n", nom, inv->StringGrid1->RowCount() - 1, mo, ms, mo / ms);
        sous = sous && mo <= 1.5 * ms;
    };

    comparer("inventaire documentaire : liste complète", QString(), false, kDebut + u' ' + kFin);
    const QString mot = QStringLiteral("1");
    comparer("inventaire documentaire : recherche", mot, false,
             avecTexte(kDebut + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                               ":clausewhere)  ") + kFin, mot));
    comparer("inventaire documentaire : recherche étendue", mot, true,
             avecTexte(kDebut + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE "
                                               ":clausewhere) OR (medias.contenu LIKE :clausewhere) OR "
                                               "(medias.commentaire LIKE :clausewhere) OR (auteurs.nom LIKE "
                                               ":clausewhere) ") + kFin, mot));

    // One arrow press on the first row of the whole list: the editor loads the
    // record, saves it and refills the list; the list's own statement is the reference.
    inv->TexteRecherche.clear();
    inv->RemplirGrille();
    std::vector<double> o, s;
    for (int r = 0; r < repetitions; ++r) {
        inv->StringGrid1->SetRow(1);
        Editionmedia->DefinirModeEdition();
        Editionmedia->IdMedia = inv->StringGrid1->Cells(0, 1).toLongLong();
        Editionmedia->APrecedent = false;
        Editionmedia->ASuivant = true;
        QTimer::singleShot(0, Editionmedia, [] { Editionmedia->BitBtn3->click(); });
        o.push_back(mesurer([] { Editionmedia->ShowModal(); }));
        s.push_back(sqlite3(fichier, kDebut + u' ' + kFin));
    }
    const double mo = mediane(o), ms = mediane(s);
    std::printf("%-44s %8d %14.1f %12.1f %8.2f\n", "flèche : enregistrer puis relire la liste",
                inv->StringGrid1->RowCount() - 1, mo, ms, mo / ms);

    std::printf(sous ? "Remplissage et recherches restent sous 1,5 fois le temps de sqlite3.\n"
                     : "Au moins un remplissage dépasse 1,5 fois le temps de sqlite3.\n");
    return 0;
}
