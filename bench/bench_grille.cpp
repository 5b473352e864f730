// Fills a shown grid with every row of a SELECT on a generated collection, painted,
// and compares the time with the in-process floor (SQLite's C API stepping the
// same SELECT and reading every column as text) and with the sqlite3 tool; then
// the memory a 100,000-row list holds while shown and after it is released.
//   ombrelis_bench_grille FILE [REPETITIONS]
#include "mesures.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/remplissage.h"

#include <QApplication>
#include <cstdio>
#include <malloc.h>

namespace {
struct Cas {
    const char* nom;
    const char* sql;
    QStringList champs;
};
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

    Banc::Plancher plancher(fichier);
    if (!plancher.Ouvert())
        return 2;
    ConnexionSql c(QStringLiteral("banc"));
    c.SetDatabaseName(fichier);
    c.Open();
    RequeteSql q(&c);
    GrilleTexte grille;
    grille.SetColCount(4);
    grille.SetTitres({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Texte"), QStringLiteral("Autre")});
    grille.resize(800, 600);
    grille.show();
    QApplication::processEvents();
    grille.repaint();

    int lignes = 0;
    const auto remplir = [&](const Cas& k) {
        q.SetSQL(QString::fromUtf8(k.sql));
        q.Open();
        lignes = RemplirGrilleDepuisRequete(&grille, q, k.champs);
        q.Close();
        // As on screen: the grid painted with its new rows.
        QApplication::processEvents();
        grille.repaint();
    };

    std::printf("Grille remplie et peinte, médiane de %d passages alternés.\n", std::max(repetitions, 5));
    Banc::EnTete();
    for (const Cas& k : cas) {
        const Banc::Resultat r = Banc::Comparer(plancher, fichier, QString::fromUtf8(k.sql), [&] { remplir(k); },
                                                repetitions);
        Banc::Ligne(k.nom, lignes, r, 1.3);
    }

    // Memory: the grid empty, then holding the contacts, then released.
    grille.LibererLignes();
    malloc_trim(0);
    const long vide = Banc::RssKo();
    remplir(cas[1]);
    const long plein = Banc::RssKo();
    grille.LibererLignes();
    QApplication::processEvents();
    const long libere = Banc::RssKo();
    std::printf("\nMémoire de la grille des contacts (%d lignes, 4 colonnes) au-dessus de la grille vide :\n", lignes);
    Banc::Memoire("affichée", plein - vide, 25);
    Banc::Memoire("libérée", libere - vide, 2);

    q.Close();
    c.Close();
    std::printf("(octets lus par le plancher : %zu)\n", plancher.Octets());
    return 0;
}
