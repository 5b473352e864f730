// Importing an XML exchange file: equipment, documentation and routine records
// written by another collection's export are created in the open collection.
// Records already present (by name) are skipped and noted in the log; authors
// are found by name or created.
#pragma once

#include "common/fenetre.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QCheckBox;
class QDomNode;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// ---- Reading the exchange file (no window needed)

// The text of the first child of `noeud` whose name, trimmed, equals `nom` with
// the letters A-Z folded; empty when there is none.
QString LireNoeud(const QDomNode& noeud, const QString& nom);
bool NoeudExiste(const QDomNode& noeud, const QString& nom);
// "1" stays "1"; anything else is "0".
QString NormaliserBooleen(const QString& texte);
// "hh:nn:ss" (first 8 characters of the trimmed text), or "00:00:00".
QString NormaliserDuree(const QString& texte);
// Decodes a picture's Base64 text, ignoring every character outside the Base64
// alphabet. Throws std::runtime_error (with a text for the user) when it cannot be decoded.
QByteArray DecoderImageBase64(const QString& texte);

enum class ExamenFichierImport { Absent, Valide, PasUnExport, Illisible };
// What the file chosen for an import is: missing, an exchange file, XML with
// another root, or not readable as XML.
ExamenFichierImport ExaminerFichierImport(const QString& fichier);

struct SectionsImport {
    bool materiels = true;
    bool medias = true;
    bool routines = true;
};

// Creates the records of the exchange file `fichier` in the open collection,
// committing after each section read. `marque` is the import mark of the new
// records ("Griser les imports ..."). Every log line goes to `journal`.
// Throws on any failure; what was written before it stays.
void ImporterFichierXML(const QString& fichier, const SectionsImport& sections, bool marque,
                        const std::function<void(const QString&)>& journal);

// ---- The window

class TImport : public FenetreModale {
    Q_OBJECT
public:
    TImport();

    QCheckBox* CheckBox1;   // "Matériel"
    QCheckBox* CheckBox2;   // "Ressources documentaires"
    QCheckBox* CheckBox3;   // "Routines"
    QCheckBox* CheckBox4;   // the import mark
    QLineEdit* Edit1;       // the chosen file
    QPushButton* Button3;   // "Choisir ..."
    QPushButton* Button2;   // "Importer"
    QPushButton* Button1;   // "Fermer"
    QPlainTextEdit* Memo1;  // the log

    void Button3Click();
    void CheckBox1Change();
    void Button2Click();
    void Button1Click();

private:
    bool UneSectionCochee() const;
};

extern TImport* Import;
