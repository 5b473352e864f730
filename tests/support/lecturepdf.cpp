/*
 * Runs the poppler command-line tools as child processes and parses what they print: every call
 * goes through Executer, InfoPdf picks one line out of pdfinfo, and MotsPdf reads pdftotext's
 * bounding-box output.
 */
#include "support/lecturepdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace Soutien {

QString Executer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    // A missing tool, a run past 60 s or a non-zero exit gives the marker text instead of output,
    // which then fails the test's comparison.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<échec de %1>").arg(programme);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString InfoPdf(const QString& pdf, const QString& cle)
{
    const QString sortie = Executer(QStringLiteral("pdfinfo"), {pdf});
    // Matched line by line with the key escaped: "Pages:     3" gives "3", and a key pdfinfo does
    // not print gives an empty string.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(cle) + QStringLiteral(":\\s*(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(sortie).captured(1).trimmed();
}

QString TextePdf(const QString& pdf, int page)
{
    QStringList a{QStringLiteral("-layout")};
    if (page > 0)
        a << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    a << pdf << QStringLiteral("-");
    return Executer(QStringLiteral("pdftotext"), a);
}

QList<MotPdf> MotsPdf(const QString& pdf)
{
    const QString html = Executer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<MotPdf> l;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Each page tag counts up before that page's words, so words carry page numbers from 1; a
        // word's text keeps any HTML entity as written.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        l.append({page, m.captured(5),
                  QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return l;
}

} // namespace Soutien
