// The XML exchange file: equipment, documentation and routine records written
// by name, with their author's name and, on request, their pictures, so that
// another collection can import them. The window only chooses the file and the
// sections; the document itself is built and written by the functions below.
#pragma once

#include "common/fenetre.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class RequeteSql;

struct OptionsExportXML {
    bool materiels = true;
    bool medias = true;
    bool routines = true;
    bool images = false;
    QString dossierCollection;   // the open collection's folder, with its trailing separator
};

// A value as it goes into the file: every "</" taken out.
QString NettoyerXML(const QString& valeur);
// A stored path as it goes into the file: the collection-folder token replaced by
// the folder, separators those of the platform.
QString CheminExporte(const QString& valeur, const QString& dossier);
// Standard Base64 of a picture's bytes, and the checksum the file carries for it:
// the lower-case hexadecimal MD5 of that Base64 text.
QString EncoderImageBase64(const QByteArray& octets);
QString SommeControleImage(const QString& base64);
// The checksum of the placeholder picture: a record showing it carries no picture.
QString SommeControleImageVide();

// The exchange file for the chosen sections, read through `q` (left closed) and
// written to `ecrire` record by record, as each row is read: declaration, CR LF
// line ends, two blanks per level, text-only elements on one line, empty elements
// as empty-element tags. Nothing but one row and one buffer is held at a time.
// `ecrire` receives the bytes in pieces and throws when it cannot write them;
// database failures are thrown as ErreurBase.
using DestinationXML = std::function<void(const char* octets, qsizetype taille)>;
void EcrireExportXML(RequeteSql* q, const OptionsExportXML& options, const DestinationXML& ecrire);
// The SELECT of each section, in the file's order (equipment, documentation, routines).
QStringList InstructionsExportXML();
// The bytes are handed on in pieces of about this size (larger values go whole).
inline constexpr qsizetype kTamponExportXML = 1 << 16;
// The same into the file `fichier`, replacing it only once everything is written:
// a file that cannot be written, or any failure on the way, keeps the previous
// file and is thrown as a failure carrying the reason.
void ExporterXML(const QString& fichier, RequeteSql* q, const OptionsExportXML& options);

class TExport : public FenetreModale {
    Q_OBJECT
public:
    TExport();

    QCheckBox* CheckBox1;   // "Matériel"
    QCheckBox* CheckBox2;   // "Ressources documentaires"
    QCheckBox* CheckBox3;   // "Routines"
    QCheckBox* CheckBox4;   // "Exporter les images (export plus volumineux)"
    QLineEdit* Edit1;       // the chosen file
    QPushButton* Button3;   // "Choisir ..."
    QPushButton* Button2;   // "Exporter"
    QPushButton* Button1;   // "Fermer"

    void Button3Click();
    void CheckBox1Change();
    void Button2Click();
    void Button1Click();

private:
    bool SectionChoisie() const;
};

extern TExport* Export;
