/*
 * Draws PDF pages into an in-memory buffer with QPdfWriter and a QPainter, and hands the finished
 * bytes back from Terminer. The constructor fixes the page size and the area inside the margins.
 * NouvellePage must come before any drawing, because it creates the painter on its first call, and
 * every drawing call clips to that area. Fonts are cached per size and weight, together with the
 * line height of each regular size, for Texte's line placement. ImagePourBoite prepares pictures
 * at print density for Image.
 */
#include "common/rapportpdf.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

namespace {
// Pictures are embedded at one and a half times the box's size in points: clear on paper without
// carrying the original's full size into the document.
constexpr double kDensiteImage = 1.5;

// Every font of the document is Arial at a point size, with kerning turned off.
QFont Arial(double taille, bool gras)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(taille);
    f.setBold(gras);
    f.setKerning(false);
    return f;
}
} // namespace

RapportPdf::RapportPdf(const QSizeF& page, double marge, const QString& createur, const QString& titre)
{
    m_tampon.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_tampon);
    // At 72 dots per inch one device unit is one point, so every coordinate given to the painter
    // is in points.
    m_writer->setResolution(72);
    m_writer->setCreator(createur);
    m_writer->setTitle(titre);
    // The size is given as it stands, width first, with the portrait orientation:
    // marked landscape, Qt would swap it into a portrait page. No margins, so
    // that the painter's origin is the page's corner.
    m_writer->setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    // The drawable zone is the page less `marge` on each side. For example, a 842×595 page with a
    // margin of 20 gives a zone of 802×555 starting at (20,20).
    m_zone = QRectF(QPointF(marge, marge), QSizeF(page.width() - 2 * marge, page.height() - 2 * marge));
}

RapportPdf::~RapportPdf()
{
    // A document left without Terminer still has its painter ended before the writer and the
    // buffer go away.
    if (m_peintre && m_peintre->isActive())
        m_peintre->end();
}

// This is only valid once NouvellePage has created the painter.
QPainter& RapportPdf::Peintre() { return *m_peintre; }

const QFont& RapportPdf::Police(double taille, bool gras)
{
    const QPair<double, bool> cle(taille, gras);
    auto it = m_polices.find(cle);
    if (it == m_polices.end()) {
        it = m_polices.insert(cle, Arial(taille, gras));
        // Only regular fonts record their line height, which Texte reads. Bold fonts are never
        // measured.
        if (!gras)
            m_hauteurs.insert(taille, QFontMetricsF(*it, m_writer.get()).height());
    }
    return *it;
}

void RapportPdf::NouvellePage()
{
    // The first call begins painting, which opens page 1. Later calls add a page to the writer.
    if (!m_peintre) {
        m_peintre = std::make_unique<QPainter>();
        if (!m_peintre->begin(m_writer.get()))
            throw std::runtime_error("Impossible de commencer le document PDF");
    } else {
        m_writer->newPage();
    }
    ++m_pages;
    // Each page restarts clipped to the margins, with the thinnest black pen and no fill.
    m_peintre->setClipRect(m_zone);
    m_peintre->setPen(QPen(Qt::black, 0));
    m_peintre->setBrush(Qt::NoBrush);
}

void RapportPdf::Libelle(const QRectF& boite, const QString& texte, double taille, bool gras,
                         Qt::Alignment alignement, bool souligne)
{
    if (texte.isEmpty())
        return;
    QPainter& p = Peintre();
    QFont police = Police(taille, gras);
    police.setUnderline(souligne);
    p.setFont(police);
    QRectF r = boite;
    // Left-aligned text gets its right edge pushed out to at least the zone's right border, so it
    // can run past the box. The clip still stops it at the margins.
    if (!(alignement & (Qt::AlignHCenter | Qt::AlignRight)))
        r.setRight(std::max(r.right(), m_zone.right()));
    p.drawText(r, int(alignement | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), texte);
}

void RapportPdf::Texte(const QRectF& boite, const QString& texte, double taille, double interligne)
{
    if (texte.isEmpty())
        return;
    QPainter& p = Peintre();
    const QFont& police = Police(taille, false);
    // The height is looked up after Police(taille, false), which is what stores it for a new size.
    const double hauteur = m_hauteurs.value(taille);
    p.save();
    p.setClipRect(boite.intersected(m_zone));
    p.setFont(police);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = boite.top();
    // Each paragraph wraps on its own; lines sit `interligne` apart.
    const QStringList paragraphes = texte.split(u'\n');
    for (const QString& paragraphe : paragraphes) {
        if (y >= boite.bottom())
            break;
        QTextLayout disposition(paragraphe, police, m_writer.get());
        disposition.setTextOption(option);
        disposition.beginLayout();
        for (QTextLine ligne = disposition.createLine(); ligne.isValid(); ligne = disposition.createLine()) {
            ligne.setLineWidth(boite.width());
            // Lines are placed relative to the box's top, one every `interligne` points. An empty
            // paragraph advances by one further interligne.
            ligne.setPosition(QPointF(0, y - boite.top()));
            y += interligne;
        }
        disposition.endLayout();
        if (paragraphe.isEmpty())
            y += interligne;
        // Each line's font height is centred in its slot. For example, interligne 12 and height 10
        // shift the text down by 1 point.
        disposition.draw(&p, boite.topLeft() + QPointF(0, (interligne - hauteur) / 2));
    }
    p.restore();
}

void RapportPdf::Cadre(const QRectF& boite, double epaisseur)
{
    QPainter& p = Peintre();
    QPen stylo(Qt::black, epaisseur, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(stylo);
    p.setBrush(Qt::NoBrush);
    p.drawRect(boite);
    // The pen goes back to the thinnest line, so later drawings do not inherit this frame's
    // thickness.
    p.setPen(QPen(Qt::black, 0));
}

void RapportPdf::Image(const QRectF& boite, const QImage& image)
{
    if (image.isNull())
        return;
    QSizeF taille = image.size();
    // For example, a 400×100 picture in a 100×50 box scales to 100×25 and is placed 12.5 points
    // below the box's top.
    taille.scale(boite.size(), Qt::KeepAspectRatio);
    const QRectF cible(boite.left() + (boite.width() - taille.width()) / 2,
                       boite.top() + (boite.height() - taille.height()) / 2, taille.width(), taille.height());
    Peintre().drawImage(cible, image);
}

QByteArray RapportPdf::Terminer()
{
    // A document with no page still gets one blank page before it is ended.
    if (!m_peintre)
        NouvellePage();
    m_peintre->end();
    // The painter is ended and the writer released before the buffer's bytes are read.
    m_peintre.reset();
    m_writer.reset();
    m_tampon.close();
    return m_tampon.data();
}

QImage ImagePourBoite(const QByteArray& octets, const QSizeF& boite, QImage* reutilise)
{
    QImage local;
    QImage& tampon = reutilise ? *reutilise : local;
    QBuffer source;
    source.setData(octets);
    source.open(QIODevice::ReadOnly);
    QImageReader lecteur(&source);
    if (!lecteur.read(&tampon)) {
        tampon = QImage();
        return {};
    }
    // For example, a 100×80 point box allows 150×120 pixels, so a 600×300 picture is scaled to
    // 150×75.
    const QSize maxi((boite * kDensiteImage).toSize());
    if (tampon.width() > maxi.width() || tampon.height() > maxi.height())
        return tampon.scaled(maxi, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A picture that is small enough is returned as a deep copy, so the result does not share data
    // with the `reutilise` buffer that the next call overwrites.
    return tampon.copy();
}
