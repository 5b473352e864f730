// Opening (with the identity check, the optimisation and the upgrade of older
// files) and closing of a collection file, on the main window's connection.
#pragma once

#include <QString>

// Opens `fichier` in the main window; every outcome is reported to the user.
// Returns true when the collection is open afterwards.
bool OuvrirCollection(const QString& fichier);
// Commits, optimises and disconnects; the main window returns to its first state.
void FermerLaCollection();
// Connects the main window's connection to `fichier` (forced close first).
void ConnecterFichier(const QString& fichier);
