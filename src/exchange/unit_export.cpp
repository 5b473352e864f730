#include "exchange/unit_export.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/ecriturefichier.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <sqlite3.h>
#include <cstring>
#include <stdexcept>
#include <vector>

TExport* Export = nullptr;

namespace {

const QString kVersionFichier = QStringLiteral("2.0.0");

// One field element of a record: its element name, the column it comes from,
// and whether the column holds a stored path.
struct Champ {
    const char* element;
    const char* colonne;
    bool chemin;
};

struct Section {
    const char* nom;           // the section element
    const char* enregistrement; // the record element
    const char* sql;
    std::vector<Champ> champs;
};

const Section kMateriels{
    "materiels",
    "materiel",
    "select nom,description,designation,isConsommable,isAcommander,isMaintenance,isHS,quantite,url,valeur_achat,"
    "date_achat,visuel FROM materiels ORDER BY nom;",
    {{"nom", "nom", false},
     {"designation", "designation", false},
     {"description", "description", false},
     {"consommable", "isConsommable", false},
     {"a_commander", "isAcommander", false},
     {"en_maintenance", "isMaintenance", false},
     {"hors_service", "isHS", false},
     {"quantite", "quantite", false},
     {"url", "url", false},
     {"valeur_achat", "valeur_achat", false},
     {"date_achat", "date_achat", false}}};

const Section kMedias{
    "medias",
    "media",
    "select medias.annee_publication as annee_publication,medias.commentaire as commentaire,medias.contenu as "
    "contenu,medias.date_achat as date_achat,medias.description as description,auteurs.nom as "
    "nom_auteur,medias.isDVD as isDVD, medias.isEbook as isEbook,medias.isFichier as isFichier,medias.isImport as "
    "isImport,medias.isK7 as isK7,medias.isLivre as isLivre,medias.isNotes as isNotes,medias.isNotice as "
    "isNotice,medias.isStreaming as isStreaming,medias.isVideo as isVideo,medias.nom as nom,medias.nom_fichier as "
    "nom_fichier,medias.url as url,medias.valeur_achat as valeur_achat,medias.visuel as visuel FROM medias LEFT "
    "OUTER JOIN auteurs ON (medias.id_auteur=auteurs.id) ORDER BY medias.nom",
    {{"nom", "nom", false},
     {"nom_auteur", "nom_auteur", false},
     {"description", "description", false},
     {"contenu", "contenu", false},
     {"valeur_achat", "valeur_achat", false},
     {"annee_publication", "annee_publication", false},
     {"commentaire", "commentaire", false},
     {"date_achat", "date_achat", false},
     {"dvd", "isDVD", false},
     {"ebook", "isEbook", false},
     {"fichier", "isFichier", false},
     {"k7", "isK7", false},
     {"livre", "isLivre", false},
     {"notes_de_conf", "isNotes", false},
     {"notice", "isNotice", false},
     {"streaming", "isStreaming", false},
     {"video", "isVideo", false},
     {"nom_fichier", "nom_fichier", true},
     {"url", "url", false}}};

const Section kRoutines{
    "routines",
    "routine",
    "SELECT routines.visuel as visuel, routines.url as url, routines.remarques as remarques, routines.preparation as "
    "preparation, routines.nom_fichier as nom_fichier, routines.nom as nom, routines.modus as modus, "
    "routines.isMaitrise as isMaitrise, routines.isIdee as isIdee, routines.isCulture as isCulture, "
    "routines.isAtravailler as isAtravailler, routines.isAbandon as isAbandon, auteurs.nom as nom_auteur, "
    "routines.fiche_technique as fiche_technique, routines.evaluation as evaluation, routines.duree as duree, "
    "routines.difficulte as difficulte, routines.description as description, routines.bande_son as bande_son from "
    "routines  LEFT OUTER JOIN auteurs ON (routines.id_createur=auteurs.id) ORDER by routines.nom",
    {{"nom", "nom", false},
     {"nom_auteur", "nom_auteur", false},
     {"description", "description", false},
     {"preparation", "preparation", false},
     {"modus", "modus", false},
     {"remarques", "remarques", false},
     {"maitrise", "isMaitrise", false},
     {"idee", "isIdee", false},
     {"culture", "isCulture", false},
     {"a_travailler", "isAtravailler", false},
     {"abandon", "isAbandon", false},
     {"url", "url", false},
     {"evaluation", "evaluation", false},
     {"difficulte", "difficulte", false},
     {"duree", "duree", false},
     {"nom_fichier", "nom_fichier", true},
     {"fiche_technique", "fiche_technique", true},
     {"bande_son", "bande_son", true}}};

// Characters that XML 1.0 cannot carry at all are left out, so that a stray
// control character in a record never makes the whole file unreadable.
bool CaractereXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of the UTF-8 sequence at `u` (of at most `n` bytes) and its
// length; 0 when it is no well-formed sequence (truncated, overlong, a surrogate,
// beyond U+10FFFF).
int DecoderUtf8(const unsigned char* u, qsizetype n, char32_t* c)
{
    const unsigned char b = u[0];
    int l;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        l = 2, min = 0x80, *c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        l = 3, min = 0x800, *c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        l = 4, min = 0x10000, *c = b & 0x07;
    } else {
        return 0;
    }
    if (n < l)
        return 0;
    for (int k = 1; k < l; ++k) {
        if ((u[k] & 0xC0) != 0x80)
            return 0;
        *c = (*c << 6) | (u[k] & 0x3F);
    }
    if (*c < min || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF))
        return 0;
    return l;
}

// The file's bytes, gathered in one buffer handed on whenever it fills.
class EcrivainXML {
public:
    explicit EcrivainXML(const DestinationXML& destination) : m_destination(destination)
    {
        m_tampon.reserve(kTamponExportXML + kMarge);
    }

    void Brut(const char* octets, qsizetype n)
    {
        if (m_tampon.size() + n > kTamponExportXML) {
            Vider();
            // A large value (a picture) goes on whole rather than through the buffer.
            if (n > kTamponExportXML) {
                m_destination(octets, n);
                return;
            }
        }
        m_tampon.append(octets, n);
    }
    void Brut(QByteArrayView octets) { Brut(octets.data(), octets.size()); }
    template <qsizetype N>
    void Brut(const char (&litteral)[N])
    {
        Brut(litteral, N - 1);
    }

    // A value as an element's text: escaped as XML requires, line ends as
    // character references (every line of the file then ends with CR LF and the
    // value reads back exactly), characters XML cannot carry left out, a lone
    // surrogate written as the replacement character; in UTF-8.
    void Texte(QStringView texte)
    {
        const char16_t* p = texte.utf16();
        const char16_t* const fin = p + texte.size();
        while (p < fin) {
            // A slice at a time, with room for its worst case.
            const char16_t* finTranche = p + std::min<qsizetype>(fin - p, kTranche);
            if (finTranche < fin && QChar::isHighSurrogate(finTranche[-1]))
                ++finTranche;
            if (m_tampon.size() + (finTranche - p) * kOctetsParUnite > kTamponExportXML)
                Vider();
            const qsizetype debut = m_tampon.size();
            m_tampon.resize(debut + (finTranche - p) * kOctetsParUnite);
            char* o = m_tampon.data() + debut;
            for (; p < finTranche; ++p) {
                char32_t c = *p;
                if (c < 0x80) {
                    o = Ascii(o, char(c));
                    continue;
                }
                if (QChar::isHighSurrogate(c) && p + 1 < fin && QChar::isLowSurrogate(p[1])) {
                    c = QChar::surrogateToUcs4(char16_t(c), p[1]);
                    ++p;
                } else if (QChar::isSurrogate(c)) {
                    c = QChar::ReplacementCharacter;
                }
                if (!CaractereXml(c))
                    continue;
                if (c < 0x800) {
                    *o++ = char(0xC0 | (c >> 6));
                } else if (c < 0x10000) {
                    *o++ = char(0xE0 | (c >> 12));
                    *o++ = char(0x80 | ((c >> 6) & 0x3F));
                } else {
                    *o++ = char(0xF0 | (c >> 18));
                    *o++ = char(0x80 | ((c >> 12) & 0x3F));
                    *o++ = char(0x80 | ((c >> 6) & 0x3F));
                }
                *o++ = char(0x80 | (c & 0x3F));
            }
            m_tampon.resize(o - m_tampon.data());
        }
    }

    // The same for a value that is already UTF-8 (as SQLite keeps text), with every
    // "</" taken out as NettoyerXML does: the bytes are those Texte() would write
    // for the value as the driver decodes it. Text that is not valid UTF-8, or that
    // the engine would decode otherwise, is not written, and false is returned: its
    // decoding is left to the driver.
    bool TexteUtf8(const char* texte, qsizetype n)
    {
        const auto* const u = reinterpret_cast<const unsigned char*>(texte);
        for (qsizetype i = 0; i < n;) {
            if (u[i] < 0x80) {
                ++i;
                continue;
            }
            char32_t c = 0;
            const int l = DecoderUtf8(u + i, n - i, &c);
            // SQLite itself reads U+FFFE and U+FFFF as U+FFFD: such text goes the driver's way.
            if (l == 0 || c == 0xFFFE || c == 0xFFFF)
                return false;
            i += l;
        }
        qsizetype i = 0;
        while (i < n) {
            const qsizetype finTranche = std::min<qsizetype>(n, i + kTranche);
            if (m_tampon.size() + (finTranche - i + 4) * kOctetsParUnite > kTamponExportXML)
                Vider();
            const qsizetype debut = m_tampon.size();
            m_tampon.resize(debut + (finTranche - i + 4) * kOctetsParUnite);
            char* o = m_tampon.data() + debut;
            // A sequence begun in the slice is finished in it (hence the room for 4 more bytes).
            while (i < finTranche) {
                const unsigned char b = u[i];
                if (b >= 0x80) {
                    char32_t c = 0;
                    const int l = DecoderUtf8(u + i, n - i, &c);
                    if (CaractereXml(c)) {
                        std::memcpy(o, u + i, std::size_t(l));
                        o += l;
                    }
                    i += l;
                    continue;
                }
                ++i;
                if (b == '<' && i < n && u[i] == '/')
                    ++i;   // "</" is taken out
                else
                    o = Ascii(o, char(b));
            }
            m_tampon.resize(o - m_tampon.data());
        }
        return true;
    }

    void Vider()
    {
        if (!m_tampon.isEmpty())
            m_destination(m_tampon.constData(), m_tampon.size());
        m_tampon.resize(0);
    }

private:
    // The most bytes one UTF-16 unit can become: "&#xD;".
    static constexpr qsizetype kOctetsParUnite = 5;
    static constexpr qsizetype kTranche = 4096;
    static constexpr qsizetype kMarge = kTranche * kOctetsParUnite + 16;

    template <std::size_t N>
    static char* Copier(char* o, const char (&litteral)[N])
    {
        std::memcpy(o, litteral, N - 1);
        return o + N - 1;
    }
    // One ASCII character as element text: escaped, line ends as character
    // references, control characters other than the tab left out.
    static char* Ascii(char* o, char c)
    {
        switch (c) {
        case '&': return Copier(o, "&amp;");
        case '<': return Copier(o, "&lt;");
        case '>': return Copier(o, "&gt;");
        case '\r': return Copier(o, "&#xD;");
        case '\n': return Copier(o, "&#xA;");
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                *o++ = c;
            return o;
        }
    }

    const DestinationXML& m_destination;
    QByteArray m_tampon;
};

// The Base64 text of the placeholder picture's checksum, as the file would carry it.
const QByteArray& SommePlaceholder()
{
    static const QByteArray somme = SommeControleImageVide().toLatin1();
    return somme;
}

// The picture pair of one record, from the picture's bytes. A picture that cannot
// be encoded is reported with the failure's own text and the record goes into the
// file without it.
void EcrireImage(EcrivainXML& sortie, QByteArrayView octets)
{
    if (octets.isEmpty())
        return;
    QByteArray base64;
    QByteArray somme;
    try {
        base64 = QByteArray::fromRawData(octets.data(), octets.size()).toBase64();
        somme = QCryptographicHash::hash(base64, QCryptographicHash::Md5).toHex();
    } catch (const std::exception& e) {
        MessageSimple(QString::fromUtf8(e.what()));
        return;
    }
    if (somme == SommePlaceholder())
        return;
    sortie.Brut("      <image>");
    sortie.Brut(base64);
    sortie.Brut("</image>\r\n      <image_checksum>");
    sortie.Brut(somme);
    sortie.Brut("</image_checksum>\r\n");
}

// The rows of an open query as the export reads them: straight from SQLite's
// statement when there is one (the driver would copy every value of every row,
// the picture included when it is not exported, and turn all text into UTF-16),
// else through the driver. Values read the same either way.
class LignesExport {
public:
    explicit LignesExport(RequeteSql* q) : m_q(q), m_st(q->InstructionMoteur()) {}

    bool Fin() const { return m_st ? m_fin : m_q->Eof(); }
    void Suivante()
    {
        if (!m_st) {
            m_q->Next();
            return;
        }
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return;
        m_fin = true;
        m_q->MarquerFin();
        if (rc != SQLITE_DONE)
            throw ErreurBase(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_st))));
    }

    // A field's value as the driver gives it.
    QVariant Valeur(int i) const
    {
        if (!m_st)
            return m_q->Brut().value(i);
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, i)), sqlite3_column_bytes(m_st, i));
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(m_st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_st, i);
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_st, i)),
                           sqlite3_column_bytes16(m_st, i) / qsizetype(sizeof(QChar)));
        }
    }

    // A field written without decoding it where SQLite's own bytes serve: text as
    // UTF-8, whole numbers, nothing for NULL. False when the value needs the
    // driver's decoding (nothing is written then).
    bool EcrireDirectement(EcrivainXML& sortie, int i) const
    {
        if (!m_st)
            return false;
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_TEXT:
            return sortie.TexteUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                    sqlite3_column_bytes(m_st, i));
        case SQLITE_INTEGER:
            sortie.Brut(QByteArray::number(qlonglong(sqlite3_column_int64(m_st, i))));
            return true;
        case SQLITE_NULL:
            return true;
        default:
            return false;
        }
    }

    // The picture's bytes; nothing when it cannot be read (the record goes without it).
    void Image(EcrivainXML& sortie, int i) const
    {
        if (m_st) {
            if (sqlite3_column_type(m_st, i) == SQLITE_NULL)
                return;
            const void* octets = sqlite3_column_blob(m_st, i);
            const int n = sqlite3_column_bytes(m_st, i);
            if (octets)
                EcrireImage(sortie, QByteArrayView(static_cast<const char*>(octets), n));
            return;
        }
        QByteArray octets;
        try {
            octets = m_q->Brut().value(i).toByteArray();
        } catch (...) {
            return;
        }
        EcrireImage(sortie, octets);
    }

private:
    RequeteSql* m_q;
    sqlite3_stmt* m_st;
    bool m_fin = false;
};

void EcrireSection(EcrivainXML& sortie, RequeteSql* q, const Section& s, const OptionsExportXML& options)
{
    q->Close();
    q->ClearSQL();
    q->SetSQL(QString::fromUtf8(s.sql));
    q->Open();
    const QByteArray section(s.nom);
    const QByteArray enregistrement(s.enregistrement);
    if (q->Eof()) {
        sortie.Brut("  <");
        sortie.Brut(section);
        sortie.Brut("/>\r\n");
        q->Close();
        return;
    }
    // The columns are looked up once; each field's opening and closing tags are
    // made once too.
    struct Colonne {
        int index;
        bool chemin;
        QByteArray ouverture;
        QByteArray fermeture;
    };
    std::vector<Colonne> colonnes;
    for (const Champ& c : s.champs) {
        const int i = q->IndexChamp(QString::fromUtf8(c.colonne));
        if (i < 0)
            throw ErreurBase(QStringLiteral("Champ introuvable : %1").arg(QString::fromUtf8(c.colonne)));
        colonnes.push_back({i, c.chemin, "      <" + QByteArray(c.element) + '>',
                            "</" + QByteArray(c.element) + ">\r\n"});
    }
    const int visuel = options.images ? q->IndexChamp(QStringLiteral("visuel")) : -1;
    const QByteArray ouverture = "    <" + enregistrement + " id=\"";
    const QByteArray fermeture = "    </" + enregistrement + ">\r\n";
    LignesExport lignes(q);

    sortie.Brut("  <");
    sortie.Brut(section);
    sortie.Brut(">\r\n");
    for (qint64 n = 1; !lignes.Fin(); ++n) {
        sortie.Brut(ouverture);
        sortie.Brut(QByteArray::number(n));
        sortie.Brut("\">\r\n");
        for (const Colonne& c : colonnes) {
            sortie.Brut(c.ouverture);
            if (c.chemin || !lignes.EcrireDirectement(sortie, c.index)) {
                QString valeur = NettoyerXML(lignes.Valeur(c.index).toString());
                if (c.chemin)
                    valeur = CheminExporte(valeur, options.dossierCollection);
                sortie.Texte(valeur);
            }
            sortie.Brut(c.fermeture);
        }
        if (visuel >= 0)
            lignes.Image(sortie, visuel);
        sortie.Brut(fermeture);
        lignes.Suivante();
    }
    sortie.Brut("  </");
    sortie.Brut(section);
    sortie.Brut(">\r\n");
    q->Close();
}

} // namespace

QStringList InstructionsExportXML()
{
    return {QString::fromUtf8(kMateriels.sql), QString::fromUtf8(kMedias.sql), QString::fromUtf8(kRoutines.sql)};
}

QString NettoyerXML(const QString& valeur)
{
    QString r = valeur;
    r.remove(QStringLiteral("</"));
    return r;
}

QString CheminExporte(const QString& valeur, const QString& dossier)
{
    QString r = valeur;
    const int i = r.indexOf(kPrefixeCheminBase);
    if (i >= 0) {
        QString reste = r.mid(i + kPrefixeCheminBase.size());
        // The part under the collection's folder may have been written with either
        // separator; it is joined to the folder with the platform's own.
        reste.replace(u'\\', u'/');
        r = r.left(i) + dossier + reste;
    }
    // A path written with "\" on a system whose separator is "/" could not be
    // opened again after an import, so only the platform's separator is used.
    return QDir::toNativeSeparators(r);
}

QString EncoderImageBase64(const QByteArray& octets) { return QString::fromLatin1(octets.toBase64()); }

QString SommeControleImage(const QString& base64)
{
    return QString::fromLatin1(QCryptographicHash::hash(base64.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString SommeControleImageVide()
{
    static const QString somme = SommeControleImage(EncoderImageBase64(OctetsImage(QStringLiteral("nophoto"))));
    return somme;
}

void EcrireExportXML(RequeteSql* q, const OptionsExportXML& options, const DestinationXML& ecrire)
{
    EcrivainXML sortie(ecrire);
    sortie.Brut("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    if (!options.materiels && !options.medias && !options.routines) {
        sortie.Brut("<ombrelis version=\"2.0.0\"/>\r\n");
    } else {
        sortie.Brut("<ombrelis version=\"2.0.0\">\r\n");
        if (options.materiels)
            EcrireSection(sortie, q, kMateriels, options);
        if (options.medias)
            EcrireSection(sortie, q, kMedias, options);
        if (options.routines)
            EcrireSection(sortie, q, kRoutines, options);
        sortie.Brut("</ombrelis>\r\n");
    }
    sortie.Vider();
    q->Close();
}

void ExporterXML(const QString& fichier, RequeteSql* q, const OptionsExportXML& options)
{
    // Written beside the target, which it replaces only once every byte is on
    // the disk: a failed export never leaves half a file in place of the previous one.
    EcritureFichier f(fichier);
    const auto echec = [&] {
        const QString texte = QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                                  .arg(QDir::toNativeSeparators(fichier), f.Erreur());
        f.Annuler();
        throw std::runtime_error(texte.toStdString());
    };
    if (!f.Ouvrir())
        echec();
    // Any other failure on the way (the database) cancels the file as it leaves.
    EcrireExportXML(q, options, [&](const char* octets, qsizetype n) {
        if (!f.Ecrire(octets, n))
            echec();
    });
    if (!f.Valider())
        echec();
}

TExport::TExport()
{
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Exporter au format XML"));

    auto* libelleContenu = new QLabel(QStringLiteral("Contenu à exporter : "), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Matériel"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Ressources documentaires"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Routines"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        c->setChecked(true);
    CheckBox4 = new QCheckBox(QStringLiteral("Exporter les images (export plus volumineux)"), this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setChecked(false);

    auto* libelleFichier = new QLabel(QStringLiteral("Fichier d'export :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(320);
    libelleFichier->setBuddy(Edit1);
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Choisir ..."));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Exporter"));
    Button2->setEnabled(false);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));

    auto* cases = new QVBoxLayout;
    cases->addWidget(CheckBox1);
    cases->addWidget(CheckBox2);
    cases->addWidget(CheckBox3);
    auto* grille = new QGridLayout;
    grille->addWidget(libelleContenu, 0, 0, Qt::AlignTop);
    grille->addLayout(cases, 0, 1, 1, 2);
    grille->addWidget(CheckBox4, 1, 1, 1, 2);
    grille->addWidget(libelleFichier, 2, 0);
    grille->addWidget(Edit1, 2, 1);
    grille->addWidget(Button3, 2, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addStretch();
    tout->addLayout(boutons);

    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        Sur(c, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TExport::SectionChoisie() const
{
    return CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked();
}

void TExport::Button3Click()
{
    // The name is taken as typed: no extension is added, and an existing file is
    // replaced without a question.
    const QString fichier = ChoisirFichierEnregistrer(this, windowTitle(), QStringLiteral("Fichier XML|*.xml"),
                                                      QString(), false);
    if (fichier.isEmpty()) {
        Edit1->clear();
        Button2->setEnabled(false);
        return;
    }
    Edit1->setText(fichier);
    Button2->setEnabled(SectionChoisie());
}

void TExport::CheckBox1Change() { Button2->setEnabled(!Edit1->text().isEmpty() && SectionChoisie()); }

void TExport::Button2Click()
{
    if (Edit1->text().isEmpty() || !SectionChoisie())
        return;
    RequeteSql* q = BaseCollection->SQLQuery1;
    CheckBox4->setEnabled(false);
    // After a failure the window stays open with its choices, the pictures box
    // usable again so that the export can be retried.
    struct Reactiver {
        QCheckBox* c;
        ~Reactiver() { c->setEnabled(true); }
    } reactiver{CheckBox4};

    OptionsExportXML options;
    options.materiels = CheckBox1->isChecked();
    options.medias = CheckBox2->isChecked();
    options.routines = CheckBox3->isChecked();
    options.images = CheckBox4->isChecked();
    options.dossierCollection = BaseCollection->DossierCollection;
    {
        const CurseurAttente attente;
        ExporterXML(Edit1->text(), q, options);
    }
    MyShowWarning(QStringLiteral("Export XML effectué"));

    CheckBox4->setEnabled(true);
    CheckBox4->setChecked(false);
    Edit1->clear();
    Button2->setEnabled(false);
    q->Close();
    close();
}

void TExport::Button1Click()
{
    BaseCollection->SQLQuery1->Close();
    close();
}
