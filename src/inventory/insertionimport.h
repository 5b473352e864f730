// The rows that the CSV imports and the mass import create: every column gets its
// value (empty texts, "0" flags, no supplier, storage place or borrower, the
// "nophoto" placeholder), the id comes from AUTOINCREMENT; each insert is
// committed at once.
#pragma once

#include <QString>
#include <QtGlobal>

class RequeteSql;

struct NouveauMedia {
    QString nom;
    QString description;
    qint64 idAuteur = 0;
    bool livre = false;
    bool ebook = false;
    bool video = false;
    bool fichier = false;
    QString nomFichier;    // already in its stored form
    QString marque;        // the import mark, "1" or "0"
};

void InsererMediaImporte(RequeteSql& q, const NouveauMedia& m);
void InsererMaterielImporte(RequeteSql& q, const QString& nom, const QString& designation,
                            const QString& valeurAchat, const QString& marque);

// RechercherAuteur through the import's remembered answers; an author created
// there is committed at once.
class AuteursConnus;
qint64 AuteurImporte(AuteursConnus& auteurs, const QString& nom, RequeteSql& q);
