// Our own CSV reader, for the imports: ";" between fields, double quotes around a
// field that holds the separator, a quote or a line break ("" inside stands for
// one quote), lines ending in CR LF, LF or CR, empty lines skipped.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class ErreurCSV : public std::runtime_error {
public:
    explicit ErreurCSV(const QString& texte) : std::runtime_error(texte.toStdString()) {}
};

// The text of a file's bytes. A file that starts with a UTF-16 byte-order mark is
// UTF-16 (little- or big-endian as the mark says). Otherwise a UTF-8 mark at the
// start is dropped and each line is decoded on its own: a line of valid UTF-8 as
// UTF-8, any other as Windows-1252, the code page that spreadsheets save in on
// French systems, so that accents survive.
QString DecoderTexteCSV(const QByteArray& octets);

// The lines of `texte`, each as its fields (not trimmed). A quote that is never
// closed throws ErreurCSV.
QList<QStringList> LireLignesCSV(const QString& texte, QChar separateur = u';');

// A whole file: its lines and its column count (the fields of its widest line).
struct DocumentCSV {
    QList<QStringList> lignes;
    int colonnes = 0;
    // Field `i` (0-based) of line `ligne`, trimmed; empty (never null) when the line
    // is shorter.
    QString Champ(int ligne, int i) const;
};

// Reads and decodes the file; throws ErreurCSV when it cannot be read or a quote
// is left open.
DocumentCSV ChargerFichierCSV(const QString& fichier, QChar separateur = u';');
