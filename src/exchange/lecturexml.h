// Reading an exchange file for the import. The file is read once, in one pass,
// into the little that the import's reading rules look at: the root, its
// children, theirs (the records) and the records' fields with their text.
// A general DOM costs far more on large files and grows with the square of the
// nesting depth and of the attributes of one element, so a hostile file is
// refused by a linear scan of its bytes before any XML parser sees it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The exchange format nests four levels deep (root, section, record, field) and
// puts at most one attribute on an element. These bounds leave room for a file
// edited by hand and stop a file built to freeze the parser.
inline constexpr int kProfondeurMaxXML = 16;
inline constexpr int kAttributsMaxXML = 16;

// True when no element of `octets` nests deeper than `profondeurMax` levels and
// none carries more than `attributsMax` attributes. A linear scan that stops at
// the first element beyond a bound; it does not check that the XML is well formed.
bool XMLDansLesLimites(const QByteArray& octets, int profondeurMax = kProfondeurMaxXML,
                       int attributsMax = kAttributsMaxXML);

// An element, or a processing instruction (named after its target, with neither
// text nor children: the reading rules see it as a node of that name).
struct NoeudXML {
    QString nom;               // as written, prefix included
    QString cle;               // `nom` with the letters a-z upper-cased
    QString texte;             // every text below it, for the fields of a record only
    QList<NoeudXML> enfants;   // elements and processing instructions, for the root, sections and records
};

// The document element of `octets` as described above. Throws std::runtime_error
// when the bytes are beyond the bounds or are not well-formed XML.
NoeudXML LireDocumentXML(const QByteArray& octets);
// Its two readers, each alone (the bounds are not checked here). The plain form
// that the export writes is read straight from the characters, many times faster;
// the simple reader gives false, and leaves `racine` alone, on anything else (a
// document type, processing instructions, other encodings, faults), which the
// general reader, a standard XML parser, then reads or refuses.
bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine);
NoeudXML LireDocumentXMLGeneral(const QByteArray& octets);

// The text of the first child of `noeud` whose name equals `nom` with the letters
// A-Z folded; the empty text (never a null string) when there is none.
QString LireNoeud(const NoeudXML& noeud, const QString& nom);
bool NoeudExiste(const NoeudXML& noeud, const QString& nom);
// The first child named exactly `nom`, or null.
const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom);
