// Long texts in the windows: a value shown in a log line is cut to a readable
// length, and a multi-line box stays responsive whatever text it holds.
#pragma once

#include <QString>

class QPlainTextEdit;

// The longest part of a value that a log line shows.
inline constexpr int kLongueurJournal = 1000;

// `valeur` as a log line shows it: its first kLongueurJournal characters followed
// by "…" when it is longer (a character is never split), else the value itself.
// Only the log is cut; what is stored is the value as it was read.
QString ValeurJournal(const QString& valeur);

// To be called on every multi-line box when it is made. Lines break between
// words; but while the box holds a run of text with no blank in it that is too
// long to be a word, lines break anywhere: laying out such a run word by word
// takes a time that grows with the square of its length (a megabyte would take a
// minute), breaking it anywhere a time in proportion. The text is never changed.
void AdapterRetourALaLigne(QPlainTextEdit* boite);
