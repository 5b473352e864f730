#include "common/ecriturefichier.h"

#include "common/outils.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <cerrno>

// The device handed to writers that need one: every write goes straight to the
// file, and a write that does not take all its bytes marks the whole writing as
// failed (the system can take part of a write before a size limit stops it, and
// the file reports no error for that part).
class PeripheriqueVerifie : public QIODevice {
public:
    explicit PeripheriqueVerifie(EcritureFichier& ecriture) : m_ecriture(ecriture) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* octets, qint64 taille) override
    {
        return m_ecriture.Ecrire(octets, taille) ? taille : -1;
    }

private:
    EcritureFichier& m_ecriture;
};

EcritureFichier::EcritureFichier(const QString& chemin)
    : m_chemin(chemin), m_fichier(std::make_unique<QSaveFile>(chemin))
{
}

EcritureFichier::~EcritureFichier()
{
    Annuler();
}

bool EcritureFichier::Ouvrir()
{
    if (m_fichier->isOpen() || m_termine)
        return !m_echec && !m_termine;
    errno = 0;
    if (!m_fichier->open(QIODevice::WriteOnly)) {
        Echec(RaisonFichier());
        m_termine = true;
        return false;
    }
    return true;
}

bool EcritureFichier::Ecrire(const QByteArray& octets)
{
    return Ecrire(octets.constData(), octets.size());
}

bool EcritureFichier::Ecrire(const char* octets, qint64 taille)
{
    if (m_echec || m_termine || !m_fichier->isOpen()) {
        if (!m_echec)
            Echec(QStringLiteral("le fichier n'est pas ouvert en écriture"));
        return false;
    }
    if (taille <= 0)
        return true;
    errno = 0;
    if (m_fichier->write(octets, taille) != taille) {
        Echec(RaisonFichier(true));
        return false;
    }
    return true;
}

QIODevice* EcritureFichier::Peripherique()
{
    if (!m_peripherique) {
        m_peripherique = std::make_unique<PeripheriqueVerifie>(*this);
        m_peripherique->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return m_peripherique.get();
}

bool EcritureFichier::Valider()
{
    if (m_termine)
        return false;
    if (!m_echec && !m_fichier->isOpen())
        Echec(QStringLiteral("le fichier n'est pas ouvert en écriture"));
    if (!m_echec) {
        errno = 0;
        if (!m_fichier->flush() || m_fichier->error() != QFileDevice::NoError)
            Echec(RaisonFichier(true));
    }
    if (m_echec) {
        Annuler();
        return false;
    }
    errno = 0;
    if (!m_fichier->commit()) {
        Echec(RaisonFichier());
        m_termine = true;
        return false;
    }
    m_termine = true;
    if (m_peripherique)
        m_peripherique->close();
    return true;
}

void EcritureFichier::Annuler()
{
    if (m_peripherique)
        m_peripherique->close();
    if (m_termine)
        return;
    m_termine = true;
    if (m_fichier->isOpen()) {
        // A cancelled commit removes the temporary file and leaves the target alone.
        m_fichier->cancelWriting();
        m_fichier->commit();
    }
}

QString EcritureFichier::Erreur() const
{
    return m_erreur;
}

void EcritureFichier::Echec(const QString& raison)
{
    if (m_echec)
        return;
    m_echec = true;
    m_erreur = raison;
}

QString EcritureFichier::RaisonFichier(bool ecriture) const
{
    // A write cut short (a full disk, a file-size limit) leaves the file either with
    // no error at all (part of the bytes went through) or in error with no text of
    // its own, whose errorString() is then only "Unknown error". The system's own
    // reason is the one errno holds, cleared before the call: it comes first for
    // a write. Opening and committing fail on the file's own checks too (a folder
    // as target...), whose text the file keeps.
    const int code = errno;
    const bool texteDuFichier = m_fichier->error() != QFileDevice::NoError
        && m_fichier->errorString() != QFile().errorString();   // the text of a device with none
    if (code != 0 && (ecriture || !texteDuFichier))
        return TexteSysteme(code);
    if (texteDuFichier)
        return m_fichier->errorString();
    return QStringLiteral("écriture incomplète du fichier %1").arg(m_chemin);
}

bool EcrireFichier(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    EcritureFichier ecriture(chemin);
    const bool ok = ecriture.Ouvrir() && ecriture.Ecrire(octets) && ecriture.Valider();
    if (!ok && erreur)
        *erreur = ecriture.Erreur();
    return ok;
}
