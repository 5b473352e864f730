#include "exchange/unit_import.h"

#include "common/textelong.h"
#include "exchange/unit_export.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/journaldirect.h"
#include "common/nomsconnus.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"
#include "exchange/lecturexml.h"
#include "common/rechercherauteur.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

TImport* Import = nullptr;

// ---------------------------------------------------------------- reading rules

namespace {

// What each byte of a picture's text is to its decoding: the value of a
// character of the Base64 alphabet (0 to 63), the padding "=", or a byte passed
// over (line breaks and blanks of a file edited by hand, and any character
// beyond ASCII, none of whose UTF-8 bytes belongs to the alphabet).
constexpr quint8 kRemplissageBase64 = 64;
constexpr quint8 kIgnoreBase64 = 0xFF;
constexpr std::array<quint8, 256> kValeursBase64 = [] {
    std::array<quint8, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 'A' && c <= 'Z')
            t[c] = quint8(c - 'A');
        else if (c >= 'a' && c <= 'z')
            t[c] = quint8(c - 'a' + 26);
        else if (c >= '0' && c <= '9')
            t[c] = quint8(c - '0' + 52);
        else if (c == '+')
            t[c] = 62;
        else if (c == '/')
            t[c] = 63;
        else if (c == '=')
            t[c] = kRemplissageBase64;
        else
            t[c] = kIgnoreBase64;
    }
    return t;
}();

// The same values already at their place in the 24 bits of a group of four
// characters, for the run of whole groups: any other byte sets the high bit, so
// that one test sends a group holding one to the byte-by-byte reading.
constexpr quint32 kHorsGroupeBase64 = 0x80000000u;
template <int Decalage>
constexpr std::array<quint32, 256> PlacesBase64()
{
    std::array<quint32, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = kValeursBase64[c] < 64 ? quint32(kValeursBase64[c]) << Decalage : kHorsGroupeBase64;
    return t;
}
constexpr auto kPlace0Base64 = PlacesBase64<18>();
constexpr auto kPlace1Base64 = PlacesBase64<12>();
constexpr auto kPlace2Base64 = PlacesBase64<6>();
constexpr auto kPlace3Base64 = PlacesBase64<0>();

[[noreturn]] void RefuserBase64()
{
    throw std::runtime_error("Le texte de l'image n'est pas un codage Base64 valide.");
}

} // namespace

QString NormaliserBooleen(const QString& texte)
{
    return texte == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

QString NormaliserDuree(const QString& texte)
{
    const QString t = texte.trimmed().left(8);
    if (t.size() == 8 && t[2] == u':' && t[5] == u':') {
        bool ok1 = false, ok2 = false, ok3 = false;
        t.mid(0, 2).toInt(&ok1);
        t.mid(3, 2).toInt(&ok2);
        t.mid(6, 2).toInt(&ok3);
        if (ok1 && ok2 && ok3)
            return t;
    }
    return QStringLiteral("00:00:00");
}


QByteArray DecoderImageBase64(const QByteArray& texte)
{
    // The characters of the alphabet are read in order, the others passed over.
    // Padding is accepted only as the end of the text: one "=" or two, the count
    // of characters of the alphabet (padding included) then a multiple of four.
    // Without padding the count is free; a last character that makes no byte is
    // dropped. A text that gives no byte is refused as well.
    const auto* u = reinterpret_cast<const unsigned char*>(texte.constData());
    const qsizetype n = texte.size();
    QByteArray decode(n / 4 * 3 + 2, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(decode.data());
    // The three bytes of a whole group, its 24 bits in order.
    const auto ecrireGroupe = [&o](quint32 bits) {
        o[0] = static_cast<unsigned char>(bits >> 16);
        o[1] = static_cast<unsigned char>(bits >> 8);
        o[2] = static_cast<unsigned char>(bits);
        o += 3;
    };
    quint32 groupe = 0;   // the characters of the group being read, 6 bits each
    int dansGroupe = 0;
    qsizetype i = 0;
    while (i < n) {
        // Whole groups of four characters of the alphabet: three bytes each.
        if (dansGroupe == 0) {
            while (i + 4 <= n) {
                const quint32 x =
                    kPlace0Base64[u[i]] | kPlace1Base64[u[i + 1]] | kPlace2Base64[u[i + 2]] | kPlace3Base64[u[i + 3]];
                if (x & kHorsGroupeBase64)
                    break;
                ecrireGroupe(x);
                i += 4;
            }
            if (i >= n)
                break;
        }
        const quint8 v = kValeursBase64[u[i++]];
        if (v == kIgnoreBase64)
            continue;
        if (v < 64) {
            groupe = groupe << 6 | v;
            if (++dansGroupe == 4) {
                ecrireGroupe(groupe);
                groupe = 0;
                dansGroupe = 0;
            }
            continue;
        }
        // The first "=": after it, nothing of the alphabet but at most one more "=".
        int apres = 0;
        bool rienQueRemplissage = true;
        for (; i < n; ++i) {
            const quint8 w = kValeursBase64[u[i]];
            if (w == kIgnoreBase64)
                continue;
            ++apres;
            rienQueRemplissage = rienQueRemplissage && w == kRemplissageBase64;
        }
        if ((dansGroupe + 1 + apres) % 4 != 0 || apres > 1 || !rienQueRemplissage)
            RefuserBase64();
    }
    // The characters of an unfinished group give the whole bytes they hold.
    if (dansGroupe == 2) {
        *o++ = static_cast<unsigned char>(groupe >> 4);
    } else if (dansGroupe == 3) {
        *o++ = static_cast<unsigned char>(groupe >> 10);
        *o++ = static_cast<unsigned char>(groupe >> 2);
    }
    decode.truncate(o - reinterpret_cast<unsigned char*>(decode.data()));
    // A picture that decodes to nothing would leave the record without any picture.
    if (decode.isEmpty())
        throw std::runtime_error("Le texte de l'image ne contient aucune donnée.");
    return decode;
}

ExamenFichierImport LireFichierImport(const QString& fichier, QStringList* sections, bool* formeSimple)
{
    const QFileInfo info(fichier);
    if (!info.exists())
        return ExamenFichierImport::Absent;
    // A folder, a named pipe or a device cannot be read as a file, and is never
    // opened: reading a pipe waits for a writer, and a device may never end.
    if (!info.isFile())
        return ExamenFichierImport::Illisible;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return ExamenFichierImport::Illisible;
    try {
        // Read to its end, so that a file damaged after its root is refused now.
        QStringList noms;
        ParcoursXML parcours;
        parcours.section = [&](const NoeudXML& enfant, bool) {
            if ((enfant.nom == QLatin1String("materiels") || enfant.nom == QLatin1String("medias")
                 || enfant.nom == QLatin1String("routines"))
                && !noms.contains(enfant.nom))
                noms.append(enfant.nom);
            return false;
        };
        bool simple = false;
        const NoeudXML racine = ParcourirXML(f, parcours, &simple);
        if (sections)
            *sections = noms;
        if (formeSimple)
            *formeSimple = simple;
        return racine.cle == QLatin1String("OMBRELIS") ? ExamenFichierImport::Valide
                                                       : ExamenFichierImport::PasUnExport;
    } catch (const std::exception&) {
        return ExamenFichierImport::Illisible;
    }
}

// ---------------------------------------------------------------- writing the records

namespace {

using Journal = std::function<void(const QString&)>;

// What the records of one import share: the shared query, the mark, the log, the
// placeholder picture, the names already in the current section's table and the
// authors met so far. Nothing else writes to the collection during the modal
// import, so the names loaded once per section stay exact as each insert is added.
struct EnCours {
    EnCours(RequeteSql& requete, bool marquer, const Journal& j)
        : q(requete), marque(marquer ? QStringLiteral("1") : QStringLiteral("0")), journal(j)
    {
    }
    RequeteSql& q;
    QString marque;
    const Journal& journal;
    QByteArray remplacement = OctetsImage(QStringLiteral("nophoto"));
    NomsConnus noms;
    AuteursConnus auteurs;
    bool auteursCharges = false;
    int crees = 0;   // the records the current section has created so far

    qint64 Auteur(const QString& nom)
    {
        if (!auteursCharges) {
            auteurs.Charger(q);
            auteursCharges = true;
        }
        return auteurs.Rechercher(nom, &q);
    }
};

// The picture stored with a record: the file's own picture when its checksum
// matches, else the placeholder. The reading hands its text on as the UTF-8
// bytes it was written in, which serve both the checksum and the decoding; a
// text too long for any picture the import takes was not kept at all.
QByteArray ImageDuRecord(EnCours& imp, const NoeudXML& record)
{
    const NoeudXML* image = PremierEnfant(record, QStringLiteral("image"));
    const QString checksum = LireNoeud(record, QStringLiteral("image_checksum"));
    if (!image || (image->octets.isEmpty() && !image->tropLong) || checksum.isEmpty())
        return imp.remplacement;
    try {
        if (image->tropLong)
            throw std::runtime_error(QStringLiteral("Le texte de l'image est trop volumineux (taille maxi : %1 Mo).")
                                         .arg(kTexteImageMaxXML >> 20)
                                         .toStdString());
        if (QLatin1StringView(QCryptographicHash::hash(image->octets, QCryptographicHash::Md5).toHex()) != checksum) {
            imp.journal(QStringLiteral("L'image contenue dans le fichier est invalide"));
            return imp.remplacement;
        }
        return DecoderImageBase64(image->octets);
    } catch (const std::exception& e) {
        MessageSimple(QString::fromUtf8(e.what()));
        return imp.remplacement;
    }
}

// Whether the record is a duplicate (logged as such) or is new (logged as imported
// and counted in from now on, as the database's own count would see it).
bool Nouveau(EnCours& imp, const QString& nom, const QString& dejaPresent)
{
    if (imp.noms.Contient(nom)) {
        imp.journal(dejaPresent + QStringLiteral("Import de : ") + ValeurJournal(nom));
        return false;
    }
    imp.journal(QStringLiteral("Import de : ") + ValeurJournal(nom));
    imp.noms.Ajouter(nom);
    ++imp.crees;
    return true;
}

void Texte(RequeteSql& q, const char* param, const NoeudXML& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), LireNoeud(r, QString::fromLatin1(element)));
}

void Drapeau(RequeteSql& q, const char* param, const NoeudXML& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), NormaliserBooleen(LireNoeud(r, QString::fromLatin1(element))));
}

void Chemin(RequeteSql& q, const char* param, const NoeudXML& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), VersCheminStocke(LireNoeud(r, QString::fromLatin1(element))));
}

void ImporterMateriel(EnCours& imp, const NoeudXML& r)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom"));
    if (nom.isEmpty() || !Nouveau(imp, nom, QStringLiteral("[ MATERIEL DEJA EXISTANT ]")))
        return;
    RequeteSql& q = imp.q;
    q.Close();
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:nom,:designation,"
        ":isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,:id_fournisseur,"
        ":id_rangement,:description,:id_pret,:url,:visuel,:isImport)"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    Texte(q, ":designation", r, "designation");
    Drapeau(q, ":isacommander", r, "a_commander");
    Drapeau(q, ":ishs", r, "hors_service");
    Drapeau(q, ":ismaintenance", r, "en_maintenance");
    Drapeau(q, ":isconsommable", r, "consommable");
    Texte(q, ":quantite", r, "quantite");
    Texte(q, ":date_achat", r, "date_achat");
    q.ParamTexte(QStringLiteral(":valeur_achat"), NormaliserDecimalOuZero(LireNoeud(r, QStringLiteral("valeur_achat"))));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    Texte(q, ":description", r, "description");
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    Texte(q, ":url", r, "url");
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(imp, r));
    q.ParamTexte(QStringLiteral(":isImport"), imp.marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

void ImporterMedia(EnCours& imp, const NoeudXML& r)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom")).trimmed();
    if (nom.isEmpty() || !Nouveau(imp, nom, QStringLiteral("[ MEDIA DEJA EXISTANT ]")))
        return;
    RequeteSql& q = imp.q;
    q.Close();
    const qint64 idAuteur = imp.Auteur(LireNoeud(r, QStringLiteral("nom_auteur")).trimmed());
    const QString nomFichier = LireNoeud(r, QStringLiteral("nom_fichier"));
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
        "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
        "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
        ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
        ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,"
        ":isNotes,:iSimport)"));
    // The id comes from AUTOINCREMENT.
    q.Param(QStringLiteral(":id"), QVariant(QMetaType::fromType<qint64>()));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    Texte(q, ":description", r, "description");
    Texte(q, ":commentaire", r, "commentaire");
    Drapeau(q, ":isLivre", r, "livre");
    Drapeau(q, ":isEbook", r, "ebook");
    Drapeau(q, ":isDVD", r, "dvd");
    Drapeau(q, ":isStreaming", r, "streaming");
    Drapeau(q, ":isK7", r, "k7");
    Drapeau(q, ":isVideo", r, "video");
    Drapeau(q, ":isNotice", r, "notice");
    q.ParamTexte(QStringLiteral(":nom_fichier"), VersCheminStocke(nomFichier));
    Texte(q, ":url", r, "url");
    Texte(q, ":date_achat", r, "date_achat");
    q.ParamTexte(QStringLiteral(":valeur_achat"), NormaliserDecimalOuZero(LireNoeud(r, QStringLiteral("valeur_achat"))));
    Texte(q, ":annee_publication", r, "annee_publication");
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    q.ParamEntier(QStringLiteral(":id_auteur"), idAuteur);
    Texte(q, ":contenu", r, "contenu");
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(imp, r));
    q.ParamTexte(QStringLiteral(":isFichier"), nomFichier.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    Drapeau(q, ":isNotes", r, "notes_de_conf");
    q.ParamTexte(QStringLiteral(":iSimport"), imp.marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

void ImporterRoutine(EnCours& imp, const NoeudXML& r)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom")).trimmed();
    if (nom.isEmpty() || !Nouveau(imp, nom, QStringLiteral("[ ROUTINE DEJA EXISTANTE ]")))
        return;
    RequeteSql& q = imp.q;
    q.Close();
    const qint64 idCreateur = imp.Auteur(LireNoeud(r, QStringLiteral("nom_auteur")).trimmed());
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO routines (id,nom,id_createur,visuel, isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,"
        "description,preparation,modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,evaluation,"
        "difficulte,isImport) VALUES (:id,:nom,:id_createur,:visuel, :isMaitrise,:isAtravailler,:isIdee,:isAbandon,"
        ":isCulture,:description,:preparation,:modus,:remarques,:fiche_technique,:bande_son,:nom_fichier,:url,:duree,"
        ":evaluation,:difficulte,:isImport)"));
    q.Param(QStringLiteral(":id"), QVariant(QMetaType::fromType<qint64>()));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ParamEntier(QStringLiteral(":id_createur"), idCreateur);
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(imp, r));
    Drapeau(q, ":isMaitrise", r, "maitrise");
    Drapeau(q, ":isAtravailler", r, "a_travailler");
    Drapeau(q, ":isIdee", r, "idee");
    Drapeau(q, ":isAbandon", r, "abandon");
    Drapeau(q, ":isCulture", r, "culture");
    Texte(q, ":description", r, "description");
    Texte(q, ":preparation", r, "preparation");
    Texte(q, ":modus", r, "modus");
    Texte(q, ":remarques", r, "remarques");
    Chemin(q, ":fiche_technique", r, "fiche_technique");
    Chemin(q, ":bande_son", r, "bande_son");
    Chemin(q, ":nom_fichier", r, "nom_fichier");
    Texte(q, ":url", r, "url");
    q.ParamTexte(QStringLiteral(":duree"), NormaliserDuree(LireNoeud(r, QStringLiteral("duree"))));
    Texte(q, ":evaluation", r, "evaluation");
    Texte(q, ":difficulte", r, "difficulte");
    q.ParamTexte(QStringLiteral(":isImport"), imp.marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

// A section of the file as the import reads it: the first child of the root named
// exactly like it; its records are its first child named exactly like a record
// and every child after that one.
struct SectionLue {
    const char* nom;
    const char* element;
    void (*importer)(EnCours&, const NoeudXML&);
    const char* imports;   // what its records are, in the log
};

} // namespace

void ImporterFichierXML(const QString& fichier, const QStringList& presentes, const SectionsImport& sections,
                        bool marque, const Journal& journal, bool formeSimple)
{
    // The sections to read, those the file does not hold left out from the start.
    std::vector<SectionLue> voulues;
    const auto vouloir = [&](bool coche, const SectionLue& s) {
        if (coche && presentes.contains(QLatin1String(s.nom)))
            voulues.push_back(s);
    };
    vouloir(sections.materiels, {"materiels", "materiel", ImporterMateriel, "de matériel"});
    vouloir(sections.medias, {"medias", "media", ImporterMedia, "de ressources documentaires"});
    vouloir(sections.routines, {"routines", "routine", ImporterRoutine, "de routines"});

    EnCours imp(*BaseCollection->SQLQuery1, marque, journal);
    // The sections are imported in their fixed order, each in one pass over the
    // file: a file written by the export is read once; one whose sections stand in
    // another order is read again for those it passed before their turn.
    std::size_t prochaine = 0;
    // What the interrupted section wrote is undone: the sections committed before
    // it stay, and nothing half-done waits for the next commit. The log says why
    // the import stopped, and that the records it listed for that section are not there.
    const auto interrompre = [&](const QString& raison) {
        try {
            BaseCollection->SQLTransaction1->Rollback();
        } catch (...) {
        }
        if (!raison.isEmpty())
            journal(QStringLiteral("[ IMPORT INTERROMPU ]") + ValeurJournal(raison.simplified()));
        if (imp.crees > 0)
            journal(QStringLiteral("[ IMPORT ANNULE ]Les imports %1 ci-dessus ne sont pas conservés")
                        .arg(QString::fromUtf8(voulues[prochaine].imports)));
    };
    try {
        while (prochaine < voulues.size()) {
            QFile f(fichier);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(f.errorString().toStdString());
            std::vector<bool> vues(voulues.size(), false);
            bool premier = false;    // its first record has been met
            QString nomRecord;
            ParcoursXML parcours;
            parcours.formeSimple = formeSimple;
            parcours.cleOctets = QStringLiteral("IMAGE");
            parcours.octetsMax = kTexteImageMaxXML;
            parcours.section = [&](const NoeudXML& enfant, bool instruction) {
                for (std::size_t k = prochaine; k < voulues.size(); ++k) {
                    if (vues[k] || enfant.nom != QLatin1String(voulues[k].nom))
                        continue;
                    vues[k] = true;
                    if (k != prochaine)
                        return false;
                    imp.noms.Vider();
                    imp.noms.Charger(imp.q, QStringLiteral("SELECT nom FROM ") + QLatin1String(voulues[k].nom));
                    imp.crees = 0;
                    // A processing instruction of that name is the section, without any record.
                    if (instruction) {
                        BaseCollection->SQLTransaction1->Commit();
                        ++prochaine;
                        return false;
                    }
                    premier = false;
                    nomRecord = QLatin1String(voulues[k].element);
                    return true;
                }
                return false;
            };
            parcours.record = [&](const NoeudXML& record) {
                if (!premier && record.nom != nomRecord)
                    return;
                premier = true;
                voulues[prochaine].importer(imp, record);
            };
            // After its last record, the section is committed as a whole.
            parcours.finSection = [&] {
                BaseCollection->SQLTransaction1->Commit();
                imp.crees = 0;
                ++prochaine;
            };
            // A file replaced meanwhile by another kind of XML is not read further.
            parcours.racine = [](const NoeudXML& racine) {
                if (racine.cle != QLatin1String("OMBRELIS"))
                    throw std::runtime_error("Ce fichier n'est plus un export XML.");
            };
            ParcourirXML(f, parcours);
            // A section the file does not hold is passed over; one met before its
            // turn is read in the next pass.
            while (prochaine < voulues.size() && !vues[prochaine])
                ++prochaine;
        }
    } catch (const std::exception& e) {
        interrompre(QString::fromUtf8(e.what()));
        throw;
    } catch (...) {
        interrompre(QString());
        throw;
    }
}

// ---------------------------------------------------------------- the window

TImport::TImport()
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(QStringLiteral("Importer depuis un format XML"));
    resize(620, 460);
    // No cancel button, as in the other imports: Escape leaves the window open,
    // as "Fermer" alone empties the log and closes the shared query.
    SansBoutonAnnuler();

    auto* libelleContenu = new QLabel(QStringLiteral("Contenu à importer : "), this);
    auto coche = [this](const char* nom, const QString& legende) {
        auto* c = new QCheckBox(legende, this);
        c->setObjectName(QString::fromLatin1(nom));
        c->setChecked(true);
        return c;
    };
    CheckBox1 = coche("CheckBox1", QStringLiteral("Matériel"));
    CheckBox2 = coche("CheckBox2", QStringLiteral("Ressources documentaires"));
    CheckBox3 = coche("CheckBox3", QStringLiteral("Routines"));
    CheckBox4 = coche("CheckBox4",
                      QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"));

    auto* libelleFichier = new QLabel(QStringLiteral("Fichier d'import :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    libelleFichier->setBuddy(Edit1);
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Choisir ..."));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Importer"));
    Button2->setEnabled(false);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AdapterRetourALaLigne(Memo1);

    auto* contenu = new QHBoxLayout;
    contenu->addWidget(libelleContenu);
    contenu->addWidget(CheckBox1);
    contenu->addWidget(CheckBox2);
    contenu->addWidget(CheckBox3);
    contenu->addStretch();
    auto* fichier = new QHBoxLayout;
    fichier->addWidget(libelleFichier);
    fichier->addWidget(Edit1, 1);
    fichier->addWidget(Button3);
    auto* bas = new QHBoxLayout;
    bas->addWidget(Button2);
    bas->addStretch();
    bas->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(contenu);
    tout->addWidget(CheckBox4);
    tout->addLayout(fichier);
    tout->addWidget(Memo1, 1);
    tout->addLayout(bas);

    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        Sur(c, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TImport::UneSectionCochee() const
{
    return CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked();
}

void TImport::Button3Click()
{
    const QString choix = ChoisirFichierOuvrir(this, windowTitle(), QStringLiteral("Fichier XML|*.xml"));
    if (choix.isEmpty())
        return;
    switch (LireFichierImport(choix, &m_sections, &m_formeSimple)) {
    case ExamenFichierImport::Valide:
        Edit1->setText(QFileInfo(choix).absoluteFilePath());
        Button2->setEnabled(UneSectionCochee());
        return;
    case ExamenFichierImport::PasUnExport:
        MyShowError(QStringLiteral("Ce fichier n'est pas un export XML provenant de Ombrelis !"));
        break;
    case ExamenFichierImport::Illisible:
        MyShowError(QStringLiteral("Erreur de lecture du fichier XML !"));
        break;
    case ExamenFichierImport::Absent:
        break;
    }
    OublierFichier();
}

void TImport::OublierFichier()
{
    Edit1->clear();
    Button2->setEnabled(false);
    m_sections.clear();
    m_formeSimple = true;
}

void TImport::CheckBox1Change() { Button2->setEnabled(!Edit1->text().isEmpty() && UneSectionCochee()); }

void TImport::Button2Click()
{
    const QString fichier = Edit1->text();
    if (!QFileInfo(fichier).isFile()) {
        MyShowError(QStringLiteral("Fichier introuvable !"));
        return;
    }
    SectionsImport sections;
    sections.materiels = CheckBox1->isChecked();
    sections.medias = CheckBox2->isChecked();
    sections.routines = CheckBox3->isChecked();
    try {
        {
            const CurseurAttente attente;
            // The log shows as the import goes, not line by line: that would take
            // longer than the inserts. What a failure leaves shows before its message.
            JournalEnDirect journal(Memo1);
            ImporterFichierXML(fichier, m_sections, sections, CheckBox4->isChecked(),
                               [&](const QString& ligne) { journal.Ajouter(ligne); }, m_formeSimple);
            journal.Ajouter(QStringLiteral("--------- FIN DE L'IMPORTATION ---------"));
        }
        OublierFichier();
        BaseCollection->SQLQuery1->Close();
    } catch (const std::exception&) {
        MyShowError(QStringLiteral("Erreur d'import du fichier XML !"));
    }
}

void TImport::Button1Click()
{
    OublierFichier();
    Memo1->clear();
    BaseCollection->SQLQuery1->Close();
    close();
}
