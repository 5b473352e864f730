// Handing files and web addresses to the desktop, and the file dialogs.
// In a scripted run both are recorded or answered instead of shown.
#pragma once

#include <QString>

class QWidget;

// The form of a stored web address that is handed to the browser: a host beyond
// ASCII in its international form (xn--...), then blanks, control and non-ASCII
// bytes percent-encoded, everything else ("?", "=", "&", "#", existing "%XX") kept.
// An address without a scheme is taken as http. Only http and https addresses
// with a host that Qt accepts are taken: anything else gives an empty result.
QString AdresseNavigable(const QString& adresse);

// Opens a web address in the desktop's browser. An address that AdresseNavigable
// refuses, or that the desktop does not take, is reported in a warning that shows
// it; a blank one does nothing. Returns whether it was handed over.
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
