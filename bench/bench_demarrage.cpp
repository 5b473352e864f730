// Start-up: from starting the process to the main window painted for the first
// time, the program (its main window shown with its menus, its background and
// the version check under way) beside a bare Qt main window with a menu bar of
// the same size. The program makes its other windows right after that paint:
// the time when all of them are ready is printed too. Each run is a fresh process of this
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
#include "reference/unit_editionmoteurderecherche.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Once `fenetre` has been painted: notes the time, waits until `pret` says the
// program is ready for use (its other windows made), then says both on the
// standard output and ends the process there (what comes after, tearing the
// windows down, is no part of starting).
// The phases, in ms from the start of main(): application made, windows made
// (the main window alone for the program, whose others come after the paint).
QElapsedTimer g_depuisMain;
double g_application = 0, g_fenetres = 0, g_dessin = 0;

class FinAuPremierDessin : public QObject {
public:
    FinAuPremierDessin(QWidget* fenetre, std::function<bool()> pret) : m_pret(std::move(pret))
    {
        fenetre->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_fin) {
            m_fin = true;
            g_dessin = g_depuisMain.nsecsElapsed() / 1e6;
            Attendre();
        }
        return QObject::eventFilter(o, e);
    }

private:
    void Attendre()
    {
        QTimer::singleShot(0, qApp, [this] {
            if (!m_pret()) {
                Attendre();
                return;
            }
            std::printf("peint %.1f %.1f %.1f %.1f\n", g_application, g_fenetres, g_dessin,
                        g_depuisMain.nsecsElapsed() / 1e6);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
    std::function<bool()> m_pret;
    bool m_fin = false;
};

// As the program's main() starts.
int programme(int argc, char** argv)
{
    QApplication::setApplicationName(TitreApplication());
    Application app(argc, argv);
    g_application = g_depuisMain.nsecsElapsed() / 1e6;
    // Nobody answers on this machine: the check starts, and never reaches out.
    DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:9/version"));
    QApplication::setWindowIcon(QIcon(ImageEnregistree(QStringLiteral("icone"))));
    CreerFenetrePrincipale();
    g_fenetres = g_depuisMain.nsecsElapsed() / 1e6;
    // Ready once the last of the other windows exists.
    FinAuPremierDessin fin(FormPrincipal, [] { return Editionmoteurderecherche != nullptr; });
    FormPrincipal->show();
    CreerAutresFenetresApresDessin(FormPrincipal);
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
    FinAuPremierDessin fin(&w, [] { return true; });
    w.show();
    return app.exec();
}

// A fresh process in role `role`, until it reports its first paint: the elapsed
// milliseconds, negative when it failed.
struct Phases {
    std::vector<double> application, fenetres, dessin, pret;
};
Phases g_phases[2];

// A fresh process in role `role`: the elapsed milliseconds from its start to its
// first paint, negative when it failed.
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
    const QList<QByteArray> t = sortie.mid(sortie.indexOf("peint ")).trimmed().split(' ');
    const double dessin = t.value(3).toDouble(), pret = t.value(4).toDouble();
    if (phases) {
        phases->application.push_back(t.value(1).toDouble());
        phases->fenetres.push_back(t.value(2).toDouble());
        phases->dessin.push_back(dessin);
        phases->pret.push_back(pret);
    }
    // The line comes once the program is ready: the paint came that much earlier.
    return ms - (pret - dessin);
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
    std::printf("%-44s %11.1f %11.1f %8.2f %6.2f %s\n", "fenêtre principale, menus, fond", m[1], m[0],
                rapport, 1.5, rapport <= 1.5 ? "tenu" : "DÉPASSÉ");
    // Where the time goes, in ms from main() (medians).
    for (int i = 0; i < 2; ++i)
        std::printf("  %-18s application %.1f, fenêtres %.1f, premier dessin %.1f, prêt %.1f\n",
                    i ? "Ombrelis :" : "fenêtre nue :", Banc::Mediane(g_phases[i].application),
                    Banc::Mediane(g_phases[i].fenetres), Banc::Mediane(g_phases[i].dessin),
                    Banc::Mediane(g_phases[i].pret));
    std::printf("  Ombrelis fait ses 58 autres fenêtres après le premier dessin : toutes prêtes %.1f ms après "
                "main(), %.2f fois le premier dessin de la fenêtre nue\n",
                Banc::Mediane(g_phases[1].pret), Banc::Mediane(g_phases[1].pret) / Banc::Mediane(g_phases[0].dessin));
    return 0;
}
