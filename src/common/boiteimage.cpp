/*
 * Shows a record's picture and keeps the bytes a save will store. Pictures come either from the
 * database, through ChargerStockee, or from a file the user picks, through Choisir. Both paths
 * decode through the local decoder and then set m_octets, m_placeholderAffiche and the shown image
 * together, so the three stay in step. A click reaches Choisir only when the box is not read-only.
 * paintEvent fills the whole panel with m_fond before VueImage draws the picture on top.
 */
#include "common/boiteimage.h"

#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {
// Decodes `octets`; on failure `erreur` receives the decoder's reason.
QPixmap decoder(const QByteArray& octets, QString& erreur)
{
    // The reader works on an in-memory buffer, so the format is found from the bytes themselves,
    // not from a file name; a null image is the only failure sign, and errorString() then gives
    // the reason.
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon);
    const QImage image = lecteur.read();
    if (image.isNull()) {
        erreur = lecteur.errorString();
        return {};
    }
    return QPixmap::fromImage(image);
}
} // namespace

BoiteImage::BoiteImage(QWidget* parent, const QString& placeholder) : VueImage(parent), m_placeholder(placeholder)
{
    SetAgrandir(true);
    MontrerPlaceholder();
    Sur(this, &VueImage::Clic, this, [this] {
        if (!m_lectureSeule)
            Choisir();
    });
}

void BoiteImage::paintEvent(QPaintEvent* e)
{
    {
        // The painter lives in its own block so it has finished before VueImage::paintEvent paints
        // on the same widget.
        QPainter fond(this);
        fond.fillRect(rect(), m_fond);
    }
    VueImage::paintEvent(e);
}

void BoiteImage::MontrerPlaceholder()
{
    // What a save stores for the placeholder is whatever OctetsImage returns for its name.
    m_octets = OctetsImage(m_placeholder);
    m_placeholderAffiche = true;
    SetImage(ImageEnregistree(m_placeholder));
}

void BoiteImage::ChargerStockee(const QByteArray& octets)
{
    if (octets.isEmpty()) {
        MontrerPlaceholder();
        return;
    }
    QString erreur;
    const QPixmap image = decoder(octets, erreur);
    // The bytes are kept even when they cannot be decoded, so a later save writes back exactly
    // what was read.
    m_octets = octets;
    if (image.isNull()) {
        MessageSimple(QStringLiteral("Erreur de lecture de l'image :") + erreur);
        m_placeholderAffiche = true;
        SetImage(ImageEnregistree(m_placeholder));
        return;
    }
    m_placeholderAffiche = false;
    SetImage(image);
}

void BoiteImage::Choisir()
{
    const QString fichier = ChoisirFichierOuvrir(window(), QString(), QStringLiteral("Fichiers images|*.PNG; *.JPG; *.JPEG"));
    if (fichier.isEmpty()) {
        // A cancelled chooser offers to remove the picture, with No as the default answer.
        if (MyMessageDialog(QStringLiteral("Attention"), QStringLiteral("Voulez-vous supprimer l'image actuelle ?"),
                            dtWarning, {mbYes, mbNo}, {QStringLiteral("Oui"), QStringLiteral("Non")}, mbNo)
            == mrYes)
            MontrerPlaceholder();
        return;
    }
    const QFileInfo info(fichier);
    if (!info.exists())
        return;
    // The size is checked only for regular files: a 1,100,000-byte file is refused, a
    // 1,099,999-byte one is allowed.
    if (info.isFile() && info.size() > 1099999) {
        MyShowError(QStringLiteral("Le fichier image est trop volumineux (taille maxi : 1Mo)"));
        return;
    }
    // A folder, a named pipe or a device is no picture, and is never opened:
    // reading a pipe waits for a writer, and a device may never end.
    if (!info.isFile() || !ImageValide(fichier)) {
        MyShowError(QStringLiteral("Le fichier n'est pas une image correspondant à son extension"));
        return;
    }
    QFile f(fichier);
    QString erreur;
    QPixmap image;
    QByteArray octets;
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = f.errorString();
    } else {
        octets = f.readAll();
        image = decoder(octets, erreur);
    }
    // A file that cannot be shown is not stored: the record keeps its picture.
    if (image.isNull()) {
        MyShowError(QStringLiteral("Erreur de lecture de l'image :") + erreur);
        return;
    }
    // The stored bytes change only after a successful decode, so any failed choice leaves the
    // previous picture and bytes in place.
    m_octets = octets;
    m_placeholderAffiche = false;
    SetImage(image);
}
