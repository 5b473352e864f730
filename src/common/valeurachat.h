// The purchase-value box of the equipment and documentation editors.
//
//   PreparerBoiteValeur(Edit5);
//
// Of the printable characters, only the digits, ",", "." and the locale's decimal
// separator can be typed; Backspace, Delete, Tab, Return and Escape work as in any
// box. Leaving the box turns a text that is no number of the locale
// (once every "." and "," reads as the locale's separator; an empty box included)
// into "0"; a number keeps its text as typed.
#pragma once

#include <QString>

class QLineEdit;

void PreparerBoiteValeur(QLineEdit* boite);
// What leaving the box makes of `texte`.
QString ValeurEnSortie(const QString& texte);
