// Handing files and web addresses to the desktop, and the file dialogs.
// In a scripted run both are recorded or answered instead of shown.
#pragma once

#include <QString>

class QWidget;

// The form of a stored web address that is handed to the browser: blanks, control
// and non-ASCII bytes are percent-encoded, everything else ("?", "=", "&", "#",
// existing "%XX") is kept. An address without a scheme is taken as http. Only
// http and https addresses are accepted: anything else gives an empty result.
QString AdresseNavigable(const QString& adresse);

// Opens a web address in the desktop's browser (nothing for an address that
// AdresseNavigable refuses). Returns whether it was handed over.
bool OuvrirDansNavigateur(const QString& adresse);
// Opens a file with the desktop's default application.
bool OuvrirFichierBureau(const QString& chemin);

// "Fichiers Ombrelis|*.omb" -> "Fichiers Ombrelis (*.omb *.OMB)"; "*.*" -> "*"
QString FiltreQt(const QString& filtre);

QString ChoisirFichierOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                             const QString& extensionDefaut = QString());
// `extensionDefaut` is added to a typed name whose file name holds no dot (and the
// overwrite question is about that name); empty, the name is taken as typed.
QString ChoisirFichierEnregistrer(QWidget* parent, const QString& titre, const QString& filtre,
                                  const QString& extensionDefaut, bool confirmerEcrasement = true);
QString ChoisirDossier(QWidget* parent, const QString& titre);
