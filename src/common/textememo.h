// The text of a multi-line box as the user sees it. QPlainTextEdit::toPlainText()
// turns a non-breaking space into a space and a line separator (U+2028) into a
// line feed, and a text loaded with CR LF comes back with LF only: reading a box
// with it rewrites stored texts nobody touched. Every editor loads and reads its
// boxes through these instead.
#pragma once

#include <QString>

class QPlainTextEdit;

// Shows `texte` in the box and remembers it as the stored text.
void ChargerMemo(QPlainTextEdit* memo, const QString& texte);
// Empties the box; the stored text is then the empty text.
inline void ViderMemo(QPlainTextEdit* memo) { ChargerMemo(memo, QString()); }

// The box's text: the stored text itself, byte for byte, while the box shows it
// unchanged; otherwise every character as typed, its line breaks written CR LF
// when the stored text held CR LF, else LF. Never the null text.
QString TexteMemo(const QPlainTextEdit* memo);
