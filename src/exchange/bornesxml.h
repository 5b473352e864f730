// The byte scan of an exchange file: the bounds that keep a hostile file from
// freezing a parser, checked on the bytes before any parser sees them.
#pragma once

#include <QByteArray>
#include <QtGlobal>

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
    qsizetype m_balisage = 0;   // the bytes of the piece of markup being read, its '<' included
};

// True when no element of `octets` nests deeper than `profondeurMax` levels and
// none carries more than `attributsMax` attributes. A linear scan that stops at
// the first element beyond a bound; it does not check that the XML is well formed.
bool XMLDansLesLimites(const QByteArray& octets, int profondeurMax = kProfondeurMaxXML,
                       int attributsMax = kAttributsMaxXML);
