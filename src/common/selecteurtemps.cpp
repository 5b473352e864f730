/*
 * Shows a stored "HH:mm:ss" text in a QTimeEdit and decides what to write back. Every load goes
 * through Montrer, which raises m_chargement so the timeChanged handler does not set m_modifie,
 * then clears m_modifie. Charger sets m_illisible for a non-blank text that does not parse, and
 * then ValeurAEcrire returns the stored text until the user changes the time.
 */
#include "common/selecteurtemps.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kFormat = QStringLiteral("HH:mm:ss");
}

QTime LireTemps(const QString& texte) { return QTime::fromString(texte.trimmed(), kFormat); }

SelecteurTemps::SelecteurTemps(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(kFormat);
    setTime(QTime(0, 0, 0));
    connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (!m_chargement)
            m_modifie = true;
    });
}

void SelecteurTemps::Montrer(const QTime& t)
{
    m_chargement = true;
    setTime(t);
    m_chargement = false;
    m_modifie = false;
}

void SelecteurTemps::Vider()
{
    m_stocke.clear();
    m_illisible = false;
    Montrer(QTime(0, 0, 0));
}

void SelecteurTemps::Charger(const QString& stocke)
{
    m_stocke = stocke;
    const QTime t = LireTemps(stocke);
    // A blank text is not unreadable: it shows 00:00:00 and is written back as "00:00:00".
    m_illisible = !stocke.trimmed().isEmpty() && !t.isValid();
    if (!m_illisible) {
        Montrer(t.isValid() ? t : QTime(0, 0, 0));
        return;
    }
    // Each number as far as the picker goes: "25:00:00" shows 23:00:00, "99:99:99"
    // 23:59:59; what cannot be read at all shows 00:00:00.
    static const QRegularExpression nombres(QStringLiteral("^\\s*(\\d+)(?::(\\d+))?(?::(\\d+))?"));
    const QRegularExpressionMatch m = nombres.match(stocke);
    int h = 0, mi = 0, s = 0;
    if (m.hasMatch()) {
        // left(4) keeps toInt within range before the clamp; a missing group captures empty text
        // and reads 0, so "7:5" shows 07:05:00.
        h = std::min(m.captured(1).left(4).toInt(), 23);
        mi = std::min(m.captured(2).left(4).toInt(), 59);
        s = std::min(m.captured(3).left(4).toInt(), 59);
    }
    Montrer(QTime(h, mi, s));
}

QString SelecteurTemps::ValeurAEcrire() const
{
    if (m_illisible && !m_modifie)
        return m_stocke;
    return time().toString(kFormat);
}
