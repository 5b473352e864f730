#include "exchange/bornesxml.h"

#include <cstring>

bool BornesXML::Lire(const char* d, qsizetype n)
{
    for (qsizetype i = 0; i < n && m_ok; ++i) {
        if (m_etat == Etat::Texte) {
            // Most of a file is text: straight to the next markup.
            const void* p = std::memchr(d + i, '<', size_t(n - i));
            if (!p)
                break;
            i = static_cast<const char*>(p) - d;
            m_etat = Etat::Chevron;
            m_vu.clear();
            m_balisage = 1;
            continue;
        }
        // A piece of markup counts each of its bytes once, from its '<' to its '>'
        // whatever its kind, here where they are read: the bytes that the states
        // below read again are not counted again.
        if (m_etat != Etat::Cdata && ++m_balisage > kBalisageMaxXML) {
            m_ok = false;
            break;
        }
        Octet(d[i]);
    }
    return m_ok;
}

// One byte of the scan, in the state the bytes before it left.
void BornesXML::Octet(char c)
{
    switch (m_etat) {
    case Etat::Texte:
        if (c == '<') {
            m_etat = Etat::Chevron;
            m_vu.clear();
            m_balisage = 1;
        }
        return;
    case Etat::Chevron: {
        // What follows '<' is known once its first bytes tell a comment or a CDATA
        // section from the rest; the bytes read so far are then read again as what they begin.
        m_vu.append(c);
        static const QByteArray commentaire("!--"), cdata("![CDATA[");
        if (m_vu == commentaire) {
            m_etat = Etat::Commentaire;
            m_suite = 0;
            return;
        }
        if (m_vu == cdata) {
            m_etat = Etat::Cdata;
            m_suite = 0;
            return;
        }
        if (commentaire.startsWith(m_vu) || cdata.startsWith(m_vu))
            return;
        const QByteArray vu = m_vu;
        qsizetype reprise = 1;
        switch (vu.at(0)) {
        case '?':
            m_etat = Etat::Instruction;
            m_suite = 0;
            break;
        case '!':
            m_etat = Etat::Declaration;
            m_declaration = EtatDeclaration::Normal;
            m_niveau = 1;
            break;
        case '/':
            m_etat = Etat::FinBalise;
            --m_profondeur;
            break;
        default:
            m_etat = Etat::Balise;
            m_guillemet = 0;
            m_dernier = 0;
            m_attributs = 0;
            reprise = 0;
        }
        for (qsizetype k = reprise; k < vu.size() && m_ok; ++k)
            Octet(vu.at(k));
        return;
    }
    case Etat::Commentaire:
    case Etat::Cdata: {
        const char marque = m_etat == Etat::Commentaire ? '-' : ']';
        if (c == marque)
            ++m_suite;
        else if (c == '>' && m_suite >= 2)
            m_etat = Etat::Texte;
        else
            m_suite = 0;
        return;
    }
    case Etat::Instruction:
        if (c == '>' && m_suite)
            m_etat = Etat::Texte;
        else
            m_suite = c == '?';
        return;
    case Etat::FinBalise:
        if (c == '>')
            m_etat = Etat::Texte;
        return;
    case Etat::Balise:
        // A start tag: its attributes are its '=' outside quoted values.
        if (m_guillemet) {
            if (c == m_guillemet) {
                m_guillemet = 0;
                m_dernier = c;
            }
            return;
        }
        if (c == '"' || c == '\'') {
            m_guillemet = c;
            return;
        }
        if (c == '>') {
            m_etat = Etat::Texte;
            if (m_dernier != '/' && ++m_profondeur > m_profondeurMax)
                m_ok = false;
            return;
        }
        if (c == '=' && ++m_attributs > m_attributsMax)
            m_ok = false;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            m_dernier = c;
        return;
    case Etat::Declaration:
        OctetDeclaration(c);
        return;
    }
}

// Inside a declaration (a document type with its internal subset, or any other):
// quoted literals, comments and processing instructions are skipped whole, and
// it ends at the '>' that closes its first '<'.
void BornesXML::OctetDeclaration(char c)
{
    switch (m_declaration) {
    case EtatDeclaration::Normal:
        if (c == '"' || c == '\'') {
            m_guillemet = c;
            m_declaration = EtatDeclaration::Guillemet;
        } else if (c == '<') {
            m_declaration = EtatDeclaration::Chevron;
            m_vu.clear();
        } else if (c == '>' && --m_niveau == 0) {
            m_etat = Etat::Texte;
        }
        return;
    case EtatDeclaration::Guillemet:
        if (c == m_guillemet)
            m_declaration = EtatDeclaration::Normal;
        return;
    case EtatDeclaration::Chevron: {
        m_vu.append(c);
        if (m_vu == "?") {
            m_declaration = EtatDeclaration::Instruction;
            m_suite = 0;
            return;
        }
        if (m_vu == "!--") {
            m_declaration = EtatDeclaration::Commentaire;
            m_suite = 0;
            return;
        }
        if (m_vu == "!" || m_vu == "!-")
            return;
        // A plain '<': one level more, and the bytes after it read as usual
        // (as text once the declaration has ended among them).
        ++m_niveau;
        m_declaration = EtatDeclaration::Normal;
        const QByteArray vu = m_vu;
        for (qsizetype k = 0; k < vu.size() && m_ok; ++k)
            Octet(vu.at(k));
        return;
    }
    case EtatDeclaration::Commentaire:
        if (c == '-')
            ++m_suite;
        else if (c == '>' && m_suite >= 2)
            m_declaration = EtatDeclaration::Normal;
        else
            m_suite = 0;
        return;
    case EtatDeclaration::Instruction:
        if (c == '>' && m_suite)
            m_declaration = EtatDeclaration::Normal;
        else
            m_suite = c == '?';
        return;
    }
}

bool XMLDansLesLimites(const QByteArray& o, int profondeurMax, int attributsMax)
{
    BornesXML bornes(profondeurMax, attributsMax);
    return bornes.Lire(o.constData(), o.size());
}
