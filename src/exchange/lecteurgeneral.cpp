#include "exchange/lecteurgeneral.h"

#include "exchange/lecturexmlinterne.h"

#include <QBuffer>
#include <QHash>
#include <QStringDecoder>
#include <QVarLengthArray>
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
        : m_source(source), m_codage(codage), m_aiguillage(parcours)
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
#ifdef OMBRELIS_EXPAT_REPORT_DIFFERE
        // The scan stops before a reference that may name an entity declared just
        // before it, so that the parser reports that declaration first: a parser
        // that put off a token spanning blocks to a later call would report it
        // only after the reference was counted.
        XML_SetReparseDeferralEnabled(p, XML_FALSE);
#endif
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
                RefuserHorsLimites(m_bornes.Depassement());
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
                return m_aiguillage.Racine();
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
                RefuserHorsLimites(m_bornes.Depassement());
            statut = XML_Parse(m_p, reste.constData() + fait, int(n), fin && fait + n == reste.size());
            fait += n;
        }
        return statut;
    }

    // What a reference to the entity `nom` makes the parser read (BornesXML::TailleEntite),
    // worked out each time with the entities declared by then, since the parser
    // replaces the references of an entity's text where the entity is named: one
    // may name an entity declared after it. What is worked out is kept only where
    // it can no longer change, for an entity whose text names only entities
    // declared, themselves kept. The work stops as soon as the answer is beyond
    // the bound; each entity is gone through once, its text once, on a stack of
    // this reader's own. The parser replaces a reference inside another by calling
    // itself, and a chain of some tens of thousands of entities exhausts the
    // program's stack: a reference that opens more entities nested in one another
    // than elements may nest, or one to an entity that names itself at any depth
    // (which the parser refuses), gives kEntitesImbriqueesXML.
    qint64 TailleEntite(QByteArrayView nom)
    {
        constexpr qint64 kAuDela = kDeveloppementMaxXML + 1;
        const auto it = m_remplacements.find(nom.toByteArray());
        if (it == m_remplacements.end())
            return 0;
        if (it->taille >= 0)
            return it->taille;
        struct Cadre {
            Remplacement* entite;
            Curseur curseur;
            qint64 taille;
            int profondeur;     // the entities nested in one another it opens, itself included
            bool provisoire;    // its text names an entity not declared yet, itself or through others
        };
        QVarLengthArray<Cadre, kProfondeurMaxXML> pile;
        QList<Remplacement*> provisoires;   // worked out in this call only
        // The answer, with nothing kept of what depends on entities not declared yet.
        const auto repondre = [&](qint64 taille) {
            for (Cadre& c : pile)
                c.entite->taille = kInconnue;
            for (Remplacement* e : provisoires)
                e->taille = kInconnue;
            return taille;
        };
        // Goes into the text of `e`; false when the answer is known beyond the bound.
        const auto ouvrir = [&pile](Remplacement& e) {
            e.taille = kEnCours;
            pile.append({&e, {}, e.texte.size(), 1, false});
            return e.texte.size() < kAuDela;
        };
        if (!ouvrir(*it))
            return repondre(kAuDela);
        for (;;) {
            Cadre& c = pile.last();
            const QByteArrayView suivante = ReferenceRemplacee(c.entite->texte, c.curseur);
            if (suivante.isNull()) {
                if (c.profondeur > kProfondeurMaxXML)
                    return repondre(kEntitesImbriqueesXML);
                Remplacement& e = *c.entite;
                e.taille = c.taille;
                e.profondeur = c.profondeur;
                e.provisoire = c.provisoire;
                if (e.provisoire)
                    provisoires.append(&e);
                pile.removeLast();
                if (pile.isEmpty())
                    return repondre(e.taille);
                Cadre& parent = pile.last();
                parent.taille += e.taille;
                parent.profondeur = std::max(parent.profondeur, e.profondeur + 1);
                parent.provisoire = parent.provisoire || e.provisoire;
                if (parent.taille >= kAuDela)
                    return repondre(kAuDela);
                continue;
            }
            const auto n = m_remplacements.find(suivante.toByteArray());
            if (n == m_remplacements.end()) {
                c.provisoire = true;
                continue;
            }
            if (n->taille == kEnCours)
                return repondre(kEntitesImbriqueesXML);
            if (n->taille >= 0) {
                c.taille += n->taille;
                c.profondeur = std::max(c.profondeur, n->profondeur + 1);
                c.provisoire = c.provisoire || n->provisoire;
                if (c.taille >= kAuDela)
                    return repondre(kAuDela);
                continue;
            }
            if (pile.size() == kProfondeurMaxXML)
                return repondre(kEntitesImbriqueesXML);
            if (!ouvrir(*n))
                return repondre(kAuDela);
        }
    }

    // Where the next reference in an entity's text is looked for, with the next
    // '&' and '<' from there once found (-1: none left; -2: not looked for yet),
    // so that each byte of the text is looked at once.
    struct Curseur {
        qsizetype suite = 0;
        qsizetype esperluette = -2;
        qsizetype chevron = -2;
    };

    // The name of the next reference to a declared entity in the replacement text
    // `texte` from the cursor on (the cursor then past it), as the parser replaces
    // it where the entity is named: not in a comment, a CDATA section or a
    // processing instruction, and neither a predefined entity nor a character
    // reference. Null when there is none.
    static QByteArrayView ReferenceRemplacee(QByteArrayView texte, Curseur& c)
    {
        const auto prochain = [&texte, &c](qsizetype& trouve, char caractere) {
            if (trouve != -1 && trouve < c.suite)
                trouve = texte.indexOf(caractere, c.suite);
        };
        while (c.suite < texte.size()) {
            prochain(c.esperluette, '&');
            prochain(c.chevron, '<');
            if (c.chevron >= 0 && (c.esperluette < 0 || c.chevron < c.esperluette)) {
                const QByteArrayView balise = texte.sliced(c.chevron);
                c.suite = c.chevron + 1;
                for (const auto& [debut, fin] : {std::pair{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
                    if (balise.startsWith(debut)) {
                        // Not closed: the parser refuses the text where it is named.
                        const qsizetype ferme = texte.indexOf(fin, c.chevron + qsizetype(std::strlen(debut)));
                        c.suite = ferme < 0 ? texte.size() : ferme;
                        break;
                    }
                }
                continue;
            }
            if (c.esperluette < 0)
                break;
            const qsizetype pointVirgule = texte.indexOf(';', c.esperluette);
            if (pointVirgule < 0)
                break;
            const qsizetype esperluette = c.esperluette;
            c.suite = pointVirgule + 1;
            const QByteArrayView nom = texte.sliced(esperluette + 1, pointVirgule - esperluette - 1);
            if (!nom.isEmpty() && nom.front() != '#' && !EntitePredefinie(nom))
                return nom;
        }
        c.suite = texte.size();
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
            if (l.m_profondeur > kProfondeurMaxXML)
                RefuserHorsLimites(DepassementXML::Profondeur);
            if (n > kAttributsMaxXML)
                RefuserHorsLimites(DepassementXML::Attributs);
            if (!NomQualifie(nom))
                throw std::runtime_error("Nom d'élément invalide.");
            const bool champ = l.m_aiguillage.Ouvrir(l.m_profondeur, QByteArrayView(nom));
            if (l.m_profondeur == kNiveauChamp + 1)
                l.m_sortie = champ ? SortieTexte(l.m_aiguillage.ChampOuvert(), l.m_aiguillage.Parcours()) : SortieTexte();
        });
    }

    static void XMLCALL Fin(void* d, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
        l.Garde([&] {
            const int profondeur = l.m_profondeur--;
            if (profondeur == kNiveauChamp + 1)
                l.m_sortie = SortieTexte();
            l.m_aiguillage.Fermer(profondeur);
        });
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
        l.Garde([&] { l.m_aiguillage.Instruction(l.m_profondeur, QByteArrayView(cible)); });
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

    // The replacement text of each internal entity, kept for the count of the
    // references to it: the parser expands such an entity wherever it is named.
    static void XMLCALL Entite(void* d, const XML_Char* nom, int parametre, const XML_Char* valeur, int longueur,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        LecteurGeneral& l = Lecteur(d);
        if (parametre || !valeur)
            return;
        l.Garde([&] {
            // The parser keeps the first declaration of a name, and reports no other.
            const QByteArray cle(nom);
            if (!l.m_remplacements.contains(cle))
                l.m_remplacements.insert(cle, {QByteArray(valeur, longueur)});
            l.m_bornes.NomDeclare(cle.size());
        });
    }

    QIODevice& m_source;
    const CodageXML& m_codage;
    XML_Parser m_p = nullptr;
    std::exception_ptr m_erreur;
    BornesXML m_bornes;
    QStringDecoder m_verification{QStringDecoder::Utf8};   // a file's own UTF-8, checked block by block
    // The replacement text of each general entity declared, as the parser keeps
    // it, with what a reference to it makes the parser read once worked out.
    static constexpr qint64 kInconnue = -2;   // not worked out, or not kept
    static constexpr qint64 kEnCours = -3;    // being worked out
    struct Remplacement {
        QByteArray texte;
        qint64 taille = kInconnue;
        int profondeur = 0;        // the entities nested in one another a reference to it opens, itself included
        bool provisoire = false;   // worked out while it named an entity not declared yet
    };
    QHash<QByteArray, Remplacement> m_remplacements;
    Aiguillage m_aiguillage;
    SortieTexte m_sortie;    // where the text being read goes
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
