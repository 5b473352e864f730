// Opening (with the identity check, the optimisation and the upgrade of older
// files) and closing of a collection file, on the main window's connection.
#pragma once

#include "common/basedonnees.h"

#include <QString>

// Opens `fichier` in the main window; every outcome is reported to the user.
// Returns true when the collection is open afterwards.
bool OuvrirCollection(const QString& fichier);
// Whether the open checks the file's structure after its optimisation, so that
// damage the VACUUM copies as it is gets reported (on; the benchmark turns it off
// to measure what the check costs).
extern bool VerifierALOuverture;
// Commits, optimises and disconnects; the main window returns to its first state.
void FermerLaCollection();
// Connects the main window's connection to `fichier` (forced close first). Only a
// new collection creates its file; opening one never leaves a file behind.
void ConnecterFichier(const QString& fichier, ModeOuverture mode = ModeOuverture::Existant);
