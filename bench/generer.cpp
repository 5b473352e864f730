// Writes a large collection through the program's own schema, for the benchmarks,
// holding what real collections hold:
//   ombrelis_generer FILE [N]   (N records of each main kind, 100000 by default)
// N equipment, documentation and routine records, each with a picture of its own
// (a JPEG of about 30 KB, every one distinct and decodable), several tags, and
// techniques for documentation and routines; N contacts; suppliers, storage
// places, authors and techniques; loans (a contact as borrower on some equipment
// and documentation); routine texts, durations and ratings, with their equipment,
// documentation and audience (lnk_spectateurs); sequences of routines; technical
// sheets with cues and soundtracks; N / 5 web links. The first tag is on a quarter
// of the records, and the word "Zanzibar" in one record of each kind in 20,000,
// for the searches. Pictures weigh about 90 KB per N: at N = 100000 the file is
// about 9 GB.
#include "collectionvide.h"

#include "collection/schema.h"
#include "common/basedonnees.h"
#include "common/images.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <initializer_list>

namespace {
// The quality loop compares each encoding against this target of 30 × 1024 = 30720 bytes and keeps
// the one whose size is nearest.
constexpr int kTailleVisee = 30 * 1024;

// A picture of about 30 KB: a painted scene with grain, which a JPEG cannot shrink
// much, at the quality that comes nearest the size.
QByteArray imageDeBase()
{
    // A 360 × 270 canvas drawn from a generator seeded with 42, so every run paints the same scene
    // and the same grain.
    QImage image(360, 270, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    QPainter p(&image);
    // The gradient runs down the full 270-pixel height and fills the background before the
    // ellipses are painted over it.
    QLinearGradient ciel(0, 0, 0, 270);
    ciel.setColorAt(0, QColor(20, 30, 90));
    ciel.setColorAt(1, QColor(200, 120, 60));
    p.fillRect(image.rect(), ciel);
    // Forty ellipses, each with a random colour, a centre anywhere in the picture and radii of 5
    // to 44 pixels, since bounded(40) yields 0..39.
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
        p.drawEllipse(QPoint(rng.bounded(360), rng.bounded(270)), 5 + rng.bounded(40), 5 + rng.bounded(40));
    }
    // The painter must finish before the scanlines are changed directly below, or its pending
    // drawing could land on top of the grain.
    p.end();
    // Grain: each pixel gets one offset g in -20..19, added to all three channels and clamped to
    // 0..255. For example, a red of 250 with g = 15 gives 255. This noise is what keeps the JPEG
    // from shrinking far below the target.
    for (int y = 0; y < image.height(); ++y) {
        // In Format_RGB32 a scanline holds one 32-bit QRgb per pixel, so it can be walked as an
        // array of width entries.
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = rng.bounded(40) - 20;
            const QRgb c = ligne[x];
            ligne[x] = qRgb(qBound(0, qRed(c) + g, 255), qBound(0, qGreen(c) + g, 255), qBound(0, qBlue(c) + g, 255));
        }
    }
    // It starts empty so that the first encoding, at quality 30, is always kept as the first
    // candidate.
    QByteArray meilleure;
    // Fourteen qualities, 30, 35, …, 95, each encoded into memory. The strict less-than keeps the
    // lower quality when two sizes are equally far from the target.
    for (int qualite = 30; qualite <= 95; qualite += 5) {
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "JPG", qualite);
        if (meilleure.isEmpty() || std::abs(octets.size() - kTailleVisee) < std::abs(meilleure.size() - kTailleVisee))
            meilleure = octets;
    }
    // The caller checks that this picture still decodes once a comment segment has been added.
    return meilleure;
}

// The base picture with a comment segment right after its start marker naming the
// record: every record gets bytes of its own, and the picture still decodes.
QByteArray imageDistincte(const QByteArray& base, const char* sorte, int numero)
{
    // The record's label, for example "Ombrelis banc materiel 12"; it differs for every kind and
    // number, so no two records share picture bytes.
    const QByteArray texte = QByteArrayLiteral("Ombrelis banc ") + sorte + ' ' + QByteArray::number(numero);
    // A JPEG segment length counts its own two length bytes plus the payload, but not the marker.
    // A 25-byte text gives 27. It has to fit in 16 bits, which these short labels do.
    const int longueur = int(texte.size()) + 2;
    QByteArray octets;
    octets.reserve(base.size() + longueur + 2);
    // The first two bytes of the base are the start-of-image marker; the comment goes right after
    // them, so the rest of the stream is left intact.
    octets.append(base.constData(), 2);   // FF D8
    // FF FE is the JPEG comment marker, which decoders skip.
    octets.append(char(0xFF)).append(char(0xFE));
    // The length is written big-endian, high byte first.
    octets.append(char(longueur >> 8)).append(char(longueur & 0xFF));
    octets.append(texte);
    // The rest of the base follows unchanged from offset 2, after the inserted segment.
    octets.append(base.constData() + 2, base.size() - 2);
    return octets;
}

// Sixteen words, matching rng.bounded(16) in mot; changing the count means changing that bound
// too.
const char* const kMots[] = {"Anneaux", "Corde", "Foulard", "Carte", "Pièce", "Boîte", "Chapeau", "Baguette",
                             "Éventail", "Dé", "Miroir", "Valise", "Tube", "Gobelet", "Balle", "Colombe"};
// Eight cities, matching the rng.bounded(8) used wherever a city is drawn.
const char* const kVilles[] = {"Lyon", "Paris", "Marseille", "Nantes", "Lille", "Bordeaux", "Nîmes", "Genève"};
// The sentence ends with a space, so repeated() joins several copies into a readable paragraph.
const char* const kPhrase =
    "Le magicien présente la boîte vide, la referme, puis en sort un foulard rouge sous les yeux du public. ";

// A placeholder name with its value; inserer binds each one by name before executing.
struct Parametre {
    const char* nom;
    QVariant valeur;
};
} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed so that the generator runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_generer FICHIER [N]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    // N is at least 1: a non-numeric or negative argument gives 0 or less from atoi, which becomes
    // 1.
    const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    // Starting from no file lets the creation mode below build the collection from scratch.
    QFile::remove(fichier);
    QElapsedTimer chrono;
    chrono.start();

    // The base picture is built once; each record only adds its own comment segment to it.
    const QByteArray base = imageDeBase();
    // Decoding a variant that carries a comment segment proves the insertion keeps the picture
    // readable before hours of writing begin; exit code 1 otherwise.
    if (QImage::fromData(imageDistincte(base, "essai", 1)).isNull()) {
        std::fprintf(stderr, "l'image de base ne se décode pas\n");
        return 1;
    }

    // A connection of its own, named "generation", opened in creation mode on the new file.
    ConnexionSql c(QStringLiteral("generation"));
    c.SetDatabaseName(fichier);
    c.Open(ModeOuverture::Creation);
    // The schema, its identity row and the engine rows are committed together before any data.
    Banc::CreerSchema(c, QStringLiteral("Banc d'essai"));
    for (const QString& m : InsertionsMoteurs())
        c.ExecuteDirect(m);
    c.Commit();

    // One query object is reused for every insert; inserer replaces its SQL and rebinds all
    // parameters each time.
    RequeteSql q(&c);
    const auto inserer = [&](const QString& sql, std::initializer_list<Parametre> parametres) {
        q.SetSQL(sql);
        for (const Parametre& p : parametres)
            q.Param(QString::fromLatin1(p.nom), p.valeur);
        q.ExecSQL();
    };
    // A fixed seed of 1234 makes the same N give the same collection each run, as long as the
    // calls keep their order: one extra draw anywhere shifts every value after it.
    QRandomGenerator rng(1234);
    // Picks a number in 1..borne, used as the id of a row among those inserted as 1..borne;
    // au(200) gives 1 to 200.
    const auto au = [&](int borne) { return 1 + int(rng.bounded(borne)); };   // 1..borne
    const auto mot = [&] { return QString::fromUtf8(kMots[rng.bounded(16)]); };
    // A name such as "Corde Miroir 42": two random words, then the record's number.
    const auto nom = [&](int i) { return QStringLiteral("%1 %2 %3").arg(mot(), mot()).arg(i); };
    const auto texte = [&](int phrases) { return QString::fromUtf8(kPhrase).repeated(phrases); };
    // A word found in a handful of records only: one in 20,000 of each kind.
    const auto rare = [](int i, const QString& t) {
        // Only records 7, 20007, 40007… get the rare word, so N = 100000 gives five of each kind
        // and N < 7 gives none.
        return i % 20000 == 7 ? t + QStringLiteral(" Souvenir de Zanzibar.") : t;
    };
    // A duration "00:MM:SS" with minutes 0..14 and seconds 0..59, zero-padded, such as "00:07:03".
    const auto duree = [&] {
        return QStringLiteral("00:%1:%2").arg(rng.bounded(15), 2, 10, QLatin1Char('0'))
            .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
    };
    // Gives '1' with a chance of one in sur, else '0'; drapeau(5) marks about a fifth of the
    // contacts.
    const auto drapeau = [&](int sur) { return QString(rng.bounded(sur) == 0 ? u'1' : u'0'); };

    // These three counts stay fixed whatever N is.
    const int nTags = 200, nRangements = 200, nTechniques = 300;
    // These scale with N, with a floor of 10: N = 100000 gives 1000 authors and 1000 suppliers.
    const int nAuteurs = std::max(10, n / 100), nFournisseurs = std::max(10, n / 100);
    // At N = 100000: 2000 technical sheets, 5000 sequences and 20000 web links, each with a floor
    // of 1.
    const int nFiches = std::max(1, n / 50), nEnchainements = std::max(1, n / 20), nLiens = std::max(1, n / 5);

    // Tag 1, named "Balise 1", is the common tag added later to every fourth record.
    for (int i = 1; i <= nTags; ++i)
        inserer(QStringLiteral("INSERT INTO categorie (nom) VALUES (:nom)"), {{":nom", QStringLiteral("Balise %1").arg(i)}});
    for (int i = 1; i <= nRangements; ++i)
        inserer(QStringLiteral("INSERT INTO rangement (nom, description) VALUES (:nom, :description)"),
                {{":nom", QStringLiteral("Rangement %1").arg(i)},
                 {":description", QStringLiteral("Étagère %1, malle du fond").arg(i)}});
    for (int i = 1; i <= nAuteurs; ++i)
        inserer(QStringLiteral("INSERT INTO auteurs (nom) VALUES (:nom)"), {{":nom", QStringLiteral("Auteur %1").arg(i)}});
    // Authors are inserted before techniques, so each technique's random author id already exists.
    for (int i = 1; i <= nTechniques; ++i)
        inserer(QStringLiteral("INSERT INTO techniques (nom, id_auteur, description) VALUES (:nom, :auteur, :description)"),
                {{":nom", QStringLiteral("Technique %1").arg(i)}, {":auteur", au(nAuteurs)}, {":description", texte(1)}});
    for (int i = 1; i <= nFournisseurs; ++i)
        inserer(QStringLiteral("INSERT INTO fournisseurs (nom, nom_contact, adresse, adresse_suite, codepostal, ville, "
                               "pays, tel, email, site) VALUES (:nom, :contact, :adresse, '', :cp, :ville, 'France', "
                               ":tel, :email, :site)"),
                {{":nom", QStringLiteral("Fournisseur %1").arg(i)}, {":contact", QStringLiteral("M. Martin %1").arg(i)},
                 {":adresse", QStringLiteral("%1 rue des Illusions").arg(i)}, {":cp", QStringLiteral("69001")},
                 {":ville", QString::fromUtf8(kVilles[rng.bounded(8)])}, {":tel", QStringLiteral("04 78 00 00 00")},
                 {":email", QStringLiteral("vente%1@fournisseur.fr").arg(i)},
                 {":site", QStringLiteral("https://www.fournisseur%1.fr").arg(i)}});
    // The reference rows are committed before the main loop, whose records point at them.
    c.Commit();

    // Each pass inserts contact, equipment, documentation and routine number i, then links that
    // use id_dest i, so the links of record i of every kind are written in the same pass.
    for (int i = 1; i <= n; ++i) {
        inserer(QStringLiteral("INSERT INTO contacts (nom, adresse, adresse_suite, codepostal, ville, pays, tel, fax, "
                               "email, site, commentaire, isArtiste, isProspection, isClient, isAdministration, siret) "
                               "VALUES (:nom, :adresse, '', :cp, :ville, 'France', :tel, '', :email, '', :commentaire, "
                               ":artiste, :prospection, :client, :administration, '')"),
                {{":nom", QStringLiteral("Contact %1").arg(i)}, {":adresse", QStringLiteral("%1 place du Théâtre").arg(i)},
                 {":cp", QStringLiteral("%1").arg(10000 + rng.bounded(85000))},
                 {":ville", QString::fromUtf8(kVilles[rng.bounded(8)])}, {":tel", QStringLiteral("06 12 34 56 78")},
                 {":email", QStringLiteral("contact%1@exemple.fr").arg(i)}, {":commentaire", QStringLiteral("Vu au festival")},
                 {":artiste", drapeau(5)}, {":prospection", drapeau(3)}, {":client", drapeau(4)},
                 {":administration", drapeau(20)}});
        // Equipment: a tenth lent to a contact.
        inserer(QStringLiteral("INSERT INTO materiels (nom, visuel, designation, isAcommander, isHS, isMaintenance, "
                               "isConsommable, quantite, url, date_achat, valeur_achat, id_fournisseur, id_rangement, "
                               "description, id_pret, iSimport) VALUES (:nom, :visuel, :designation, :commander, :hs, "
                               ":maintenance, :consommable, :quantite, :url, :date, :valeur, :fournisseur, :rangement, "
                               ":description, :pret, 0)"),
                {{":nom", nom(i)}, {":visuel", imageDistincte(base, "materiel", i)},
                 {":designation", QStringLiteral("Désignation %1").arg(i)}, {":commander", drapeau(10)},
                 {":hs", drapeau(20)}, {":maintenance", drapeau(15)}, {":consommable", drapeau(8)},
                 {":quantite", QString::number(rng.bounded(50))},
                 {":url", QStringLiteral("https://boutique.exemple.fr/article/%1").arg(i)},
                 {":date", QStringLiteral("%1/%2/20%3").arg(au(28), 2, 10, QLatin1Char('0')).arg(au(12), 2, 10, QLatin1Char('0')).arg(10 + rng.bounded(15))},
                 {":valeur", QStringLiteral("%1,%2").arg(rng.bounded(500)).arg(rng.bounded(100), 2, 10, QLatin1Char('0'))},
                 {":fournisseur", au(nFournisseurs)}, {":rangement", au(nRangements)}, {":description", rare(i, texte(2))},
                 {":pret", rng.bounded(10) == 0 ? au(n) : 0}});
        // Documentation of one kind: a twelfth lent to a contact.
        const int sorte = int(rng.bounded(9));
        // Sets only the flag for the drawn sorte among 0..8, so exactly one of the nine kind
        // columns is '1'. Only sorte 5, the isFichier column, gets a file name.
        const auto kind = [&](int k) { return QString(sorte == k ? u'1' : u'0'); };
        // A twelfth of the documentation gets a random contact id in :pret; the rest get 0.
        inserer(QStringLiteral("INSERT INTO medias (nom, visuel, description, commentaire, isLivre, isEbook, isDVD, "
                               "isStreaming, isK7, isFichier, isNotes, isVideo, isNotice, nom_fichier, url, date_achat, "
                               "valeur_achat, annee_publication, id_fournisseur, id_rangement, id_auteur, contenu, "
                               "id_pret, iSimport) VALUES (:nom, :visuel, :description, :commentaire, :k0, :k1, :k2, "
                               ":k3, :k4, :k5, :k6, :k7, :k8, :fichier, :url, :date, :valeur, :annee, :fournisseur, "
                               ":rangement, :auteur, :contenu, :pret, 0)"),
                {{":nom", nom(i)}, {":visuel", imageDistincte(base, "media", i)}, {":description", rare(i, texte(1))},
                 {":commentaire", QStringLiteral("À relire")}, {":k0", kind(0)}, {":k1", kind(1)}, {":k2", kind(2)},
                 {":k3", kind(3)}, {":k4", kind(4)}, {":k5", kind(5)}, {":k6", kind(6)}, {":k7", kind(7)},
                 {":k8", kind(8)}, {":fichier", sorte == 5 ? QStringLiteral("%%DATABASE_PATH%%\\docs\\doc%1.pdf").arg(i) : QString()},
                 {":url", QString()}, {":date", QStringLiteral("2020")}, {":valeur", QStringLiteral("25.00")},
                 {":annee", QString::number(1950 + rng.bounded(75))}, {":fournisseur", au(nFournisseurs)},
                 {":rangement", au(nRangements)}, {":auteur", au(nAuteurs)}, {":contenu", texte(3)},
                 {":pret", rng.bounded(12) == 0 ? au(n) : 0}});
        // A routine of one status, with its texts, duration and ratings; some on a technical sheet.
        const int statut = int(rng.bounded(5));
        // In the same way, exactly one of the five status columns is '1'.
        const auto etat = [&](int k) { return QString(statut == k ? u'1' : u'0'); };
        // About a quarter of the routines point at a technical sheet, with an id in 1..nFiches;
        // the rest hold 0.
        inserer(QStringLiteral("INSERT INTO routines (nom, id_createur, visuel, isMaitrise, isAtravailler, isIdee, "
                               "isAbandon, isCulture, description, preparation, modus, remarques, fiche_technique, demo, "
                               "bande_son, nom_fichier, url, duree, evaluation, difficulte, iSimport, "
                               "fiche_technique_interne) VALUES (:nom, :createur, :visuel, :e0, :e1, :e2, :e3, :e4, "
                               ":description, :preparation, :modus, :remarques, '', '', '', '', '', :duree, "
                               ":evaluation, :difficulte, 0, :fiche)"),
                {{":nom", nom(i)}, {":createur", au(nAuteurs)}, {":visuel", imageDistincte(base, "routine", i)},
                 {":e0", etat(0)}, {":e1", etat(1)}, {":e2", etat(2)}, {":e3", etat(3)}, {":e4", etat(4)},
                 {":description", texte(2)}, {":preparation", texte(1)}, {":modus", texte(4)},
                 {":remarques", rare(i, QStringLiteral("Soigner l'entrée."))}, {":duree", duree()},
                 {":evaluation", int(rng.bounded(11))}, {":difficulte", int(rng.bounded(11))},
                 {":fiche", rng.bounded(4) == 0 ? au(nFiches) : 0}});
        // Several tags per record, techniques for documentation and routines; the
        // first tag is common, on every fourth record of each kind.
        for (int dest = 1; dest <= 3; ++dest) {
            // Three tags are drawn independently per kind, so a record can get the same tag twice
            // or tag 1 by chance.
            for (int k = 0; k < 3; ++k)
                inserer(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (:c, :d, :i)"),
                        {{":c", au(nTags)}, {":d", dest}, {":i", i}});
            // Every fourth record gets tag 1 on top of its three drawn tags, a quarter in all.
            if (i % 4 == 0)
                inserer(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (1, :d, :i)"),
                        {{":d", dest}, {":i", i}});
        }
        // Techniques only for dest 2 and 3: two for each documentation and each routine.
        for (int dest = 2; dest <= 3; ++dest)
            for (int k = 0; k < 2; ++k)
                inserer(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (:t, :d, :i)"),
                        {{":t", au(nTechniques)}, {":d", dest}, {":i", i}});
        // The routine's equipment, documentation and audience.
        for (int k = 0; k < 2; ++k)
            inserer(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (:m, :r)"),
                    {{":m", au(n)}, {":r", i}});
        // One piece of documentation per routine, drawn among the N records.
        inserer(QStringLiteral("INSERT INTO lnk_medias (id_media, id_dest) VALUES (:m, :r)"), {{":m", au(n)}, {":r", i}});
        for (int k = 0; k < 2; ++k)
            inserer(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur, id_dest) VALUES (:s, :r)"),
                    {{":s", au(n)}, {":r", i}});
        // A commit every 5000 passes keeps each transaction bounded; N = 100000 gives 20 commits
        // plus the final one.
        if (i % 5000 == 0)
            c.Commit();
    }
    c.Commit();

    // Technical sheets with their cues (the placeholder picture, as stored for a cue
    // without one) and soundtracks.
    const QByteArray repere = OctetsImage(QStringLiteral("nophoto-big"));
    // Sheets are numbered 1..nFiches, the range the routine and sequence sheet ids were drawn
    // from.
    for (int f = 1; f <= nFiches; ++f) {
        inserer(QStringLiteral("INSERT INTO fiches_techniques (nom, remarques, contraintes, temps_installation, "
                               "temps_desinstallation, duree_numero, type_numero, demarrage) VALUES (:nom, :remarques, "
                               ":contraintes, :installation, :desinstallation, :duree, :type, :demarrage)"),
                {{":nom", QStringLiteral("Fiche technique %1").arg(f)}, {":remarques", texte(1)},
                 {":contraintes", QStringLiteral("Noir salle complet, prise 16 A à jardin.")},
                 {":installation", duree()}, {":desinstallation", duree()}, {":duree", duree()},
                 {":type", int(rng.bounded(3))}, {":demarrage", QStringLiteral("Au noir, sur la musique")}});
        // Ten cues per sheet, ordre 1..10, each storing the bytes of the placeholder picture.
        for (int k = 1; k <= 10; ++k)
            inserer(QStringLiteral("INSERT INTO cues (titre, visuel, repere, lumiere, son, id_fiche_technique, ordre, "
                                   "timecode) VALUES (:titre, :visuel, :repere, :lumiere, :son, :fiche, :ordre, :tc)"),
                    {{":titre", QStringLiteral("Top %1").arg(k)}, {":visuel", repere},
                     {":repere", QStringLiteral("Le magicien lève la main")}, {":lumiere", QStringLiteral("Douche face, 70 %")},
                     {":son", QStringLiteral("Piste %1").arg(k)}, {":fiche", f}, {":ordre", k}, {":tc", duree()}});
        // Four soundtracks per sheet, ordre 1..4, with unpadded seconds in the duration, such as
        // "3'7".
        for (int k = 1; k <= 4; ++k)
            inserer(QStringLiteral("INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique, ordre) "
                                   "VALUES (:artiste, :titre, :album, :duree, :fiche, :ordre)"),
                    {{":artiste", QStringLiteral("Orchestre %1").arg(au(50))}, {":titre", QStringLiteral("Thème %1").arg(k)},
                     {":album", QStringLiteral("Album %1").arg(f)}, {":duree", QStringLiteral("3'%1").arg(rng.bounded(60))},
                     {":fiche", f}, {":ordre", k}});
    }
    c.Commit();

    // Sequences of eight routines each.
    for (int e = 1; e <= nEnchainements; ++e) {
        // A third of the sequences point at a technical sheet; the rest hold 0.
        inserer(QStringLiteral("INSERT INTO enchainements (nom, description, fiche_technique_interne) "
                               "VALUES (:nom, :description, :fiche)"),
                {{":nom", QStringLiteral("Enchaînement %1").arg(e)}, {":description", QStringLiteral("Spectacle de gala")},
                 {":fiche", rng.bounded(3) == 0 ? au(nFiches) : 0}});
        // Positions 1..8 hold routines drawn with replacement, so a sequence may repeat a routine.
        for (int position = 1; position <= 8; ++position)
            inserer(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) "
                                   "VALUES (:r, :e, :p)"),
                    {{":r", au(n)}, {":e", e}, {":p", position}});
    }
    c.Commit();

    for (int i = 1; i <= nLiens; ++i)
        inserer(QStringLiteral("INSERT INTO bookmarks (nom, url, description) VALUES (:nom, :url, :description)"),
                {{":nom", QStringLiteral("Lien %1 %2").arg(mot()).arg(i)},
                 {":url", QStringLiteral("https://www.magie-exemple.fr/page/%1").arg(i)},
                 {":description", QStringLiteral("Une ressource sur %1").arg(mot())}});
    c.Commit();
    // The shared query is closed before its connection.
    q.Close();
    c.Close();
    // Reports the record count, the size of the base picture and the elapsed time in seconds.
    std::printf("%s : %d enregistrements de chaque sorte (images de %lld octets) en %.1f s\n", qPrintable(fichier), n,
                static_cast<long long>(base.size()), chrono.elapsed() / 1000.0);
    return 0;
}
