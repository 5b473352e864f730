#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"
#include "common/nomsconnus.h"
#include "common/rechercherauteur.h"
#include "exchange/unit_export.h"
#include "exchange/lecturexml.h"
#include "exchange/unit_import.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <optional>

using namespace Soutien;

namespace {

// A picture's bytes, their Base64 text and the MD5 of that text (worked out
// independently of the program).
const QByteArray kImage("\x89PNG\r\n\x1a\nOmbrelis!", 17);
const char* const kImageBase64 = "iVBORw0KGgpPbWJyZWxpcyE=";
const char* const kImageMd5 = "3b0d199450b50212544ff42def0d79d9";
// The same text with a blank inside: the checksum is that of the text as written.
const char* const kImageBase64Blanc = "iVBORw0K GgpPbWJyZWxpcyE=";
// "QUJD=RA": padding in the middle, not decodable; its checksum matches.
const char* const kCasseMd5 = "d690e7cd66209fc14f32445b7f8e8377";

void ecrire(const QString& fichier, const QByteArray& octets)
{
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

QByteArray exchange(const QByteArray& corps)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis version=\"2.0.0\">\r\n" + corps + "</ombrelis>\r\n";
}

// The heads of a file in the forms it may take, up to the root, named for a test
// row: the export's own (read by the fast reader) and three the general reader reads.
QList<std::pair<QString, QByteArray>> tetesDeFichier()
{
    const QByteArray export_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    return {{QString(), export_},
            {QStringLiteral(", autonome"), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"},
            {QStringLiteral(", ISO-8859-1"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"},
            {QStringLiteral(", type de document"), export_ + "<!DOCTYPE ombrelis>\r\n"}};
}

QStringList texts(const QList<QVariantList>& lignes)
{
    QStringList r;
    for (const QVariantList& l : lignes) {
        QStringList c;
        for (const QVariant& v : l)
            c << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
        r << c.join(u'|');
    }
    return r;
}

// The rule the import has always decoded a picture's text by: the bytes outside
// the Base64 alphabet and its padding dropped, the rest decoded by the toolkit,
// which refuses misplaced padding, and nothing decoded refused as well.
std::optional<QByteArray> decodageDeReference(const QByteArray& texte)
{
    QByteArray utiles;
    for (const char c : texte) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=')
            utiles += c;
    }
    const auto r = QByteArray::fromBase64Encoding(utiles, QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return std::nullopt;
    return r.decoded;
}


// UTF-7 as a writer may make it: every character but ASCII letters, digits,
// blanks and line ends in base64 runs of its UTF-16, so that '<' is "+ADw-" and
// no byte of the markup is itself.
QByteArray utf7(QStringView texte)
{
    const auto direct = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' '
            || c == u'\t' || c == u'\r' || c == u'\n';
    };
    QByteArray r;
    for (qsizetype i = 0; i < texte.size();) {
        if (direct(texte.at(i).unicode())) {
            r += char(texte.at(i).unicode());
            ++i;
            continue;
        }
        QByteArray seize;
        for (; i < texte.size() && !direct(texte.at(i).unicode()); ++i) {
            seize += char(texte.at(i).unicode() >> 8);
            seize += char(texte.at(i).unicode() & 0xFF);
        }
        r += '+' + seize.toBase64(QByteArray::OmitTrailingEquals) + '-';
    }
    return r;
}

// `texte` in `codage` ("UTF-16LE", "UTF-16BE" or "UTF-7"), without a byte order mark.
QByteArray coder(QStringView texte, const QByteArray& codage)
{
    if (codage == "UTF-7")
        return utf7(texte);
    QStringEncoder encodeur(codage.constData());
    return encodeur(texte);
}

// The start of a file in `codage`: its byte order mark when `marque`, then its
// XML declaration naming its encoding when `declaration` (in ASCII for UTF-7,
// whose declaration must be read before the encoding is known).
QByteArray debutEnCodage(const QByteArray& codage, bool marque, bool declaration)
{
    QByteArray r = marque ? coder(QStringView(u"\uFEFF"), codage) : QByteArray();
    const QByteArray nom = codage == "UTF-7" ? codage : QByteArray("UTF-16");
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(QLatin1String(nom));
    if (declaration)
        r += codage == "UTF-7" ? xml.toLatin1() : coder(xml, codage);
    return r;
}

// An exchange file in UTF-8 (`utf8`, with its declaration) written again in `codage`.
QByteArray enCodage(const QByteArray& utf8, const QByteArray& codage, bool marque, bool declaration)
{
    const QString texte = QString::fromUtf8(utf8);
    const qsizetype fin = texte.startsWith(QLatin1String("<?xml")) ? texte.indexOf(QLatin1String("?>")) + 2 : 0;
    return debutEnCodage(codage, marque, declaration) + coder(QStringView(texte).sliced(fin).trimmed(), codage);
}

// The forms of a file in an encoding other than UTF-8 that the import reads,
// for the rows of a table: UTF-16 in both byte orders, told by its byte order
// mark, its declaration or both, and UTF-7.
void formesAutresCodages(const std::function<void(const QString& nom, const QByteArray& codage, bool marque,
                                                  bool declaration)>& ligne)
{
    for (const char* codage : {"UTF-16LE", "UTF-16BE"}) {
        const QString c = QString::fromLatin1(codage);
        ligne(c + QStringLiteral(", marque et déclaration"), codage, true, true);
        ligne(c + QStringLiteral(", marque seule"), codage, true, false);
        ligne(c + QStringLiteral(", déclaration seule"), codage, false, true);
    }
    ligne(QStringLiteral("UTF-7"), "UTF-7", false, true);
}

// An exchange file of one record, Corde, in UTF-16LE with its byte order mark,
// whose description is `unites` characters 'x', then `milieu`, then `decalage`
// characters 'y': with `unites` left at -1, so many that the first UTF-16 unit of
// `milieu` is the last of the first block the import reads, `decalage` units before
// that block's end.
QByteArray utf16AuBordDuBloc(const QString& milieu, int decalage = 0, QString* description = nullptr)
{
    const QString tete = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<ombrelis version=\"2.0.0\">"
                                        "<materiels><materiel id=\"1\"><nom>Corde</nom><description>");
    const QString queue = QStringLiteral("</description></materiel></materiels></ombrelis>\r\n");
    // The byte order mark takes the first unit.
    const qsizetype unites = (kBlocLectureXML - 2) / 2 - 1 - tete.size() - decalage;
    const QString texte = QString(unites, u'x') + milieu + QString(decalage, u'y');
    if (description)
        *description = texte;
    QStringEncoder encodeur(QStringEncoder::Utf16LE);
    const QByteArray octets = "\xFF\xFE" + QByteArray(encodeur(tete + texte + queue));
    return octets;
}

// `texte` in UTF-32 (little- or big-endian), as XML reads none.
QByteArray utf32(const QString& texte, bool grosBoutiste)
{
    QStringEncoder encodeur(grosBoutiste ? QStringEncoder::Utf32BE : QStringEncoder::Utf32LE);
    return encodeur(texte);
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;
    QString m_collection;   // the collection's folder with its separator

    QList<QVariantList> lire(const QString& sql) { return Lire(m_fichier, sql); }
    qint64 compter(const QString& table)
    {
        return LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    QString chemin(const QString& nom) { return m_dossier.filePath(nom); }

    // One record per section, for the options.
    QString petitFichier()
    {
        const QString f = chemin(QStringLiteral("petit.xml"));
        ecrire(f, exchange("<materiels><materiel id=\"1\"><nom>Dé</nom></materiel></materiels>\r\n"
                           "<medias><media id=\"1\"><nom>Livre</nom></media></medias>\r\n"
                           "<routines><routine id=\"1\"><nom>Tour</nom></routine></routines>\r\n"));
        return f;
    }

    // A plain file chosen, replaced by `remplacant` before "Importer", then that
    // one chosen: each refused, the import with its message and the file kept
    // chosen, the choice with its message and no file chosen; how long each took
    // and the memory it took.
    struct Refus {
        QString fichier;
        Mesure import, choix;
        EtatImport apresImport;
    };
    Refus refuserRemplacantPuisChoisi(const QString& remplacant)
    {
        Refus r;
        r.fichier = chemin(QStringLiteral("remplace.xml"));
        ecrire(r.fichier, exchange("<materiels><materiel><nom>Corde</nom></materiel></materiels>"));
        const QString ligne = QString::fromUtf8(QTest::currentDataTag());
        EtatImport apresChoix;
        DansLImport([&] {
            ChoisirAImporter(r.fichier);
            QFile::remove(r.fichier);
            QFile::rename(remplacant, r.fichier);
            r.import = Mesurer(QStringLiteral("import, ") + ligne, [] { Import->Button2->click(); });
            r.apresImport = EtatDeLImport();
            r.choix = Mesurer(QStringLiteral("choix, ") + ligne, [&] { ChoisirAImporter(r.fichier); });
            apresChoix = EtatDeLImport();
        });
        QFile::remove(r.fichier);
        qInfo("%s : import %lld ms +%ld Ko, choix %lld ms +%ld Ko", qPrintable(ligne), r.import.ms, r.import.ko,
              r.choix.ms, r.choix.ko);
        [&] {
            QCOMPARE(Scenario::Dialogues().size(), 2);
            QCOMPARE(Scenario::Dialogues().at(0).texte, QStringLiteral("Erreur d'import du fichier XML !"));
            QCOMPARE(Scenario::Dialogues().at(1).texte, QStringLiteral("Erreur de lecture du fichier XML !"));
            QVERIFY(apresChoix.edit1.isEmpty());
            QVERIFY(!apresChoix.importer);
        }();
        return r;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
        m_collection = BaseCollection->DossierCollection;
    }
    void cleanupTestCase()
    {
        FermerCollectionOuverte();
        QLocale::setDefault(QLocale::c());
    }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM medias"),
                           QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs")});
        for (QCheckBox* c : {Import->CheckBox1, Import->CheckBox2, Import->CheckBox3, Import->CheckBox4})
            c->setChecked(true);
    }

    void fenetre()
    {
        QCOMPARE(Import->windowTitle(), QStringLiteral("Importer depuis un format XML"));
        QCOMPARE(Import->CheckBox4->text(),
                 QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"));
        QVERIFY(Import->Edit1->isReadOnly());
        QVERIFY(!Import->Button2->isEnabled());
    }

    // The complete fixture: every section and field, duplicates, authors, pictures.
    void importComplet()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (nom) VALUES ('corde'),('épée')"),
                           QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (7,'exemple auteur')")});
        const QByteArray livre = (m_collection + QStringLiteral("docs/livre.pdf")).toUtf8();
        const QByteArray bande = (m_collection + QStringLiteral("son/musique.mp3")).toUtf8();
        const QString f = chemin(QStringLiteral("complet.xml"));
        ecrire(f, exchange(
            "  <materiels>\r\n"
            "    <materiel id=\"1\">\r\n"
            "      <nom>Foulard de soie</nom>\r\n"
            "      <designation>Foulard 90 cm</designation>\r\n"
            "      <description>Rouge &amp; &lt;vif&gt;</description>\r\n"
            "      <consommable>1</consommable>\r\n"
            "      <a_commander>0</a_commander>\r\n"
            "      <en_maintenance>oui</en_maintenance>\r\n"
            "      <hors_service> 1</hors_service>\r\n"
            "      <quantite>3</quantite>\r\n"
            "      <url>http://x.org/a?b=1</url>\r\n"
            "      <valeur_achat>12,50 \xE2\x82\xAC</valeur_achat>\r\n"
            "      <date_achat>01/02/2020</date_achat>\r\n"
            "      <image>" + QByteArray(kImageBase64) + "</image>\r\n"
            "      <image_checksum>" + QByteArray(kImageMd5) + "</image_checksum>\r\n"
            "    </materiel>\r\n"
            "    <materiel id=\"2\"><nom>CORDE</nom><a_commander>1</a_commander></materiel>\r\n"
            "    <materiel id=\"3\"><a_commander>1</a_commander><NOM>\xC3\x89p\xC3\xA9""e</NOM></materiel>\r\n"
            "    <materiel id=\"4\"><designation>sans nom</designation></materiel>\r\n"
            "    <materiel id=\"5\"><nom>Gobelet</nom><image>" + QByteArray(kImageBase64) +
            "</image><image_checksum>" + QByteArray(kImageMd5).toUpper() + "</image_checksum></materiel>\r\n"
            "    <materiel id=\"6\"><nom>Anneaux</nom><valeur_achat>abc</valeur_achat><image>" +
            QByteArray(kImageBase64) + "</image></materiel>\r\n"
            "  </materiels>\r\n"
            "  <medias>\r\n"
            "    <media id=\"1\">\r\n"
            "      <nom> Le livre </nom>\r\n"
            "      <nom_auteur> Auteur Exemple </nom_auteur>\r\n"
            "      <description>Desc</description>\r\n"
            "      <contenu>Chapitres</contenu>\r\n"
            "      <valeur_achat>7.5</valeur_achat>\r\n"
            "      <annee_publication>1999</annee_publication>\r\n"
            "      <commentaire>Rare</commentaire>\r\n"
            "      <date_achat>2001</date_achat>\r\n"
            "      <dvd>1</dvd><ebook>0</ebook><fichier>0</fichier><k7>0</k7><livre>1</livre>\r\n"
            "      <notes_de_conf>1</notes_de_conf><notice>0</notice><streaming>1</streaming><video>1</video>\r\n"
            "      <nom_fichier>" + livre + "</nom_fichier>\r\n"
            "      <url>https://livres.example/1</url>\r\n"
            "      <image>" + QByteArray(kImageBase64Blanc) + "</image>\r\n"
            "      <image_checksum>" + QCryptographicHash::hash(kImageBase64Blanc, QCryptographicHash::Md5).toHex() +
            "</image_checksum>\r\n"
            "    </media>\r\n"
            "    <media id=\"2\"><nom>Revue</nom><nom_auteur>A b c d</nom_auteur><nom_fichier>/ailleurs/x.pdf"
            "</nom_fichier><image>QUJD=RA</image><image_checksum>" + QByteArray(kCasseMd5) +
            "</image_checksum></media>\r\n"
            "    <media id=\"3\"><nom>   </nom><livre>1</livre></media>\r\n"
            "    <media id=\"4\"><nom>Carnet</nom><nom_auteur></nom_auteur><fichier>1</fichier></media>\r\n"
            "  </medias>\r\n"
            "  <routines>\r\n"
            "    <routine id=\"1\">\r\n"
            "      <nom>La corde coupée</nom>\r\n"
            "      <nom_auteur>Nouveau Créateur</nom_auteur>\r\n"
            "      <description>D</description><preparation>P</preparation><modus>M</modus>"
            "<remarques>R</remarques>\r\n"
            "      <maitrise>1</maitrise><idee>1</idee><culture>1</culture><a_travailler>0</a_travailler>"
            "<abandon>0</abandon>\r\n"
            "      <url>http://r.org</url><evaluation>7</evaluation><difficulte>3</difficulte>\r\n"
            "      <duree> 01:02:03 </duree>\r\n"
            "      <nom_fichier>" + livre + "</nom_fichier>\r\n"
            "      <fiche_technique>/abs/fiche.pdf</fiche_technique>\r\n"
            "      <bande_son>" + bande + "</bande_son>\r\n"
            "    </routine>\r\n"
            "    <routine id=\"2\"><nom>Zombie</nom><nom_auteur>Créateur NOUVEAU</nom_auteur>"
            "<duree>1:02:03</duree></routine>\r\n"
            "    <routine id=\"3\"><nom>zombie</nom><maitrise>1</maitrise></routine>\r\n"
            "    <routine id=\"4\"><nom>Lévitation</nom><duree>01:02:03:04</duree></routine>\r\n"
            "  </routines>\r\n"));

        const EtatImport e = Importer(f);

        QCOMPARE(e.journal, (QStringList{
                                "Import de : Foulard de soie",
                                "[ MATERIEL DEJA EXISTANT ]Import de : CORDE",
                                "Import de : Épée",
                                "Import de : Gobelet",
                                "L'image contenue dans le fichier est invalide",
                                "Import de : Anneaux",
                                "Import de : Le livre",
                                "Import de : Revue",
                                "Import de : Carnet",
                                "Import de : La corde coupée",
                                "Import de : Zombie",
                                "[ ROUTINE DEJA EXISTANTE ]Import de : zombie",
                                "Import de : Lévitation",
                                "--------- FIN DE L'IMPORTATION ---------",
                            }));
        // A new import needs a new choice of file.
        QVERIFY(e.edit1.isEmpty());
        QVERIFY(!e.importer);
        // The one undecodable picture is reported in a plain message box, nothing else is shown.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().genre, QStringLiteral("simple"));

        // Everything is committed: a separate connection reads it.
        QCOMPARE(texts(lire(QStringLiteral(
                     "SELECT nom,designation,description,isConsommable,isAcommander,isMaintenance,isHS,quantite,"
                     "url,valeur_achat,date_achat,id_fournisseur,id_rangement,id_pret,isImport FROM materiels "
                     "WHERE id>2 ORDER BY id"))),
                 (QStringList{
                     "Foulard de soie|Foulard 90 cm|Rouge & <vif>|1|0|0|0|3|http://x.org/a?b=1|12,50|01/02/2020|0|0|0|1",
                     "Épée|||0|1|0|0|||0||0|0|0|1",
                     "Gobelet|||0|0|0|0|||0||0|0|0|1",
                     "Anneaux|||0|0|0|0|||0||0|0|0|1",
                 }));
        const QByteArray nophoto = OctetsImage(QStringLiteral("nophoto"));
        QVERIFY(!nophoto.isEmpty());
        const auto visuels = [&](const QString& table) {
            QList<QByteArray> r;
            for (const QVariantList& l : lire(QStringLiteral("SELECT visuel FROM ") + table + " WHERE isImport=1 ORDER BY id"))
                r << l.first().toByteArray();
            return r;
        };
        QCOMPARE(visuels(QStringLiteral("materiels")), (QList<QByteArray>{kImage, nophoto, nophoto, nophoto}));
        QCOMPARE(visuels(QStringLiteral("medias")), (QList<QByteArray>{kImage, nophoto, nophoto}));
        QCOMPARE(visuels(QStringLiteral("routines")), (QList<QByteArray>{nophoto, nophoto, nophoto}));

        // Authors: the seeded one is found through the swapped name; "A b c d" and the
        // creator are created once each.
        QCOMPARE(texts(lire(QStringLiteral("SELECT id,nom FROM auteurs ORDER BY id"))),
                 (QStringList{"7|exemple auteur", "8|A b c d", "9|Nouveau Créateur"}));

        QCOMPARE(texts(lire(QStringLiteral(
                     "SELECT nom,id_auteur,description,contenu,commentaire,isLivre,isEbook,isDVD,isK7,isStreaming,"
                     "isNotice,isVideo,isNotes,url,date_achat,annee_publication,valeur_achat,isFichier,nom_fichier,"
                     "id_fournisseur,id_rangement,id_pret,isImport FROM medias ORDER BY id"))),
                 (QStringList{
                     "Le livre|7|Desc|Chapitres|Rare|1|0|1|0|1|0|1|1|https://livres.example/1|2001|1999|7,5|1|"
                     "%%DATABASE_PATH%%\\docs/livre.pdf|0|0|0|1",
                     "Revue|8||||0|0|0|0|0|0|0|0||||0|1|/ailleurs/x.pdf|0|0|0|1",
                     "Carnet|0||||0|0|0|0|0|0|0|0||||0|0||0|0|0|1",
                 }));
        QCOMPARE(texts(lire(QStringLiteral(
                     "SELECT nom,id_createur,description,preparation,modus,remarques,isMaitrise,isAtravailler,"
                     "isIdee,isAbandon,isCulture,url,evaluation,difficulte,duree,nom_fichier,fiche_technique,"
                     "bande_son,demo,fiche_technique_interne,isImport FROM routines ORDER BY id"))),
                 (QStringList{
                     "La corde coupée|9|D|P|M|R|1|0|1|0|1|http://r.org|7|3|01:02:03|%%DATABASE_PATH%%\\docs/livre.pdf|"
                     "/abs/fiche.pdf|%%DATABASE_PATH%%\\son/musique.mp3|<NULL>|<NULL>|1",
                     "Zombie|9|||||0|0|0|0|0||||00:00:00||||<NULL>|<NULL>|1",
                     "Lévitation|0|||||0|0|0|0|0||||01:02:03||||<NULL>|<NULL>|1",
                 }));

        // The same file again adds nothing; the log keeps the first import's lines
        // until "Fermer", so it is read in one showing.
        QStringList second;
        DansLImport([&] {
            ChoisirAImporter(f);
            Import->Button2->click();
            ChoisirAImporter(f);
            Import->Button2->click();
            second = EtatDeLImport().journal;
        });
        QCOMPARE(compter(QStringLiteral("materiels")), 6);
        QCOMPARE(compter(QStringLiteral("medias")), 3);
        QCOMPARE(compter(QStringLiteral("routines")), 3);
        QCOMPARE(compter(QStringLiteral("auteurs")), 3);
        QCOMPARE(second.size(), 2 * 13);
        QCOMPARE(second.at(12), QStringLiteral("--------- FIN DE L'IMPORTATION ---------"));
        QCOMPARE(second.mid(13), (QStringList{
                                      "[ MATERIEL DEJA EXISTANT ]Import de : Foulard de soie",
                                      "[ MATERIEL DEJA EXISTANT ]Import de : CORDE",
                                      "[ MATERIEL DEJA EXISTANT ]Import de : Épée",
                                      "[ MATERIEL DEJA EXISTANT ]Import de : Gobelet",
                                      "[ MATERIEL DEJA EXISTANT ]Import de : Anneaux",
                                      "[ MEDIA DEJA EXISTANT ]Import de : Le livre",
                                      "[ MEDIA DEJA EXISTANT ]Import de : Revue",
                                      "[ MEDIA DEJA EXISTANT ]Import de : Carnet",
                                      "[ ROUTINE DEJA EXISTANTE ]Import de : La corde coupée",
                                      "[ ROUTINE DEJA EXISTANTE ]Import de : Zombie",
                                      "[ ROUTINE DEJA EXISTANTE ]Import de : zombie",
                                      "[ ROUTINE DEJA EXISTANTE ]Import de : Lévitation",
                                      "--------- FIN DE L'IMPORTATION ---------",
                                  }));
        // "Fermer" empties the log.
        QVERIFY(Import->Memo1->toPlainText().isEmpty());
    }

    void options_data()
    {
        QTest::addColumn<bool>("materiels");
        QTest::addColumn<bool>("medias");
        QTest::addColumn<bool>("routines");
        QTest::addColumn<bool>("marque");
        QTest::newRow("tout, grisé") << true << true << true << true;
        QTest::newRow("tout, sans marque") << true << true << true << false;
        QTest::newRow("documentation seule") << false << true << false << true;
        QTest::newRow("matériel et routines") << true << false << true << false;
    }
    void options()
    {
        QFETCH(bool, materiels);
        QFETCH(bool, medias);
        QFETCH(bool, routines);
        QFETCH(bool, marque);
        Import->CheckBox1->setChecked(materiels);
        Import->CheckBox2->setChecked(medias);
        Import->CheckBox3->setChecked(routines);
        Import->CheckBox4->setChecked(marque);
        Importer(petitFichier());
        const QString attendu = marque ? QStringLiteral("1") : QStringLiteral("0");
        const QList<std::pair<QString, bool>> tables = {
            {QStringLiteral("materiels"), materiels}, {QStringLiteral("medias"), medias},
            {QStringLiteral("routines"), routines}};
        for (const auto& [table, lue] : tables) {
            const auto lignes = texts(lire(QStringLiteral("SELECT isImport FROM ") + table));
            QCOMPARE(lignes, lue ? QStringList{attendu} : QStringList{});
        }
    }

    // "Importer" needs a chosen exchange file and at least one section.
    void boutonImporter()
    {
        QList<bool> etats;
        DansLImport([&] {
            etats << Import->Button2->isEnabled();
            ChoisirAImporter(petitFichier());
            etats << Import->Button2->isEnabled();
            Import->CheckBox1->setChecked(false);
            Import->CheckBox2->setChecked(false);
            Import->CheckBox3->setChecked(false);
            etats << Import->Button2->isEnabled();
            Import->CheckBox2->setChecked(true);
            etats << Import->Button2->isEnabled();
            // A cancelled open dialog keeps the file already chosen.
            ChoisirAImporter(QString());
            etats << Import->Button2->isEnabled();
            QCOMPARE(Import->Edit1->text(), chemin(QStringLiteral("petit.xml")));
        });
        QCOMPARE(etats, (QList<bool>{false, true, false, true, true}));
        // "Fermer" forgets the file.
        QVERIFY(Import->Edit1->text().isEmpty());
        QVERIFY(!Import->Button2->isEnabled());
        QCOMPARE(compter(QStringLiteral("materiels")), 0);
    }

    void fichierRefuse_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("message");
        QTest::newRow("pas du XML") << QByteArray("materiel;nom\r\nCorde;\r\n") << true
                                    << "Erreur de lecture du fichier XML !";
        QTest::newRow("vide") << QByteArray() << true << "Erreur de lecture du fichier XML !";
        QTest::newRow("XML tronqué") << exchange("<materiels><materiel><nom>Corde</nom>") << true
                                     << "Erreur de lecture du fichier XML !";
        QTest::newRow("autre racine") << QByteArray("<?xml version=\"1.0\"?><export><materiels><materiel><nom>X"
                                                    "</nom></materiel></materiels></export>")
                                      << true << "Ce fichier n'est pas un export XML provenant de Ombrelis !";
        // "Ombrelis" with accent folding is not the same root.
        QTest::newRow("racine accentuée") << QByteArray("<Ombrélis/>") << true
                                          << "Ce fichier n'est pas un export XML provenant de Ombrelis !";
        QTest::newRow("absent") << QByteArray() << false << QString();
        // Files built to freeze a parser: refused before any parsing, as unreadable.
        QTest::newRow("imbrication profonde") << exchange("<materiels><materiel><nom>X</nom><description>"
                                                          + QByteArray("<a>").repeated(100000)
                                                          + QByteArray("</a>").repeated(100000)
                                                          + "</description></materiel></materiels>")
                                              << true << "Erreur de lecture du fichier XML !";
        QByteArray attributs;
        for (int i = 0; i < 200000; ++i)
            attributs += " a" + QByteArray::number(i) + "=\"x\"";
        QTest::newRow("attributs innombrables") << exchange("<materiels><materiel" + attributs
                                                            + "><nom>X</nom></materiel></materiels>")
                                                << true << "Erreur de lecture du fichier XML !";
        // The same, hidden in entities that the parser expands.
        QTest::newRow("attributs par une entité")
            << QByteArray("<!DOCTYPE ombrelis [<!ENTITY m '<materiel a1=\"1\" a2=\"1\" a3=\"1\" a4=\"1\" "
                          "a5=\"1\" a6=\"1\" a7=\"1\" a8=\"1\" a9=\"1\" a10=\"1\" a11=\"1\" a12=\"1\" "
                          "a13=\"1\" a14=\"1\" a15=\"1\" a16=\"1\" a17=\"1\"><nom>X</nom></materiel>'>]>"
                          "<ombrelis><materiels>&m;</materiels></ombrelis>")
            << true << "Erreur de lecture du fichier XML !";
        QTest::newRow("imbrication par une entité")
            << QByteArray("<!DOCTYPE ombrelis [<!ENTITY p '") + QByteArray("<a>").repeated(16)
                   + QByteArray("</a>").repeated(16)
                   + "'>]><ombrelis><materiels><materiel><nom>X</nom><description>&p;</description>"
                     "</materiel></materiels></ombrelis>"
            << true << "Erreur de lecture du fichier XML !";
    }
    void fichierRefuse()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, existe);
        QFETCH(QString, message);
        const QString f = chemin(QStringLiteral("refuse.xml"));
        QFile::remove(f);
        if (existe)
            ecrire(f, contenu);
        EtatImport e;
        DansLImport([&] {
            ChoisirAImporter(petitFichier());
            ChoisirAImporter(f);
            e = EtatDeLImport();
            Import->Button2->click();
        });
        QVERIFY(e.edit1.isEmpty());
        QVERIFY(!e.importer);
        if (message.isEmpty()) {
            QVERIFY(Scenario::Dialogues().isEmpty());
        } else {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(DernierDialogue().texte, message);
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        }
        QCOMPARE(compter(QStringLiteral("materiels")) + compter(QStringLiteral("medias"))
                     + compter(QStringLiteral("routines")),
                 0);
    }

    // A folder, a named pipe or a link to a device, named like an exchange file,
    // cannot be read as one: it is refused as unreadable, without being opened (a
    // pipe would wait for a writer), and nothing can be imported.
    void cheminQuiNEstPasUnFichier_data()
    {
        QTest::addColumn<int>("genre");
        QTest::newRow("dossier") << int(CheminSpecial::Dossier);
        QTest::newRow("tube nommé") << int(CheminSpecial::Tube);
        QTest::newRow("lien vers /dev/zero") << int(CheminSpecial::LienZero);
        QTest::newRow("lien vers /dev/null") << int(CheminSpecial::LienNull);
    }
    void cheminQuiNEstPasUnFichier()
    {
        QFETCH(int, genre);
        CheminSpecial special(chemin(QStringLiteral("special.xml")), CheminSpecial::Genre(genre));
        EtatImport e;
        DansLImport([&] {
            ChoisirAImporter(petitFichier());
            ChoisirAImporter(special.Chemin());
            e = EtatDeLImport();
            Import->Button2->click();
        });
        QVERIFY2(!special.Retirer(), "le chemin a été ouvert en lecture");
        QVERIFY(e.edit1.isEmpty());
        QVERIFY(!e.importer);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Erreur de lecture du fichier XML !"));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(compter(QStringLiteral("materiels")) + compter(QStringLiteral("medias"))
                     + compter(QStringLiteral("routines")),
                 0);
    }

    // The window has no cancel button, as the other imports: Escape leaves it open
    // with its log and its chosen file. The close box closes it and keeps the log
    // for the next showing; only "Fermer" empties it.
    void echapEtCaseDeFermeture_data()
    {
        QTest::addColumn<int>("fermeture");
        QTest::addColumn<bool>("resteOuverte");
        QTest::newRow("Echap") << int(Fermeture::Echap) << true;
        QTest::newRow("case de fermeture") << int(Fermeture::BarreDeTitre) << false;
    }
    void echapEtCaseDeFermeture()
    {
        QFETCH(int, fermeture);
        QFETCH(bool, resteOuverte);
        const QString f = petitFichier();
        bool ouverte = false;
        EtatImport pendant, apres;
        DansDialogue(Import, [&] {
            ChoisirAImporter(f);
            Import->Button2->click();
            ChoisirAImporter(f);
            FermerFenetre(Import, Fermeture(fermeture));
            ouverte = Import->isVisible();
            pendant = EtatDeLImport();
        }, [] { Declencher(QStringLiteral("MenuItem61")); });
        // Shown again, then left by "Fermer".
        DansLImport([&] { apres = EtatDeLImport(); });
        QCOMPARE(ouverte, resteOuverte);
        QCOMPARE(pendant.edit1, f);
        QVERIFY(pendant.importer);
        QCOMPARE(pendant.journal, (QStringList{"Import de : Dé", "Import de : Livre", "Import de : Tour",
                                              "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(apres.journal, pendant.journal);
        DansLImport([&] { apres = EtatDeLImport(); });
        QCOMPARE(apres.journal, QStringList());
    }

    // The root's name is compared with the letters A-Z folded.
    void racineEnMajuscules()
    {
        const QString f = chemin(QStringLiteral("majuscules.xml"));
        ecrire(f, "<OMBRELIS><materiels><materiel><nom>Corde</nom></materiel></materiels></OMBRELIS>");
        const EtatImport e = Importer(f);
        QCOMPARE(e.journal, (QStringList{"Import de : Corde", "--------- FIN DE L'IMPORTATION ---------"}));
    }

    // The file is checked when chosen and read again by "Importer": gone by then,
    // it is not imported; damaged or replaced by then, the import stops with its
    // error, the sections read before stay and the one it was in is rolled back.
    void fichierDisparuOuAbime_data()
    {
        QTest::addColumn<QByteArray>("ensuite");   // the file's bytes at "Importer"; empty: removed
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<QStringList>("materiels");
        QTest::addColumn<QStringList>("routines");
        const QByteArray materiels = "<materiels><materiel><nom>Corde</nom></materiel><materiel><nom>D\xC3\xA9</nom>"
                                     "</materiel></materiels>";
        QTest::newRow("disparu") << QByteArray() << "Fichier introuvable !" << QStringList() << QStringList()
                                 << QStringList();
        // The log says why the import stopped, and that the records it listed for
        // the section undone are not there.
        const QString materielAnnule = QStringLiteral("[ IMPORT ANNULE ]Les imports de matériel ci-dessus ne sont pas conservés");
        const QString routinesAnnulees = QStringLiteral("[ IMPORT ANNULE ]Les imports de routines ci-dessus ne sont pas conservés");
        QTest::newRow("abîmé dans la première section")
            << QByteArray("<?xml version=\"1.0\"?><ombrelis><materiels><materiel><nom>Corde</nom></materiel>"
                          "<materiel><nom>D\xC3\xA9</nom></materiel><materiel><nom>Fil")
            << "Erreur d'import du fichier XML !"
            << QStringList{"Import de : Corde", "Import de : Dé", "[ IMPORT INTERROMPU ]no element found", materielAnnule}
            << QStringList() << QStringList();
        QTest::newRow("abîmé dans une section suivante")
            << exchange(materiels + "<routines><routine><nom>Tour</nom></routine><routine><nom>Tour 2</nom>"
                                    "</routine><routine><nom>x</b></routine></routines>")
            << "Erreur d'import du fichier XML !"
            << QStringList{"Import de : Corde", "Import de : Dé", "Import de : Tour", "Import de : Tour 2",
                           "[ IMPORT INTERROMPU ]mismatched tag", routinesAnnulees}
            << QStringList{"Corde", "Dé"} << QStringList();
        // A byte that is not UTF-8 is refused from the block of the file it stands
        // in: a file this small is refused before its first record.
        QTest::newRow("octet hors UTF-8 dans une section suivante")
            << exchange(materiels + "<routines><routine><nom>Tour</nom></routine><routine><nom>D\xC3</nom>"
                                    "</routine></routines>")
            << "Erreur d'import du fichier XML !" << QStringList{"[ IMPORT INTERROMPU ]Contenu mal codé."}
            << QStringList() << QStringList();
        QTest::newRow("instruction puis fin abîmée")
            << exchange(materiels + "<routines><routine><nom>Tour</nom></routine><?note x?><routine><nom>Tour 2</nom>"
                                    "</routine><routine><nom>x</b></routine></routines>")
            << "Erreur d'import du fichier XML !"
            << QStringList{"Import de : Corde", "Import de : Dé", "Import de : Tour", "Import de : Tour 2",
                           "[ IMPORT INTERROMPU ]mismatched tag", routinesAnnulees}
            << QStringList{"Corde", "Dé"} << QStringList();
        QTest::newRow("plus un export") << QByteArray("<export>" + materiels + "</export>")
                                        << "Erreur d'import du fichier XML !"
                                        << QStringList{"[ IMPORT INTERROMPU ]Ce fichier n'est plus un export XML."}
                                        << QStringList() << QStringList();
    }
    void fichierDisparuOuAbime()
    {
        QFETCH(QByteArray, ensuite);
        QFETCH(QString, message);
        QFETCH(QStringList, journal);
        QFETCH(QStringList, materiels);
        QFETCH(QStringList, routines);
        const QString f = chemin(QStringLiteral("disparu.xml"));
        ecrire(f, exchange("<materiels><materiel><nom>Corde</nom></materiel></materiels>"
                           "<routines><routine><nom>Tour</nom></routine></routines>"));
        EtatImport apres;
        DansLImport([&] {
            ChoisirAImporter(f);
            QFile::remove(f);
            if (!ensuite.isEmpty())
                ecrire(f, ensuite);
            Import->Button2->click();
            apres = EtatDeLImport();
        });
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().at(0).texte, message);
        QCOMPARE(apres.journal, journal);
        QCOMPARE(apres.edit1, f);   // the file stays chosen
        QVERIFY(apres.importer);
        QVERIFY(!BaseCollection->SQLTransaction1->Active());
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom FROM materiels ORDER BY nom"))), materiels);
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom FROM routines ORDER BY nom"))), routines);
    }

    // A file in the plain form when chosen but no longer when imported (here with a
    // processing instruction among the records, a form the fast reader leaves to
    // the general one) is imported whole, each record once.
    void fichierDevenuGeneral()
    {
        const QString f = chemin(QStringLiteral("devenu.xml"));
        ecrire(f, exchange("<materiels><materiel><nom>Corde</nom></materiel></materiels>"
                           "<routines><routine><nom>Tour</nom></routine></routines>"));
        EtatImport apres;
        DansLImport([&] {
            ChoisirAImporter(f);
            ecrire(f, exchange("<materiels><materiel><nom>Corde</nom></materiel><materiel><nom>Dé</nom></materiel>"
                               "</materiels><routines><routine><nom>Tour</nom></routine><?note x?>"
                               "<routine><nom>Tour 2</nom></routine></routines>"));
            Import->Button2->click();
            apres = EtatDeLImport();
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(apres.journal, (QStringList{"Import de : Corde", "Import de : Dé", "Import de : Tour",
                                             "Import de : Tour 2", "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(compter(QStringLiteral("materiels")), 2);
        QCOMPARE(compter(QStringLiteral("routines")), 2);
    }

    // The check tells whether the file is in the plain form the export writes, the
    // one the fast reader reads; the import then reads it the same way.
    void formeDuFichier_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("simple");
        QTest::newRow("export") << exchange("<materiels><materiel id=\"1\"><nom>D&#xE9; &amp; <![CDATA[x]]></nom>"
                                            "<!-- note --></materiel></materiels>")
                                << true;
        QTest::newRow("type de document") << QByteArray("<!DOCTYPE ombrelis><ombrelis><materiels><materiel><nom>Corde"
                                                        "</nom></materiel></materiels></ombrelis>")
                                          << false;
        QTest::newRow("instruction") << exchange("<materiels><?note?><materiel><nom>Corde</nom></materiel></materiels>")
                                     << false;
        QTest::newRow("autre codage")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ombrelis><materiels><materiel><nom>D\xE9"
                          "</nom></materiel></materiels></ombrelis>")
            << false;
    }
    void formeDuFichier()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, simple);
        const QString f = chemin(QStringLiteral("forme.xml"));
        ecrire(f, contenu);
        QStringList sections;
        bool formeSimple = !simple;
        QCOMPARE(LireFichierImport(f, &sections, &formeSimple), ExamenFichierImport::Valide);
        QCOMPARE(sections, QStringList{"materiels"});
        QCOMPARE(formeSimple, simple);
        ImporterFichierXML(f, sections, SectionsImport(), false, [](const QString&) {}, formeSimple);
        BaseCollection->SQLTransaction1->Commit();
        QCOMPARE(compter(QStringLiteral("materiels")), 1);
    }

    // Sections are imported in their fixed order whatever their order in the
    // file; only the first section of each name is read.
    void ordreDesSections()
    {
        const QString f = chemin(QStringLiteral("ordre.xml"));
        ecrire(f, exchange("<routines><routine><nom>Tour</nom></routine></routines>"
                           "<medias><media><nom>Livre</nom></media></medias>"
                           "<routines><routine><nom>Second</nom></routine></routines>"
                           "<materiels><materiel><nom>Corde</nom></materiel></materiels>"));
        const EtatImport e = Importer(f);
        QCOMPARE(e.journal, (QStringList{"Import de : Corde", "Import de : Livre", "Import de : Tour",
                                         "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom FROM routines"))), QStringList{"Tour"});
    }

    // A section element whose name matches only when case is ignored is skipped.
    void sectionEnMajuscules()
    {
        const QString f = chemin(QStringLiteral("section.xml"));
        ecrire(f, exchange("<MATERIELS><materiel><nom>Corde</nom></materiel></MATERIELS>"
                           "<routines><!-- note --><routine><nom>Tour</nom></routine></routines>"));
        const EtatImport e = Importer(f);
        QCOMPARE(e.journal, (QStringList{"Import de : Tour", "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(compter(QStringLiteral("materiels")), 0);
    }

    // Markup that only looks like deep nesting or many attributes, and the bounds
    // themselves, are read as usual.
    void fichierAccepte_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("description");
        const auto record = [](const QByteArray& attributs, const QByteArray& description) {
            return exchange("<materiels><materiel id=\"1\"" + attributs + "><nom>Corde</nom><description>" + description
                            + "</description></materiel></materiels>");
        };
        QByteArray seize;
        for (int i = 0; i < 16; ++i)
            seize += " a" + QByteArray::number(i) + "='1'";
        // Root, section, record, field and twelve levels inside the field: sixteen in all.
        QTest::newRow("seize niveaux") << record("", QByteArray("<b>").repeated(12) + "fin" + QByteArray("</b>").repeated(12))
                                       << "fin";
        QTest::newRow("seize attributs") << record(seize.mid(QByteArray(" a0='1'").size()) , "") << "";
        QTest::newRow("= et > dans les valeurs")
            << record(" note=\"" + QByteArray("a=b>").repeated(40) + "\" autre='x=\"y\"/'", "d") << "d";
        QTest::newRow("balises dans un CDATA")
            << record("", "<![CDATA[" + QByteArray("<a x=1 y=2>").repeated(40) + "]]>") << QString(QStringLiteral("<a x=1 y=2>").repeated(40));
        QTest::newRow("balises dans un commentaire")
            << record("", "<!--" + QByteArray("<a x='1'>").repeated(40) + "-->texte") << "texte";
        QTest::newRow("instruction de traitement")
            << record("", "<?note " + QByteArray("<a x='1'>").repeated(40) + "?>texte") << "texte";
        QTest::newRow("type de document")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<!DOCTYPE ombrelis [\r\n<!-- it's <a b='1'> -->\r\n"
                          "<!ENTITY auteur \"D. Vernon > 'Kaps'\">\r\n<!ATTLIST materiel id CDATA '1'>\r\n]>\r\n"
                          "<ombrelis><materiels><materiel><nom>Corde</nom><description>&auteur;</description>"
                          "</materiel></materiels></ombrelis>")
            << "D. Vernon > 'Kaps'";
        // A long prolog, read on as any part of a file: line ends, or a document
        // type with a long internal subset, well within the bounds.
        const QByteArray document = "<ombrelis><materiels><materiel><nom>Corde</nom><description>d</description>"
                                    "</materiel></materiels></ombrelis>";
        QTest::newRow("2 Mio de fins de ligne après la déclaration")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + QByteArray("\r\n").repeated(1 << 20)
                   + document
            << "d";
        // A byte windows-1252 leaves undefined is a character of its own there, not an error.
        QTest::newRow("windows-1252 et ses octets sans caractère défini")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><ombrelis><materiels><materiel>"
                          "<nom>Corde</nom><description>\x81\x8D\x8F\x90\x9D \x80 \xE9</description></materiel>"
                          "</materiels></ombrelis>")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D € é");
        // The two halves of a pair stand in two blocks of the file as read.
        QString aCheval;
        const QByteArray pairePartagee = utf16AuBordDuBloc(QStringLiteral("\U0001F3A9"), 0, &aCheval);
        QTest::newRow("UTF-16, paire de substitution à cheval sur deux blocs") << pairePartagee << aCheval;
        QTest::newRow("type de document de 2 Mio")
            << "<?xml version=\"1.0\"?>\r\n<!DOCTYPE ombrelis [\r\n"
                   + QByteArray("<!-- une note -->\r\n").repeated((2 << 20) / 19) + "]>\r\n" + document
            << "d";
    }
    void fichierAccepte()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, description);
        const QString f = chemin(QStringLiteral("accepte.xml"));
        ecrire(f, contenu);
        const EtatImport e = Importer(f);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(e.journal, (QStringList{"Import de : Corde", "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom, description FROM materiels"))),
                 QStringList{QStringLiteral("Corde|") + description});
    }

    // A text of blanks is a text like any other: an equipment name of blanks is
    // imported under it, a description of blanks is kept; documentation and routine
    // names are trimmed, so a name of blanks is skipped.
    // A name a megabyte long, without a blank, is stored whole, while its log line
    // shows its first thousand characters; the import does not stall on it.
    void nomLongCoupeAuJournal()
    {
        const QString nom(1000000, u'N');
        const QString f = chemin(QStringLiteral("long.xml"));
        ecrire(f, exchange("<materiels><materiel><nom>" + nom.toUtf8() + "</nom></materiel>"
                           "<materiel><nom>" + nom.toUtf8() + "</nom></materiel></materiels>"));
        QElapsedTimer chrono;
        chrono.start();
        const EtatImport e = Importer(f);
        OMBRELIS_VERIFIER_MESURE(chrono.elapsed() < 20000,
                                 qPrintable(QString::number(chrono.elapsed()) + QStringLiteral(" ms")));
        const QString montre = nom.left(1000) + QChar(0x2026);
        QCOMPARE(e.journal, (QStringList{"Import de : " + montre, "[ MATERIEL DEJA EXISTANT ]Import de : " + montre,
                                         "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(lire(QStringLiteral("SELECT nom FROM materiels")), QList<QVariantList>({{nom}}));
    }

    void textesDeBlancs()
    {
        const QString f = chemin(QStringLiteral("blancs.xml"));
        ecrire(f, exchange("<materiels><materiel><nom>   </nom><description> \t </description></materiel></materiels>"
                           "<medias><media><nom>  </nom></media></medias>"
                           "<routines><routine><nom> \xC2\xA0 </nom></routine>"
                           "<routine><nom>Tour</nom><remarques>\r\n  </remarques></routine></routines>"));
        const EtatImport e = Importer(f);
        QCOMPARE(e.journal, (QStringList{"Import de :    ", "Import de : Tour", "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(texts(lire(QStringLiteral("SELECT '[' || nom || ']', '[' || description || ']' FROM materiels"))),
                 QStringList{"[   ]|[ \t ]"});
        QCOMPARE(compter(QStringLiteral("medias")), 0);
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom, '[' || remarques || ']' FROM routines"))),
                 QStringList{"Tour|[\n  ]"});
    }

    // Duplicates and authors are told apart exactly as the database's NOCASE does:
    // A-Z fold, accented letters do not; of several authors equal but for A-Z case
    // the lowest id is taken; a name inserted earlier in the same file counts.
    void nomsCommeNocase()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (nom) VALUES ('Épée'),('corde')"),
                           QStringLiteral("INSERT INTO medias (nom) VALUES ('Livre')"),
                           QStringLiteral("INSERT INTO routines (nom) VALUES ('Zombie')"),
                           QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (9,'DUPONT'),(4,'Dupont'),(12,'dupont'),"
                                          "(6,'éric'),(8,'Kaps Fred')")});
        const QString f = chemin(QStringLiteral("casse.xml"));
        ecrire(f, exchange("<materiels>"
                           "<materiel><nom>\xC3\xA9p\xC3\xA9""e</nom></materiel>"        // épée: new
                           "<materiel><nom>\xC3\x89P\xC3\x89""E</nom></materiel>"        // ÉPÉE: new
                           "<materiel><nom>\xC3\x89p\xC3\xA9""E</nom></materiel>"        // ÉpéE: as Épée
                           "<materiel><nom>CORDE</nom></materiel>"
                           "<materiel><nom>\xC3\xA9P\xC3\xA9""E</nom></materiel>"        // éPéE: as épée, just imported
                           "</materiels><medias>"
                           "<media><nom>LIVRE</nom><nom_auteur>Inconnu</nom_auteur></media>"
                           "<media><nom>Livre </nom></media>"
                           "<media><nom>Cours</nom><nom_auteur>dUPONT</nom_auteur></media>"
                           "<media><nom>Cours 2</nom><nom_auteur>Fred KAPS</nom_auteur></media>"
                           "<media><nom>Cours 3</nom><nom_auteur>\xC3\x89ric</nom_auteur></media>"   // Éric: new author
                           "</medias><routines>"
                           "<routine><nom>zombie</nom></routine>"
                           "<routine><nom>Tour</nom><nom_auteur>\xC3\x89RIC</nom_auteur></routine>" // as Éric
                           "<routine><nom>Tour 2</nom><nom_auteur>\xC3\xA9ric</nom_auteur></routine>"
                           "<routine><nom>Tour 3</nom><nom_auteur>Fred Kaps</nom_auteur></routine>"
                           "</routines>"));
        const EtatImport e = Importer(f);
        QCOMPARE(e.journal, (QStringList{
                                "Import de : épée",
                                "Import de : ÉPÉE",
                                "[ MATERIEL DEJA EXISTANT ]Import de : ÉpéE",
                                "[ MATERIEL DEJA EXISTANT ]Import de : CORDE",
                                "[ MATERIEL DEJA EXISTANT ]Import de : éPéE",
                                "[ MEDIA DEJA EXISTANT ]Import de : LIVRE",
                                "[ MEDIA DEJA EXISTANT ]Import de : Livre",
                                "Import de : Cours",
                                "Import de : Cours 2",
                                "Import de : Cours 3",
                                "[ ROUTINE DEJA EXISTANTE ]Import de : zombie",
                                "Import de : Tour",
                                "Import de : Tour 2",
                                "Import de : Tour 3",
                                "--------- FIN DE L'IMPORTATION ---------",
                            }));
        QCOMPARE(texts(lire(QStringLiteral("SELECT id,nom FROM auteurs WHERE id>12"))), QStringList{"13|Éric"});
        QCOMPARE(texts(lire(QStringLiteral("SELECT m.nom, m.id_auteur FROM medias m WHERE id_auteur<>0 ORDER BY m.id"))),
                 (QStringList{"Cours|4", "Cours 2|8", "Cours 3|13"}));
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom, id_createur FROM routines WHERE nom LIKE 'Tour%' ORDER BY id"))),
                 (QStringList{"Tour|13", "Tour 2|6", "Tour 3|8"}));
    }

    // The authors remembered for an import give the lookup's own answers and
    // create the same rows, whatever the order of the names met.
    void auteursConnus()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (9,'DUPONT'),(4,'Dupont'),(12,'dupont'),"
                                          "(6,'éric'),(8,'Kaps Fred'),(3,'Robert-Houdin')")});
        const QStringList noms = {"dupont", "Fred Kaps", "FRED KAPS", "Éric", "éRIC", "ÉRIC", "",
                                  "Juan Tamariz", "tamariz juan", "A b c", "c b A", "a B C", "Robert-Houdin",
                                  "houdin robert-", "Dai Vernon", "Vernon Dai", "VERNON DAI"};
        const QString sql = QStringLiteral("SELECT id, nom FROM auteurs ORDER BY id");
        const auto avec = [&](const std::function<qint64(const QString&)>& rechercher) {
            QStringList r;
            for (const QString& nom : noms)
                r << QString::number(rechercher(nom));
            RequeteSql& q = *BaseCollection->SQLQuery1;
            q.SetSQL(sql);
            q.Open();
            while (!q.Eof()) {
                r << q.ChampTexte(QStringLiteral("id")) + u'|' + q.ChampTexte(QStringLiteral("nom"));
                q.Next();
            }
            q.Close();
            BaseCollection->SQLTransaction1->Rollback();
            return r;
        };
        AuteursConnus connus;
        connus.Charger(*BaseCollection->SQLQuery1);
        const QStringList enMemoire = avec([&](const QString& nom) { return connus.Rechercher(nom); });
        const QStringList parLaBase = avec([](const QString& nom) { return RechercherAuteur(nom); });
        QCOMPARE(enMemoire, parLaBase);
        // Names were found (the lowest id of equal ones, swapped words), and others created once.
        QCOMPARE(enMemoire.mid(0, 3), (QStringList{"4", "8", "8"}));
        QVERIFY(enMemoire.at(3).toLongLong() > 12);
        QCOMPARE(enMemoire.at(4), QStringLiteral("6"));
        QCOMPARE(enMemoire.at(5), enMemoire.at(3));
        QCOMPARE(enMemoire.at(6), QStringLiteral("0"));
        QCOMPARE(compter(QStringLiteral("auteurs")), 6);
    }

    // A full disk in the middle of a section: the sections committed before stay,
    // the interrupted one leaves nothing (its authors included), and the collection
    // goes on working: the same file imports the rest once there is room.
    void disquePleinEnCours()
    {
        QByteArray medias;
        const QByteArray texte = QByteArray("Un long texte. ").repeated(300);
        for (int i = 0; i < 200; ++i)
            medias += "<media><nom>Livre " + QByteArray::number(i) + "</nom><nom_auteur>Auteur " + QByteArray::number(i)
                      + "</nom_auteur><description>" + texte + "</description></media>";
        const QString f = chemin(QStringLiteral("plein.xml"));
        ecrire(f, exchange("<materiels><materiel><nom>Corde</nom></materiel><materiel><nom>Dé</nom></materiel>"
                           "</materiels><medias>" + medias + "</medias>"
                           "<routines><routine><nom>Tour</nom></routine></routines>"));
        const qint64 pages = LireValeur(m_fichier, QStringLiteral("PRAGMA page_count")).toLongLong();
        ExecuterPrincipal({QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 20)});
        const EtatImport e = Importer(f);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Erreur d'import du fichier XML !"));
        QVERIFY(e.journal.contains(QStringLiteral("Import de : Livre 0")));
        QVERIFY(!e.journal.contains(QStringLiteral("--------- FIN DE L'IMPORTATION ---------")));
        QCOMPARE(e.edit1, f);   // the file stays chosen
        QVERIFY(!BaseCollection->SQLTransaction1->Active());
        // Nothing of the interrupted section waits for a later commit.
        ExecuterPrincipal({QStringLiteral("PRAGMA max_page_count=1073741823"),
                           QStringLiteral("INSERT INTO rangement (nom, description) VALUES ('Malle', '')")});
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom FROM materiels ORDER BY nom"))), (QStringList{"Corde", "Dé"}));
        QCOMPARE(compter(QStringLiteral("medias")), 0);
        QCOMPARE(compter(QStringLiteral("auteurs")), 0);
        QCOMPARE(compter(QStringLiteral("routines")), 0);
        QCOMPARE(compter(QStringLiteral("rangement")), 1);

        const EtatImport ensuite = Importer(f);
        QCOMPARE(ensuite.journal.first(), QStringLiteral("[ MATERIEL DEJA EXISTANT ]Import de : Corde"));
        QCOMPARE(ensuite.journal.last(), QStringLiteral("--------- FIN DE L'IMPORTATION ---------"));
        QCOMPARE(compter(QStringLiteral("medias")), 200);
        QCOMPARE(compter(QStringLiteral("auteurs")), 200);
        QCOMPARE(compter(QStringLiteral("routines")), 1);
        ExecuterPrincipal({QStringLiteral("DELETE FROM rangement")});
    }

    void duree_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("exacte") << "01:02:03" << "01:02:03";
        QTest::newRow("blancs autour") << "  01:02:03 " << "01:02:03";
        QTest::newRow("trop longue") << "01:02:03:04" << "01:02:03";
        QTest::newRow("heure sur un chiffre") << "1:02:03" << "00:00:00";
        QTest::newRow("hors limites gardée") << "99:99:99" << "99:99:99";
        QTest::newRow("lettres") << "aa:bb:cc" << "00:00:00";
        QTest::newRow("vide") << "" << "00:00:00";
        QTest::newRow("autre séparateur") << "01-02-03" << "00:00:00";
    }
    void duree()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(NormaliserDuree(texte), attendu);
    }

    // `id` -1: a new author is created under the name as given.
    void rechercherAuteur_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<qint64>("id");
        QTest::newRow("vide") << "" << qint64(0);
        QTest::newRow("même nom, autre casse") << "ROBERT-HOUDIN" << qint64(3);
        QTest::newRow("mots inversés") << "Vernon Dai" << qint64(4);
        QTest::newRow("inversés et autre casse") << "VERNON dai" << qint64(4);
        // NOCASE folds A-Z only: the accented capital is another letter.
        QTest::newRow("accent, autre casse") << "Éric" << qint64(-1);
        // Two blanks or more: never swapped.
        QTest::newRow("trois mots") << "Tamariz Juan Pedro" << qint64(-1);
    }
    void rechercherAuteur()
    {
        QFETCH(QString, nom);
        QFETCH(qint64, id);
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (3,'Robert-Houdin'),(4,'Dai Vernon'),"
                                          "(5,'éric'),(2,'Juan Pedro Tamariz')")});
        const qint64 trouve = RechercherAuteur(nom);
        BaseCollection->SQLTransaction1->Commit();
        if (id >= 0) {
            QCOMPARE(trouve, id);
            QCOMPARE(compter(QStringLiteral("auteurs")), 4);
        } else {
            QCOMPARE(compter(QStringLiteral("auteurs")), 5);
            QCOMPARE(texts(lire(QStringLiteral("SELECT id,nom FROM auteurs WHERE id NOT IN (2,3,4,5)"))),
                     QStringList{QString::number(trouve) + u'|' + nom});
        }
    }

    // A picture text longer than the import reads is refused from its length, as a
    // picture that cannot be decoded is: its message, the record with the
    // placeholder, and the import goes on. One just at the bound is still taken.
    // The same in every form of file, whichever reader reads it.
    void imageTropLongue_data()
    {
        QTest::addColumn<qsizetype>("longueur");
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<QByteArray>("tete");
        for (const auto& [forme, tete] : tetesDeFichier()) {
            QTest::addRow("à la borne%s", qPrintable(forme)) << kTexteImageMaxXML << false << tete;
            QTest::addRow("au-delà de la borne%s", qPrintable(forme)) << kTexteImageMaxXML + 1 << true << tete;
        }
    }
    void imageTropLongue()
    {
        QFETCH(qsizetype, longueur);
        QFETCH(bool, refusee);
        QFETCH(QByteArray, tete);
        // Base64 of zero bytes; one character more leaves a last one that makes no byte.
        const QByteArray texte(longueur, 'A');
        const QString f = chemin(QStringLiteral("grande.xml"));
        ecrire(f, tete + exchange(
            "  <materiels>\r\n"
            "    <materiel id=\"1\"><nom>Malle</nom><image>" + texte + "</image><image_checksum>"
            + QCryptographicHash::hash(texte, QCryptographicHash::Md5).toHex() + "</image_checksum></materiel>\r\n"
            "    <materiel id=\"2\"><nom>D&#233;</nom><image>" + QByteArray(kImageBase64) + "</image><image_checksum>"
            + QByteArray(kImageMd5) + "</image_checksum></materiel>\r\n"
            "  </materiels>\r\n"
            "  <routines><routine id=\"1\"><nom>Tour</nom></routine></routines>\r\n").sliced(exchange({}).indexOf("<ombrelis")));

        const EtatImport e = Importer(f);

        QCOMPARE(e.journal, (QStringList{"Import de : Malle", "Import de : Dé", "Import de : Tour",
                                         "--------- FIN DE L'IMPORTATION ---------"}));
        const QByteArray malle =
            LireValeur(m_fichier, QStringLiteral("SELECT visuel FROM materiels WHERE nom='Malle'")).toByteArray();
        if (refusee) {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(Scenario::Dialogues().first().genre, QStringLiteral("simple"));
            QCOMPARE(Scenario::Dialogues().first().texte,
                     QStringLiteral("Le texte de l'image est trop volumineux (taille maxi : 16 Mo)."));
            QCOMPARE(malle, OctetsImage(QStringLiteral("nophoto")));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
            QCOMPARE(malle, QByteArray(longueur / 4 * 3, '\0'));
        }
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT visuel FROM materiels WHERE nom='Dé'")).toByteArray(),
                 kImage);
        QCOMPARE(compter(QStringLiteral("routines")), 1);
    }

    // A record with its picture fields written more than once takes the first of
    // each name, as every field: the first picture with the first checksum.
    void imagesRepetees_data()
    {
        QTest::addColumn<QByteArray>("tete");
        for (const auto& [forme, tete] : tetesDeFichier())
            QTest::addRow("forme%s", qPrintable(forme)) << tete;
    }
    void imagesRepetees()
    {
        QFETCH(QByteArray, tete);
        const QString f = chemin(QStringLiteral("repetees.xml"));
        ecrire(f, tete + exchange(
            "  <materiels>\r\n"
            "    <materiel id=\"1\"><nom>Malle</nom><image>" + QByteArray(kImageBase64) + "</image><image>"
            + QByteArray(100000, 'A') + "</image><image_checksum>" + QByteArray(kImageMd5) + "</image_checksum>"
            "<IMAGE>QUJD</IMAGE><Image_Checksum>0</Image_Checksum><image_checksum>0</image_checksum></materiel>\r\n"
            "  </materiels>\r\n").sliced(exchange({}).indexOf("<ombrelis")));
        const EtatImport e = Importer(f);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(e.journal, (QStringList{"Import de : Malle", "--------- FIN DE L'IMPORTATION ---------"}));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT visuel FROM materiels")).toByteArray(), kImage);
    }

    // The picture decoder against the rule it has always had: the bytes outside
    // the Base64 alphabet (padding included in it) dropped, what remains decoded
    // by the toolkit refusing any fault, and a text that gives no byte refused.
    void base64_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QByteArray>("attendu");
        QTest::addColumn<bool>("valide");
        QByteArray tous;
        for (int c = 0; c < 256; ++c)
            tous += char(c);
        QTest::newRow("simple") << QByteArray(kImageBase64) << kImage << true;
        QTest::newRow("tout l'alphabet") << tous.toBase64() << tous << true;
        QTest::newRow("groupe entier") << QByteArray("QUJD") << QByteArray("ABC") << true;
        QTest::newRow("reste d'un caractère, perdu") << QByteArray("QUJDR") << QByteArray("ABC") << true;
        QTest::newRow("reste de deux sans remplissage") << QByteArray("QUJDRA") << QByteArray("ABCD") << true;
        QTest::newRow("reste de trois sans remplissage") << QByteArray("QUJDREU") << QByteArray("ABCDE") << true;
        QTest::newRow("un =") << QByteArray("QUJDREU=") << QByteArray("ABCDE") << true;
        QTest::newRow("deux =") << QByteArray("QUJDRA==") << QByteArray("ABCD") << true;
        QTest::newRow("bits de fin non nuls") << QByteArray("QR==") << QByteArray("A") << true;
        QTest::newRow("blancs et fins de ligne ignorés") << QByteArray("QUJD\r\n RA==") << QByteArray("ABCD") << true;
        QTest::newRow("tabulation") << QByteArray("QU\tJD") << QByteArray("ABC") << true;
        QTest::newRow("remplissage coupé par une fin de ligne") << QByteArray("QUJDRA=\r\n=") << QByteArray("ABCD")
                                                                 << true;
        QTest::newRow("blancs après le remplissage") << QByteArray("QUJDRA== \r\n") << QByteArray("ABCD") << true;
        QTest::newRow("caractères étrangers ignorés") << QByteArray("Q*U J!D") << QByteArray("ABC") << true;
        QTest::newRow("caractère hors ASCII ignoré") << QByteArray("QU\xC3\xA9JD") << QByteArray("ABC") << true;
        QTest::newRow("alphabet des adresses ignoré") << QByteArray("QU-J_D") << QByteArray("ABC") << true;
        QByteArray lignes;
        const QByteArray aleatoire = [] {
            QByteArray r(3001, Qt::Uninitialized);
            QRandomGenerator aleas(1109);
            for (char& c : r)
                c = char(aleas.bounded(256));
            return r;
        }();
        const QByteArray code = aleatoire.toBase64();
        for (qsizetype k = 0; k < code.size(); k += 76)
            lignes += code.mid(k, 76) + "\r\n";
        QTest::newRow("lignes de 76 caractères") << lignes << aleatoire << true;
        QTest::newRow("remplissage au milieu") << QByteArray("QUJD=RA") << QByteArray() << false;
        QTest::newRow("longueur non multiple de 4 avec =") << QByteArray("QUJDRA=") << QByteArray() << false;
        QTest::newRow("trois =") << QByteArray("QUJDR===") << QByteArray() << false;
        QTest::newRow("= de trop") << QByteArray("QUJDRA===") << QByteArray() << false;
        QTest::newRow("donnée après =") << QByteArray("QUJDRA=A") << QByteArray() << false;
        QTest::newRow("groupe après le remplissage") << QByteArray("QQ==QUJD") << QByteArray() << false;
        QTest::newRow("= seul") << QByteArray("=") << QByteArray() << false;
        QTest::newRow("remplissage seul") << QByteArray("====") << QByteArray() << false;
        QTest::newRow("un caractère seul") << QByteArray("Q") << QByteArray() << false;
        QTest::newRow("rien à décoder") << QByteArray("***") << QByteArray() << false;
        QTest::newRow("blancs seuls") << QByteArray(" \r\n\t") << QByteArray() << false;
    }
    void base64()
    {
        QFETCH(QByteArray, texte);
        QFETCH(QByteArray, attendu);
        QFETCH(bool, valide);
        QCOMPARE(decodageDeReference(texte), valide ? std::optional<QByteArray>(attendu) : std::nullopt);
        if (valide) {
            QCOMPARE(DecoderImageBase64(texte), attendu);
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecoderImageBase64(texte));
        }
    }
    // Every short text over a few characters that matter (of the alphabet, the
    // padding, blanks and a foreign byte), then long random texts with a few of
    // them scattered in whole groups: the decoder gives the rule's bytes or refuses as it does.
    void base64CommeLaRegle()
    {
        const QByteArray symboles("QU/+= \n*\xC3");
        int compares = 0;
        const auto comparer = [&](const QByteArray& texte) {
            const std::optional<QByteArray> attendu = decodageDeReference(texte);
            std::optional<QByteArray> obtenu;
            try {
                obtenu = DecoderImageBase64(texte);
            } catch (const std::runtime_error&) {
            }
            ++compares;
            if (obtenu != attendu)
                QFAIL(qPrintable(QStringLiteral("texte \"%1\" : %2 au lieu de %3")
                                     .arg(QString::fromLatin1(texte.toPercentEncoding()),
                                          obtenu ? QString::fromLatin1(obtenu->toHex()) : QStringLiteral("refus"),
                                          attendu ? QString::fromLatin1(attendu->toHex()) : QStringLiteral("refus"))));
        };
        QByteArray texte;
        const std::function<void(int)> tous = [&](int reste) {
            comparer(texte);
            if (reste == 0)
                return;
            for (const char c : symboles) {
                texte.append(c);
                tous(reste - 1);
                texte.chop(1);
            }
        };
        tous(6);
        QRandomGenerator aleas(1110);
        const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        for (int essai = 0; essai < 20000; ++essai) {
            QByteArray t(int(aleas.bounded(200)), Qt::Uninitialized);
            for (char& c : t)
                c = aleas.bounded(12) == 0 ? symboles.at(aleas.bounded(int(symboles.size())))
                                           : alphabet.at(aleas.bounded(int(alphabet.size())));
            comparer(t);
        }
        QVERIFY(compares > 500000);
    }

    // An exchange file the export wrote, written again in another encoding that
    // the import reads, imports exactly as its UTF-8 form: the same records with
    // the same texts (after the tests that count on the authors' next id). Its characters include some whose UTF-16 holds the byte of
    // '<' or '>', and more than sixteen elements stand in it.
    void autreCodage_data()
    {
        QTest::addColumn<QByteArray>("codage");
        QTest::addColumn<bool>("marque");
        QTest::addColumn<bool>("declaration");
        formesAutresCodages([](const QString& nom, const QByteArray& codage, bool marque, bool declaration) {
            QTest::newRow(qPrintable(nom)) << codage << marque << declaration;
        });
    }
    void autreCodage()
    {
        QFETCH(QByteArray, codage);
        QFETCH(bool, marque);
        QFETCH(bool, declaration);
        const QString texte = QStringLiteral("a < b & c > \"d\"\r\nligne 2 : \u4E3E\u4E3C \u00E9 \U0001F3A9");
        QStringList instructions{QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Dai Vernon \u4E3E')")};
        for (int i = 1; i <= 7; ++i) {
            const QString n = QString::number(i);
            instructions << QStringLiteral("INSERT INTO materiels (nom,description,quantite,isImport) VALUES "
                                           "('Foulard %1 \u4E3E\u4E3C','%2','%1',0)").arg(n, texte)
                         << QStringLiteral("INSERT INTO medias (nom,id_auteur,description,isImport) SELECT "
                                           "'Livre %1 \u00E9\U0001F3A9',id,'%2',0 FROM auteurs").arg(n, texte);
            if (i <= 6)
                instructions << QStringLiteral("INSERT INTO routines (nom,id_createur,modus,duree,isImport) SELECT "
                                               "'Tour %1 \u4E3C',id,'%2','00:0%1:00',0 FROM auteurs").arg(n, texte);
        }
        ExecuterPrincipal(instructions);
        const auto contenu = [this] {
            return texts(lire(QStringLiteral("SELECT nom,description,quantite FROM materiels ORDER BY nom")))
                + texts(lire(QStringLiteral("SELECT m.nom,a.nom,m.description FROM medias m "
                                            "LEFT JOIN auteurs a ON a.id=m.id_auteur ORDER BY m.nom")))
                + texts(lire(QStringLiteral("SELECT r.nom,a.nom,r.modus,r.duree FROM routines r "
                                            "LEFT JOIN auteurs a ON a.id=r.id_createur ORDER BY r.nom")));
        };
        const QStringList ecrits = contenu();
        QCOMPARE(ecrits.size(), 20);
        OptionsExportXML options;
        options.dossierCollection = m_collection;
        const QString echange = chemin(QStringLiteral("echange-utf8.xml"));
        ExporterXML(echange, BaseCollection->SQLQuery1, options);
        const auto vider = [] {
            ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM medias"),
                               QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs")});
        };

        vider();
        const EtatImport utf8 = Importer(echange);
        QCOMPARE(utf8.journal.size(), 21);
        QCOMPARE(contenu(), ecrits);

        vider();
        const QString f = chemin(QStringLiteral("echange-autre-codage.xml"));
        ecrire(f, enCodage(LireOctets(echange), codage, marque, declaration));
        const EtatImport e = Importer(f);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(e.journal, utf8.journal);
        QCOMPARE(contenu(), ecrits);
    }

    // A piece of markup beyond the bound, 16 MiB from its '<' to its '>', in a
    // file of another encoding is refused as in UTF-8, when the file is chosen and
    // when it is imported, within a few seconds and without being held: the bound
    // holds on the UTF-8 the file is read as. Here the piece holds 32 Mi characters
    // whose UTF-16 holds the byte of '"' or '>'; in UTF-7 no '<' of the markup is a
    // byte '<'.
    void balisageDemesureAutreCodage_data()
    {
        QTest::addColumn<QByteArray>("codage");
        QTest::addColumn<bool>("marque");
        QTest::addColumn<bool>("declaration");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        const QList<std::tuple<const char*, QString, QString>> balisages{
            {"valeur d'attribut", QStringLiteral("<note texte=\""), QStringLiteral("\"/>")},
            {"nom de balise", QStringLiteral("<"), QStringLiteral("/>")},
            {"commentaire", QStringLiteral("<!-- "), QStringLiteral(" -->")}};
        formesAutresCodages([&](const QString& nom, const QByteArray& codage, bool marque, bool declaration) {
            for (const auto& [genre, avant, apres] : balisages)
                QTest::addRow("%s, %s", qPrintable(nom), genre) << codage << marque << declaration << avant << apres;
        });
    }
    void balisageDemesureAutreCodage()
    {
        QFETCH(QByteArray, codage);
        QFETCH(bool, marque);
        QFETCH(bool, declaration);
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        constexpr qint64 kCaracteres = qint64(32) << 20;
        constexpr qsizetype kBloc = 4096;
        // Written a block at a time: the file is never held.
        const QString demesure = chemin(QStringLiteral("demesure.xml"));
        {
            QFile sortie(demesure);
            QVERIFY(sortie.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray tete = debutEnCodage(codage, marque, declaration)
                + coder(QStringLiteral("<ombrelis version=\"2.0.0\">\r\n  <materiels>\r\n    <materiel id=\"1\">"
                                       "<nom>Malle</nom>") + avant, codage);
            const QByteArray bloc = coder(QStringLiteral("\u4E22\u4E3E").repeated(kBloc / 2), codage);
            const QByteArray queue = coder(apres + QStringLiteral("</materiel>\r\n  </materiels>\r\n</ombrelis>\r\n"), codage);
            QVERIFY(sortie.write(tete) == tete.size());
            for (qint64 n = 0; n < kCaracteres; n += kBloc)
                QVERIFY(sortie.write(bloc) == bloc.size());
            QVERIFY(sortie.write(queue) == queue.size());
        }
        const Refus refus = refuserRemplacantPuisChoisi(demesure);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(refus.apresImport.edit1, refus.fichier);
        QCOMPARE(compter(QStringLiteral("materiels")), 0);
        const Mesure import = refus.import, choix = refus.choix;
        for (const Mesure& m : {import, choix}) {
            OMBRELIS_VERIFIER_MESURE(m.ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(m.ms)));
            OMBRELIS_VERIFIER_MESURE(m.ko < 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(m.ko)));
        }
    }

    // A file that does not decode as its encoding says: a byte or a sequence the
    // encoding does not allow, half of a surrogate pair alone (wherever the blocks
    // read end), a character cut by the end of the file, U+0000 (which XML never
    // allows), or UTF-32, which the import does not read. It is refused when
    // chosen, and when it replaces the file chosen before "Importer", with its
    // reason in the log, nothing stored, at once.
    void decodageFautif_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("raison");
        // The record imported when the fault stands after its section, read before it is met.
        QTest::addColumn<QString>("importe");
        const QString malCode = QStringLiteral("Contenu mal codé.");
        const QString utf32Refuse = QStringLiteral("Codage non pris en charge : UTF-32");
        const QString nul = QStringLiteral("Le fichier contient le caractère nul, que XML n'admet pas.");
        const QString document = QString::fromUtf8(
            exchange("<materiels><materiel><nom>\xC3\xA9p\xC3\xA9" "e</nom></materiel></materiels>"));
        // The same, its declaration naming UTF-16.
        const QString document16 = QString(document).replace(QStringLiteral("\"UTF-8\""), QStringLiteral("\"UTF-16\""));
        const auto declare = [](const char* codage, const QByteArray& nom) {
            return "<?xml version=\"1.0\" encoding=\"" + QByteArray(codage) + "\"?><ombrelis><materiels><materiel><nom>"
                + nom + "</nom></materiel></materiels></ombrelis>";
        };
        const QString sansDeclaration = document.mid(document.indexOf(QLatin1String("<ombrelis")));
        QTest::newRow("UTF-32LE sans marque ni déclaration") << utf32(sansDeclaration, false) << utf32Refuse << QString();
        QTest::newRow("UTF-32LE sans marque") << utf32(document, false) << utf32Refuse << QString();
        QTest::newRow("UTF-32BE sans marque") << utf32(document, true) << utf32Refuse << QString();
        QTest::newRow("UTF-32LE avec marque") << utf32(QChar(0xFEFF) + document, false) << utf32Refuse << QString();
        QTest::newRow("UTF-32BE avec marque") << utf32(QChar(0xFEFF) + document, true) << utf32Refuse << QString();
        QStringEncoder versUtf16(QStringEncoder::Utf16BE);
        QTest::newRow("UTF-16, U+0000 après le premier caractère")
            << QByteArray(versUtf16(QStringLiteral("<") + QChar(0) + document16.mid(1))) << nul << QString();
        QTest::newRow("UTF-16, U+0000 dans un nom")
            << QByteArray(versUtf16(QString(document16).replace(QStringLiteral("épée"), QStringLiteral("ép") + QChar(0))))
            << nul << QString();
        QTest::newRow("UTF-16, demi-paire seule à la fin du premier bloc")
            << utf16AuBordDuBloc(QString(QChar(0xD83C))) << malCode << QString();
        QTest::newRow("UTF-16, demi-paire seule un caractère avant la fin du premier bloc")
            << utf16AuBordDuBloc(QString(QChar(0xD83C)), 1) << malCode << QString();
        QTest::newRow("UTF-16, seconde moitié seule au début du second bloc")
            << utf16AuBordDuBloc(QStringLiteral("x") + QChar(0xDFA9)) << malCode << QString();
        QTest::newRow("UTF-16, demi-paire seule à la fin du fichier")
            << QByteArray(versUtf16(document16 + QChar(0xD83C))) << malCode << QStringLiteral("épée");
        QTest::newRow("utf8 et un octet hors UTF-8") << declare("utf8", "\xC3\xA9p\xFF") << malCode << QString();
        QTest::newRow("UTF_8 et un octet hors UTF-8") << declare("UTF_8", "\xC3\xA9p\xFF") << malCode << QString();
        QTest::newRow("US-ASCII et un octet au-delà") << declare("US-ASCII", "\xE9p\xE9" "e") << malCode << QString();
        QTest::newRow("UTF-7 et un octet au-delà") << declare("UTF-7", "+AOk-p\xE9" "e") << malCode << QString();
        QTest::newRow("UTF-7 coupé par la fin du fichier") << declare("UTF-7", "+AOk-p+AOk-e") + "+AO" << malCode << QStringLiteral("épée");
        QTest::newRow("Shift_JIS coupé par la fin du fichier") << declare("Shift_JIS", "\x8C\x95") + "\x81" << malCode
                                                          << QStringLiteral("\u5263");
        QTest::newRow("EUC-JP et une suite interdite") << declare("EUC-JP", "\xFF\xFE") << malCode << QString();
    }
    void decodageFautif()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, raison);
        QFETCH(QString, importe);
        const QString fautif = chemin(QStringLiteral("fautif.xml"));
        ecrire(fautif, octets);
        const Refus refus = refuserRemplacantPuisChoisi(fautif);
        if (QTest::currentTestFailed())
            return;
        const EtatImport& apresImport = refus.apresImport;
        // A section read whole before the fault is met stays committed, as any other.
        QStringList journal{QStringLiteral("[ IMPORT INTERROMPU ]") + raison};
        if (!importe.isEmpty())
            journal.prepend(QStringLiteral("Import de : ") + importe);
        QCOMPARE(apresImport.journal, journal);
        QCOMPARE(apresImport.edit1, refus.fichier);
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom FROM materiels"))),
                 importe.isEmpty() ? QStringList() : QStringList{importe});
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels")});
        QVERIFY(!BaseCollection->SQLTransaction1->Active());
        for (const Mesure& m : {refus.import, refus.choix}) {
            OMBRELIS_VERIFIER_MESURE(m.ms < 3000, qPrintable(QStringLiteral("%1 ms").arg(m.ms)));
            OMBRELIS_VERIFIER_MESURE(m.ko < 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(m.ko)));
        }
    }

    // A file in UTF-16 replaced before "Importer" by one whose last block does not
    // decode: nothing of that block reaches the import, so the section it ends is
    // not committed; the records read before it are undone, and the log says so
    // after listing them.
    void blocFautifNonTransmis()
    {
        QString materiels;
        for (int i = 1; i <= 4500; ++i)
            materiels += QStringLiteral("<materiel id=\"%1\"><nom>Foulard %1</nom><description>Un foulard de soie "
                                        "qui change de couleur.</description></materiel>\r\n").arg(i);
        const QString tete = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<ombrelis version=\"2.0.0\">"
                                            "<materiels>\r\n");
        const QString queue = QStringLiteral("</materiels></ombrelis>\r\n");
        QStringEncoder encodeur(QStringEncoder::Utf16LE);
        const QByteArray bon = "\xFF\xFE" + QByteArray(encodeur(tete + materiels + queue));
        QVERIFY(bon.size() > kBlocLectureXML + 4096);
        const QString abime = QString(materiels).replace(QStringLiteral("Foulard 4500"),
                                                          QStringLiteral("Foulard ") + QChar(0xD83C));
        const QByteArray fautif = "\xFF\xFE" + QByteArray(encodeur(tete + abime + queue));
        const QString f = chemin(QStringLiteral("bloc-fautif.xml"));
        ecrire(f, bon);
        EtatImport apres;
        DansLImport([&] {
            ChoisirAImporter(f);
            ecrire(f, fautif);
            Import->Button2->click();
            apres = EtatDeLImport();
        });
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Erreur d'import du fichier XML !"));
        QCOMPARE(compter(QStringLiteral("materiels")), 0);
        QVERIFY(!BaseCollection->SQLTransaction1->Active());
        QVERIFY(apres.journal.size() > 2);
        QCOMPARE(apres.journal.first(), QStringLiteral("Import de : Foulard 1"));
        QVERIFY(!apres.journal.contains(QStringLiteral("Import de : Foulard 4499")));
        QCOMPARE(apres.journal.mid(apres.journal.size() - 2),
                 (QStringList{QStringLiteral("[ IMPORT INTERROMPU ]Contenu mal codé."),
                              QStringLiteral("[ IMPORT ANNULE ]Les imports de matériel ci-dessus ne sont pas conservés")}));
    }

    // Last: it leaves a second collection open. A collection exported with its
    // pictures and imported into a new one gives back the same records.
    void allerRetourParLExport()
    {
        QTemporaryDir autre;
        const QString dossierB = QDir(autre.path()).absolutePath() + u'/';
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (20,'Dai Vernon'),(21,'Fred Kaps')"),
            QStringLiteral("INSERT INTO materiels (nom,designation,description,isConsommable,isAcommander,"
                           "isMaintenance,isHS,quantite,url,valeur_achat,date_achat,id_fournisseur,id_rangement,"
                           "id_pret,isImport) VALUES "
                           "('Anneaux chinois','8 anneaux','Acier < inox','0','1','0','1','8','http://a.org?x=1&y=2',"
                           "'45,9','2020-01-02',3,4,5,0),"
                           "('balles','Mousse','','1','0','1','0','4','','3','',0,0,0,0)"),
            QStringLiteral("INSERT INTO medias (nom,id_auteur,description,commentaire,contenu,isLivre,isEbook,isDVD,"
                           "isStreaming,isK7,isVideo,isNotice,isNotes,isFichier,nom_fichier,url,date_achat,valeur_achat,"
                           "annee_publication,isImport) VALUES "
                           "('Stars of Magic',20,'Classique','Rare','Coins','1','0','0','0','0','0','0','1','1',"
                           "'%%DATABASE_PATH%%\\docs/stars.pdf','http://s.org','1961','19,5','1961',0),"
                           "('Vidéo Kaps',21,'','','','0','0','1','1','0','1','1','0','1','")
                + dossierB + QStringLiteral("films/kaps.mp4','','','0','1970',0)"),
            QStringLiteral("INSERT INTO routines (nom,id_createur,description,preparation,modus,remarques,isMaitrise,"
                           "isAtravailler,isIdee,isAbandon,isCulture,url,duree,evaluation,difficulte,nom_fichier,"
                           "fiche_technique,bande_son,isImport) VALUES "
                           "('Gobelets',20,'Trois gobelets','Charger','Passes','Final','1','0','0','0','1','http://g.org',"
                           "'00:07:30',8,6,'/abs/gobelets.txt','")
                + dossierB
                + QStringLiteral("fiches/gob.pdf','',0),"
                                 "('Kaps salt',21,'','','','','0','1','1','0','0','','01:00:00',5,9,'','','',0)"),
        });
        ExecuterPrincipal({QStringLiteral("UPDATE materiels SET visuel=X'") + QString::fromLatin1(kImage.toHex()) +
                               QStringLiteral("' WHERE nom='Anneaux chinois'"),
                           QStringLiteral("UPDATE materiels SET visuel=X'") +
                               QString::fromLatin1(OctetsImage(QStringLiteral("nophoto")).toHex()) +
                               QStringLiteral("' WHERE nom='balles'"),
                           QStringLiteral("UPDATE medias SET visuel=X'") + QString::fromLatin1(kImage.toHex()) +
                               QStringLiteral("' WHERE nom='Vidéo Kaps'"),
                           QStringLiteral("UPDATE routines SET visuel=X'") + QString::fromLatin1(kImage.toHex()) +
                               QStringLiteral("' WHERE nom='Gobelets'")});
        // A picture larger than the buffers the file is written and read through.
        constexpr int kGrandeImage = 3 << 20;
        QVERIFY(kGrandeImage > 4 * kTamponExportXML);
        QVERIFY(kGrandeImage > 2 * kBlocLectureXML);
        ExecuterPrincipal({QStringLiteral("UPDATE routines SET visuel=randomblob(%1) WHERE nom='Kaps salt'")
                               .arg(kGrandeImage)});
        // Records without a picture of their own hold the placeholder.
        const QString nophoto = QString::fromLatin1(OctetsImage(QStringLiteral("nophoto")).toHex());
        ExecuterPrincipal({QStringLiteral("UPDATE medias SET visuel=X'") + nophoto + QStringLiteral("' WHERE visuel IS NULL"),
                           QStringLiteral("UPDATE routines SET visuel=X'") + nophoto +
                               QStringLiteral("' WHERE visuel IS NULL")});

        OptionsExportXML options;
        options.images = true;
        options.dossierCollection = m_collection;
        const QString echange = chemin(QStringLiteral("echange.xml"));
        ExporterXML(echange, BaseCollection->SQLQuery1, options);

        // Every column the file carries, the author by name; ids, references and the mark left out.
        const QString sqlMateriels = QStringLiteral(
            "SELECT nom,designation,description,isConsommable,isAcommander,isMaintenance,isHS,quantite,url,"
            "valeur_achat,date_achat,hex(visuel) FROM materiels ORDER BY nom");
        const QString sqlMedias = QStringLiteral(
            "SELECT m.nom,a.nom,m.description,m.commentaire,m.contenu,m.isLivre,m.isEbook,m.isDVD,m.isStreaming,"
            "m.isK7,m.isVideo,m.isNotice,m.isNotes,m.isFichier,m.url,m.date_achat,m.valeur_achat,m.annee_publication,"
            "hex(m.visuel) FROM medias m LEFT JOIN auteurs a ON a.id=m.id_auteur ORDER BY m.nom");
        const QString sqlRoutines = QStringLiteral(
            "SELECT r.nom,a.nom,r.description,r.preparation,r.modus,r.remarques,r.isMaitrise,r.isAtravailler,"
            "r.isIdee,r.isAbandon,r.isCulture,r.url,r.duree,r.evaluation,r.difficulte,hex(r.visuel) "
            "FROM routines r LEFT JOIN auteurs a ON a.id=r.id_createur ORDER BY r.nom");
        const QStringList materielsA = texts(lire(sqlMateriels));
        const QStringList mediasA = texts(lire(sqlMedias));
        const QStringList routinesA = texts(lire(sqlRoutines));

        FermerCollectionOuverte();
        m_fichier = NouvelleCollectionOuverte(autre.path());
        QCOMPARE(BaseCollection->DossierCollection, dossierB);
        Import->CheckBox4->setChecked(false);
        const EtatImport e = Importer(echange);
        QCOMPARE(e.journal.size(), 7);   // six records and the end line
        QVERIFY(!e.journal.join(u'\n').contains(QStringLiteral("invalide")));

        QCOMPARE(texts(lire(sqlMateriels)), materielsA);
        QCOMPARE(texts(lire(sqlMedias)), mediasA);
        QCOMPARE(texts(lire(sqlRoutines)), routinesA);
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT length(visuel) FROM routines WHERE nom='Kaps salt'")).toInt(),
                 kGrandeImage);
        QCOMPARE(compter(QStringLiteral("auteurs")), 2);
        QCOMPARE(texts(lire(QStringLiteral("SELECT DISTINCT id_fournisseur,id_rangement,id_pret,isImport FROM materiels"))),
                 QStringList{"0|0|0|0"});
        // A path under the first collection comes back absolute; one under the new
        // collection's folder is stored relative to it.
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom_fichier FROM medias ORDER BY nom"))),
                 (QStringList{m_collection + "docs/stars.pdf", "%%DATABASE_PATH%%\\films/kaps.mp4"}));
        QCOMPARE(texts(lire(QStringLiteral("SELECT nom_fichier,fiche_technique,bande_son FROM routines ORDER BY nom"))),
                 (QStringList{"/abs/gobelets.txt|%%DATABASE_PATH%%\\fiches/gob.pdf|", "||"}));
        FermerCollectionOuverte();
    }
};

OMBRELIS_TEST_MAIN(TestImport)
#include "tst_import.moc"
