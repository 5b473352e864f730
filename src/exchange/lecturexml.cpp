#include "exchange/lecturexml.h"

#include "common/outils.h"

#include <QBuffer>
#include <QHash>
#include <QVarLengthArray>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <exception>
#include <expat.h>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// The level of a record's fields (the root is 1): deeper elements only add their text.
constexpr int kNiveauChamp = 3;

[[noreturn]] void RefuserHorsLimites()
{
    throw std::runtime_error("Le fichier imbrique trop profondément ses éléments ou leur donne trop d'attributs.");
}

// Where the text of a field being read goes: nowhere (a record not wanted, an
// attribute), the field's string, or its UTF-8 bytes for a field read as bytes.
// Bytes are kept up to the bound the pass sets: a text beyond it keeps none, the
// field is marked too long, and the rest of the text is read past without being held.
class SortieTexte {
public:
    SortieTexte() = default;
    SortieTexte(NoeudXML& champ, const ParcoursXML& parcours)
    {
        if (!parcours.cleOctets.isEmpty() && champ.cle == parcours.cleOctets) {
            m_champ = &champ;
            m_max = parcours.octetsMax;
        } else {
            m_texte = &champ.texte;
        }
    }
    bool Active() const { return m_texte || m_champ; }

    // Whole UTF-8 characters.
    void Utf8(const char* debut, const char* fin) const
    {
        if (fin == debut)
            return;
        if (m_texte) {
            if (m_texte->isEmpty())
                *m_texte = QString::fromUtf8(debut, fin - debut);
            else
                m_texte->append(QString::fromUtf8(debut, fin - debut));
        } else if (m_champ) {
            Octets(debut, fin - debut);
        }
    }
    void Ascii(char c) const
    {
        if (m_texte)
            m_texte->append(QLatin1Char(c));
        else if (m_champ)
            Octets(&c, 1);
    }
    void Texte(QStringView t) const
    {
        if (m_texte) {
            m_texte->append(t);
        } else if (m_champ && !m_champ->tropLong) {
            // UTF-8 takes at least a byte for each UTF-16 unit: a text already too
            // long is not converted first.
            if (t.size() > m_max - m_champ->octets.size()) {
                Octets(nullptr, t.size());
                return;
            }
            const QByteArray u = t.toUtf8();
            Octets(u.constData(), u.size());
        }
    }

private:
    void Octets(const char* d, qsizetype n) const
    {
        if (m_champ->tropLong)
            return;
        if (n > m_max - m_champ->octets.size()) {
            m_champ->tropLong = true;
            m_champ->octets = QByteArray();
            return;
        }
        m_champ->octets.append(d, n);
    }

    QString* m_texte = nullptr;
    NoeudXML* m_champ = nullptr;
    qsizetype m_max = 0;
};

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

    // The same from the UTF-8 bytes of a name. A file names few elements, in the same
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
        const auto& paire = (*this)(QStringView(QString::fromUtf8(nom)));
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

// Adds `champ` to the fields of `record` unless a field of the same name (letters
// A-Z folded) is there already: the reading rules look at the first field of a
// name only, so the others are passed over, their text with them. False when passed over.
bool AjouterChamp(NoeudXML& record, NoeudXML&& champ)
{
    for (const NoeudXML& e : record.enfants) {
        if (e.cle == champ.cle)
            return false;
    }
    record.enfants.append(std::move(champ));
    return true;
}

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
            m_balisage = 0;
            continue;
        }
        Octet(d[i]);
    }
    return m_ok;
}

// One byte of the scan, in the state the bytes before it left.
void BornesXML::Octet(char c)
{
    if (m_etat != Etat::Texte && m_etat != Etat::Cdata && ++m_balisage > kBalisageMaxXML) {
        m_ok = false;
        return;
    }
    switch (m_etat) {
    case Etat::Texte:
        if (c == '<') {
            m_etat = Etat::Chevron;
            m_vu.clear();
            m_balisage = 0;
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

namespace {

// The general reader: expat, fed block by block through the byte scan. It hands
// texts on in pieces, so that a text is held only where it is kept (a field of a
// record wanted, the first of its name), within the bound of a field read as
// bytes; it reads a document type without fetching anything, and refuses an
// entity expanded beyond reason. Encodings other than those expat decodes the
// way the toolkit does (UTF-8, UTF-16, ISO-8859-1) are decoded by the toolkit
// into UTF-8 first.
class LecteurGeneral {
public:
    LecteurGeneral(QIODevice& source, const ParcoursXML& parcours) : m_source(source), m_parcours(parcours) {}

    NoeudXML Lire()
    {
        // The encoding is settled by the XML declaration: where it names one that
        // the toolkit decodes otherwise, the bytes read so far are read again
        // through its decoder, nothing having been handed on before.
        if (!Passe(QString()) && !Passe(QString(m_encodage)))
            throw std::runtime_error("Codage non pris en charge.");
        return m_racine;
    }

private:
    // One pass from the start of the source (the bytes kept while the encoding was
    // not settled read again first); false when it must be read again through `encodage`.
    bool Passe(const QString& encodage)
    {
        struct Liberer {
            XML_Parser p;
            ~Liberer() { XML_ParserFree(p); }
        };
        const bool decode = !encodage.isEmpty();
        XML_Parser p = XML_ParserCreate(decode ? "UTF-8" : nullptr);
        if (!p)
            throw std::bad_alloc();
        const Liberer liberer{p};
        m_p = p;
        m_decode = decode;
        m_encodage.clear();
        m_recommencer = false;
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &LecteurGeneral::Debut, &LecteurGeneral::Fin);
        XML_SetCharacterDataHandler(p, &LecteurGeneral::Texte);
        XML_SetProcessingInstructionHandler(p, &LecteurGeneral::Instruction);
        XML_SetXmlDeclHandler(p, &LecteurGeneral::Declaration);
        XML_SetUnknownEncodingHandler(p, &LecteurGeneral::EncodageInconnu, this);
        XML_SetEntityDeclHandler(p, &LecteurGeneral::Entite);
        QStringDecoder decodeur;
        if (decode) {
            decodeur = QStringDecoder(encodage.toLatin1().constData());
            if (!decodeur.isValid())
                throw std::runtime_error("Codage non pris en charge : " + encodage.toStdString());
        }
        // A second pass reads the bytes kept first, then the source on; nothing is kept any more.
        qsizetype relu = 0;
        if (decode)
            m_fixe = true;
        for (;;) {
            QByteArrayView bloc;
            qint64 lus = 0;
            char* tampon = nullptr;
            if (relu < m_debut.size()) {
                bloc = QByteArrayView(m_debut).sliced(relu, std::min(kBlocLectureXML, m_debut.size() - relu));
                relu += bloc.size();
                lus = bloc.size();
            } else {
                if (decode) {
                    m_debut = QByteArray();
                    relu = 0;
                    m_lu.resize(kBlocLectureXML);
                    tampon = m_lu.data();
                } else {
                    tampon = static_cast<char*>(XML_GetBuffer(p, int(kBlocLectureXML)));
                    if (!tampon)
                        throw std::bad_alloc();
                }
                lus = m_source.read(tampon, kBlocLectureXML);
                if (lus < 0)
                    throw std::runtime_error(m_source.errorString().toStdString());
                // The bytes of an element beyond the bounds are never parsed.
                if (!m_bornes.Lire(tampon, lus))
                    RefuserHorsLimites();
                if (!m_fixe)
                    m_debut.append(tampon, lus);
                bloc = QByteArrayView(tampon, lus);
                // A file in UTF-8 is refused from the block that holds a byte
                // sequence UTF-8 does not allow, nothing of that block handed on.
                if (!decode) {
                    if (!m_codageVu) {
                        m_codageVu = true;
                        m_utf8 = EnUtf8(bloc);
                    }
                    if (m_utf8) {
                        if (const QString verifie = m_verification(bloc); m_verification.hasError())
                            throw std::runtime_error("Contenu mal codé.");
                    }
                }
            }
            const bool fin = lus == 0;
            XML_Status statut;
            if (decode) {
                const QByteArray utf8 = QString(decodeur(bloc)).toUtf8();
                if (decodeur.hasError())
                    throw std::runtime_error("Contenu mal codé.");
                statut = XML_Parse(p, utf8.constData(), int(utf8.size()), fin);
            } else if (tampon) {
                // Read straight into expat's own buffer.
                statut = XML_ParseBuffer(p, int(lus), fin);
            } else {
                statut = XML_Parse(p, bloc.data(), int(bloc.size()), fin);
            }
            if (m_erreur)
                std::rethrow_exception(std::exchange(m_erreur, nullptr));
            if (statut != XML_STATUS_OK) {
                if (m_recommencer && !decode && !m_fixe)
                    return false;
                throw std::runtime_error(XML_ErrorString(XML_GetErrorCode(p)));
            }
            if (fin)
                return true;
            // Once anything past the declaration has been read, the encoding stays.
            if (m_vu && !m_fixe) {
                m_fixe = true;
                m_debut = QByteArray();
            }
        }
    }

    // Whether a file starting with `debut` is in UTF-8: no byte order mark of
    // UTF-16, and no XML declaration naming another encoding.
    static bool EnUtf8(QByteArrayView debut)
    {
        if (debut.startsWith("\xEF\xBB\xBF"))
            debut = debut.sliced(3);
        if (debut.size() >= 2 && (debut.startsWith("\xFE\xFF") || debut.startsWith("\xFF\xFE") || debut.at(0) == 0
                                  || debut.at(1) == 0))
            return false;
        if (!debut.startsWith("<?xml"))
            return true;
        const qsizetype fin = debut.indexOf("?>");
        const QByteArrayView declaration = fin < 0 ? debut : debut.first(fin);
        const qsizetype e = declaration.indexOf("encoding");
        if (e < 0)
            return true;
        QByteArrayView reste = declaration.sliced(e + 8).trimmed();
        if (!reste.startsWith('='))
            return true;
        reste = reste.sliced(1).trimmed();
        if (reste.isEmpty() || (reste.front() != '"' && reste.front() != '\''))
            return true;
        const qsizetype ferme = reste.indexOf(reste.front(), 1);
        return ferme < 0 || reste.sliced(1, ferme - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
    }

    static LecteurGeneral& Lecteur(void* d) { return *static_cast<LecteurGeneral*>(d); }

    // A handler's failure stops the parser; it is thrown again once expat has returned.
    template <typename F>
    void Garde(F&& f)
    {
        if (m_erreur)
            return;
        try {
            f();
        } catch (...) {
            m_erreur = std::current_exception();
            XML_StopParser(m_p, XML_FALSE);
        }
    }

    NoeudXML Noeud(const char* nom)
    {
        const auto& n = m_noms(QByteArrayView(nom));
        NoeudXML r;
        r.nom = n.first;
        r.cle = n.second;
        return r;
    }

    // A qualified name as the toolkit reads one: no colon at either end, at most one.
    static bool NomQualifie(const char* nom)
    {
        const QByteArrayView n(nom);
        const qsizetype deuxPoints = n.indexOf(':');
        return deuxPoints < 0
            || (deuxPoints > 0 && deuxPoints + 1 < n.size() && n.indexOf(':', deuxPoints + 1) < 0);
    }

    static void XMLCALL Debut(void* d, const XML_Char* nom, const XML_Char** attributs)
    {
        LecteurGeneral& l = Lecteur(d);
        l.m_vu = true;
        l.Garde([&] {
            ++l.m_profondeur;
            int n = 0;
            for (const XML_Char** a = attributs; *a; a += 2) {
                if (!NomQualifie(*a))
                    throw std::runtime_error("Nom d'attribut invalide.");
                ++n;
            }
            // Entities can produce elements that the byte scan did not see.
            if (l.m_profondeur > kProfondeurMaxXML || n > kAttributsMaxXML)
                RefuserHorsLimites();
            if (!NomQualifie(nom))
                throw std::runtime_error("Nom d'élément invalide.");
            switch (l.m_profondeur) {
            case 1:
                l.m_racine = l.Noeud(nom);
                if (l.m_parcours.racine)
                    l.m_parcours.racine(l.m_racine);
                break;
            case 2:
                l.m_voulue = l.m_parcours.section && l.m_parcours.section(l.Noeud(nom), false);
                break;
            case kNiveauChamp:
                if (l.m_voulue)
                    l.m_record = l.Noeud(nom);
                break;
            case kNiveauChamp + 1:
                l.m_sortie = l.m_voulue ? l.Champ(l.Noeud(nom)) : SortieTexte();
                break;
            default:
                break;
            }
        });
    }

    static void XMLCALL Fin(void* d, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
        l.Garde([&] {
            const int profondeur = l.m_profondeur--;
            if (profondeur == kNiveauChamp + 1)
                l.m_sortie = SortieTexte();
            if (!l.m_voulue)
                return;
            if (profondeur == kNiveauChamp) {
                l.m_parcours.record(l.m_record);
                l.m_record = {};
            } else if (profondeur == 2) {
                l.m_voulue = false;
                if (l.m_parcours.finSection)
                    l.m_parcours.finSection();
            }
        });
    }

    // A field of the record being read: where its text goes, nowhere when a field
    // of the same name came before it.
    SortieTexte Champ(NoeudXML champ)
    {
        if (!AjouterChamp(m_record, std::move(champ)))
            return SortieTexte();
        return SortieTexte(m_record.enfants.last(), m_parcours);
    }

    // Below a field, every text belongs to it.
    static void XMLCALL Texte(void* d, const XML_Char* s, int n)
    {
        LecteurGeneral& l = Lecteur(d);
        l.m_vu = true;
        if (l.m_sortie.Active())
            l.Garde([&] { l.m_sortie.Utf8(s, s + n); });
    }

    static void XMLCALL Instruction(void* d, const XML_Char* cible, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
        l.m_vu = true;
        l.Garde([&] {
            if (l.m_profondeur == 1) {
                if (l.m_parcours.section)
                    l.m_parcours.section(l.Noeud(cible), true);
            } else if (l.m_voulue && l.m_profondeur == 2) {
                l.m_parcours.record(l.Noeud(cible));
            } else if (l.m_voulue && l.m_profondeur == kNiveauChamp) {
                AjouterChamp(l.m_record, l.Noeud(cible));
            }
        });
    }

    static void XMLCALL Declaration(void* d, const XML_Char* version, const XML_Char* encodage, int)
    {
        LecteurGeneral& l = Lecteur(d);
        l.Garde([&] {
            if (version && std::strcmp(version, "1.0") != 0)
                throw std::runtime_error("Version XML non prise en charge.");
            // Expat refuses what US-ASCII does not hold; the toolkit's decoder reads it.
            if (!l.m_decode && encodage && QByteArrayView(encodage).compare("US-ASCII", Qt::CaseInsensitive) == 0) {
                l.m_encodage = QString::fromLatin1(encodage);
                l.m_recommencer = true;
                XML_StopParser(l.m_p, XML_FALSE);
            }
        });
    }

    static int XMLCALL EncodageInconnu(void* d, const XML_Char* nom, XML_Encoding*)
    {
        LecteurGeneral& l = Lecteur(d);
        l.m_encodage = QString::fromLatin1(nom);
        l.m_recommencer = true;
        return XML_STATUS_ERROR;
    }

    // An internal entity is expanded wherever it stands: one whose text, with the
    // entities it names expanded, goes beyond what a hand-written file needs is refused.
    static void XMLCALL Entite(void* d, const XML_Char* nom, int parametre, const XML_Char* valeur, int longueur,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
        if (parametre || !valeur)
            return;
        l.Garde([&] {
            const QString texte = QString::fromUtf8(valeur, longueur);
            qint64 taille = texte.size();
            // Each reference "&name;" counts as the text it stands for.
            for (qsizetype i = texte.indexOf(u'&'); i >= 0; i = texte.indexOf(u'&', i + 1)) {
                const qsizetype fin = texte.indexOf(u';', i);
                if (fin < 0)
                    break;
                const QString ref = texte.sliced(i + 1, fin - i - 1);
                if (ref.startsWith(u'#'))
                    continue;
                taille += l.m_entites.value(ref, 0) - (fin - i + 1);
            }
            if (taille > kEntiteMaxXML)
                throw std::runtime_error("Entité trop longue.");
            l.m_entites.insert(QString::fromUtf8(nom), taille);
        });
    }
    // The toolkit's bound on the text one entity stands for.
    static constexpr qint64 kEntiteMaxXML = 4096;

    QIODevice& m_source;
    const ParcoursXML& m_parcours;
    XML_Parser m_p = nullptr;
    std::exception_ptr m_erreur;
    BornesXML m_bornes;
    QByteArray m_lu;         // a block before decoding
    QByteArray m_debut;      // the bytes read while the encoding could change
    bool m_fixe = false;     // the encoding is settled
    bool m_vu = false;       // something past the declaration was read
    bool m_recommencer = false;
    bool m_decode = false;   // this pass reads what the toolkit's decoder made of the bytes
    QString m_encodage;      // the encoding to read the file again in
    bool m_codageVu = false; // the encoding of the file's start has been looked at
    bool m_utf8 = false;     // the file is in UTF-8, checked block by block
    QStringDecoder m_verification{QStringDecoder::Utf8};
    QHash<QString, qint64> m_entites;
    Noms m_noms;
    NoeudXML m_racine;
    NoeudXML m_record;       // the record being read, when its section is wanted
    SortieTexte m_sortie;    // where the text being read goes
    bool m_voulue = false;   // the children of the current section are wanted
    int m_profondeur = 0;
};

NoeudXML ParcourirXMLGeneral(QIODevice& source, const ParcoursXML& parcours)
{
    return LecteurGeneral(source, parcours).Lire();
}

} // namespace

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
    NoeudXML lue = ParcourirXMLGeneral(tampon, parcours);
    lue.enfants = std::move(racine.enfants);
    return lue;
}

// ---------------------------------------------------------------- the simple form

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
        : m_source(source), m_parcours(parcours), m_bloc(std::max<qsizetype>(bloc, 1))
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
                if (!BaliseOuvrante(racine))
                    return false;
            }
        }
        return m_lisible && racineVue && m_profondeur == 0;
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
        return m_voulue && m_champ && m_profondeur > kNiveauChamp ? SortieTexte(m_record.enfants.last(), m_parcours)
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

    NoeudXML Noeud(QByteArrayView nom)
    {
        const auto& n = m_noms(nom);
        NoeudXML r;
        r.nom = n.first;
        r.cle = n.second;
        return r;
    }

    // What the general reader hands on at an element's start and end.
    void Ouvrir(int profondeur, QByteArrayView nom, NoeudXML& racine)
    {
        switch (profondeur) {
        case 1: {
            const auto& n = m_noms(nom);
            racine.nom = n.first;
            racine.cle = n.second;
            if (m_parcours.racine)
                m_parcours.racine(racine);
            break;
        }
        case 2:
            m_voulue = m_parcours.section && m_parcours.section(Noeud(nom), false);
            break;
        case kNiveauChamp:
            if (m_voulue)
                m_record = Noeud(nom);
            break;
        case kNiveauChamp + 1:
            m_champ = m_voulue && AjouterChamp(m_record, Noeud(nom));
            break;
        default:
            break;
        }
    }
    void Fermer(int profondeur)
    {
        if (!m_voulue)
            return;
        if (profondeur == kNiveauChamp) {
            m_parcours.record(m_record);
            m_record = {};
        } else if (profondeur == 2) {
            m_voulue = false;
            if (m_parcours.finSection)
                m_parcours.finSection();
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
        Fermer(m_profondeur);
        m_noms_ouverts.truncate(m_ouverts.takeLast());
        --m_profondeur;
        return true;
    }

    bool BaliseOuvrante(NoeudXML& racine)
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
        Ouvrir(profondeur, nom, racine);
        if (vide)
            Fermer(profondeur);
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
    bool m_voulue = false;       // the children of the current section are wanted
    bool m_champ = false;        // the field being read is kept (the first of its name)
    NoeudXML m_record;
    Noms m_noms;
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

NoeudXML ParcourirXML(QIODevice& source, const ParcoursXML& parcours, bool* lueSimple)
{
    if (lueSimple)
        *lueSimple = false;
    if (!parcours.formeSimple || source.isSequential())
        return ParcourirXMLGeneral(source, parcours);
    const qint64 debut = source.pos();
    // What the fast reader hands on is counted, with the sections' answers: when it
    // stops, the general reader reads again from the start without handing on a
    // second time what was handed on, and goes on from there.
    qint64 appels = 0;
    QList<bool> reponses;
    ParcoursXML compte = parcours;
    if (parcours.racine)
        compte.racine = [&](const NoeudXML& n) {
            ++appels;
            parcours.racine(n);
        };
    if (parcours.section)
        compte.section = [&](const NoeudXML& n, bool instruction) {
            ++appels;
            const bool voulue = parcours.section(n, instruction);
            reponses.append(voulue);
            return voulue;
        };
    if (parcours.record)
        compte.record = [&](const NoeudXML& n) {
            ++appels;
            parcours.record(n);
        };
    if (parcours.finSection)
        compte.finSection = [&] {
            ++appels;
            parcours.finSection();
        };
    NoeudXML racine;
    if (ParcourirXMLSimple(source, compte, racine)) {
        if (lueSimple)
            *lueSimple = true;
        return racine;
    }
    if (!source.seek(debut))
        throw std::runtime_error(source.errorString().toStdString());
    qsizetype reponse = 0;
    const auto passer = [&] {
        if (appels == 0)
            return false;
        --appels;
        return true;
    };
    ParcoursXML suite = parcours;
    if (parcours.racine)
        suite.racine = [&](const NoeudXML& n) {
            if (!passer())
                parcours.racine(n);
        };
    if (parcours.section)
        suite.section = [&](const NoeudXML& n, bool instruction) {
            if (passer())
                return reponse < reponses.size() && reponses.at(reponse++);
            return parcours.section(n, instruction);
        };
    if (parcours.record)
        suite.record = [&](const NoeudXML& n) {
            if (!passer())
                parcours.record(n);
        };
    if (parcours.finSection)
        suite.finSection = [&] {
            if (!passer())
                parcours.finSection();
        };
    return ParcourirXMLGeneral(source, suite);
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

} // namespace

const NoeudXML* PremierEnfant(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (MemeCle(e.cle, nom))
            return &e;
    }
    return nullptr;
}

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
