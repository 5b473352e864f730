// Importing an XML exchange file: equipment, documentation and routine records
// written by another collection's export are created in the open collection.
// Records already present (by name) are skipped and noted in the log; authors
// are found by name or created.
#pragma once

#include "common/fenetre.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
// The longest picture text the import reads, in bytes. The editors store pictures
// below 1,100,000 bytes, whose text is under 1.5 MB; this leaves more than ten
// times that for pictures that came in through earlier imports, and keeps a file
// holding a picture far beyond anything a collection is made of (one SQLite
// could not even store) from being read into memory: such a picture is refused
// as one that cannot be decoded, before its checksum, and the record gets the placeholder.
inline constexpr qsizetype kTexteImageMaxXML = qsizetype(16) << 20;
// Decodes a picture's Base64 text, given as its UTF-8 bytes, ignoring every
// character outside the Base64 alphabet. Throws std::runtime_error (with a text
// for the user) when it cannot be decoded.
QByteArray DecoderImageBase64(const QByteArray& texte);

enum class ExamenFichierImport { Absent, Valide, PasUnExport, Illisible };
// What the file chosen for an import is: missing, an exchange file, XML with
// another root, or not readable as XML (nor within the bounds of the format).
// One streaming pass over the whole file; nothing of it is kept but, in
// `sections` when given, the names of the root's children that name a section
// exactly ("materiels", "medias", "routines"), each once, in the file's order,
// and in `formeSimple` whether the file is in the plain form the export writes
// (read to its end by the fast reader).
ExamenFichierImport LireFichierImport(const QString& fichier, QStringList* sections = nullptr,
                                      bool* formeSimple = nullptr);

struct SectionsImport {
    bool materiels = true;
    bool medias = true;
    bool routines = true;
};

// Creates the records of the exchange file `fichier` in the open collection,
// reading it again in a streaming pass and writing each record as it is read,
// committing after each section read. `presentes` are the sections the file held
// when it was checked (LireFichierImport): a file whose sections stand in the
// export's order is then read once, whichever of them it holds. `marque` is the import mark of the new
// records ("Griser les imports ..."). Every log line goes to `journal`.
// `formeSimple` is what the check found: false, the file is read by the general
// reader alone, as it was checked; true, the fast reader reads it, the general
// one taking over where the file is no longer in the plain form.
// Throws on any failure, a file that can no longer be read or is no longer well
// formed included: the sections committed before it stay, what the interrupted
// section wrote is rolled back.
void ImporterFichierXML(const QString& fichier, const QStringList& presentes, const SectionsImport& sections,
                        bool marque, const std::function<void(const QString&)>& journal,
                        bool formeSimple = true);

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
    // No file chosen: "Importer" disabled.
    void OublierFichier();
    QStringList m_sections;   // the sections of the chosen file, as checked
    bool m_formeSimple = true; // the chosen file was in the plain form when checked
};

extern TImport* Import;
