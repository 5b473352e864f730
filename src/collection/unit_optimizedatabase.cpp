#include "collection/unit_optimizedatabase.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <sqlite3.h>

TOptimizedatabase* Optimizedatabase = nullptr;
int TOptimizedatabase::NombreVacuum = 0;

TOptimizedatabase::TOptimizedatabase()
{
    SurEchap([] {});
    setObjectName(QStringLiteral("Optimizedatabase"));
    // No border icons: the user cannot close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(420, 90);
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0);   // marquee
    ProgressBar1->setTextVisible(false);
    l->addWidget(Label1);
    l->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TOptimizedatabase::Optimiser(const QString& caption, const QString& texte, bool verifier)
{
    setWindowTitle(caption);
    Label1->setText(texte);
    m_verifier = verifier;
    DommageVerifie.clear();
    ShowModal();
    m_verifier = false;
}

void TOptimizedatabase::showEvent(QShowEvent* e)
{
    FenetreModale::showEvent(e);
    Timer1->start();
    OptimisationDemandee = true;
}

void TOptimizedatabase::closeEvent(QCloseEvent* e)
{
    if (m_fermetureAutorisee)
        e->accept();
    else
        e->ignore();
}

namespace {
void noterErreur(const QSqlError& e, int* code, QString* texte)
{
    // The driver gives the engine's result code as text; the extended codes carry
    // the primary one in their low byte.
    bool entier = false;
    const int n = e.nativeErrorCode().toInt(&entier);
    if (code)
        *code = entier ? (n & 0xff) : -1;
    if (texte)
        *texte = e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// The check reads the file in the order of its trees: on a large file just
// rewritten, no longer in the system's memory, that is a walk all over the disk.
// One sequential read first brings the file into the system's cache, which is
// many times faster; a file too large for the memory only loses that read.
void lireALAvance(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray tampon(1 << 20, Qt::Uninitialized);
    while (f.read(tampon.data(), tampon.size()) > 0) {
    }
}

// The first line of what "PRAGMA integrity_check" says, empty for "ok". Damage
// that the VACUUM copies as it is is found only here: a record that breaks its
// table's rules, and an index that no longer matches its table (the VACUUM copies
// an index as it stands, and a search through it then misses records), which the
// quicker "quick_check" does not compare. The handle keeps its default page
// cache: the table pages only stream through it, and a larger one makes the
// check slower, not faster.
QString verifier(QSqlDatabase& db, const QString& fichier)
{
    lireALAvance(fichier);
    QSqlQuery q(db);
    QString resultat;
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        noterErreur(q.lastError(), nullptr, &resultat);
    } else if (!q.next()) {
        noterErreur(q.lastError(), nullptr, &resultat);
    } else {
        resultat = q.value(0).toString();
        if (resultat == QLatin1String("ok"))
            resultat.clear();
    }
    q.finish();
    resultat = resultat.section(u'\n', 0, 0).trimmed();
    return resultat;
}
} // namespace

bool VacuumFichier(const QString& fichier, int* code, QString* texte, QString* dommage)
{
    const QString nom = QStringLiteral("ombrelis_optimisation");
    bool ok = false;
    if (code)
        *code = 0;
    if (texte)
        texte->clear();
    if (dommage)
        dommage->clear();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        // A file deleted or moved meanwhile stays gone: nothing is created in its place.
        NommerFichierExistant(db, fichier);
        if (db.open()) {
            int codeVacuum = 0;
            {
                QSqlQuery q(db);
                ok = q.exec(QStringLiteral("VACUUM;"));
                if (!ok)
                    noterErreur(q.lastError(), &codeVacuum, texte);
                q.finish();
            }
            if (code)
                *code = codeVacuum;
            if (dommage && !FichierEndommage(codeVacuum))
                *dommage = verifier(db, fichier);
            db.close();
        } else {
            noterErreur(db.lastError(), code, texte);
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return ok;
}

bool FichierEndommage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

void TOptimizedatabase::Timer1Timer()
{
    if (!OptimisationDemandee)
        return;
    Timer1->stop();
    OptimisationDemandee = false;

    bool etaitConnectee = false;
    try {
        BaseCollection->SQLQuery1->Close();
        if (BaseCollection->SQLTransaction1->Active())
            BaseCollection->SQLTransaction1->Commit();
    } catch (...) {
    }
    try {
        etaitConnectee = BaseCollection->SQLite3Connection1->Connected();
        if (etaitConnectee)
            BaseCollection->SQLite3Connection1->Close();
    } catch (...) {
    }

    if (VacuumFichier(BaseCollection->FichierCollection, &CodeVacuum, &ErreurVacuum, m_verifier ? &DommageVerifie : nullptr))
        ++NombreVacuum;

    if (ApresVacuum)
        ApresVacuum();
    ErreurReouverture.clear();
    if (etaitConnectee) {
        try {
            BaseCollection->SQLite3Connection1->Open();
        } catch (const ErreurBase& e) {
            ErreurReouverture = e.Texte();
        } catch (const std::exception& e) {
            ErreurReouverture = QString::fromUtf8(e.what());
        }
    }
    m_fermetureAutorisee = true;
    accept();
    m_fermetureAutorisee = false;
}
