/*
 * Sums amounts twice: as a double, and exactly, as an __int128 mantissa scaled by 10^m_echelle. An
 * amount that is not plain digits, has a part over 18 digits, or takes the mantissa past 10^36
 * sets m_deborde, and from then on only the double counts. Texte writes the mantissa with the
 * decimal point put back, and falls back to the double when it has more than 15 significant
 * digits.
 */
#include "common/sommedecimale.h"

#include <QLocale>

namespace {
// 18 digits stay below the range of toULongLong.
constexpr int kChiffresMax = 18;   // of each part of one amount, so that the total stays exact

__int128 puissanceDix(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString generalDouble(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}
} // namespace

void SommeDecimale::Ajouter(const QString& montant)
{
    const QString sep = QLocale().decimalPoint();
    bool ok = false;
    const double valeur = QLocale().toDouble(montant, &ok);
    // An amount the locale cannot read is left out of both totals.
    if (!ok)
        return;
    // The double is always kept up to date, so a later fallback has every amount.
    m_double += valeur;
    if (m_deborde)
        return;

    const qsizetype p = montant.indexOf(sep);
    QString entier = p < 0 ? montant : montant.left(p);
    QString fraction = p < 0 ? QString() : montant.mid(p + sep.size());
    for (const QString* partie : {&entier, &fraction})
        for (const QChar c : *partie)
            if (!c.isDigit() || c.unicode() > u'9') {
                m_deborde = true;   // not the plain form expected: keep the double total
                return;
            }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    while (entier.startsWith(u'0'))
        entier.remove(0, 1);
    if (entier.size() > kChiffresMax || fraction.size() > kChiffresMax) {
        m_deborde = true;
        return;
    }
    const int k = int(fraction.size());
    // Example: a total of 19,99 is mantissa 1999 at scale 2; adding "0,125" (k = 3) makes it 19990
    // at scale 3, then adds 125 to give 20115, that is 20,115.
    if (k > m_echelle) {
        m_mantisse *= puissanceDix(k - m_echelle);
        m_echelle = k;
    }
    const __int128 e = entier.isEmpty() ? 0 : __int128(entier.toULongLong());
    const __int128 f = fraction.isEmpty() ? 0 : __int128(fraction.toULongLong());
    m_mantisse += e * puissanceDix(m_echelle) + f * puissanceDix(m_echelle - k);
    if (m_mantisse > puissanceDix(36))
        m_deborde = true;
}

QString SommeDecimale::Texte() const
{
    if (m_deborde)
        return generalDouble(m_double);
    QString chiffres;
    __int128 m = m_mantisse;
    do {
        chiffres.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    // Padding leaves at least one integer digit: mantissa 5 at scale 2 gives "005", so "0" and
    // "05", shown as 0,05.
    while (chiffres.size() <= m_echelle)
        chiffres.prepend(u'0');
    QString entier = chiffres.left(chiffres.size() - m_echelle);
    QString fraction = chiffres.right(m_echelle);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString significatifs = entier + fraction;
    while (significatifs.startsWith(u'0'))
        significatifs.remove(0, 1);
    // Over 15 significant digits, the text comes from the double in the same 15-digit general
    // format.
    if (significatifs.size() > 15)
        return generalDouble(m_double);
    return fraction.isEmpty() ? entier : entier + QLocale().decimalPoint() + fraction;
}
