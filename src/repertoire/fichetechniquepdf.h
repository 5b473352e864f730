// The technical sheet of an act as a landscape PDF for the stage crew: a general
// page, the soundtrack pages (9 a page) and the running order of the cues
// ("CONDUITE", 3 a page). It prints what is stored in the open collection.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Writes sheet `idFiche` to `fichier` and says "Fiche technique générée !". A file
// that cannot be written is shown as an error with its reason (and no note); a cue
// picture that cannot be read stops the export the same way. Returns whether the
// file was written.
bool ExporterFicheTechniquePDF(const QString& fichier, qint64 idFiche);

// The document itself, as bytes (what the function above writes).
QByteArray DocumentFicheTechnique(qint64 idFiche);
