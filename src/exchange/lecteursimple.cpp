#include "exchange/lecteursimple.h"

#include "exchange/lecturexmlinterne.h"

#include <QBuffer>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <utility>

using namespace LectureXML;

namespace {

// The longest start or end tag the fast reader holds (beyond it the general
// reader decides), so that an unclosed quote never makes it hold the file.
constexpr qsizetype kBaliseMax = 1 << 20;

// How many of the `n` bytes at `u` are whole characters that may stand in an
// XML document (valid UTF-8, no control character but tab and line ends, neither
// U+FFFE nor U+FFFF); a character cut by the end of the bytes is left for later.
// -1 when a byte may not stand there.
qsizetype CaracteresPermis(const unsigned char* u, qsizetype n)
{
    constexpr quint64 kHaut = 0x8080808080808080ULL;
    constexpr quint64 kEspace = 0x2020202020202020ULL;
    qsizetype i = 0;
    while (i < n) {
        // Eight plain ASCII bytes at a time: neither a high bit nor a byte below
        // the space (a borrow may flag a byte wrongly; it is then looked at alone).
        while (i + 8 <= n) {
            quint64 x;
            std::memcpy(&x, u + i, 8);
            if ((x & kHaut) || ((x - kEspace) & ~x & kHaut))
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned c = u[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return -1;
            ++i;
            continue;
        }
        int longueur;
        unsigned bas = 0x80, haut = 0xBF;   // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            longueur = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            longueur = 3;
            if (c == 0xE0)
                bas = 0xA0;
            else if (c == 0xED)
                haut = 0x9F;   // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            longueur = 4;
            if (c == 0xF0)
                bas = 0x90;
            else if (c == 0xF4)
                haut = 0x8F;   // nothing beyond U+10FFFF
        } else {
            return -1;
        }
        for (int k = 1; k < longueur && i + k < n; ++k) {
            const unsigned s = u[i + k];
            if (k == 1 ? (s < bas || s > haut) : (s < 0x80 || s > 0xBF))
                return -1;
        }
        if (i + longueur > n)
            break;
        if (c == 0xEF && u[i + 1] == 0xBF && (u[i + 2] & 0xFE) == 0xBE)
            return -1;
        i += longueur;
    }
    return i;
}

// Reads the plain form that the export writes (UTF-8, elements, attributes,
// text, comments, CDATA, the five predefined entities and character references)
// straight from the bytes, handing the records on as the general reader does:
// markup is ASCII, and only the texts of the fields wanted are turned into
// strings. The source is read in blocks; the bytes already read are dropped at
// each new block, so that nothing is held but the markup or the piece of text
// being read and the record being built. Anything else, and anything not well
// formed, makes it stop with false, and the general parser then decides.
class LecteurSimple {
public:
    LecteurSimple(QIODevice& source, const ParcoursXML& parcours, qsizetype bloc)
        : m_source(source), m_parcours(parcours), m_bloc(std::max<qsizetype>(bloc, 1)), m_aiguillage(parcours)
    {
    }

    bool Lire(NoeudXML& racine)
    {
        Assurer(3);
        if (Suit("\xEF\xBB\xBF"))
            m_i += 3;
        if (!Declaration())
            return false;
        bool racineVue = false;
        for (;;) {
            if (m_i >= m_n && !Remplir())
                break;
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
            Assurer(9);
            ++m_i;
            if (Suit("!--")) {
                m_i += 3;
                if (!Commentaire())
                    return false;
            } else if (Suit("![CDATA[")) {
                m_i += 8;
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
                if (!BaliseOuvrante())
                    return false;
            }
        }
        if (!m_lisible || !racineVue || m_profondeur != 0)
            return false;
        racine = m_aiguillage.Racine();
        return true;
    }

private:
    static bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool DebutNom(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool SuiteNom(char c) { return DebutNom(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    // The next block of the source after the bytes from the current one on (those
    // before it are read and dropped); false at the end of the source, or when it
    // cannot be read, goes beyond the bounds or holds a byte that may not stand in
    // XML. A block with such a fault is not read at all: the general reader,
    // reading the source again in smaller blocks, refuses it from a place no
    // earlier, having handed on all that this one has.
    bool Remplir()
    {
        if (m_i > 0) {
            std::memmove(m_tampon.data(), m_tampon.constData() + m_i, size_t(m_brut - m_i));
            m_n -= m_i;
            m_brut -= m_i;
            m_i = 0;
        }
        const qsizetype avant = m_n;
        while (m_n == avant) {
            if (m_fin)
                return false;
            if (m_tampon.size() < m_brut + m_bloc)
                m_tampon.resize(m_brut + m_bloc);
            m_d = m_tampon.constData();
            const qint64 lus = m_source.read(m_tampon.data() + m_brut, m_bloc);
            if (lus <= 0) {
                // An error, or a character cut by the end of the file.
                m_fin = true;
                if (lus < 0 || m_brut > m_n)
                    m_lisible = false;
                return false;
            }
            // The bounds are checked block by block, as the general reader checks
            // them, so that it reads a file beyond them no further than that one would.
            if (!m_bornes.Lire(m_tampon.constData() + m_brut, lus)) {
                m_fin = true;
                m_lisible = false;
                return false;
            }
            m_brut += lus;
            const qsizetype permis =
                CaracteresPermis(reinterpret_cast<const unsigned char*>(m_d) + m_n, m_brut - m_n);
            if (permis < 0) {
                m_fin = true;
                m_lisible = false;
                return false;
            }
            m_n += permis;
        }
        return true;
    }
    // At least `n` bytes from the current one on, unless the source ends first.
    bool Assurer(qsizetype n)
    {
        while (m_n - m_i < n) {
            if (!Remplir())
                return false;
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
        Assurer(40);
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

    // A tag from the current byte (after "<" or "</") to its ">" in the buffer,
    // a ">" inside a quoted value left aside.
    bool GarantirBalise()
    {
        qsizetype vu = 0;
        char guillemet = 0;
        for (;;) {
            for (; m_i + vu < m_n; ++vu) {
                const char c = m_d[m_i + vu];
                if (guillemet) {
                    if (c == guillemet)
                        guillemet = 0;
                } else if (c == '"' || c == '\'') {
                    guillemet = c;
                } else if (c == '>') {
                    return true;
                }
            }
            if (vu > kBaliseMax || !Remplir())
                return false;
        }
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

    // A reference after '&', read from the bytes in the buffer: appends what it
    // stands for to `sortie`.
    bool Reference(const SortieTexte& sortie)
    {
        static const struct {
            const char* nom;
            char c;
        } predefinies[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& p : predefinies) {
            if (Suit(p.nom)) {
                m_i += qsizetype(std::strlen(p.nom));
                sortie.Ascii(p.c);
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
        sortie.Texte(QString::fromUcs4(&code, 1));
        return true;
    }
    // The most bytes a reference takes after its '&': "#x" with seven digits and ';', and a margin.
    static constexpr qsizetype kReferenceMax = 12;

    // Where the text being read goes: the field being read of a record wanted.
    SortieTexte Sortie()
    {
        return m_champ && m_profondeur > kNiveauChamp ? SortieTexte(m_aiguillage.ChampOuvert(), m_parcours)
                                                      : SortieTexte();
    }

    // A text up to the next markup (or the end of the file, which the caller
    // then sees), line ends made LF as XML reads them, references replaced.
    bool Texte()
    {
        SortieTexte sortie = Sortie();
        int crochets = 0;   // the ']' just before, as written: "]]>" may not stand in a text
        for (;;) {
            if (m_i >= m_n && !Remplir())
                return true;
            const char* d = m_d;
            const char* p = d + m_i;
            const char* chevron = static_cast<const char*>(std::memchr(p, '<', size_t(m_n - m_i)));
            const char* fin = chevron ? chevron : d + m_n;
            const auto n = size_t(fin - p);
            // Most texts hold nothing that needs a look: taken whole.
            if (!std::memchr(p, '&', n) && !std::memchr(p, ']', n) && !(sortie.Active() && std::memchr(p, '\r', n))
                && !(crochets >= 2 && n > 0 && *p == '>')) {
                sortie.Utf8(p, fin);
                m_i = fin - d;
                if (n > 0)
                    crochets = 0;
            } else {
                const char* debut = p;
                bool suite = false;   // a reference or a line end that may go on past the bytes in the buffer
                while (p < fin) {
                    const char c = *p;
                    if (c == ']') {
                        ++crochets;
                        ++p;
                        continue;
                    }
                    if (c == '>' && crochets >= 2)
                        return false;
                    crochets = 0;
                    if (c == '&') {
                        if (!chevron && d + m_n - p <= kReferenceMax) {
                            suite = true;
                            break;
                        }
                        sortie.Utf8(debut, p);
                        m_i = p + 1 - d;
                        if (!Reference(sortie))
                            return false;
                        p = debut = d + m_i;
                        continue;
                    }
                    if (c == '\r' && sortie.Active()) {
                        if (!chevron && p + 1 == fin) {
                            suite = true;
                            break;
                        }
                        sortie.Utf8(debut, p);
                        sortie.Ascii('\n');
                        ++p;
                        if (p < fin && *p == '\n')
                            ++p;
                        debut = p;
                        continue;
                    }
                    ++p;
                }
                sortie.Utf8(debut, p);
                m_i = p - d;
                if (suite) {
                    // The bytes after it are read first, as far as the file goes.
                    Assurer(kReferenceMax + 1);
                    if (m_d[m_i] == '&') {
                        ++m_i;
                        if (!Reference(sortie))
                            return false;
                    } else {
                        sortie.Ascii('\n');
                        ++m_i;
                        if (m_i < m_n && m_d[m_i] == '\n')
                            ++m_i;
                    }
                }
            }
            if (m_i < m_n && m_d[m_i] == '<')
                return true;
        }
    }

    // After "<!--": up to its end, the first "--" closing it.
    bool Commentaire()
    {
        for (;;) {
            if (m_i >= m_n && !Remplir())
                return false;
            const void* tiret = std::memchr(m_d + m_i, '-', size_t(m_n - m_i));
            if (!tiret) {
                m_i = m_n;
                continue;
            }
            m_i = static_cast<const char*>(tiret) - m_d;
            if (!Assurer(2))
                return false;
            if (m_d[m_i + 1] == '-') {
                if (!Assurer(3) || m_d[m_i + 2] != '>')
                    return false;
                m_i += 3;
                return true;
            }
            ++m_i;
        }
    }

    // After "<![CDATA[": its text, line ends made LF, up to "]]>".
    bool Cdata()
    {
        SortieTexte sortie = Sortie();
        for (;;) {
            if (m_i >= m_n && !Remplir())
                return false;
            const char* debut = m_d + m_i;
            const char* fin = m_d + m_n;
            const char* p = debut;
            while (p < fin && *p != ']' && *p != '\r')
                ++p;
            sortie.Utf8(debut, p);
            m_i = p - m_d;
            if (p == fin)
                continue;
            if (*p == '\r') {
                if (!Assurer(2))
                    return false;
                sortie.Ascii('\n');
                m_i += m_d[m_i + 1] == '\n' ? 2 : 1;
                continue;
            }
            if (!Assurer(3))
                return false;
            if (m_d[m_i + 1] == ']' && m_d[m_i + 2] == '>') {
                m_i += 3;
                return true;
            }
            sortie.Ascii(']');
            ++m_i;
        }
    }

    bool BaliseFermante()
    {
        QByteArrayView nom;
        if (!GarantirBalise() || m_ouverts.isEmpty() || !Nom(nom)
            || nom != QByteArrayView(m_noms_ouverts).sliced(m_ouverts.last()))
            return false;
        Blancs();
        if (m_i >= m_n || m_d[m_i] != '>')
            return false;
        ++m_i;
        m_aiguillage.Fermer(m_profondeur);
        m_noms_ouverts.truncate(m_ouverts.takeLast());
        --m_profondeur;
        return true;
    }

    bool BaliseOuvrante()
    {
        QByteArrayView nom;
        if (!GarantirBalise() || !Nom(nom))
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
                    if (!Reference(SortieTexte()))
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
        // The name is kept before anything is handed on: the buffer is not read again meanwhile.
        if (!vide) {
            m_ouverts.append(m_noms_ouverts.size());
            m_noms_ouverts.append(nom.data(), nom.size());
        }
        const bool champ = m_aiguillage.Ouvrir(profondeur, nom);
        if (profondeur == kNiveauChamp + 1)
            m_champ = champ;
        if (vide)
            m_aiguillage.Fermer(profondeur);
        else
            m_profondeur = profondeur;
        return true;
    }

    QIODevice& m_source;
    const ParcoursXML& m_parcours;
    const qsizetype m_bloc;
    QByteArray m_tampon;      // bytes [0, m_brut) read, of which [0, m_n) are whole characters allowed in XML
    const char* m_d = nullptr;
    qsizetype m_n = 0;
    qsizetype m_brut = 0;
    qsizetype m_i = 0;        // the next byte to read
    bool m_fin = false;       // nothing more to read from the source
    bool m_lisible = true;    // false: the source failed, went beyond the bounds or held a byte not allowed in XML
    BornesXML m_bornes;
    int m_profondeur = 0;
    QByteArray m_noms_ouverts;   // the names of the open elements, one after the other
    QList<qsizetype> m_ouverts;  // where each begins in it
    bool m_champ = false;        // the field being read is kept (the first of its name)
    Aiguillage m_aiguillage;
};

} // namespace

bool ParcourirXMLSimple(QIODevice& source, const ParcoursXML& parcours, NoeudXML& racine, qsizetype bloc)
{
    NoeudXML lue;
    if (!LecteurSimple(source, parcours, bloc).Lire(lue))
        return false;
    racine = std::move(lue);
    return true;
}

bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine)
{
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    NoeudXML lue;
    ParcoursXML parcours;
    parcours.section = [&](const NoeudXML& enfant, bool) {
        lue.enfants.append(enfant);
        return true;
    };
    parcours.record = [&](const NoeudXML& record) { lue.enfants.last().enfants.append(record); };
    NoeudXML seule;
    if (!ParcourirXMLSimple(tampon, parcours, seule))
        return false;
    seule.enfants = std::move(lue.enfants);
    racine = std::move(seule);
    return true;
}
