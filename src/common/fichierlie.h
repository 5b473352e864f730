// A box showing a record's linked file (a path column such as `nom_fichier`):
// the stored value, absolute or "%%DATABASE_PATH%%\" + a path relative to the
// collection's folder, is shown relative with the hint "Ceci est un chemin relatif
// vers le fichier", or absolute with the path itself as hint; a missing file is
// shown red. The windows differ on the hint afterwards: the documentation editor
// swaps it for "Fichier introuvable" (or none) at each check, the routine editor
// keeps the hint its load or chooser set.
//
//   FichierLie fichier{Edit3};
//   fichier.Charger(q.ChampTexte("nom_fichier"));   // load
//   fichier.Verifier();                              // after load, pickers, clears
//   fichier.VerifierCouleur();                       // the same, the hint left alone
//   fichier.Choisir(ChoisirFichierOuvrir(...));      // the chooser's answer
//   fichier.Ouvrir();                                // "Visualiser le fichier"
//   q.ParamTexte(":nom_fichier", fichier.ValeurNomFichier);
#pragma once

#include <QString>

class QLineEdit;

class FichierLie {
public:
    explicit FichierLie(QLineEdit* boite) : m_boite(boite) {}

    QString CheminNomFichier;   // the real path, tested and opened
    QString ValeurNomFichier;   // what is stored

    // Forgets the file: both paths and the box emptied, default colour, no hint.
    void Vider();
    // Forgets the file: both paths and the box emptied; colour and hint left as
    // they were.
    void Oublier();
    // A stored value as loaded.
    void Charger(const QString& stocke);
    // A chosen file (nothing for an empty path or a file that does not exist):
    // stored relative when it lies under the collection's folder (letter case
    // counted), else absolute. The colour is left as it was.
    void Choisir(const QString& chemin);
    // With a non-empty box: default colour and no hint when the file exists, else
    // red with the hint "Fichier introuvable".
    void Verifier();
    // With a non-empty box: default colour when the file exists, else red. The
    // hint is left alone.
    void VerifierCouleur();
    // The box's text red, or in the default colour.
    void Colorer(bool rouge);
    // Opens the file with the desktop's application, or warns "Fichier introuvable".
    void Ouvrir();

private:
    void Afficher(const QString& texte, const QString& bulle);
    QLineEdit* m_boite;
};
