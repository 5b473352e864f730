// The program's PDF documents: pages of a fixed size in points, drawn into memory
// and written to their file in one go, so that a file that cannot be written is
// reported with its reason and no half-written document is left behind.
// Every position is measured in points from the page's top-left corner.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QMap>
#include <QPair>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

class RapportPdf {
public:
    // `page` in points (width > height gives a landscape page); `marge` is the
    // blank border nothing is drawn into.
    RapportPdf(const QSizeF& page, double marge, const QString& createur, const QString& titre);
    ~RapportPdf();
    RapportPdf(const RapportPdf&) = delete;
    RapportPdf& operator=(const RapportPdf&) = delete;

    // Starts the next page (the first call starts the first one).
    void NouvellePage();
    int Pages() const { return m_pages; }

    // One line of Arial; the text starts at the box's top and may run past the
    // box's width (never past the page's border) unless it is centred or
    // right-aligned, where the box is the reference.
    void Libelle(const QRectF& boite, const QString& texte, double taille, bool gras = false,
                 Qt::Alignment alignement = Qt::AlignLeft, bool souligne = false);
    // Word-wrapped Arial text, one line every `interligne` points, kept inside its box.
    void Texte(const QRectF& boite, const QString& texte, double taille, double interligne);
    // A frame of solid lines with square corners (0 = the thinnest line).
    void Cadre(const QRectF& boite, double epaisseur);
    // A picture already scaled for its box (see ImagePourBoite), centred in it.
    void Image(const QRectF& boite, const QImage& image);

    // Ends the document and returns its bytes.
    QByteArray Terminer();

private:
    QPainter& Peintre();
    // The Arial fonts of the document, made once each.
    const QFont& Police(double taille, bool gras);
    QMap<QPair<double, bool>, QFont> m_polices;
    QMap<double, double> m_hauteurs;   // line height of the regular font of each size
    QBuffer m_tampon;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_peintre;
    QRectF m_zone;   // the page inside its margins
    int m_pages = 0;
};

// Decodes a stored picture and scales it, keeping its proportions, to fit a box of
// `boite` points at a density fit for print. A null image when the bytes are no
// picture. A caller decoding many pictures passes the same `reutilise` image to
// each call: pictures of one size then decode without asking the system for
// fresh memory every time.
QImage ImagePourBoite(const QByteArray& octets, const QSizeF& boite, QImage* reutilise = nullptr);

