// A total of amounts added exactly as decimals: 1,000 items at 19,99 make 19990,
// not 19990,0000000001. The amounts are the texts that NormaliserDecimalOuZero
// gives (digits and the locale's decimal separator).
#pragma once

#include <QString>

class SommeDecimale {
public:
    void Ajouter(const QString& montant);
    // The total as a general-format number: at most 15 significant digits, the
    // locale's decimal separator, no thousands separator, no trailing zeros.
    QString Texte() const;

private:
    __int128 m_mantisse = 0;   // the total times 10^m_echelle
    int m_echelle = 0;
    bool m_deborde = false;    // beyond the exact range: the total goes on as a double
    double m_double = 0;
};
