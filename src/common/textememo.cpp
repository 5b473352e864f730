#include "common/textememo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// Where the box keeps the text it was loaded with, and the document's own form of
// it (to tell whether the user changed anything).
constexpr char kStocke[] = "ombrelisTexteStocke";
constexpr char kStockeBrut[] = "ombrelisTexteStockeBrut";

} // namespace

void ChargerMemo(QPlainTextEdit* memo, const QString& texte)
{
    memo->setPlainText(texte);
    memo->setProperty(kStocke, texte.isNull() ? QStringLiteral("") : texte);
    memo->setProperty(kStockeBrut, memo->document()->toRawText());
}

QString TexteMemo(const QPlainTextEdit* memo)
{
    // The document's raw text keeps every character as typed (U+00A0 and U+2028
    // included); only the breaks between its paragraphs (U+2029) stand for the
    // line breaks, whatever form they had in the text.
    const QString brut = memo->document()->toRawText();
    const QVariant stocke = memo->property(kStocke);
    const QString texteStocke = stocke.toString();
    if (stocke.isValid() && brut == memo->property(kStockeBrut).toString())
        return texteStocke;
    const QString saut = texteStocke.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString texte = brut;
    texte.replace(QChar::ParagraphSeparator, saut);
    return texte.isNull() ? QStringLiteral("") : texte;
}
