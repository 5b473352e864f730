// The CSV export line format shared by every export of the program: a header line,
// then one line per grid row with ";" after every field, no quoting, CR LF line ends,
// UTF-8 without byte-order mark.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class GrilleTexte;

// The bytes of an export: the header line, then rows 1.. of the grid, the given columns.
QByteArray ContenuCSV(const QString& entete, const GrilleTexte* grille, const QList<int>& colonnes);

class QWidget;

// The lists' "Exporter en CSV": asks for the file (filter "Fichier CSV|*.CSV", asking
// before overwriting, no default extension: the name is written as typed) and
// writes it as EcrireExportCSV does; nothing when cancelled.
void ExporterGrilleCSV(QWidget* parent, const QString& entete, const GrilleTexte* grille, const QList<int>& colonnes);

// Writes the file; shows "Export CSV effectué" on success, or the writing error.
// Returns whether the file was written.
bool EcrireExportCSV(const QString& fichier, const QString& entete, const GrilleTexte* grille,
                     const QList<int>& colonnes);
