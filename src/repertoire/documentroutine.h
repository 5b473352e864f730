// The routine on screen as a small RTF document for a word processor: the name as
// a centred bold title, the creator in italics, then the four headed texts. The
// document declares code page 1252, so every character outside ASCII is written
// as that code page's byte escape or, outside it, as a Unicode escape.
#pragma once

#include <QByteArray>
#include <QString>

// The user's text made safe for RTF: control characters escaped, the usual French
// letters as code-page escapes, line feeds as paragraph ends.
QString EchapperRTF(const QString& texte);

struct TexteRoutine {
    QString nom;
    QString createur;
    QString description;
    QString preparation;
    QString modus;
    QString remarques;
};

// The document's bytes, each line ended by CR LF.
QByteArray DocumentRoutineRTF(const TexteRoutine& routine);

// Writes the document to `fichier` in full or not at all, then says "Export du
// fichier effectué"; a file that cannot be written is shown as an error with its
// reason (and no note). Returns whether it was written.
bool ExporterRoutineRTF(const QString& fichier, const TexteRoutine& routine);
