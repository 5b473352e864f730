#include "exchange/lecturexml.h"

#include "common/outils.h"

#include <QBuffer>
#include <QHash>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// The level of a record's fields (the root is 1): deeper elements only add their text.
constexpr int kNiveauChamp = 3;

[[noreturn]] void RefuserHorsLimites()
{
    throw std::runtime_error("Le fichier imbrique trop profondément ses éléments ou leur donne trop d'attributs.");
}

// The names seen in a file are few: each is kept once with its folded form.
class Noms {
public:
    const std::pair<QString, QString>& operator()(QStringView nom)
    {
        const QString texte = nom.toString();
        auto it = m_noms.find(texte);
        if (it == m_noms.end())
            it = m_noms.insert(texte, {texte, MajusculesAscii(texte)});
        return it.value();
    }

    // The same from the bytes of an ASCII name. A file names few elements, in the same
    // order record after record: the names met first are looked up where the last
    // one was found, without building a string.
    const std::pair<QString, QString>& operator()(QByteArrayView nom)
    {
        const qsizetype n = m_recents.size();
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype j = (m_suivant + k) % n;
            if (m_recents.at(j).first == nom) {
                m_suivant = j + 1;
                return m_recents.at(j).second;
            }
        }
        const auto& paire = (*this)(QStringView(QString::fromLatin1(nom)));
        if (n < kRecents) {
            m_recents.append({nom.toByteArray(), paire});
            m_suivant = 0;
        }
        return paire;
    }

private:
    static constexpr qsizetype kRecents = 64;
    QHash<QString, std::pair<QString, QString>> m_noms;
    QList<std::pair<QByteArray, std::pair<QString, QString>>> m_recents;
    qsizetype m_suivant = 0;
};

} // namespace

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
            continue;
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

qint64 SourceBornee::readData(char* data, qint64 taille)
{
    if (m_arret)
        return 0;
    const qint64 n = m_source->read(data, taille);
    if (n < 0) {
        m_erreur = true;
        m_arret = true;
        return 0;
    }
    // The bytes of an element beyond the bounds are never handed on.
    if (n > 0 && !m_bornes.Lire(data, n)) {
        m_arret = true;
        return 0;
    }
    return n;
}

bool XMLDansLesLimites(const QByteArray& o, int profondeurMax, int attributsMax)
{
    BornesXML bornes(profondeurMax, attributsMax);
    return bornes.Lire(o.constData(), o.size());
}

NoeudXML ParcourirXML(QIODevice& source, const ParcoursXML& parcours)
{
    SourceBornee bornee(&source);
    QXmlStreamReader lecteur(&bornee);
    // Names are taken as written, prefix included, without namespace checks.
    lecteur.setNamespaceProcessing(false);
    Noms noms;
    NoeudXML racine;
    NoeudXML record;       // the record being read, when its section is wanted
    bool voulue = false;   // the children of the current section are wanted
    int profondeur = 0;
    const auto noeud = [&](QStringView nom) {
        const auto& n = noms(nom);
        return NoeudXML{n.first, n.second, {}, {}};
    };

    while (!lecteur.atEnd()) {
        switch (lecteur.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profondeur;
            // Entities can produce elements that the byte scan did not see.
            if (profondeur > kProfondeurMaxXML || lecteur.attributes().size() > kAttributsMaxXML)
                RefuserHorsLimites();
            if (profondeur == 1) {
                racine = noeud(lecteur.qualifiedName());
                if (parcours.racine)
                    parcours.racine(racine);
            } else if (profondeur == 2) {
                voulue = parcours.section && parcours.section(noeud(lecteur.qualifiedName()), false);
            } else if (voulue && profondeur == kNiveauChamp) {
                record = noeud(lecteur.qualifiedName());
            } else if (voulue && profondeur == kNiveauChamp + 1) {
                record.enfants.append(noeud(lecteur.qualifiedName()));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (voulue && profondeur == kNiveauChamp) {
                parcours.record(record);
                record = {};
            } else if (voulue && profondeur == 2) {
                voulue = false;
                if (parcours.finSection)
                    parcours.finSection();
            }
            --profondeur;
            break;
        case QXmlStreamReader::Characters:
            // Below a field, every text belongs to it.
            if (voulue && profondeur > kNiveauChamp)
                record.enfants.last().texte += lecteur.text();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (profondeur == 1) {
                if (parcours.section)
                    parcours.section(noeud(lecteur.processingInstructionTarget()), true);
            } else if (voulue && profondeur == 2) {
                parcours.record(noeud(lecteur.processingInstructionTarget()));
            } else if (voulue && profondeur == kNiveauChamp) {
                record.enfants.append(noeud(lecteur.processingInstructionTarget()));
            }
            break;
        default:
            break;
        }
    }
    if (bornee.HorsLimites())
        RefuserHorsLimites();
    if (bornee.ErreurLecture())
        throw std::runtime_error(source.errorString().toStdString());
    if (lecteur.hasError())
        throw std::runtime_error(lecteur.errorString().toStdString());
    return racine;
}

NoeudXML LireDocumentXMLGeneral(const QByteArray& octets)
{
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    NoeudXML racine;
    ParcoursXML parcours;
    // Every section is wanted: the whole tree is kept.
    parcours.section = [&](const NoeudXML& enfant, bool instruction) {
        racine.enfants.append(enfant);
        return !instruction;
    };
    parcours.record = [&](const NoeudXML& record) { racine.enfants.last().enfants.append(record); };
    NoeudXML lue = ParcourirXML(tampon, parcours);
    lue.enfants = std::move(racine.enfants);
    return lue;
}

// ---------------------------------------------------------------- the simple form

namespace {

// Reads the plain form that the export writes (UTF-8, elements, attributes,
// text, comments, CDATA, the five predefined entities and character references)
// straight from the bytes: markup is ASCII, and only the texts of fields are
// turned into strings. Anything else, and anything not well formed, is handed
// over to the general parser, which then decides.
class LecteurSimple {
public:
    explicit LecteurSimple(const QByteArray& octets) : m_d(octets.constData()), m_n(octets.size()) {}

    bool Lire(NoeudXML& racine)
    {
        if (!CaracteresPermis())
            return false;
        if (Suit("\xEF\xBB\xBF"))
            m_i += 3;
        if (!Declaration())
            return false;
        bool racineVue = false;
        while (m_i < m_n) {
            if (m_d[m_i] != '<') {
                // Outside the root only blanks may stand.
                if (m_profondeur == 0) {
                    if (!Blanc(m_d[m_i]))
                        return false;
                    ++m_i;
                    continue;
                }
                if (!Texte())
                    return false;
                continue;
            }
            ++m_i;
            if (Suit("!--")) {
                if (!Commentaire())
                    return false;
            } else if (Suit("![CDATA[")) {
                if (m_profondeur == 0 || !Cdata())
                    return false;
            } else if (m_i < m_n && (m_d[m_i] == '!' || m_d[m_i] == '?')) {
                return false;
            } else if (m_i < m_n && m_d[m_i] == '/') {
                ++m_i;
                if (!BaliseFermante())
                    return false;
            } else {
                if (m_profondeur == 0 && racineVue)
                    return false;
                racineVue = true;
                if (!BaliseOuvrante(racine))
                    return false;
            }
        }
        return racineVue && m_profondeur == 0;
    }

private:
    static bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool DebutNom(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool SuiteNom(char c) { return DebutNom(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    // Every character may stand in an XML document: valid UTF-8, no control
    // character but tab and line ends, neither U+FFFE nor U+FFFF. One pass over
    // the bytes, decoding a slice at a time into the same small buffer.
    bool CaracteresPermis() const
    {
        for (qsizetype i = 0; i < m_n; ++i) {
            const auto c = static_cast<unsigned char>(m_d[i]);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c == 0xEF && i + 2 < m_n && static_cast<unsigned char>(m_d[i + 1]) == 0xBF
                && (static_cast<unsigned char>(m_d[i + 2]) & 0xFE) == 0xBE)
                return false;
        }
        constexpr qsizetype kTranche = 1 << 16;
        QVarLengthArray<QChar, kTranche> tampon(kTranche);
        for (qsizetype i = 0; i < m_n;) {
            // Slices end before a character's first byte, never inside it.
            qsizetype fin = std::min(i + kTranche, m_n);
            while (fin < m_n && fin > i && (static_cast<unsigned char>(m_d[fin]) & 0xC0) == 0x80)
                --fin;
            if (fin == i)
                return false;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            utf8.appendToBuffer(tampon.data(), QByteArrayView(m_d + i, fin - i));
            if (utf8.hasError())
                return false;
            i = fin;
        }
        return true;
    }

    bool Suit(const char* motif) const
    {
        const auto n = qsizetype(std::strlen(motif));
        return m_n - m_i >= n && std::memcmp(m_d + m_i, motif, size_t(n)) == 0;
    }
    void Blancs()
    {
        while (m_i < m_n && Blanc(m_d[m_i]))
            ++m_i;
    }

    bool Declaration()
    {
        static const char* const formes[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\"?>"};
        if (!Suit("<?"))
            return true;
        for (const char* f : formes) {
            if (Suit(f)) {
                m_i += qsizetype(std::strlen(f));
                return true;
            }
        }
        return false;
    }

    // A name: ASCII letters, digits, '_', '-' and '.'; any other name goes to the general parser.
    bool Nom(QByteArrayView& nom)
    {
        const qsizetype debut = m_i;
        if (m_i >= m_n || !DebutNom(m_d[m_i]))
            return false;
        while (m_i < m_n && SuiteNom(m_d[m_i]))
            ++m_i;
        if (m_i < m_n && (static_cast<unsigned char>(m_d[m_i]) >= 0x80 || m_d[m_i] == ':'))
            return false;
        nom = QByteArrayView(m_d + debut, m_i - debut);
        return true;
    }

    // A reference after '&': appends what it stands for to `sortie` (when given).
    bool Reference(QString* sortie)
    {
        static const struct {
            const char* nom;
            char c;
        } predefinies[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& p : predefinies) {
            if (Suit(p.nom)) {
                m_i += qsizetype(std::strlen(p.nom));
                if (sortie)
                    sortie->append(QLatin1Char(p.c));
                return true;
            }
        }
        if (!Suit("#"))
            return false;
        ++m_i;
        const bool hexa = m_i < m_n && m_d[m_i] == 'x';
        if (hexa)
            ++m_i;
        char32_t code = 0;
        int chiffres = 0;
        while (m_i < m_n && m_d[m_i] != ';') {
            const char c = m_d[m_i];
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (hexa && c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (hexa && c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            if (v < 0 || ++chiffres > 7)
                return false;
            code = code * (hexa ? 16 : 10) + char32_t(v);
            ++m_i;
        }
        if (chiffres == 0 || m_i >= m_n)
            return false;
        ++m_i;
        const bool permis = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
            || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!permis)
            return false;
        if (sortie)
            sortie->append(QString::fromUcs4(&code, 1));
        return true;
    }

    // The bytes from `debut` to `fin` into `sortie`, line ends made LF as XML reads them.
    static void AjouterLignes(QString* sortie, const char* debut, const char* fin)
    {
        if (!sortie)
            return;
        for (const char* p = debut; p < fin; ++p) {
            if (*p != '\r')
                continue;
            sortie->append(QString::fromUtf8(debut, p - debut));
            sortie->append(u'\n');
            if (p + 1 < fin && p[1] == '\n')
                ++p;
            debut = p + 1;
        }
        if (fin > debut)
            sortie->append(QString::fromUtf8(debut, fin - debut));
    }

    QString* Sortie() { return m_profondeur > kNiveauChamp ? &m_ouverts[kNiveauChamp]->texte : nullptr; }

    bool Texte()
    {
        QString* sortie = Sortie();
        qsizetype debut = m_i;
        while (m_i < m_n && m_d[m_i] != '<') {
            const char c = m_d[m_i];
            if (c == '&') {
                AjouterLignes(sortie, m_d + debut, m_d + m_i);
                ++m_i;
                if (!Reference(sortie))
                    return false;
                debut = m_i;
                continue;
            }
            if (c == '>' && m_i - 2 >= debut && m_d[m_i - 1] == ']' && m_d[m_i - 2] == ']')
                return false;
            ++m_i;
        }
        AjouterLignes(sortie, m_d + debut, m_d + m_i);
        return true;
    }

    bool Commentaire()
    {
        m_i += 3;
        for (; m_i + 1 < m_n; ++m_i) {
            if (m_d[m_i] == '-' && m_d[m_i + 1] == '-') {
                if (m_i + 2 >= m_n || m_d[m_i + 2] != '>')
                    return false;
                m_i += 3;
                return true;
            }
        }
        return false;
    }

    bool Cdata()
    {
        m_i += 8;
        const qsizetype debut = m_i;
        for (; m_i + 2 < m_n; ++m_i) {
            if (m_d[m_i] == ']' && m_d[m_i + 1] == ']' && m_d[m_i + 2] == '>') {
                AjouterLignes(Sortie(), m_d + debut, m_d + m_i);
                m_i += 3;
                return true;
            }
        }
        return false;
    }

    bool BaliseFermante()
    {
        QByteArrayView nom;
        if (m_pile.isEmpty() || !Nom(nom) || nom != m_pile.last())
            return false;
        Blancs();
        if (m_i >= m_n || m_d[m_i] != '>')
            return false;
        ++m_i;
        m_pile.removeLast();
        --m_profondeur;
        return true;
    }

    bool BaliseOuvrante(NoeudXML& racine)
    {
        QByteArrayView nom;
        if (!Nom(nom))
            return false;
        QVarLengthArray<QByteArrayView, kAttributsMaxXML> attributs;
        for (;;) {
            const qsizetype avant = m_i;
            Blancs();
            if (m_i >= m_n)
                return false;
            if (m_d[m_i] == '>' || m_d[m_i] == '/')
                break;
            QByteArrayView attribut;
            if (m_i == avant || !Nom(attribut) || attributs.contains(attribut)
                || attributs.size() >= kAttributsMaxXML)
                return false;
            attributs.append(attribut);
            Blancs();
            if (m_i >= m_n || m_d[m_i] != '=')
                return false;
            ++m_i;
            Blancs();
            if (m_i >= m_n || (m_d[m_i] != '"' && m_d[m_i] != '\''))
                return false;
            const char guillemet = m_d[m_i++];
            while (m_i < m_n && m_d[m_i] != guillemet) {
                if (m_d[m_i] == '<')
                    return false;
                if (m_d[m_i] == '&') {
                    ++m_i;
                    if (!Reference(nullptr))
                        return false;
                } else {
                    ++m_i;
                }
            }
            if (m_i >= m_n)
                return false;
            ++m_i;
        }
        const bool vide = m_d[m_i] == '/';
        if (vide && (m_i + 1 >= m_n || m_d[m_i + 1] != '>'))
            return false;
        m_i += vide ? 2 : 1;

        const int profondeur = m_profondeur + 1;
        if (profondeur > kProfondeurMaxXML)
            return false;
        NoeudXML* noeud = nullptr;
        if (profondeur <= kNiveauChamp + 1) {
            const auto& n = m_noms(nom);
            if (profondeur == 1) {
                racine.nom = n.first;
                racine.cle = n.second;
                noeud = &racine;
            } else {
                NoeudXML& parent = *m_ouverts.at(profondeur - 2);
                parent.enfants.append(NoeudXML{n.first, n.second, {}, {}});
                noeud = &parent.enfants.last();
            }
        }
        if (!vide) {
            m_profondeur = profondeur;
            m_pile.append(nom);
            if (noeud) {
                m_ouverts.resize(profondeur - 1);
                m_ouverts.append(noeud);
            }
        }
        return true;
    }

    const char* m_d;
    qsizetype m_n;
    qsizetype m_i = 0;
    int m_profondeur = 0;
    QList<QByteArrayView> m_pile;
    QList<NoeudXML*> m_ouverts;
    Noms m_noms;
};

} // namespace

bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine)
{
    NoeudXML lu;
    if (!LecteurSimple(octets).Lire(lu))
        return false;
    racine = std::move(lu);
    return true;
}

NoeudXML LireDocumentXML(const QByteArray& octets)
{
    if (!XMLDansLesLimites(octets))
        RefuserHorsLimites();
    NoeudXML racine;
    if (LireDocumentXMLSimple(octets, racine))
        return racine;
    return LireDocumentXMLGeneral(octets);
}

namespace {

// `cle` (already folded) against `nom` folded A-Z, without building the folded copy.
bool MemeCle(const QString& cle, const QString& nom)
{
    if (cle.size() != nom.size())
        return false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != cle.at(i).unicode())
            return false;
    }
    return true;
}

const NoeudXML* PremierEnfant(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (MemeCle(e.cle, nom))
            return &e;
    }
    return nullptr;
}

} // namespace

QString LireNoeud(const NoeudXML& noeud, const QString& nom)
{
    const NoeudXML* e = PremierEnfant(noeud, nom);
    return e && !e->texte.isNull() ? e->texte : QStringLiteral("");
}

bool NoeudExiste(const NoeudXML& noeud, const QString& nom) { return PremierEnfant(noeud, nom) != nullptr; }

const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (e.nom == nom)
            return &e;
    }
    return nullptr;
}
