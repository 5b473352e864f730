#include "exchange/bornesxml.h"

#include <algorithm>
#include <cstring>

bool EntitePredefinie(QByteArrayView nom)
{
    return nom == "amp" || nom == "lt" || nom == "gt" || nom == "quot" || nom == "apos";
}

bool BornesXML::Lire(const char* d, qsizetype n)
{
    for (qsizetype fait = 0; fait < n && DansLesLimites();)
        fait += Avancer(d + fait, n - fait);
    return DansLesLimites();
}

qsizetype BornesXML::Avancer(const char* d, qsizetype n)
{
    m_declarationLue = false;
    const char* const fin = d + n;
    // The next '<' and '&' from where the text was last looked through (`fin`
    // when there is none): each byte is looked at once whatever the text holds.
    const char* chevron = nullptr;
    const char* esperluette = m_taille ? nullptr : fin;
    const auto prochain = [fin](const char*& trouve, const char* p, char c) {
        if (!trouve || trouve < p) {
            const void* q = std::memchr(p, c, size_t(fin - p));
            trouve = q ? static_cast<const char*>(q) : fin;
        }
    };
    qsizetype i = 0;
    while (i < n && DansLesLimites()) {
        if (m_etat == Etat::Texte) {
            // Most of a file is text: straight to the next markup, or reference when they are counted.
            const char* p = d + i;
            prochain(chevron, p, '<');
            prochain(esperluette, p, '&');
            const char* arret = std::min(chevron, esperluette);
            if (arret == fin)
                return n;
            i = arret - d;
            if (arret == esperluette && m_declarationLue)
                return i;
            // Its first byte, which starts the count.
            Octet(d[i]);
            ++i;
            continue;
        }
        if (d[i] == '&' && m_declarationLue && ReferenceDansUneValeur())
            return i;
        // A piece of markup counts each of its bytes once, from its '<' to its '>'
        // whatever its kind, here where they are read: the bytes that the states
        // below read again are not counted again.
        if (m_etat != Etat::Cdata && ++m_balisage > kBalisageMaxXML) {
            Depasser(DepassementXML::Balisage);
            break;
        }
        Octet(d[i]);
        ++i;
    }
    return i;
}

bool BornesXML::ReferenceDansUneValeur() const
{
    if (!m_taille || m_reference)
        return false;
    if (m_etat == Etat::Balise)
        return m_guillemet != 0;
    // In a document type, the default values of attributes; entity values keep
    // their references as they are, to be replaced where the entity is named.
    return m_etat == Etat::Declaration && m_declaration == EtatDeclaration::Guillemet && m_niveau == 2
        && m_motCle == "!ATTLIST";
}

BornesXML::SuiteReference BornesXML::Reference(char c)
{
    if (c == ';') {
        if (!m_nom.isEmpty() && m_nom.front() != '#' && !EntitePredefinie(m_nom)) {
            const qint64 taille = m_taille(m_nom);
            if (taille == kEntitesImbriqueesXML) {
                Depasser(DepassementXML::ImbricationEntites);
            } else {
                m_developpe += std::min(taille, kDeveloppementMaxXML + 1);
                if (m_developpe > kDeveloppementMaxXML)
                    Depasser(DepassementXML::Developpement);
            }
        }
        return SuiteReference::Fin;
    }
    const bool nom = static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '.' || c == '-' || c == '#';
    if (!nom)
        return SuiteReference::Autre;
    if (m_nom.size() <= m_nomMax)
        m_nom.append(c);
    return SuiteReference::Suite;
}

bool BornesXML::DansUneReference(char c)
{
    if (m_reference) {
        const SuiteReference suite = Reference(c);
        m_reference = suite == SuiteReference::Suite;
        if (suite != SuiteReference::Autre)
            return true;
    }
    if (c == '&' && ReferenceDansUneValeur()) {
        m_reference = true;
        m_nom.clear();
        return true;
    }
    return false;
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
        } else if (c == '&' && m_taille) {
            m_etat = Etat::Reference;
            m_nom.clear();
            m_balisage = 1;
        }
        return;
    case Etat::Reference:
        switch (Reference(c)) {
        case SuiteReference::Suite:
            return;
        case SuiteReference::Fin:
            m_etat = Etat::Texte;
            return;
        case SuiteReference::Autre:
            m_etat = Etat::Texte;
            Octet(c);
            return;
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
        for (qsizetype k = reprise; k < vu.size() && DansLesLimites(); ++k)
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
            if (!DansUneReference(c) && c == m_guillemet) {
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
                Depasser(DepassementXML::Profondeur);
            return;
        }
        if (c == '=' && ++m_attributs > m_attributsMax)
            Depasser(DepassementXML::Attributs);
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
        if (!m_motCleLu) {
            m_motCleLu = !((c >= 'A' && c <= 'Z') || (c == '!' && m_motCle.isEmpty())) || m_motCle.size() > 8;
            if (!m_motCleLu)
                m_motCle.append(c);
        }
        if (c == '"' || c == '\'') {
            m_guillemet = c;
            m_declaration = EtatDeclaration::Guillemet;
        } else if (c == '<') {
            m_declaration = EtatDeclaration::Chevron;
            m_vu.clear();
        } else if (c == '>') {
            m_declarationLue = true;
            if (--m_niveau == 0)
                m_etat = Etat::Texte;
        }
        return;
    case EtatDeclaration::Guillemet:
        if (!DansUneReference(c) && c == m_guillemet)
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
        // (as text once the declaration has ended among them), the first of them
        // telling which declaration it is.
        ++m_niveau;
        m_declaration = EtatDeclaration::Normal;
        m_motCle.clear();
        m_motCleLu = false;
        const QByteArray vu = m_vu;
        for (qsizetype k = 0; k < vu.size() && DansLesLimites(); ++k)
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
