// The byte scan of an exchange file: the bounds that keep a hostile file from
// freezing a parser, checked on the bytes before any parser sees them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>
#include <functional>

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
// The text that the references to declared entities make the parser read, in
// bytes, in total per file (BornesXML::CompterEntites): far above anything this
// program writes, whose files declare no entity (the predefined entities and the
// character references they hold are not counted), and no more than one block of
// the file, however much else the file holds.
inline constexpr qint64 kDeveloppementMaxXML = qint64(1) << 20;

// The bound a file goes beyond, each refused for its own reason.
enum class DepassementXML { Aucun, Profondeur, Attributs, Balisage, Developpement, ImbricationEntites };

// What a reference to an entity makes the parser read when that entity opens more
// entities nested in one another than elements may nest, or names itself: the
// parser replaces a reference inside another by calling itself.
inline constexpr qint64 kEntitesImbriqueesXML = -1;

// True for the names of the five entities every XML document has.
bool EntitePredefinie(QByteArrayView nom);

// The byte scan, fed piece by piece: false from the first element or piece of
// markup beyond a bound on. It does not check that the XML is well formed.
class BornesXML {
public:
    explicit BornesXML(int profondeurMax = kProfondeurMaxXML, int attributsMax = kAttributsMaxXML)
        : m_profondeurMax(profondeurMax), m_attributsMax(attributsMax)
    {
    }
    bool Lire(const char* octets, qsizetype n);
    bool DansLesLimites() const { return m_depassement == DepassementXML::Aucun; }
    // The bound the file went beyond, Aucun while it is within them.
    DepassementXML Depassement() const { return m_depassement; }

    // What a reference to the entity named `nom` makes the parser read: the bytes
    // of its replacement text and, in turn, what the references in that text make
    // it read (beyond kDeveloppementMaxXML for one it must not read at all, or
    // kEntitesImbriqueesXML); 0 for a name not declared, which the parser does not
    // replace.
    using TailleEntite = std::function<qint64(QByteArrayView nom)>;
    // From now on, every reference to a declared entity that the parser replaces
    // (in a text, in an attribute value, in the default value an attribute list
    // declares) counts what it makes the parser read, and the file is beyond the
    // bounds once the references hold more than kDeveloppementMaxXML in all. A
    // parser replaces a reference as it reads it, and all those of an attribute
    // value before its handlers hear of the element: only a count made before the
    // parser reads the reference bounds what it produces. A bound on the ratio of
    // what a parser produces to what it reads is no total: a file raises it by
    // holding more (comments, a picture text read past). A reference in a text is
    // also a piece of markup: the parser holds it whole.
    void CompterEntites(TailleEntite taille) { m_taille = std::move(taille); }
    // A declared entity's name is this long: a reference to a longer one names
    // none, and is not kept longer than that.
    void NomDeclare(qsizetype longueur) { m_nomMax = std::max(m_nomMax, longueur); }
    // As Lire, but stops right before a reference that a declaration scanned since
    // the last call may name, and returns the bytes scanned: the parser reads them
    // first, and so knows every entity declared before the reference when
    // `taille` is asked.
    qsizetype Avancer(const char* octets, qsizetype n);

private:
    enum class Etat { Texte, Reference, Chevron, Commentaire, Cdata, Instruction, FinBalise, Balise, Declaration };
    enum class EtatDeclaration { Normal, Guillemet, Chevron, Commentaire, Instruction };
    enum class SuiteReference { Suite, Fin, Autre };
    void Octet(char c);
    void OctetDeclaration(char c);
    void Depasser(DepassementXML d) { m_depassement = d; }
    // One byte of the reference being read (after its '&'): Fin at its ';', once
    // counted; Autre for a byte no reference holds, which the parser refuses there.
    SuiteReference Reference(char c);
    // Whether a '&' read now, in an attribute value, begins a reference the parser replaces.
    bool ReferenceDansUneValeur() const;
    // In a value, whether the byte `c` belongs to a reference (its '&' included).
    bool DansUneReference(char c);

    int m_profondeurMax;
    int m_attributsMax;
    DepassementXML m_depassement = DepassementXML::Aucun;
    Etat m_etat = Etat::Texte;
    EtatDeclaration m_declaration = EtatDeclaration::Normal;
    QByteArray m_vu;         // the bytes after '<' while what follows is not yet known
    int m_suite = 0;         // '-', ']' or '?' just seen before a possible end
    char m_guillemet = 0;    // the quote of the value being read, 0 outside values
    char m_dernier = 0;      // the last byte of a start tag that was neither blank nor inside quotes
    int m_attributs = 0;
    int m_niveau = 0;        // '<' open inside a declaration
    int m_profondeur = 0;
    qsizetype m_balisage = 0;   // the bytes of the piece of markup being read, its '<' included
    TailleEntite m_taille;      // empty: references are not counted
    qint64 m_developpe = 0;     // what the references counted so far make the parser read
    bool m_declarationLue = false;   // a declaration ended since the last call
    bool m_reference = false;   // a reference is being read in a value
    QByteArray m_nom;           // the name of the reference being read
    qsizetype m_nomMax = 0;     // the longest name declared
    QByteArray m_motCle;        // the first letters of the declaration being read inside a document type
    bool m_motCleLu = true;     // ... all of them
};

// True when no element of `octets` nests deeper than `profondeurMax` levels and
// none carries more than `attributsMax` attributes. A linear scan that stops at
// the first element beyond a bound; it does not check that the XML is well formed.
bool XMLDansLesLimites(const QByteArray& octets, int profondeurMax = kProfondeurMaxXML,
                       int attributsMax = kAttributsMaxXML);
