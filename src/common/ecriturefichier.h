// The one way the program writes a file: the bytes go to a temporary file beside
// the target, which replaces the target only once everything has reached the disk.
// Any failure (open, write, final flush) leaves the previous file byte for byte and
// is reported with its reason.
//
// Why not QSaveFile alone: on Qt 6.4, QSaveFile keeps writes under 16 KB in a
// buffer, and commit() returns true when the flush of that buffer fails (a full
// disk, a file-size limit) and then renames the truncated temporary file over the
// target: the user is told the export is done and loses the previous file. This
// writer flushes itself, checks the device's error and every write's count before
// committing, and cancels on any failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
class QSaveFile;
class PeripheriqueVerifie;

class EcritureFichier {
public:
    explicit EcritureFichier(const QString& chemin);
    ~EcritureFichier();   // cancels if not committed
    EcritureFichier(const EcritureFichier&) = delete;
    EcritureFichier& operator=(const EcritureFichier&) = delete;

    bool Ouvrir();                           // false: could not open; Erreur() says why
    bool Ecrire(const QByteArray& octets);   // false on failure; a failure is sticky
    bool Ecrire(const char* octets, qint64 taille);
    // For writers that need a device (QXmlStreamWriter...). A short or failed write
    // through it counts as a failure of this writer, seen by Valider() even when
    // the caller does not look at the count.
    QIODevice* Peripherique();
    // Flushes, checks the device's error, commits; on any failure cancels and the
    // previous file is untouched.
    bool Valider();
    void Annuler();
    QString Erreur() const;   // the reason of the first failure, readable text

private:
    friend class PeripheriqueVerifie;
    void Echec(const QString& raison);
    // Why the last call on the file failed; `ecriture` for a write or a flush.
    QString RaisonFichier(bool ecriture = false) const;

    QString m_chemin;
    std::unique_ptr<QSaveFile> m_fichier;
    std::unique_ptr<PeripheriqueVerifie> m_peripherique;
    QString m_erreur;
    bool m_echec = false;
    bool m_termine = false;
};

// One-shot: whole content at once. On failure `erreur` (when given) says why.
bool EcrireFichier(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);
