// Reading the PDF files the program writes, through the poppler tools, as a user
// would look at them: document information, text by page, words with their boxes.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace Soutien {

// The tool's standard output, or "<échec de tool>" when it fails.
QString Executer(const QString& programme, const QStringList& arguments);
// One field of pdfinfo ("Pages", "Creator", "Title", "Page size" ...).
QString InfoPdf(const QString& pdf, const QString& cle);
// The text laid out as on the page (all pages when `page` is 0).
QString TextePdf(const QString& pdf, int page = 0);

// Words with their boxes in points from the page's top-left corner.
struct MotPdf {
    int page;
    QString texte;
    QRectF boite;
};
QList<MotPdf> MotsPdf(const QString& pdf);

} // namespace Soutien
