#include "exchange/lecturexml.h"

#include "common/outils.h"

#include <QHash>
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

NoeudXML LireDocumentXML(const QByteArray& octets)
{
    if (!XMLDansLesLimites(octets))
        throw std::runtime_error("Le fichier imbrique trop profondément ses éléments ou leur donne trop d'attributs.");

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

QString LireNoeud(const NoeudXML& noeud, const QString& nom)
{
    const QString cle = MajusculesAscii(nom);
    for (const NoeudXML& e : noeud.enfants) {
        if (e.cle == cle)
            return e.texte.isNull() ? QStringLiteral("") : e.texte;
    }
    return QStringLiteral("");
}

bool NoeudExiste(const NoeudXML& noeud, const QString& nom)
{
    const QString cle = MajusculesAscii(nom);
    for (const NoeudXML& e : noeud.enfants) {
        if (e.cle == cle)
            return true;
    }
    return false;
}

const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (e.nom == nom)
            return &e;
    }
    return nullptr;
}
