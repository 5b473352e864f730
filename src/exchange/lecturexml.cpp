#include "exchange/lecturexml.h"

#include "common/outils.h"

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

bool Commence(const QByteArray& o, qsizetype i, const char* motif)
{
    const qsizetype n = qsizetype(std::strlen(motif));
    return i + n <= o.size() && std::memcmp(o.constData() + i, motif, size_t(n)) == 0;
}

// The index just past `fin` searched from `i`, or -1 when the bytes end first.
qsizetype Apres(const QByteArray& o, qsizetype i, const char* fin)
{
    const qsizetype p = o.indexOf(fin, i);
    return p < 0 ? -1 : p + qsizetype(std::strlen(fin));
}

// Past the '>' that closes the declaration whose "<!" ends at `i` (a document
// type with its internal subset, or any other): quoted literals, comments and
// processing instructions inside it are skipped whole.
qsizetype ApresDeclaration(const QByteArray& o, qsizetype i)
{
    int niveau = 1;
    while (i >= 0 && i < o.size()) {
        const char c = o[i];
        if (c == '"' || c == '\'') {
            const qsizetype fin = o.indexOf(c, i + 1);
            i = fin < 0 ? -1 : fin + 1;
        } else if (Commence(o, i, "<!--")) {
            i = Apres(o, i + 4, "-->");
        } else if (Commence(o, i, "<?")) {
            i = Apres(o, i + 2, "?>");
        } else if (c == '<') {
            ++niveau;
            ++i;
        } else if (c == '>') {
            ++i;
            if (--niveau == 0)
                return i;
        } else {
            ++i;
        }
    }
    return -1;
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

bool XMLDansLesLimites(const QByteArray& o, int profondeurMax, int attributsMax)
{
    int profondeur = 0;
    qsizetype i = 0;
    const qsizetype n = o.size();
    // Whatever cannot be scanned to its end is left to the parser, which refuses it.
    while (i >= 0 && i < n) {
        const qsizetype debut = o.indexOf('<', i);
        if (debut < 0)
            break;
        i = debut + 1;
        if (Commence(o, i, "!--")) {
            i = Apres(o, i + 3, "-->");
        } else if (Commence(o, i, "![CDATA[")) {
            i = Apres(o, i + 8, "]]>");
        } else if (Commence(o, i, "?")) {
            i = Apres(o, i + 1, "?>");
        } else if (Commence(o, i, "!")) {
            i = ApresDeclaration(o, i + 1);
        } else if (Commence(o, i, "/")) {
            --profondeur;
            i = Apres(o, i + 1, ">");
        } else {
            // A start tag: its attributes are its '=' outside quoted values.
            int attributs = 0;
            char dernier = 0;
            while (i < n && o[i] != '>') {
                const char c = o[i];
                if (c == '"' || c == '\'') {
                    const qsizetype fin = o.indexOf(c, i + 1);
                    if (fin < 0)
                        return true;
                    i = fin + 1;
                    dernier = c;
                    continue;
                }
                if (c == '=' && ++attributs > attributsMax)
                    return false;
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    dernier = c;
                ++i;
            }
            if (i >= n)
                break;
            ++i;
            if (dernier != '/' && ++profondeur > profondeurMax)
                return false;
        }
    }
    return true;
}

NoeudXML LireDocumentXMLGeneral(const QByteArray& octets)
{
    QXmlStreamReader lecteur(octets);
    // Names are taken as written, prefix included, without namespace checks.
    lecteur.setNamespaceProcessing(false);
    Noms noms;
    NoeudXML racine;
    // The open nodes from the root down to the field level; what lies deeper only adds text to its field.
    QList<NoeudXML*> ouverts;
    int profondeur = 0;

    while (!lecteur.atEnd()) {
        switch (lecteur.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++profondeur;
            // Entities can produce elements that the byte scan did not see.
            if (profondeur > kProfondeurMaxXML || lecteur.attributes().size() > kAttributsMaxXML)
                RefuserHorsLimites();
            const auto& nom = noms(lecteur.qualifiedName());
            if (profondeur == 1) {
                racine.nom = nom.first;
                racine.cle = nom.second;
                ouverts = {&racine};
            } else if (profondeur <= kNiveauChamp + 1) {
                NoeudXML& parent = *ouverts.at(profondeur - 2);
                parent.enfants.append(NoeudXML{nom.first, nom.second, {}, {}});
                ouverts.resize(profondeur - 1);
                ouverts.append(&parent.enfants.last());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --profondeur;
            break;
        case QXmlStreamReader::Characters:
            if (profondeur > kNiveauChamp)
                ouverts.at(kNiveauChamp)->texte += lecteur.text();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (profondeur >= 1 && profondeur <= kNiveauChamp) {
                const auto& nom = noms(lecteur.processingInstructionTarget());
                ouverts.at(profondeur - 1)->enfants.append(NoeudXML{nom.first, nom.second, {}, {}});
            }
            break;
        default:
            break;
        }
    }
    if (lecteur.hasError())
        throw std::runtime_error(lecteur.errorString().toStdString());
    return racine;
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
