#include "exchange/lecturexml.h"

#include "common/outils.h"

#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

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

private:
    QHash<QString, std::pair<QString, QString>> m_noms;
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
    constexpr int kNiveauChamp = 3;
    int profondeur = 0;

    while (!lecteur.atEnd()) {
        switch (lecteur.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++profondeur;
            // Entities can produce elements that the byte scan did not see.
            if (profondeur > kProfondeurMaxXML || lecteur.attributes().size() > kAttributsMaxXML)
                throw std::runtime_error("Le fichier imbrique trop profondément ses éléments ou leur donne trop d'attributs.");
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
// straight from the characters. Anything else, and anything not well formed, is
// handed over to the general parser, which then decides.
class LecteurSimple {
public:
    explicit LecteurSimple(const QString& texte) : m_d(texte.constData()), m_n(texte.size()) {}

    bool Lire(NoeudXML& racine)
    {
        if (!Declaration())
            return false;
        bool racineVue = false;
        while (m_i < m_n) {
            if (m_d[m_i] != u'<') {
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
            if (Suit(u"!--")) {
                if (!Commentaire())
                    return false;
            } else if (Suit(u"![CDATA[")) {
                if (m_profondeur == 0 || !Cdata())
                    return false;
            } else if (m_i < m_n && (m_d[m_i] == u'!' || m_d[m_i] == u'?')) {
                return false;
            } else if (m_i < m_n && m_d[m_i] == u'/') {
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
    static bool Blanc(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    static bool DebutNom(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    }
    static bool SuiteNom(QChar c) { return DebutNom(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; }

    bool Suit(QStringView motif) const
    {
        return m_n - m_i >= motif.size() && QStringView(m_d + m_i, motif.size()) == motif;
    }
    void Blancs()
    {
        while (m_i < m_n && Blanc(m_d[m_i]))
            ++m_i;
    }

    bool Declaration()
    {
        static const char16_t* const formes[] = {
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", u"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
            u"<?xml version=\"1.0\"?>"};
        if (!Suit(u"<?"))
            return true;
        for (const char16_t* f : formes) {
            const QStringView forme(f);
            if (Suit(forme)) {
                m_i += forme.size();
                return true;
            }
        }
        return false;
    }

    // A name: ASCII letters, digits, '_', '-' and '.'; any other name goes to the general parser.
    bool Nom(QStringView& nom)
    {
        const qsizetype debut = m_i;
        if (m_i >= m_n || !DebutNom(m_d[m_i]))
            return false;
        while (m_i < m_n && SuiteNom(m_d[m_i]))
            ++m_i;
        if (m_i < m_n && (m_d[m_i].unicode() >= 0x80 || m_d[m_i] == u':'))
            return false;
        nom = QStringView(m_d + debut, m_i - debut);
        return true;
    }

    // A reference after '&': appends what it stands for to `sortie` (when given).
    bool Reference(QString* sortie)
    {
        static const struct {
            const char16_t* nom;
            char16_t c;
        } predefinies[] = {{u"amp;", u'&'}, {u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"apos;", u'\''}};
        for (const auto& p : predefinies) {
            if (Suit(p.nom)) {
                m_i += QStringView(p.nom).size();
                if (sortie)
                    sortie->append(QChar(p.c));
                return true;
            }
        }
        if (!Suit(u"#"))
            return false;
        ++m_i;
        const bool hexa = m_i < m_n && m_d[m_i] == u'x';
        if (hexa)
            ++m_i;
        char32_t code = 0;
        int chiffres = 0;
        while (m_i < m_n && m_d[m_i] != u';') {
            const char16_t c = m_d[m_i].unicode();
            int v = -1;
            if (c >= u'0' && c <= u'9')
                v = c - u'0';
            else if (hexa && c >= u'a' && c <= u'f')
                v = c - u'a' + 10;
            else if (hexa && c >= u'A' && c <= u'F')
                v = c - u'A' + 10;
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

    static bool CaracterePermis(QChar c)
    {
        const char16_t u = c.unicode();
        return u >= 0x20 ? u < 0xFFFE : (u == u'\t' || u == u'\n' || u == u'\r');
    }

    // Plain characters from `debut` to `fin` into `sortie`, line ends made LF as XML reads them.
    static void AjouterLignes(QString* sortie, const QChar* debut, const QChar* fin)
    {
        if (!sortie)
            return;
        for (const QChar* p = debut; p < fin; ++p) {
            if (*p != u'\r')
                continue;
            sortie->append(debut, p - debut);
            sortie->append(u'\n');
            if (p + 1 < fin && p[1] == u'\n')
                ++p;
            debut = p + 1;
        }
        sortie->append(debut, fin - debut);
    }

    QString* Sortie() { return m_profondeur > kNiveauChamp ? &m_ouverts[kNiveauChamp]->texte : nullptr; }

    bool Texte()
    {
        QString* sortie = Sortie();
        qsizetype debut = m_i;
        while (m_i < m_n && m_d[m_i] != u'<') {
            const QChar c = m_d[m_i];
            if (c == u'&') {
                AjouterLignes(sortie, m_d + debut, m_d + m_i);
                ++m_i;
                if (!Reference(sortie))
                    return false;
                debut = m_i;
                continue;
            }
            if (c == u'>' && m_i >= 2 && m_d[m_i - 1] == u']' && m_d[m_i - 2] == u']' && m_i - 2 >= debut)
                return false;
            if (!CaracterePermis(c))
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
            if (!CaracterePermis(m_d[m_i]))
                return false;
            if (m_d[m_i] == u'-' && m_d[m_i + 1] == u'-') {
                if (m_i + 2 >= m_n || m_d[m_i + 2] != u'>')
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
            if (m_d[m_i] == u']' && m_d[m_i + 1] == u']' && m_d[m_i + 2] == u'>') {
                AjouterLignes(Sortie(), m_d + debut, m_d + m_i);
                m_i += 3;
                return true;
            }
            if (!CaracterePermis(m_d[m_i]))
                return false;
        }
        return false;
    }

    bool BaliseFermante()
    {
        QStringView nom;
        if (m_pile.isEmpty() || !Nom(nom) || nom != m_pile.last())
            return false;
        Blancs();
        if (m_i >= m_n || m_d[m_i] != u'>')
            return false;
        ++m_i;
        m_pile.removeLast();
        --m_profondeur;
        return true;
    }

    bool BaliseOuvrante(NoeudXML& racine)
    {
        QStringView nom;
        if (!Nom(nom))
            return false;
        QList<QStringView> attributs;
        for (;;) {
            const qsizetype avant = m_i;
            Blancs();
            if (m_i >= m_n)
                return false;
            if (m_d[m_i] == u'>' || m_d[m_i] == u'/')
                break;
            QStringView attribut;
            if (m_i == avant || !Nom(attribut) || attributs.contains(attribut)
                || attributs.size() >= kAttributsMaxXML)
                return false;
            attributs.append(attribut);
            Blancs();
            if (m_i >= m_n || m_d[m_i] != u'=')
                return false;
            ++m_i;
            Blancs();
            if (m_i >= m_n || (m_d[m_i] != u'"' && m_d[m_i] != u'\''))
                return false;
            const QChar guillemet = m_d[m_i++];
            while (m_i < m_n && m_d[m_i] != guillemet) {
                if (m_d[m_i] == u'<' || !CaracterePermis(m_d[m_i]))
                    return false;
                if (m_d[m_i] == u'&') {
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
        const bool vide = m_d[m_i] == u'/';
        if (vide && (m_i + 1 >= m_n || m_d[m_i + 1] != u'>'))
            return false;
        m_i += vide ? 2 : 1;

        const int profondeur = m_profondeur + 1;
        if (profondeur > kProfondeurMaxXML)
            return false;
        NoeudXML* noeud = nullptr;
        const auto& n = m_noms(nom);
        if (profondeur == 1) {
            racine.nom = n.first;
            racine.cle = n.second;
            noeud = &racine;
        } else if (profondeur <= kNiveauChamp + 1) {
            NoeudXML& parent = *m_ouverts.at(profondeur - 2);
            parent.enfants.append(NoeudXML{n.first, n.second, {}, {}});
            noeud = &parent.enfants.last();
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

    static constexpr int kNiveauChamp = 3;
    const QChar* m_d;
    qsizetype m_n;
    qsizetype m_i = 0;
    int m_profondeur = 0;
    QList<QStringView> m_pile;
    QList<NoeudXML*> m_ouverts;
    Noms m_noms;
};

} // namespace

bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8(octets);
    if (utf8.hasError())
        return false;
    NoeudXML lu;
    if (!LecteurSimple(texte).Lire(lu))
        return false;
    racine = std::move(lu);
    return true;
}

NoeudXML LireDocumentXML(const QByteArray& octets)
{
    if (!XMLDansLesLimites(octets))
        throw std::runtime_error("Le fichier imbrique trop profondément ses éléments ou leur donne trop d'attributs.");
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
