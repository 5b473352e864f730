#include "collection/unit_optimizedatabase.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"

#include <QCloseEvent>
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

void TOptimizedatabase::Optimiser(const QString& caption, const QString& texte)
{
    setWindowTitle(caption);
    Label1->setText(texte);
    ShowModal();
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
} // namespace

bool VacuumFichier(const QString& fichier, int* code, QString* texte)
{
    const QString nom = QStringLiteral("ombrelis_optimisation");
    bool ok = false;
    if (code)
        *code = 0;
    if (texte)
        texte->clear();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("VACUUM;"));
            if (!ok)
                noterErreur(q.lastError(), code, texte);
            q.finish();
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

    if (VacuumFichier(BaseCollection->FichierCollection, &CodeVacuum, &ErreurVacuum))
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
