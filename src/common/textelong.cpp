#include "common/textelong.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

QString ValeurJournal(const QString& valeur)
{
    if (valeur.size() <= kLongueurJournal)
        return valeur;
    qsizetype coupe = kLongueurJournal;
    // The two halves of a character outside the basic plane stay together.
    if (valeur.at(coupe - 1).isHighSurrogate())
        --coupe;
    return valeur.left(coupe) + QChar(0x2026);
}

namespace {

// Longer than any word: a run of this many characters without a place to break
// is laid out word by word in a time that stays small.
constexpr int kMotLePlusLong = 500;

// A blank where a line may break (a no-break space is not one).
bool Coupure(QChar c)
{
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

bool SuiteTropLongue(const QString& texte)
{
    int suite = 0;
    for (const QChar c : texte) {
        if (Coupure(c))
            suite = 0;
        else if (++suite > kMotLePlusLong)
            return true;
    }
    return false;
}

bool BlocsTropLongs(QTextBlock b, const QTextBlock& dernier)
{
    for (; b.isValid(); b = b.next()) {
        if (SuiteTropLongue(b.text()))
            return true;
        if (b == dernier)
            break;
    }
    return false;
}

} // namespace

void AdapterRetourALaLigne(QPlainTextEdit* boite)
{
    // An empty box breaks anywhere: a text set in one piece can be laid out before
    // the box hears of it (replacing the whole text does so), and must then not be
    // laid out word by word. Once a text is in place, the box decides.
    boite->setWordWrapMode(QTextOption::WrapAnywhere);
    QTextDocument* doc = boite->document();
    QObject::connect(doc, &QTextDocument::contentsChange, boite, [boite, doc](int debut, int retires, int ajoutes) {
        const bool vide = doc->characterCount() <= 1;
        const bool toutRemplace = debut == 0 && ajoutes >= doc->characterCount() - 1;
        if (boite->wordWrapMode() == QTextOption::WrapAnywhere) {
            // Text added to a box that already breaks anywhere leaves it so (a log
            // that grows is not read again); a text set anew or cut is looked at whole.
            if (!vide && (toutRemplace || retires > 0) && !BlocsTropLongs(doc->firstBlock(), doc->lastBlock()))
                boite->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        } else if (vide || BlocsTropLongs(doc->findBlock(debut), doc->findBlock(debut + ajoutes))) {
            boite->setWordWrapMode(QTextOption::WrapAnywhere);
        }
    });
}
