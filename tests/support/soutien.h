// What the tests share: the program started once per test program with every
// window created, scripted dialogs, throw-away collections and direct reads of
// the collection file.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>

#include "app/application.h"
#include "common/scenario.h"

class QWidget;
class QAction;

namespace Soutien {

// Creates every window (once per test program) and starts a scripted run.
void DemarrerProgramme();

// A new collection file made through the creation wizard, open in the main window.
// Returns its path.
QString NouvelleCollectionOuverte(const QString& dossier, const QString& nom = QStringLiteral("Test"));
// Closes whatever collection is open (through "Fermer").
void FermerCollectionOuverte();

// Runs `f` inside the next modal window that opens (the caller then opens it).
void DansProchaineFenetre(std::function<void()> f);

// Triggers a menu item of the main window by its component name.
void Declencher(const QString& item);

// Reads the collection file through a connection of its own (sees what is committed).
QList<QVariantList> Lire(const QString& fichier, const QString& sql);
QVariant LireValeur(const QString& fichier, const QString& sql);
void Ecrire(const QString& fichier, const QStringList& instructions);   // a closed file
// The bytes of a file the program wrote; empty when it cannot be read.
QByteArray LireOctets(const QString& chemin);
// Runs statements on the main window's own connection and commits them (an open collection).
void ExecuterPrincipal(const QStringList& instructions);

// A picture of `largeur` x `hauteur` pixels of one colour, as PNG bytes.
QByteArray ImagePng(int largeur, int hauteur, const QColor& couleur);

// Another program reading the file: from Poser() to Lever() it holds the file's
// shared lock inside a read transaction, so no one else can write the file.
class VerrouLecture {
public:
    explicit VerrouLecture(const QString& fichier) : m_fichier(fichier) {}
    ~VerrouLecture() { Lever(); }
    VerrouLecture(const VerrouLecture&) = delete;
    VerrouLecture& operator=(const VerrouLecture&) = delete;
    void Poser();
    void Lever();

private:
    QString m_fichier;
    bool m_pose = false;
};

// A disk that fills up, inside this test program: from construction to destruction
// no file may grow past `octets` bytes (a write past it fails with "File too large"
// instead of stopping the program); the previous limit and signal handling come
// back at destruction.
class LimiteTailleFichiers {
public:
    explicit LimiteTailleFichiers(qint64 octets);
    ~LimiteTailleFichiers();
    LimiteTailleFichiers(const LimiteTailleFichiers&) = delete;
    LimiteTailleFichiers& operator=(const LimiteTailleFichiers&) = delete;

private:
    quint64 m_limiteCourante = 0;
    quint64 m_limiteMax = 0;
    void (*m_signal)(int) = nullptr;
};

// A table of the open collection that cannot be read, from construction to
// destruction: with `depuisId` 0 the table is away altogether; otherwise reading it
// in id order gives the rows below `depuisId` and then fails.
class TableIllisible {
public:
    TableIllisible(const QString& table, qint64 depuisId = 0);
    ~TableIllisible();
    TableIllisible(const TableIllisible&) = delete;
    TableIllisible& operator=(const TableIllisible&) = delete;

private:
    QString m_table;
    qint64 m_depuisId;
};

// A path named like a file ("photo.jpg", "export.xml") that exists but is no
// regular file, from construction to destruction: a folder, a named pipe, or a
// link to /dev/zero or /dev/null. The pipe never makes a reader wait: a writer in
// a thread of its own lets every reader that opens it read an empty stream at
// once, and Retirer() tells whether anyone opened it.
class CheminSpecial {
public:
    enum Genre { Dossier, Tube, LienZero, LienNull };
    CheminSpecial(const QString& chemin, Genre genre);
    ~CheminSpecial() { Retirer(); }
    CheminSpecial(const CheminSpecial&) = delete;
    CheminSpecial& operator=(const CheminSpecial&) = delete;
    const QString& Chemin() const { return m_chemin; }
    // Removes the path; for the pipe, whether a reader opened it meanwhile.
    bool Retirer();

private:
    struct Ecrivain;
    QString m_chemin;
    Genre m_genre;
    Ecrivain* m_ecrivain = nullptr;
    bool m_retire = false;
};

// A line of this process's memory status ("VmRSS:", "VmHWM:"), in kB; 0 when unknown.
long MemoireKo(const char* champ);
// The peak of resident memory that `f` reaches above what was in use before it, in kB.
long PicMemoireKo(const std::function<void()>& f);

// A time guard: from construction to destruction at most `secondes`; past them
// the test program stops with a failure naming `quoi`, rather than hang for
// minutes on a fault that makes the work under test endless. With `signale`
// seconds (fewer than `secondes`), passing them is only reported first, and the
// work goes on.
class DelaiMax {
public:
    DelaiMax(int secondes, const QString& quoi, int signale = 0);
    ~DelaiMax();
    DelaiMax(const DelaiMax&) = delete;
    DelaiMax& operator=(const DelaiMax&) = delete;

private:
    struct Garde;
    Garde* m_garde;
};

// The time and the peak of memory one step takes.
struct Mesure {
    qint64 ms = 0;
    long ko = 0;
};
// Measures `f`, which may take two minutes at the most (`quoi` names it if not).
// Under the sanitizers passing two minutes is only reported, and a step still
// running after ten is held to be endless.
Mesure Mesurer(const QString& quoi, const std::function<void()>& f);

// Whether this test program runs under AddressSanitizer and UndefinedBehaviorSanitizer
// (scripts/tester.sh --sanitizers), which make every call several times slower and
// hold freed memory back for a while.
#if defined(OMBRELIS_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSousSanitiseurs = true;
#else
inline constexpr bool kSousSanitiseurs = false;
#endif

// The last dialog recorded by the script.
Scenario::AppelDialogue DernierDialogue();

template <typename T>
T* Trouver(QWidget* fenetre, const QString& nom)
{
    T* w = fenetre->findChild<T*>(nom);
    if (!w)
        qFatal("composant introuvable : %s", qPrintable(nom));
    return w;
}

// The offscreen platform with one screen of `largeur` x `hauteur` pixels, for a test
// program that must run on a screen of that size (the default one is 800 x 800).
QByteArray PlateformeAvecEcran(int largeur, int hauteur);

} // namespace Soutien

// A bound on the time or the memory the program took, as QVERIFY2. Under the
// sanitizers such a figure measures them rather than the program: it is only shown,
// and the checks of what the program did still run.
#define OMBRELIS_VERIFIER_MESURE(condition, message)                                                                  \
    do {                                                                                                              \
        if (Soutien::kSousSanitiseurs)                                                                                \
            qInfo("Mesure non vérifiée sous les sanitiseurs : %s (%s)", #condition, message);                         \
        else                                                                                                          \
            QVERIFY2(condition, message);                                                                             \
    } while (false)

// Test main: the program's own application object (which shows escaped failures),
// on the platform `plateforme`, with the program's windows created before the tests run.
#define OMBRELIS_TEST_MAIN_PLATEFORME(Classe, plateforme)                                                             \
    int main(int argc, char** argv)                                                                                   \
    {                                                                                                                 \
        qputenv("QT_QPA_PLATFORM", plateforme);                                                                       \
        QApplication::setApplicationName(QStringLiteral("Ombrelis"));                                                 \
        Application app(argc, argv);                                                                                  \
        Soutien::DemarrerProgramme();                                                                                 \
        Classe tc;                                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&tc, argc, argv);                                                                         \
    }

// The same, offscreen.
#define OMBRELIS_TEST_MAIN(Classe) OMBRELIS_TEST_MAIN_PLATEFORME(Classe, "offscreen")

// The same, offscreen on one screen of `largeur` x `hauteur` pixels.
#define OMBRELIS_TEST_MAIN_ECRAN(Classe, largeur, hauteur)                                                            \
    OMBRELIS_TEST_MAIN_PLATEFORME(Classe, Soutien::PlateformeAvecEcran(largeur, hauteur))
