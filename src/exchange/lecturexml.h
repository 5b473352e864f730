// Reading an exchange file for the import. The file is streamed: what the
// import's reading rules look at (the root, its children, theirs: the records,
// and the records' fields with their text) is handed on record by record, and
// nothing but one record is held, with the first field of each name only (the
// rules look at no other). An XML parser grows with the square of the
// attributes of one element, so a hostile file is refused by a linear scan of
// its bytes, which sees every byte before the parser does.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <functional>
#include <limits>
#include <QList>
#include <QString>

// The exchange format nests four levels deep (root, section, record, field) and
// puts at most one attribute on an element. These bounds leave room for a file
// edited by hand and stop a file built to freeze the parser.
inline constexpr int kProfondeurMaxXML = 16;
inline constexpr int kAttributsMaxXML = 16;
// A parser holds a piece of markup (a tag with its attribute values, a comment, a
// processing instruction, a document type declaration) whole until its end: one
// longer than any exchange file needs is refused before it is held. Texts are not
// markup: they are read in pieces.
inline constexpr qsizetype kBalisageMaxXML = qsizetype(16) << 20;

// The byte scan, fed piece by piece: false from the first element or piece of
// markup beyond a bound on. It does not check that the XML is well formed.
class BornesXML {
public:
    explicit BornesXML(int profondeurMax = kProfondeurMaxXML, int attributsMax = kAttributsMaxXML)
        : m_profondeurMax(profondeurMax), m_attributsMax(attributsMax)
    {
    }
    bool Lire(const char* octets, qsizetype n);
    bool DansLesLimites() const { return m_ok; }

private:
    enum class Etat { Texte, Chevron, Commentaire, Cdata, Instruction, FinBalise, Balise, Declaration };
    enum class EtatDeclaration { Normal, Guillemet, Chevron, Commentaire, Instruction };
    void Octet(char c);
    void OctetDeclaration(char c);

    int m_profondeurMax;
    int m_attributsMax;
    bool m_ok = true;
    Etat m_etat = Etat::Texte;
    EtatDeclaration m_declaration = EtatDeclaration::Normal;
    QByteArray m_vu;         // the bytes after '<' while what follows is not yet known
    int m_suite = 0;         // '-', ']' or '?' just seen before a possible end
    char m_guillemet = 0;    // the quote of the value being read, 0 outside values
    char m_dernier = 0;      // the last byte of a start tag that was neither blank nor inside quotes
    int m_attributs = 0;
    int m_niveau = 0;        // '<' open inside a declaration
    int m_profondeur = 0;
    qsizetype m_balisage = 0;   // the bytes of the piece of markup being read
};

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
    // A field read as bytes (ParcoursXML::cleOctets) has its text here as UTF-8
    // instead of in `texte`, or nothing and `tropLong` when it went beyond the bound.
    QByteArray octets;
    bool tropLong = false;
};

// The document element of `octets` with all its sections, read by the readers
// below. Throws std::runtime_error when the bytes are beyond the bounds or are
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
// The plain form the export writes is read by the fast reader below (when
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

// The bytes the fast reader reads from its source at a time.
inline constexpr qsizetype kBlocLectureXML = qsizetype(1) << 20;
// The fast reader alone: the same calls as the general reader, as it reads, while
// the source is in the plain form; false where it is not (at a block of `bloc`
// bytes that holds a byte not allowed in XML or goes beyond the bounds, which is
// not read at all; at other markup; at the source's end too soon; at a read
// error), what was handed on before staying handed on and `racine` left alone.
// It holds the block, the markup being read and the record being built.
bool ParcourirXMLSimple(QIODevice& source, const ParcoursXML& parcours, NoeudXML& racine,
                        qsizetype bloc = kBlocLectureXML);

// Whole documents held in memory, for small files and for checking the stream:
// the general reader is ParcourirXML over the bytes with every section kept and
// `formeSimple` false; the simple reader is ParcourirXMLSimple, which reads the
// plain form that the export writes straight from the characters, on its own,
// and gives false, leaving `racine` alone, on anything else (a document type,
// processing instructions, other encodings, faults), which the general reader
// then reads or refuses. The two must read the same tree.
bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine);
NoeudXML LireDocumentXMLGeneral(const QByteArray& octets);

// The text of the first child of `noeud` whose name equals `nom` with the letters
// A-Z folded; the empty text (never a null string) when there is none.
QString LireNoeud(const NoeudXML& noeud, const QString& nom);
bool NoeudExiste(const NoeudXML& noeud, const QString& nom);
// The first child whose name equals `nom` with the letters A-Z folded, or null.
const NoeudXML* PremierEnfant(const NoeudXML& noeud, const QString& nom);
// The first child named exactly `nom`, or null.
const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom);
