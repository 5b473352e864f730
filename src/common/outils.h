// Small routines shared by many windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class GrilleTexte;

extern const QString kPrefixeCheminBase;   // "%%DATABASE_PATH%%\"

QString NettoyerCSV(const QString& texte);
qint64 TailleFichier(const QString& fichier);
// The system's own words for an error number (errno), in the system's language.
QString TexteSysteme(int code);
bool ImageValide(const QString& fichier);
QString EncoderURL(const QString& texte);
void SupprimerLigneGrille(GrilleTexte* grille, int ligne);
QString NormaliserDecimal(const QString& texte);
QString NormaliserDecimalOuZero(const QString& texte);
QString VersCheminStocke(const QString& chemin);
QString VersCheminReel(const QString& stocke);
// The same two, with the collection's folder given (the collection's DossierCollection).
QString VersCheminStocke(const QString& chemin, const QString& dossier);
QString VersCheminReel(const QString& stocke, const QString& dossier);
int CompterCaractere(const QString& texte, QChar c);
int DernierePosition(const QString& sousChaine, const QString& texte);
qint64 CalculerProchainId(const QString& table);

// A hint that shows `texte` as it stands (a tooltip renders anything that looks
// like HTML); empty for an empty text.
QString BulleTexte(const QString& texte);
// The text a hint made by BulleTexte shows.
QString TexteDeBulle(const QString& bulle);

// Compares two names the way SQLite's NOCASE collation does: only A-Z and a-z fold.
bool EgalSansCasseAscii(const QString& a, const QString& b);
QString MajusculesAscii(const QString& texte);

// The longest start of `texte` whose UTF-8 form holds at most `octets` bytes; a cut
// that would fall inside a character moves back to that character's start.
QString CouperOctetsUtf8(const QString& texte, int octets);

// The text itself, or the empty text for a null one: a column written from it
// holds '' and never NULL.
inline QString NonNul(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
