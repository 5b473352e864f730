// The folder walk of the mass import on two large trees made for the run: many
// subfolders side by side, and a deep chain of nested folders, one file each. The
// walk is timed beside Qt's own recursive scan of the same tree (which keeps no
// order and guards against no link), and beside itself on a tenth of the tree: a
// walk in linear time takes about ten times longer on ten times the folders.
//   ombrelis_bench_parcours [SOUS-DOSSIERS [NIVEAUX [REPETITIONS]]]
// (100,000 subfolders, 2,500 levels and 3 runs by default; the trees are made in
// a temporary folder and removed at the end.)
#include "mesures.h"

#include "inventory/unit_importdemassez.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fichier(const QByteArray& chemin)
{
    const int fd = ::open(chemin.constData(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// `n` folders side by side under `racine`, one document in each.
bool Large(const QString& racine, int n)
{
    if (!QDir().mkpath(racine))
        return false;
    const QByteArray r = QFile::encodeName(racine);
    for (int i = 0; i < n; ++i) {
        const QByteArray d = r + "/d" + QByteArray::number(i);
        if (::mkdir(d.constData(), 0755) != 0 || !Fichier(d + "/f.pdf"))
            return false;
    }
    return true;
}

// `n` folders each inside the one before, one document in each. The folders are
// made one inside the other from the working folder, so that no path longer than
// the system takes is ever written; the deepest ones may be out of reach by path.
bool Profond(const QString& racine, int n)
{
    if (!QDir().mkpath(racine))
        return false;
    const QString ici = QDir::currentPath();
    bool ok = QDir::setCurrent(racine);
    for (int i = 0; ok && i < n; ++i)
        ok = ::mkdir("d", 0755) == 0 && ::chdir("d") == 0 && Fichier("f.pdf");
    QDir::setCurrent(ici);
    return ok;
}

// Removes a tree made by Profond, however deep (from the bottom, by relative names).
void RetirerProfond(const QString& racine, int n)
{
    const QString ici = QDir::currentPath();
    if (!QDir::setCurrent(racine))
        return;
    int descendu = 0;
    while (descendu < n && ::chdir("d") == 0)
        ++descendu;
    for (; descendu > 0; --descendu) {
        ::unlink("f.pdf");
        if (::chdir("..") != 0)
            break;
        ::rmdir("d");
    }
    QDir::setCurrent(ici);
}

qsizetype Programme(const QString& racine)
{
    QStringList notes;
    return CollecterFichiers(racine, notes).size();
}

qsizetype Qt(const QString& racine)
{
    qsizetype n = 0;
    QDirIterator it(racine, {QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

void Mesurer(const char* nom, const QString& grand, const QString& dixieme, int repetitions)
{
    qsizetype trouves = 0, trouvesQt = 0, trouvesDixieme = 0;
    const std::vector<double> m = Banc::Alterner(
        repetitions, {[&] { return Banc::Chrono([&] { trouves = Programme(grand); }); },
                      [&] { return Banc::Chrono([&] { trouvesQt = Qt(grand); }); },
                      [&] { return Banc::Chrono([&] { trouvesDixieme = Programme(dixieme); }); }});
    std::printf("%-28s parcours %9.1f ms (%lld fichiers) | parcours de Qt %9.1f ms (%lld) | rapport %5.2f\n", nom, m[0],
                static_cast<long long>(trouves), m[1], static_cast<long long>(trouvesQt), m[0] / std::max(m[1], 0.001));
    std::printf("%-28s un dixième  %9.1f ms (%lld fichiers) | dix fois plus / un dixième : %5.2f (linéaire : ~10)\n",
                "", m[2], static_cast<long long>(trouvesDixieme), m[0] / std::max(m[2], 0.001));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int largeur = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int niveaux = argc > 2 ? std::atoi(argv[2]) : 2500;
    const int repetitions = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
    QTemporaryDir dossier;
    if (!dossier.isValid()) {
        std::fprintf(stderr, "dossier temporaire impossible\n");
        return 0;
    }
    const QString large = dossier.filePath(QStringLiteral("large"));
    const QString largeDixieme = dossier.filePath(QStringLiteral("large10"));
    const QString profond = dossier.filePath(QStringLiteral("profond"));
    const QString profondDixieme = dossier.filePath(QStringLiteral("profond10"));
    if (!Large(large, largeur) || !Large(largeDixieme, largeur / 10) || !Profond(profond, niveaux)
        || !Profond(profondDixieme, niveaux / 10)) {
        std::fprintf(stderr, "arbre impossible à créer\n");
        RetirerProfond(profond, niveaux);
        return 0;
    }
    std::printf("Parcours de l'import de masse (médianes de %d passages alternés)\n", repetitions);
    Mesurer(qPrintable(QStringLiteral("%1 sous-dossiers").arg(largeur)), large, largeDixieme, repetitions);
    Mesurer(qPrintable(QStringLiteral("%1 niveaux imbriqués").arg(niveaux)), profond, profondDixieme, repetitions);
    RetirerProfond(profond, niveaux);
    RetirerProfond(profondDixieme, niveaux / 10);
    return 0;
}
