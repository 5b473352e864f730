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
// entity expanded beyond reason. It reads UTF-8 only: a file in another encoding
// comes to it through the decode stage.
class LecteurGeneral {
public:
    LecteurGeneral(QIODevice& source, const ParcoursXML& parcours, const CodageXML& codage)
        : m_source(source), m_parcours(parcours), m_codage(codage)
    {
        m_bornes.CompterEntites([this](QByteArrayView nom) { return TailleEntite(nom); });
    }

    NoeudXML Lire()
    {
        struct Liberer {
            XML_Parser p;
            ~Liberer() { XML_ParserFree(p); }
        };
        // The bytes are UTF-8 whatever the file's encoding: the parser is told so,
        // and does not go by the encoding the declaration names.
        XML_Parser p = XML_ParserCreate("UTF-8");
        if (!p)
            throw std::bad_alloc();
        const Liberer liberer{p};
        m_p = p;
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &LecteurGeneral::Debut, &LecteurGeneral::Fin);
        XML_SetCharacterDataHandler(p, &LecteurGeneral::Texte);
        XML_SetProcessingInstructionHandler(p, &LecteurGeneral::Instruction);
        XML_SetXmlDeclHandler(p, &LecteurGeneral::Declaration);
        XML_SetEntityDeclHandler(p, &LecteurGeneral::Entite);
        for (;;) {
            // Read straight into expat's own buffer.
            char* tampon = static_cast<char*>(XML_GetBuffer(p, int(kBlocLectureXML)));
            if (!tampon)
                throw std::bad_alloc();
            const qint64 lus = m_source.read(tampon, kBlocLectureXML);
            if (lus < 0)
                throw std::runtime_error(m_source.errorString().toStdString());
            // The bytes of an element beyond the bounds are never parsed.
            const qsizetype lu = m_bornes.Avancer(tampon, lus);
            if (!m_bornes.DansLesLimites())
                RefuserHorsLimites();
            // A file in UTF-8 is refused from the block that holds a byte sequence
            // UTF-8 does not allow, nothing of that block handed on. What the
            // decode stage gives is UTF-8 already.
            if (m_codage.Utf8()) {
                if (const QString verifie = m_verification(QByteArrayView(tampon, lus)); m_verification.hasError())
                    throw std::runtime_error("Contenu mal codé.");
            }
            const bool fin = lus == 0;
            const XML_Status statut = lu == lus ? XML_ParseBuffer(p, int(lus), fin) : Reprendre(tampon, lu, lus, fin);
            if (m_erreur)
                std::rethrow_exception(std::exchange(m_erreur, nullptr));
            if (statut != XML_STATUS_OK)
                throw std::runtime_error(XML_ErrorString(XML_GetErrorCode(p)));
            if (fin)
                return m_racine;
        }
    }

private:
    // The parser reads the `lus` bytes at `tampon` in its own buffer, of which the
    // scan stopped after `lu`, at a reference: up to there first, then the rest,
    // copied out of the buffer the parser moves, each piece scanned before it is read.
    XML_Status Reprendre(const char* tampon, qsizetype lu, qsizetype lus, bool fin)
    {
        const QByteArray reste(tampon + lu, lus - lu);
        XML_Status statut = XML_ParseBuffer(m_p, int(lu), XML_FALSE);
        for (qsizetype fait = 0; statut == XML_STATUS_OK && !m_erreur && fait < reste.size();) {
            const qsizetype n = m_bornes.Avancer(reste.constData() + fait, reste.size() - fait);
            if (!m_bornes.DansLesLimites())
                RefuserHorsLimites();
            statut = XML_Parse(m_p, reste.constData() + fait, int(n), fin && fait + n == reste.size());
            fait += n;
        }
        return statut;
    }

    // What a reference to the entity `nom` makes the parser read (BornesXML::TailleEntite),
    // worked out at the first reference to it, when every entity it may name is
    // declared (one may name an entity declared after it). Each entity is gone
    // through once, on a stack of this reader's own. The parser replaces a
    // reference inside another by calling itself, and a chain of some tens of
    // thousands of entities exhausts the program's stack: a reference that opens
    // more entities nested in one another than elements may nest counts as beyond
    // the bound, as one to an entity that names itself at any depth (which the
    // parser refuses) does.
    qint64 TailleEntite(QByteArrayView nom)
    {
        constexpr qint64 kAuDela = kDeveloppementMaxXML + 1;
        constexpr qint64 kEnCours = -2;
        const auto it = m_remplacements.find(nom.toByteArray());
        if (it == m_remplacements.end())
            return 0;
        struct Cadre {
            Remplacement* entite;
            qsizetype suite;      // where the next reference is looked for in its text
            qint64 taille;
            int profondeur;
        };
        QList<Cadre> pile;
        const auto ouvrir = [&pile](Remplacement& e) {
            e.taille = kEnCours;
            pile.append({&e, 0, e.texte.size(), 1});
        };
        if (it->taille == -1)
            ouvrir(*it);
        while (!pile.isEmpty()) {
            Cadre& c = pile.last();
            const QByteArrayView suivante = ReferenceRemplacee(c.entite->texte, c.suite);
            if (suivante.isNull()) {
                Remplacement& e = *c.entite;
                e.profondeur = c.profondeur;
                e.taille = e.profondeur > kProfondeurMaxXML ? kAuDela : std::min(c.taille, kAuDela);
                pile.removeLast();
                if (!pile.isEmpty()) {
                    Cadre& parent = pile.last();
                    parent.taille = std::min(parent.taille + e.taille, kAuDela);
                    parent.profondeur = std::max(parent.profondeur, e.profondeur + 1);
                }
                continue;
            }
            const auto n = m_remplacements.find(suivante.toByteArray());
            if (n == m_remplacements.end())
                continue;
            if (n->taille == kEnCours) {
                c.taille = kAuDela;
            } else if (n->taille >= 0) {
                c.taille = std::min(c.taille + n->taille, kAuDela);
                c.profondeur = std::max(c.profondeur, n->profondeur + 1);
            } else {
                ouvrir(*n);
            }
        }
        return it->taille;
    }

    // The name of the next reference to a declared entity in the replacement text
    // `texte` from `suite` on (`suite` then past it), as the parser replaces it
    // where the entity is named: not in a comment, a CDATA section or a processing
    // instruction, and neither a predefined entity nor a character reference.
    // Null when there is none.
    static QByteArrayView ReferenceRemplacee(QByteArrayView texte, qsizetype& suite)
    {
        while (suite < texte.size()) {
            const qsizetype esperluette = texte.indexOf('&', suite);
            const qsizetype chevron = texte.indexOf('<', suite);
            if (chevron >= 0 && (esperluette < 0 || chevron < esperluette)) {
                const QByteArrayView balise = texte.sliced(chevron);
                suite = chevron + 1;
                for (const auto& [debut, fin] : {std::pair{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
                    if (balise.startsWith(debut)) {
                        // Not closed: the parser refuses the text where it is named.
                        const qsizetype ferme = texte.indexOf(fin, chevron + qsizetype(std::strlen(debut)));
                        suite = ferme < 0 ? texte.size() : ferme;
                        break;
                    }
                }
                continue;
            }
            if (esperluette < 0)
                break;
            const qsizetype pointVirgule = texte.indexOf(';', esperluette);
            if (pointVirgule < 0)
                break;
            suite = pointVirgule + 1;
            const QByteArrayView nom = texte.sliced(esperluette + 1, pointVirgule - esperluette - 1);
            if (!nom.isEmpty() && nom.front() != '#' && !EntitePredefinie(nom))
                return nom;
        }
        suite = texte.size();
        return {};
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
        if (l.m_sortie.Active())
            l.Garde([&] { l.m_sortie.Utf8(s, s + n); });
    }

    static void XMLCALL Instruction(void* d, const XML_Char* cible, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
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
            // The encoding the file was read in is the one it must name.
            if (encodage && !l.m_codage.declarables.contains(QString::fromUtf8(encodage), Qt::CaseInsensitive))
                throw std::runtime_error("Codage non pris en charge.");
        });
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
            // Counted in the toolkit's characters on the UTF-8 as it stands: an
            // entity of megabytes is refused without being turned into a string.
            const QByteArrayView texte(valeur, longueur);
            qint64 taille = CaracteresUtf16(texte);
            // Each reference "&name;" counts as the text it stands for.
            for (qsizetype i = texte.indexOf('&'); i >= 0; i = texte.indexOf('&', i + 1)) {
                const qsizetype fin = texte.indexOf(';', i);
                if (fin < 0)
                    break;
                const QByteArrayView ref = texte.sliced(i + 1, fin - i - 1);
                if (ref.startsWith('#'))
                    continue;
                taille += l.m_entites.value(QString::fromUtf8(ref), 0) - CaracteresUtf16(texte.sliced(i, fin - i + 1));
            }
            if (taille > kEntiteMaxXML)
                throw std::runtime_error("Entité trop longue.");
            l.m_entites.insert(QString::fromUtf8(nom), taille);
            l.m_remplacements.insert(QByteArray(nom), {QByteArray(valeur, longueur)});
            l.m_bornes.NomDeclare(qsizetype(std::strlen(nom)));
        });
    }
    // The length in UTF-16 units of the UTF-8 `u`: a unit for each character, two
    // for one beyond U+FFFF.
    static qint64 CaracteresUtf16(QByteArrayView u)
    {
        qint64 n = 0;
        for (const char c : u) {
            const auto o = static_cast<unsigned char>(c);
            n += ((o & 0xC0) != 0x80) + (o >= 0xF0);
        }
        return n;
    }
    // The toolkit's bound on the text one entity stands for.
    static constexpr qint64 kEntiteMaxXML = 4096;

    QIODevice& m_source;
    const ParcoursXML& m_parcours;
    const CodageXML& m_codage;
    XML_Parser m_p = nullptr;
    std::exception_ptr m_erreur;
    BornesXML m_bornes;
    QStringDecoder m_verification{QStringDecoder::Utf8};   // a file's own UTF-8, checked block by block
    QHash<QString, qint64> m_entites;
    // The replacement text of each general entity declared, as the parser keeps
    // it, with what a reference to it makes the parser read once worked out.
    struct Remplacement {
        QByteArray texte;
        qint64 taille = -1;   // -1 not yet worked out
        int profondeur = 0;   // the entities nested in one another a reference to it opens, itself included
    };
    QHash<QByteArray, Remplacement> m_remplacements;
    Noms m_noms;
    NoeudXML m_racine;
    NoeudXML m_record;       // the record being read, when its section is wanted
    SortieTexte m_sortie;    // where the text being read goes
    bool m_voulue = false;   // the children of the current section are wanted
    int m_profondeur = 0;
};

} // namespace

NoeudXML ParcourirXMLGeneral(QIODevice& source, const ParcoursXML& parcours, const CodageXML& codage)
{
    return LecteurGeneral(source, parcours, codage).Lire();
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
    parcours.formeSimple = false;
    NoeudXML lue = ParcourirXML(tampon, parcours);
    lue.enfants = std::move(racine.enfants);
    return lue;
}
