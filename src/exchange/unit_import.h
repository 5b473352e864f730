// Importing an XML exchange file: equipment, documentation and routine records
// written by another collection's export are created in the open collection.
// Records already present (by name) are skipped and noted in the log; authors
// are found by name or created.
#pragma once

#include "common/fenetre.h"
#include "exchange/lecturexml.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// ---- Reading the exchange file (no window needed)

// "1" stays "1"; anything else is "0".
QString NormaliserBooleen(const QString& texte);
// "hh:nn:ss" (first 8 characters of the trimmed text), or "00:00:00".
QString NormaliserDuree(const QString& texte);
// Decodes a picture's Base64 text, ignoring every character outside the Base64
// alphabet. Throws std::runtime_error (with a text for the user) when it cannot be decoded.
QByteArray DecoderImageBase64(const QString& texte);

enum class ExamenFichierImport { Absent, Valide, PasUnExport, Illisible };
// What the file chosen for an import is: missing, an exchange file, XML with
// another root, or not readable as XML (nor within the bounds of the format).
// When it is an exchange file and `document` is given, `document` receives it:
// the file is read once, when chosen.
ExamenFichierImport LireFichierImport(const QString& fichier, NoeudXML* document = nullptr);

struct SectionsImport {
    bool materiels = true;
    bool medias = true;
    bool routines = true;
};

// Creates the records of an exchange file read by LireDocumentXML in the open
// collection, committing after each section read. `marque` is the import mark of
// the new records ("Griser les imports ..."). Every log line goes to `journal`.
// Throws on any failure: the sections committed before it stay, what the
// interrupted section wrote is rolled back.
void ImporterDocumentXML(const NoeudXML& racine, const SectionsImport& sections, bool marque,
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
    // No file chosen: "Importer" disabled and what was read let go.
    void OublierFichier();
    NoeudXML m_document;   // the chosen file as read when chosen
};

extern TImport* Import;
