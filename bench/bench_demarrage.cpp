// Start-up: from starting the process to the main window painted for the first
// time, the program (its windows created, its main window shown with its
// background and the version check under way) beside a bare Qt main window
// with a menu bar of the same size. Each run is a fresh process of this
// program in one role or the other (offscreen), runs interleaved, medians.
//
//   ombrelis_bench_demarrage [RUNS]
#include "mesures.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_miseajour.h"
#include "app/unit_principal.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Once `fenetre` has been painted: says so on the standard output and ends the
// process there (what comes after, tearing the windows down, is no part of
// starting).
// The phases, in ms from the start of main(): application made, windows made.
QElapsedTimer g_depuisMain;
double g_application = 0, g_fenetres = 0;

class FinAuPremierDessin : public QObject {
public:
    explicit FinAuPremierDessin(QWidget* fenetre) { fenetre->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_fin) {
            m_fin = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("peint %.1f %.1f %.1f\n", g_application, g_fenetres, g_depuisMain.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_fin = false;
};

int programme(int argc, char** argv)
{
    QApplication::setApplicationName(TitreApplication());
    Application app(argc, argv);
    g_application = g_depuisMain.nsecsElapsed() / 1e6;
    // Nobody answers on this machine: the check starts, and never reaches out.
    DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:9/version"));
    QApplication::setWindowIcon(QIcon(ImageEnregistree(QStringLiteral("icone"))));
    CreerFenetres();
    g_fenetres = g_depuisMain.nsecsElapsed() / 1e6;
    FinAuPremierDessin fin(FormPrincipal);
    FormPrincipal->show();
    return app.exec();
}

int fenetreNue(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_application = g_depuisMain.nsecsElapsed() / 1e6;
    QMainWindow w;
    QMenu* m = w.menuBar()->addMenu(QStringLiteral("Fichier"));
    m->addAction(QStringLiteral("Quitter"));
    w.resize(1280, 1000 + w.menuBar()->sizeHint().height());
    g_fenetres = g_depuisMain.nsecsElapsed() / 1e6;
    FinAuPremierDessin fin(&w);
    w.show();
    return app.exec();
}

// A fresh process in role `role`, until it reports its first paint: the elapsed
// milliseconds, negative when it failed.
struct Phases {
    std::vector<double> application, fenetres, dessin;
};
Phases g_phases[2];

double jusquAuDessin(const QString& soi, const QString& role, Phases* phases = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer c;
    c.start();
    p.start(soi, {role});
    if (!p.waitForStarted(-1))
        return -1;
    QByteArray sortie;
    while (!sortie.contains("\n") && p.waitForReadyRead(-1))
        sortie += p.readAllStandardOutput();
    const double ms = c.nsecsElapsed() / 1e6;
    p.waitForFinished(-1);
    if (!sortie.contains("peint ") || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    if (phases) {
        const QList<QByteArray> t = sortie.mid(sortie.indexOf("peint ")).trimmed().split(' ');
        phases->application.push_back(t.value(1).toDouble());
        phases->fenetres.push_back(t.value(2).toDouble());
        phases->dessin.push_back(t.value(3).toDouble());
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    g_depuisMain.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--programme") == 0)
        return programme(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--nue") == 0)
        return fenetreNue(argc, argv);
    const int runs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 15);
    QCoreApplication app(argc, argv);
    const QString soi = QCoreApplication::applicationFilePath();
    // One of each first, unmeasured: libraries and fonts in the page cache.
    jusquAuDessin(soi, QStringLiteral("--nue"));
    jusquAuDessin(soi, QStringLiteral("--programme"));
    const std::vector<double> m = Banc::Alterner(runs, {
        [&] { return jusquAuDessin(soi, QStringLiteral("--nue"), &g_phases[0]); },
        [&] { return jusquAuDessin(soi, QStringLiteral("--programme"), &g_phases[1]); },
    });
    if (m[0] <= 0 || m[1] <= 0) {
        std::fprintf(stderr, "un démarrage a échoué\n");
        return 1;
    }
    const double rapport = m[1] / m[0];
    std::printf("%-44s %11s %11s %8s %6s\n", "démarrage jusqu'au premier dessin", "Ombrelis ms", "fenêtre ms",
                "rapport", "cible");
    std::printf("%-44s %11.1f %11.1f %8.2f %6.2f %s\n", "fenêtre principale, menus, 59 fenêtres", m[1], m[0],
                rapport, 1.5, rapport <= 1.5 ? "tenu" : "DÉPASSÉ");
    // Where the time goes, in ms from main() (medians).
    for (int i = 0; i < 2; ++i)
        std::printf("  %-18s application %.1f, fenêtres %.1f, premier dessin %.1f\n",
                    i ? "Ombrelis :" : "fenêtre nue :", Banc::Mediane(g_phases[i].application),
                    Banc::Mediane(g_phases[i].fenetres), Banc::Mediane(g_phases[i].dessin));
    return 0;
}
