// The small progress window during which the collection file is optimised
// ("VACUUM;") on a second handle while the main connection is closed.
#pragma once

#include "common/fenetre.h"

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TOptimizedatabase : public FenetreModale {
    Q_OBJECT
public:
    TOptimizedatabase();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    // Runs one optimisation with the given caption and text; returns when done.
    // With `verifier`, the file's structure is checked after it (DommageVerifie).
    void Optimiser(const QString& caption, const QString& texte, bool verifier = false);

    // What the last reopening of the main connection said, empty when it worked.
    QString ErreurReouverture;
    // What the last "VACUUM;" said: SQLite's primary result code (0 when it worked)
    // and its text. The window itself never reports it.
    int CodeVacuum = 0;
    QString ErreurVacuum;
    // What the check after the last optimisation found, as its first line; empty
    // when the file is sound or when no check was asked for.
    QString DommageVerifie;
    static int NombreVacuum;   // optimisations that ran to the end in this run
    // Called between the optimisation and the reopening (lets a test disturb the file).
    std::function<void()> ApresVacuum;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Timer1Timer();
    bool OptimisationDemandee = false;
    bool m_verifier = false;
    bool m_fermetureAutorisee = false;
};

// Runs "VACUUM;" on its own handle on the file; false when it failed, with
// SQLite's primary result code and text in `code` and `texte` when given. With
// `dommage`, the same handle then runs "PRAGMA integrity_check" (unless the VACUUM
// already found the file damaged) and leaves there the first line of what it
// reports, or its failure's text; empty when it says "ok".
bool VacuumFichier(const QString& fichier, int* code = nullptr, QString* texte = nullptr,
                   QString* dommage = nullptr);

// The engine reports the file itself damaged (SQLITE_CORRUPT, SQLITE_NOTADB).
bool FichierEndommage(int code);

extern TOptimizedatabase* Optimizedatabase;
