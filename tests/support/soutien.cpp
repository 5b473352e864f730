/*
 * Gives the tests their shared machinery. DemarrerProgramme creates the program's windows once and
 * starts the script, and menu items and modal windows are then driven through Declencher and
 * DansProchaineFenetre. Collection files are read or written on a connection of their own, apart
 * from the main window's. The guard classes set up a faulty condition (an unreadable table, a read
 * lock, a file size limit, an odd path, a time bound) and undo it on destruction, so a test's
 * scope bounds it. Mesurer pairs a DelaiMax with PicMemoireKo to time a step and measure its
 * memory peak.
 */
#include "support/soutien.h"

#include "app/fenetres.h"
#include "app/unit_miseajour.h"
#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_optimizedatabase.h"
#include "common/basedonnees.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Soutien {

void DemarrerProgramme()
{
    // Activated on every call; the windows are created only once per process, guarded by
    // FormPrincipal.
    Scenario::Activer();
    if (!FormPrincipal) {
        CreerFenetres();
        // The optimisation window waits 1.5 s before it works; tests need not.
        Optimizedatabase->Timer1->setInterval(1);
        // No test reaches the network: the version check is done (and would ask no one).
        FormPrincipal->MiseAJourVerifiee = true;
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
    }
}

void DansProchaineFenetre(std::function<void()> f)
{
    // Queued, so it runs from the event loop after the caller has gone on to open the window.
    QTimer::singleShot(0, qApp, [f = std::move(f)] {
        QWidget* modale = QApplication::activeModalWidget();
        if (!modale) {
            // The window may not be shown yet: try again shortly.
            QTimer::singleShot(10, qApp, [f] {
                f();
            });
            return;
        }
        f();
    });
}

void Declencher(const QString& item)
{
    QAction* a = FormPrincipal->Item(item);
    // An unknown component name stops the whole test program rather than letting a test pass
    // without acting.
    if (!a)
        qFatal("élément de menu introuvable : %s", qPrintable(item));
    a->trigger();
}

QString NouvelleCollectionOuverte(const QString& dossier, const QString& nom)
{
    // "c-" plus the first 8 of the UUID's 32 hex digits, then ".omb", so repeated calls in one
    // folder get distinct files.
    const QString fichier = QDir(dossier).filePath(QStringLiteral("c-%1.omb").arg(QUuid::createUuid().toString(QUuid::Id128).left(8)));
    // Captures by reference: the step must run before this function returns, that is during
    // Declencher below.
    DansProchaineFenetre([&] {
        NouvelleCollection->Edit1->setText(nom);
        NouvelleCollection->Edit2->setText(fichier);
        NouvelleCollection->Button1->click();
    });
    Declencher(QStringLiteral("MenuItem2"));
    // Success is judged only by the open collection's path being exactly the new file.
    if (BaseCollection->FichierCollection != fichier)
        qFatal("la collection de test n'a pas pu être créée");
    return fichier;
}

void FermerCollectionOuverte()
{
    // An empty path means no collection is open, and nothing is triggered.
    if (!BaseCollection->FichierCollection.isEmpty())
        Declencher(QStringLiteral("MenuItem38"));
}

namespace {
template <typename F>
auto avecConnexion(const QString& fichier, F f)
{
    // One fixed connection name: these reads cannot nest, and each removes the connection before
    // the next adds it.
    const QString nom = QStringLiteral("lecture_test");
    // Declared before db so it is destroyed after it: removeDatabase runs once this function holds
    // no handle to the connection.
    struct Retrait {
        QString nom;
        ~Retrait() { QSqlDatabase::removeDatabase(nom); }
    } retrait{nom};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(fichier);
    if (!db.open())
        qFatal("lecture impossible : %s", qPrintable(db.lastError().text()));
    auto r = f(db);
    db.close();
    // Drops the last handle; f's queries are already gone, since Lire and Ecrire keep their
    // QSqlQuery in an inner scope.
    db = QSqlDatabase();
    return r;
}
} // namespace

QList<QVariantList> Lire(const QString& fichier, const QString& sql)
{
    return avecConnexion(fichier, [&](QSqlDatabase& db) {
        QList<QVariantList> lignes;
        {
            QSqlQuery q(db);
            if (!q.exec(sql))
                qFatal("requête de test en échec : %s : %s", qPrintable(sql), qPrintable(q.lastError().text()));
            while (q.next()) {
                QVariantList l;
                // Every column of each row, in the query's order; no rows give an empty list.
                for (int i = 0; i < q.record().count(); ++i)
                    l.append(q.value(i));
                lignes.append(l);
            }
        }
        return lignes;
    });
}

QByteArray ImagePng(int largeur, int hauteur, const QColor& couleur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return octets;
}

QVariant LireValeur(const QString& fichier, const QString& sql)
{
    const QList<QVariantList> l = Lire(fichier, sql);
    // The first column of the first row; a query with no rows gives an invalid QVariant.
    return l.isEmpty() || l.first().isEmpty() ? QVariant() : l.first().first();
}

QByteArray LireOctets(const QString& chemin)
{
    QFile f(chemin);
    // An unreadable file and an empty one both give empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Ecrire(const QString& fichier, const QStringList& instructions)
{
    avecConnexion(fichier, [&](QSqlDatabase& db) {
        {
            QSqlQuery q(db);
            // Statements run in order; a failing one stops the program after the earlier ones have
            // already run.
            for (const QString& sql : instructions)
                if (!q.exec(sql))
                    qFatal("écriture de test en échec : %s : %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        // avecConnexion returns what f returns, so f must produce some value.
        return 0;
    });
}

void ExecuterPrincipal(const QStringList& instructions)
{
    for (const QString& sql : instructions)
        BaseCollection->SQLite3Connection1->ExecuteDirect(sql);
    // The commit makes the statements' effects visible to a separate connection such as Lire's.
    BaseCollection->SQLTransaction1->Commit();
}

TableIllisible::TableIllisible(const QString& table, qint64 depuisId) : m_table(table), m_depuisId(depuisId)
{
    // The table steps aside under the _cachee name; with depuisId 0 nothing takes its name back,
    // so the program finds no such table.
    QStringList sql = {QStringLiteral("ALTER TABLE %1 RENAME TO %1_cachee").arg(table)};
    // A malformed JSON text fails the read when that row is reached.
    if (depuisId > 0)
        sql << QStringLiteral("CREATE VIEW %1 AS SELECT id, CASE WHEN id>=%2 THEN json('x') ELSE nom END AS nom "
                              "FROM %1_cachee ORDER BY id")
                   .arg(table)
                   .arg(depuisId);
    // With depuisId 5, the view (only id and nom) reads the rows with id below 5 as stored, and
    // reaching id 5 fails on json('x').
    ExecuterPrincipal(sql);
}

TableIllisible::~TableIllisible()
{
    QStringList sql;
    // The view holds the table's name, so it is dropped before the rename back.
    if (m_depuisId > 0)
        sql << QStringLiteral("DROP VIEW %1").arg(m_table);
    sql << QStringLiteral("ALTER TABLE %1_cachee RENAME TO %1").arg(m_table);
    ExecuterPrincipal(sql);
}

namespace {
const QString kVerrou = QStringLiteral("verrou_test");
}

void VerrouLecture::Poser()
{
    // A second Poser while the lock is held does nothing; Lever likewise does nothing when no lock
    // is held.
    if (m_pose)
        return;
    // A connection of its own, so the lock belongs to a connection other than the program's.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kVerrou);
    db.setDatabaseName(m_fichier);
    if (!db.open() || !db.transaction())
        qFatal("verrou impossible : %s", qPrintable(db.lastError().text()));
    // The lock is taken by the first read of the transaction and kept to its end.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        qFatal("verrou impossible : %s", qPrintable(q.lastError().text()));
    m_pose = true;
}

void VerrouLecture::Lever()
{
    if (!m_pose)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kVerrou, false);
        // Ending the read transaction releases the shared lock.
        db.rollback();
        db.close();
    }
    // Called after the block has destroyed db, this connection's last handle.
    QSqlDatabase::removeDatabase(kVerrou);
    m_pose = false;
}

Scenario::AppelDialogue DernierDialogue()
{
    // A default AppelDialogue when the script has recorded no dialog.
    if (Scenario::Dialogues().isEmpty())
        return {};
    return Scenario::Dialogues().last();
}

LimiteTailleFichiers::LimiteTailleFichiers(qint64 octets)
{
    rlimit avant{};
    if (::getrlimit(RLIMIT_FSIZE, &avant) != 0)
        qFatal("getrlimit impossible");
    // Both limits are kept so that the destructor restores exactly these.
    m_limiteCourante = avant.rlim_cur;
    m_limiteMax = avant.rlim_max;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process;
    // the previous handler is kept for the destructor.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    // Only the soft limit changes; a value above the hard limit makes setrlimit fail and the
    // program stop.
    limite.rlim_cur = rlim_t(octets);
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0)
        qFatal("setrlimit impossible");
}

LimiteTailleFichiers::~LimiteTailleFichiers()
{
    rlimit avant{};
    avant.rlim_cur = rlim_t(m_limiteCourante);
    avant.rlim_max = rlim_t(m_limiteMax);
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, m_signal);
}

// The pipe's writer: each open of the pipe for writing waits for a reader, and
// closing it at once gives that reader the end of the stream.
struct CheminSpecial::Ecrivain {
    QByteArray chemin;
    std::atomic<bool> fin{false};
    std::atomic<bool> lu{false};
    std::thread fil;

    explicit Ecrivain(const QByteArray& c) : chemin(c)
    {
        fil = std::thread([this] {
            for (;;) {
                const int fd = ::open(chemin.constData(), O_WRONLY);
                // Read after open returns, so the open released by Arreter's own reader sees fin
                // set and is not counted as a read.
                const bool arret = fin;
                if (fd >= 0)
                    ::close(fd);
                if (arret || fd < 0)
                    return;
                // Set only for readers other than Arreter's; Retirer reports it.
                lu = true;
            }
        });
    }
    void Arreter()
    {
        fin = true;
        // A reader of our own lets the writer's waiting open return.
        const int fd = ::open(chemin.constData(), O_RDONLY | O_NONBLOCK);
        fil.join();
        // Closed only after join, so the reader is there while the writer's open completes.
        if (fd >= 0)
            ::close(fd);
    }
};

CheminSpecial::CheminSpecial(const QString& chemin, Genre genre) : m_chemin(chemin), m_genre(genre)
{
    const QByteArray c = QFile::encodeName(chemin);
    bool fait = false;
    switch (genre) {
    case Dossier:
        // mkpath also succeeds on an existing folder; for the other kinds an existing path fails,
        // and the program stops.
        fait = QDir().mkpath(chemin);
        break;
    case Tube:
        // The writer thread starts at once, so a reader's open never waits.
        fait = ::mkfifo(c.constData(), 0600) == 0;
        if (fait)
            m_ecrivain = new Ecrivain(c);
        break;
    case LienZero:
        fait = QFile::link(QStringLiteral("/dev/zero"), chemin);
        break;
    case LienNull:
        fait = QFile::link(QStringLiteral("/dev/null"), chemin);
        break;
    }
    if (!fait)
        qFatal("chemin spécial impossible : %s", c.constData());
}

bool CheminSpecial::Retirer()
{
    // Only the first call acts; later ones, the destructor's included, return false.
    if (m_retire)
        return false;
    m_retire = true;
    bool lu = false;
    if (m_ecrivain) {
        // Arreter opens the pipe by its path, so it must run before the unlink.
        m_ecrivain->Arreter();
        lu = m_ecrivain->lu;
        delete m_ecrivain;
        m_ecrivain = nullptr;
    }
    if (m_genre == Dossier)
        QDir(m_chemin).removeRecursively();
    else
        ::unlink(QFile::encodeName(m_chemin).constData());
    // False for every kind but Tube, the only one with a writer.
    return lu;
}

QByteArray PlateformeAvecEcran(int largeur, int hauteur)
{
    // The offscreen platform reads its screens from a file; it must last until the
    // application object has read it, the whole run here.
    static QTemporaryDir dossier;
    // The directory lives until the process ends; a second call rewrites the same file.
    const QString chemin = dossier.filePath(QStringLiteral("ecrans.json"));
    const QJsonObject ecran{{QStringLiteral("name"), QStringLiteral("ecran")},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("width"), largeur},
                            {QStringLiteral("height"), hauteur},
                            {QStringLiteral("logicalDpi"), 96},
                            {QStringLiteral("logicalBaseDpi"), 96},
                            {QStringLiteral("dpr"), 1}};
    QFile fichier(chemin);
    if (!dossier.isValid() || !fichier.open(QIODevice::WriteOnly)
        || fichier.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{ecran}}}).toJson()) < 0)
        qFatal("la description de l'écran n'a pas pu être écrite");
    fichier.close();
    // A value for QT_QPA_PLATFORM, set before the application object is built, as
    // OMBRELIS_TEST_MAIN_ECRAN does.
    return "offscreen:configfile=" + QFile::encodeName(chemin);
}

long MemoireKo(const char* champ)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
        // "VmRSS:   12345 kB" gives 12345: the rest after the field name, trimmed, up to the first
        // space.
        if (ligne.startsWith(champ))
            return ligne.mid(qsizetype(std::strlen(champ))).trimmed().split(' ').value(0).toLong();
    }
    // A missing field or an unreadable file gives 0.
    return 0;
}

long PicMemoireKo(const std::function<void()>& f)
{
    // Memory freed before is given back first, so that what `f` takes shows.
    malloc_trim(0);
    // Writing 5 resets the peak (VmHWM) to the current resident size; where that write fails, the
    // peak may be one reached before f.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const long avant = MemoireKo("VmRSS:");
    f();
    // E.g. 80000 kB resident before and a peak of 95000 kB during f give 15000.
    return MemoireKo("VmHWM:") - avant;
}

struct DelaiMax::Garde {
    std::mutex verrou;
    std::condition_variable fin;
    bool termine = false;
    std::thread fil;
};

// Garde is shared with the thread by pointer and deleted by the destructor only after the join.
DelaiMax::DelaiMax(int secondes, const QString& quoi, int signale) : m_garde(new Garde)
{
    // Both deadlines count from here, not from when the thread starts.
    const auto debut = std::chrono::steady_clock::now();
    m_garde->fil = std::thread([g = m_garde, debut, secondes, signale, quoi = quoi.toUtf8()] {
        const auto fini = [g] { return g->termine; };
        std::unique_lock<std::mutex> l(g->verrou);
        // A signale of 0, or one not below secondes, skips the report, and only the final deadline
        // holds.
        if (signale > 0 && signale < secondes) {
            // With the predicate, the wait returns true as soon as termine is set and false at the
            // deadline.
            if (g->fin.wait_until(l, debut + std::chrono::seconds(signale), fini))
                return;
            qInfo("toujours en cours après %d s, arrêt après %d s : %s", signale, secondes, quoi.constData());
        }
        // Past the deadline, the guard thread stops the whole test program, naming quoi.
        if (!g->fin.wait_until(l, debut + std::chrono::seconds(secondes), fini))
            qFatal("plus de %d s : %s", secondes, quoi.constData());
    });
}

DelaiMax::~DelaiMax()
{
    {
        // termine changes under the mutex, so the waiting thread cannot miss it between its check
        // and its wait.
        const std::lock_guard<std::mutex> l(m_garde->verrou);
        m_garde->termine = true;
    }
    m_garde->fin.notify_one();
    m_garde->fil.join();
    delete m_garde;
}

namespace {
constexpr int kSecondesMesure = 120;
// The sanitizers' slowness must not fail a step on time: past the normal bound the
// step is only reported as still running. Five times that bound is beyond any
// slowdown of theirs: the step is endless, and the program stops naming it before
// CTest's time-out of the whole program ends it unnamed.
constexpr int kSecondesMesureSousSanitiseurs = 5 * kSecondesMesure;
static_assert((kSousSanitiseurs ? kSecondesMesureSousSanitiseurs : kSecondesMesure) < OMBRELIS_DUREE_TEST,
              "a measured step must be stopped before the test program's own time-out");
} // namespace

Mesure Mesurer(const QString& quoi, const std::function<void()>& f)
{
    // Under the sanitizers a step is reported at 120 s and stopped at 600 s; otherwise it is
    // stopped at 120 s with no report.
    const DelaiMax garde(kSousSanitiseurs ? kSecondesMesureSousSanitiseurs : kSecondesMesure, quoi,
                         kSousSanitiseurs ? kSecondesMesure : 0);
    Mesure m;
    // The clock runs inside the measured function, so malloc_trim and the clear_refs write do not
    // count in ms; the guard covers both.
    m.ko = PicMemoireKo([&] {
        QElapsedTimer chrono;
        chrono.start();
        f();
        m.ms = chrono.elapsed();
    });
    return m;
}

} // namespace Soutien
