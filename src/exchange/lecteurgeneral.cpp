#include "exchange/lecteurgeneral.h"

#include "exchange/lecturexmlinterne.h"

#include <QBuffer>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <exception>
#include <expat.h>
#include <new>
#include <stdexcept>
#include <utility>

using namespace LectureXML;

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

} // namespace

NoeudXML ParcourirXMLGeneral(QIODevice& source, const ParcoursXML& parcours)
{
    return LecteurGeneral(source, parcours).Lire();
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
    NoeudXML lue = ParcourirXMLGeneral(tampon, parcours);
    lue.enfants = std::move(racine.enfants);
    return lue;
}
