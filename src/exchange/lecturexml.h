// Reading an exchange file for the import. The file is streamed: what the
// import's reading rules look at (the root, its children, theirs: the records,
// and the records' fields with their text) is handed on record by record, and
// nothing but one record is held, with the first field of each name only (the
// rules look at no other). An XML parser grows with the square of the
// attributes of one element, so a hostile file is refused by a linear scan of
// its bytes (bornesxml.h), which sees every byte before the parser does. Two
// readers stand behind: a fast one for the plain form the export writes
// (lecteursimple.h), and expat for every other form (lecteurgeneral.h).
#pragma once

#include "exchange/bornesxml.h"

#include <QByteArray>
#include <QIODevice>
#include <functional>
#include <limits>
#include <QList>
#include <QString>

// An element, or a processing instruction (named after its target, with neither
// text nor children: the reading rules see it as a node of that name).
struct NoeudXML {
    QString nom;               // as written, prefix included
    QString cle;               // `nom` with the letters a-z upper-cased
    QString texte;             // every text below it, for the fields of a record only
    QList<NoeudXML> enfants;   // elements and processing instructions, for the root, sections and records
    // A field read as bytes (ParcoursXML::cleOctets) has its text here as UTF-8
    // instead of in `texte`, or nothing and `tropLong` when it went beyond the bound.
    QByteArray octets;
    bool tropLong = false;
};

// The document element of `octets` with all its sections, read by the fast
// reader or, where it stops, by the general one. Throws std::runtime_error when the bytes are beyond the bounds or are
// not well-formed XML.
NoeudXML LireDocumentXML(const QByteArray& octets);
// One streaming pass over `source` with the bounds checked: for every child of
// the root (an element or a processing instruction, named as written) `section`
// says whether its children are wanted, each wanted child (a record: an
// element with its fields, or a processing instruction without any) goes to
// `record` as soon as it is read, and `finSection` (when given) follows the
// last of them, at the end of the section. Returns the root (name and key only). Throws
// std::runtime_error when the source cannot be read, is beyond the bounds or is
// not well-formed XML; what was handed on before stays handed on.
// The plain form the export writes is read by the fast reader (when
// `formeSimple` is left true and the source can be read again from where it
// stood); where that reader stops, on anything else, the general reader reads the
// source again from where it stood, hands on nothing a second time, and goes on
// or refuses as if it had read alone. `*lueSimple` (when given) tells whether the fast reader read it all.
struct ParcoursXML {
    std::function<void(const NoeudXML& racine)> racine;   // at the root's start, when given
    std::function<bool(const NoeudXML& enfant, bool instruction)> section;
    std::function<void(const NoeudXML& record)> record;
    std::function<void()> finSection;
    bool formeSimple = true;   // false: the general reader reads alone
    // The fields whose key is `cleOctets` (none when empty) keep their text as its
    // UTF-8 bytes, up to `octetsMax` bytes: beyond that they keep nothing and are
    // marked too long, and neither reader holds more of that text than the
    // piece being read.
    QString cleOctets;
    qsizetype octetsMax = std::numeric_limits<qsizetype>::max();
};
NoeudXML ParcourirXML(QIODevice& source, const ParcoursXML& parcours, bool* lueSimple = nullptr);

// The bytes the readers read from their source at a time.
inline constexpr qsizetype kBlocLectureXML = qsizetype(1) << 20;

// The text of the first child of `noeud` whose name equals `nom` with the letters
// A-Z folded; the empty text (never a null string) when there is none.
QString LireNoeud(const NoeudXML& noeud, const QString& nom);
bool NoeudExiste(const NoeudXML& noeud, const QString& nom);
// The first child whose name equals `nom` with the letters A-Z folded, or null.
const NoeudXML* PremierEnfant(const NoeudXML& noeud, const QString& nom);
// The first child named exactly `nom`, or null.
const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom);
