#include "exchange/lecturexml.h"
#include "exchange/lecteurgeneral.h"
#include "exchange/lecteursimple.h"
#include "support/soutien.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

using Soutien::MemoireKo;
using Soutien::PicMemoireKo;

namespace {

// The whole tree as one text: names, texts and children, so that two readings compare in one go.
QString decrire(const NoeudXML& n)
{
    QString r = n.nom + u'[' + n.cle + u']';
    if (!n.texte.isEmpty())
        r += QStringLiteral("=\"") + QString(n.texte).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")) + u'"';
    if (!n.octets.isEmpty())
        r += QStringLiteral("=octets:") + QString::fromLatin1(n.octets.toHex());
    if (n.tropLong)
        r += QStringLiteral("=trop long");
    if (!n.enfants.isEmpty()) {
        r += u'(';
        for (const NoeudXML& e : n.enfants)
            r += decrire(e) + u' ';
        r += u')';
    }
    return r;
}

// The general reader's verdict: the tree, or empty when it refuses the bytes.
QString general(const QByteArray& octets)
{
    try {
        return decrire(LireDocumentXMLGeneral(octets));
    } catch (const std::runtime_error&) {
        return {};
    }
}

// A file in the plain form, with everything that form allows.
const QByteArray kEchange =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- écrit à la main -->\r\n"
    "<ombrelis version=\"2.0.0\">\r\n"
    "  <materiels>\r\n"
    "    <materiel id=\"1\" note='a &amp; b &#x41;'>\r\n"
    "      <nom>Foulard &amp; &lt;soie&gt; &quot;rouge&quot; &apos;vif&apos;</nom>\r\n"
    "      <description>ligne 1\r\nligne 2\rligne 3\n&#13;&#10;fin &#233;&#x1F600; \xF0\x9F\x8E\xA9</description>\r\n"
    "      <vide/>\r\n"
    "      <blancs>  \t </blancs>\r\n"
    "      <cdata><![CDATA[<b>gras</b> & ]] >\r\n]]>suite</cdata>\r\n"
    "      <mele>a<b>b<c>c</c></b><!-- non -->d<e/>e</mele >\r\n"
    "      <NOM>second</NOM>\r\n"
    "      <quantite>]]&gt; ]] > ]</quantite>\r\n"
    "    </materiel>\r\n"
    "    <autre><nom>x</nom></autre>\r\n"
    "  </materiels>\r\n"
    "  <medias/>\r\n"
    "  <routines>\r\n"
    "    <routine><nom>Épée</nom><nom_auteur>Dai Vernon</nom_auteur></routine>\r\n"
    "  </routines>\r\n"
    "</ombrelis>\r\n"
    "<!-- fin -->\r\n";

// Every call a streaming pass makes, in order: sections are wanted but those
// named "ignoree", whose records are not handed on.
ParcoursXML traceur(QStringList& appels)
{
    ParcoursXML parcours;
    parcours.racine = [&appels](const NoeudXML& r) { appels << QStringLiteral("racine ") + decrire(r); };
    parcours.section = [&appels](const NoeudXML& s, bool instruction) {
        const bool voulue = s.nom != QLatin1String("ignoree");
        appels << QStringLiteral("section ") + decrire(s) + (instruction ? QStringLiteral(" ?") : QString())
                + (voulue ? QStringLiteral(" voulue") : QString());
        return voulue;
    };
    parcours.record = [&appels](const NoeudXML& r) { appels << QStringLiteral("record ") + decrire(r); };
    parcours.finSection = [&appels] { appels << QStringLiteral("fin de section"); };
    return parcours;
}

// The calls of one pass over `octets`, then how it ended: the root, or the error.
QStringList passage(const QByteArray& octets, bool formeSimple, bool* lueSimple = nullptr)
{
    QStringList appels;
    QBuffer source;
    source.setData(octets);
    source.open(QIODevice::ReadOnly);
    ParcoursXML parcours = traceur(appels);
    parcours.formeSimple = formeSimple;
    try {
        appels << QStringLiteral("lu ") + decrire(ParcourirXML(source, parcours, lueSimple));
    } catch (const std::runtime_error& e) {
        appels << QStringLiteral("refus ") + QString::fromUtf8(e.what());
    }
    return appels;
}

// The fast reader alone over `octets` read `bloc` bytes at a time: its calls, then
// the root when it read the whole.
QStringList passageSimple(const QByteArray& octets, qsizetype bloc, bool& lu)
{
    QStringList appels;
    QBuffer source;
    source.setData(octets);
    source.open(QIODevice::ReadOnly);
    NoeudXML racine;
    racine.nom = QStringLiteral("intact");
    lu = ParcourirXMLSimple(source, traceur(appels), racine, bloc);
    if (lu)
        appels << QStringLiteral("lu ") + decrire(racine);
    else if (racine.nom != QLatin1String("intact"))
        appels << QStringLiteral("racine touchée");
    return appels;
}

// Block sizes that put a block's end at every place of short markup, and larger ones.
const QList<qsizetype> kBlocs{1, 2, 3, 4, 5, 7, 9, 13, 64, 1000, kBlocLectureXML};

// A field's text of `n` Base64 characters, as a picture is written.
QByteArray base64(int n)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray r(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        r[i] = alphabet[(i * 7 + i / 64) % 64];
    return r;
}

// A file made as it is read: a head, a body of `corps` bytes that repeats `motif`,
// and a tail. No copy of the file is ever held, so that the memory of its reader
// shows alone.
class SourceEngendree : public QIODevice {
public:
    SourceEngendree(QByteArray tete, QByteArray motif, qint64 corps, QByteArray queue)
        : m_tete(std::move(tete)), m_queue(std::move(queue)), m_motif(std::move(motif)), m_corps(corps)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_tete.size() + m_corps + m_queue.size(); }

protected:
    qint64 readData(char* data, qint64 taille) override
    {
        qint64 fait = 0;
        while (fait < taille && pos() + fait < size()) {
            const qint64 p = pos() + fait;
            const qint64 fin = m_tete.size() + m_corps;
            qint64 k;
            if (p < m_tete.size()) {
                k = std::min(taille - fait, m_tete.size() - p);
                std::memcpy(data + fait, m_tete.constData() + p, size_t(k));
            } else if (p < fin) {
                const qint64 dans = (p - m_tete.size()) % m_motif.size();
                k = std::min({taille - fait, m_motif.size() - dans, fin - p});
                std::memcpy(data + fait, m_motif.constData() + dans, size_t(k));
            } else {
                k = std::min(taille - fait, m_queue.size() - (p - fin));
                std::memcpy(data + fait, m_queue.constData() + (p - fin), size_t(k));
            }
            fait += k;
        }
        return fait;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_tete, m_queue, m_motif;
    qint64 m_corps;
};

const QByteArray kTeteMateriels("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis version=\"2.0.0\">\r\n  <materiels>\r\n");

// `n` records of about 40 kB each.
class SourceRecords : public SourceEngendree {
public:
    explicit SourceRecords(qint64 n) : SourceEngendree(kTeteMateriels, Record(), n * Record().size(),
                                                        "  </materiels>\r\n</ombrelis>\r\n") {}

private:
    static QByteArray Record()
    {
        return "    <materiel id=\"1\">\r\n      <nom>Foulard &amp; soie</nom>\r\n      <image>" + base64(40000)
            + "</image>\r\n    </materiel>\r\n";
    }
};

// The records of one pass over `octets`, fields of key `cle` read as bytes up to
// `max`: by the general reader alone (`bloc` 0) or by the fast reader alone in
// blocks of `bloc` bytes (with "non lu" at the end when it stopped).
QList<NoeudXML> recordsEnOctets(const QByteArray& octets, const QString& cle, qsizetype max, qsizetype bloc)
{
    QList<NoeudXML> records;
    QBuffer source;
    source.setData(octets);
    source.open(QIODevice::ReadOnly);
    ParcoursXML parcours;
    parcours.section = [](const NoeudXML&, bool) { return true; };
    parcours.record = [&](const NoeudXML& r) { records << r; };
    parcours.cleOctets = cle;
    parcours.octetsMax = max;
    if (bloc == 0) {
        parcours.formeSimple = false;
        ParcourirXML(source, parcours);
    } else {
        NoeudXML racine;
        if (!ParcourirXMLSimple(source, parcours, racine, bloc)) {
            NoeudXML nonLu;
            nonLu.nom = QStringLiteral("non lu");
            records << nonLu;
        }
    }
    return records;
}

QStringList decrire(const QList<NoeudXML>& noeuds)
{
    QStringList r;
    for (const NoeudXML& n : noeuds)
        r << decrire(n);
    return r;
}

// The head of an exchange file in each form a file may take: the export's own,
// which the fast reader reads, and others, which the general reader reads.
QByteArray teteDeForme(const QString& forme)
{
    QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    if (forme == QLatin1String("autonome"))
        declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    else if (forme == QLatin1String("ISO-8859-1") || forme == QLatin1String("windows-1252"))
        declaration = "<?xml version=\"1.0\" encoding=\"" + forme.toLatin1() + "\"?>\r\n";
    else if (forme == QLatin1String("type de document"))
        declaration += "<!DOCTYPE ombrelis [<!ENTITY e 'E'>]>\r\n";
    return declaration + kTeteMateriels.mid(kTeteMateriels.indexOf("<ombrelis"));
}

// The forms of a file, each with whether the fast reader reads it.
void formes()
{
    QTest::addColumn<QString>("forme");
    QTest::addColumn<bool>("simple");
    QTest::newRow("forme de l'export") << QStringLiteral("export") << true;
    QTest::newRow("autonome") << QStringLiteral("autonome") << false;
    QTest::newRow("ISO-8859-1") << QStringLiteral("ISO-8859-1") << false;
    QTest::newRow("windows-1252") << QStringLiteral("windows-1252") << false;
    QTest::newRow("type de document") << QStringLiteral("type de document") << false;
}

// One record whose field `champ` holds `n` bytes of `motif` after `debut`, then a second record.
class SourceGrandChamp : public SourceEngendree {
public:
    SourceGrandChamp(const QString& forme, const QByteArray& champ, const QByteArray& debut, const QByteArray& motif,
                     qint64 n)
        : SourceEngendree(teteDeForme(forme) + "    <materiel id=\"1\">\r\n      <nom>Malle</nom>\r\n      " + debut,
                          motif, n,
                          "</" + champ + ">\r\n      <image_checksum>0</image_checksum>\r\n    </materiel>\r\n"
                          "    <materiel id=\"2\"><nom>D&#233;</nom></materiel>\r\n  </materiels>\r\n</ombrelis>\r\n")
    {
    }
};

// One pass over `source` with every section wanted and the pictures read as bytes up to
// the import's bound: the records, and whether the fast reader read it all.
QList<NoeudXML> recordsDe(QIODevice& source, bool& lueSimple)
{
    QList<NoeudXML> records;
    ParcoursXML parcours;
    parcours.section = [](const NoeudXML&, bool) { return true; };
    parcours.record = [&](const NoeudXML& r) { records << r; };
    parcours.cleOctets = QStringLiteral("IMAGE");
    parcours.octetsMax = 16 << 20;
    ParcourirXML(source, parcours, &lueSimple);
    return records;
}

// The two records of a file and the peak memory their reading took.
struct Lecture {
    QList<NoeudXML> records;
    long pic = 0;
};

// Reads `source` into `l` by the reader the current row's form calls for (the
// fast one when `simple`), the second record whole.
void lireLesDeux(QIODevice& source, Lecture& l)
{
    QFETCH(bool, simple);
    bool lueSimple = !simple;
    l.pic = PicMemoireKo([&] { l.records = recordsDe(source, lueSimple); });
    QCOMPARE(lueSimple, simple);
    QCOMPARE(l.records.size(), 2);
    QCOMPARE(LireNoeud(l.records.last(), QStringLiteral("nom")), QStringLiteral("Dé"));
}

// lireLesDeux, then the first record's first picture (null when there is none).
const NoeudXML* lireImage(QIODevice& source, Lecture& l)
{
    lireLesDeux(source, l);
    return l.records.isEmpty() ? nullptr : PremierEnfant(l.records.first(), QStringLiteral("image"));
}

} // namespace

class TestLectureXML : public QObject {
    Q_OBJECT

private slots:
    // Bounds of the byte scan, with markup that only looks like nesting or attributes.
    void limites_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("dansLesLimites");
        const auto imbrique = [](int n) { return QByteArray("<a>").repeated(n) + QByteArray("</a>").repeated(n); };
        const auto attributs = [](int n) {
            QByteArray a = "<a";
            for (int i = 0; i < n; ++i)
                a += " x" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
            return a + "/>";
        };
        QTest::newRow("16 niveaux") << imbrique(kProfondeurMaxXML) << true;
        QTest::newRow("17 niveaux") << imbrique(kProfondeurMaxXML + 1) << false;
        QTest::newRow("éléments vides sans niveau") << QByteArray("<a>") + QByteArray("<b/>").repeated(100) + "</a>" << true;
        QTest::newRow("frères sans niveau") << QByteArray("<a>") + QByteArray("<b><c/></b>").repeated(1000) + "</a>" << true;
        QTest::newRow("16 attributs") << attributs(kAttributsMaxXML) << true;
        QTest::newRow("17 attributs") << attributs(kAttributsMaxXML + 1) << false;
        QTest::newRow("= et > entre guillemets") << QByteArray("<a x=\"" + QByteArray("=>").repeated(50) + "\" y='\"=\"'/>") << true;
        QTest::newRow("balises en commentaire") << QByteArray("<!--" + imbrique(40) + "--><a/>") << true;
        QTest::newRow("balises en CDATA") << QByteArray("<a><![CDATA[" + imbrique(40) + attributs(40) + "]]></a>") << true;
        QTest::newRow("balises en instruction") << QByteArray("<?p " + imbrique(40) + "?><a/>") << true;
        QTest::newRow("type de document") << QByteArray("<!DOCTYPE a [<!ENTITY e '" + imbrique(40) + "'><!-- ' -->]><a/>") << true;
        QTest::newRow("après un type de document") << QByteArray("<!DOCTYPE a [<!-- ' -->]>" + imbrique(40)) << false;
    }
    void limites()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, dansLesLimites);
        QCOMPARE(XMLDansLesLimites(octets), dansLesLimites);
    }

    // What the plain form holds is read by the fast reader exactly as by the general one.
    void formeSimple_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("échange complet") << kEchange;
        QTest::newRow("sans déclaration") << QByteArray("<ombrelis><materiels><materiel><nom>a</nom></materiel></materiels></ombrelis>");
        QTest::newRow("déclaration courte") << QByteArray("<?xml version=\"1.0\"?><ombrelis/>");
        QTest::newRow("marque d'ordre") << QByteArray("\xEF\xBB\xBF<ombrelis><a><b><c>x</c></b></a></ombrelis>");
        QTest::newRow("racine seule vide") << QByteArray("<r />");
        // Texts longer than the slices the characters are checked by, accents across their ends.
        QTest::newRow("long texte accentué") << QByteArray("<r><a><b><c>" + QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA9x").repeated(20000)
                                                           + "</c></b></a></r>");
    }
    void formeSimple()
    {
        QFETCH(QByteArray, octets);
        NoeudXML simple;
        QVERIFY(LireDocumentXMLSimple(octets, simple));
        QCOMPARE(decrire(simple), general(octets));
        // The reading rules see the fields' texts as the file means them.
        if (QTest::currentDataTag() == QLatin1String("échange complet")) {
            const NoeudXML& materiel = simple.enfants.at(0).enfants.at(0);
            QCOMPARE(LireNoeud(materiel, QStringLiteral("nom")), QStringLiteral("Foulard & <soie> \"rouge\" 'vif'"));
            QCOMPARE(LireNoeud(materiel, QStringLiteral("description")),
                     QStringLiteral("ligne 1\nligne 2\nligne 3\n\r\nfin é😀 🎩"));
            QCOMPARE(LireNoeud(materiel, QStringLiteral("blancs")), QStringLiteral("  \t "));
            QCOMPARE(LireNoeud(materiel, QStringLiteral("cdata")), QStringLiteral("<b>gras</b> & ]] >\nsuite"));
            QCOMPARE(LireNoeud(materiel, QStringLiteral("mele")), QStringLiteral("abcde"));
            QCOMPARE(LireNoeud(materiel, QStringLiteral("absent")), QStringLiteral(""));
            QVERIFY(!LireNoeud(materiel, QStringLiteral("vide")).isNull());
        }
    }

    // Forms the fast reader leaves to the general one: it declines, and the general
    // reader reads or refuses them.
    void formeGenerale_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("lisible");
        QTest::newRow("autre codage") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>") << true;
        QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80\xE9</r>") << true;
        // In XML an encoding error is fatal, whatever the encoding.
        QTest::newRow("US-ASCII et octet au-delà")
            << QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xE9</r>") << false;
        QTest::newRow("codage inconnu") << QByteArray("<?xml version=\"1.0\" encoding=\"inconnu\"?><r/>") << false;
        QTest::newRow("version 1.1") << QByteArray("<?xml version=\"1.1\"?><r/>") << false;
        QTest::newRow("nom à deux deux-points") << QByteArray("<r><a:b:c/></r>") << false;
        QTest::newRow("attribut commençant par deux-points") << QByteArray("<r :a='1'/>") << false;
        QTest::newRow("entité de 4096 caractères")
            << QByteArray("<!DOCTYPE r [<!ENTITY e '" + QByteArray(4096, 'x') + "'>]><r>&e;</r>") << true;
        // An entity is bounded by what the references to it produce in all, not by its own length.
        QTest::newRow("entité de 5000 caractères")
            << QByteArray("<!DOCTYPE r [<!ENTITY e '" + QByteArray(5000, 'x') + "'>]><r>&e;</r>") << true;
        QTest::newRow("entités imbriquées au-delà de 4096 caractères")
            << QByteArray("<!DOCTYPE r [<!ENTITY a '" + QByteArray(100, 'x') + "'><!ENTITY b '"
                          + QByteArray("&a;").repeated(41) + "'>]><r>&b;</r>")
            << true;
        QTest::newRow("instruction") << QByteArray("<r><?nom x?><nom>a</nom></r>") << true;
        QTest::newRow("type de document") << QByteArray("<!DOCTYPE r [<!ENTITY e 'E'>]><r>&e;</r>") << true;
        QTest::newRow("espace de noms") << QByteArray("<r xmlns:p='u'><p:nom>a</p:nom></r>") << true;
        QTest::newRow("UTF-8 invalide") << QByteArray("<r>\xFF</r>") << false;
        QTest::newRow("UTF-8 tronqué") << QByteArray("<r>\xC3</r>") << false;
        QTest::newRow("U+FFFE") << QByteArray("<r>\xEF\xBF\xBE</r>") << false;
        QTest::newRow("caractère de contrôle") << QByteArray("<r>a\x01</r>") << false;
        QTest::newRow("]]> dans le texte") << QByteArray("<r>a]]>b</r>") << false;
        QTest::newRow("attribut répété") << QByteArray("<r a='1' a='2'/>") << false;
        QTest::newRow("-- dans un commentaire") << QByteArray("<r><!-- a -- b --></r>") << false;
        QTest::newRow("entité inconnue") << QByteArray("<r>&inconnue;</r>") << false;
        QTest::newRow("caractère interdit") << QByteArray("<r>&#1;</r>") << false;
        QTest::newRow("balises croisées") << QByteArray("<r><a><b></a></b></r>") << false;
        QTest::newRow("deux racines") << QByteArray("<r/><s/>") << false;
        QTest::newRow("texte après la racine") << QByteArray("<r/>x") << false;
        // Other encodings are read as the UTF-8 they stand for: UTF-16 with more
        // elements than the depth bound, among characters whose UTF-16 holds the
        // byte of '<' or '>'; UTF-7, where no '<' is a byte '<'. UTF-32 is not read,
        // nor UTF-16 cut in a character or with half a surrogate pair.
        const QString vingt = QStringLiteral("<r>") + QStringLiteral("<a>\u4E3E\u4E3C</a>").repeated(20) + QStringLiteral("</r>");
        const QString declaration16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
        QTest::newRow("UTF-16LE avec marque")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(vingt)) << true;
        QTest::newRow("UTF-16BE sans marque")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(declaration16 + vingt)) << true;
        QTest::newRow("UTF-7") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-r+AD4-x+ADw-/r+AD4-") << true;
        QTest::newRow("UTF-16 déclaré UTF-8")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
                   QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>")))
            << false;
        QTest::newRow("UTF-16 coupé dans un caractère")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(QStringLiteral("<r/>")))
                   + '\n'
            << false;
        QTest::newRow("UTF-16 demi-paire seule") << QByteArray("\xFF\xFE<\0r\0>\0\x3D\xD8<\0/\0r\0>\0", 18) << false;
        QTest::newRow("UTF-32LE avec marque")
            << QByteArray(QStringEncoder(QStringEncoder::Utf32LE, QStringEncoder::Flag::WriteBom)(QStringLiteral("<r/>")))
            << false;
        QTest::newRow("vide") << QByteArray() << false;
    }
    void formeGenerale()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, lisible);
        NoeudXML simple;
        simple.nom = QStringLiteral("intact");
        QVERIFY(!LireDocumentXMLSimple(octets, simple));
        QCOMPARE(simple.nom, QStringLiteral("intact"));
        QCOMPARE(!general(octets).isEmpty(), lisible);
        QCOMPARE(!general(octets).isEmpty(), [&] {
            try {
                LireDocumentXML(octets);
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        }());
    }

    // Thousands of damaged copies of the exchange file: whatever the fast reader
    // accepts, the general reader accepts too and reads the same tree.
    void copiesAbimees()
    {
        static const char alphabet[] = "<>/&;#x!?-[]='\" \r\naZ0\xC3\xA9";
        QRandomGenerator aleas(20261214);
        int acceptees = 0;
        for (int essai = 0; essai < 4000; ++essai) {
            QByteArray octets = kEchange;
            const int retouches = 1 + int(aleas.bounded(3));
            for (int k = 0; k < retouches; ++k) {
                const int pos = int(aleas.bounded(octets.size()));
                const char c = alphabet[aleas.bounded(int(sizeof alphabet) - 1)];
                switch (aleas.bounded(3)) {
                case 0:
                    octets.remove(pos, 1);
                    break;
                case 1:
                    octets.insert(pos, c);
                    break;
                default:
                    octets[pos] = c;
                }
            }
            NoeudXML simple;
            if (!LireDocumentXMLSimple(octets, simple))
                continue;
            ++acceptees;
            const QString attendu = general(octets);
            if (attendu != decrire(simple))
                QFAIL(qPrintable(QStringLiteral("lectures différentes pour : ") + QString::fromUtf8(octets)));
        }
        // Many retouches land in texts and keep the file well formed: the comparison is not idle.
        QVERIFY(acceptees > 500);
    }

    // A file in the plain form, streamed by the fast reader in blocks of any size,
    // is handed on as the general reader hands it on: the same calls in the same
    // order, the same records with the same texts, wherever the blocks end (inside
    // a character, a reference, a line end, a CDATA section's end, a comment's end,
    // a tag, a long text).
    void fluxSimple_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("échange complet") << kEchange;
        QTest::newRow("section ignorée") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis>\r\n"
            "<ignoree><materiel><nom>non</nom></materiel></ignoree>\r\n"
            "<materiels><materiel><nom>oui</nom><vide/></materiel><materiel/></materiels>\r\n<medias/>\r\n</ombrelis>");
        QTest::newRow("marque d'ordre") << QByteArray("\xEF\xBB\xBF<ombrelis><a><b><c>x</c></b></a></ombrelis>");
        // Long texts: a picture, and a text with references, line ends and characters
        // of every length all along it.
        QTest::newRow("image") << QByteArray("<ombrelis><materiels><materiel><nom>a</nom><image>" + base64(70000)
                                             + "</image><image_checksum>x</image_checksum></materiel></materiels>"
                                               "</ombrelis>");
        QTest::newRow("texte mêlé") << QByteArray(
            "<ombrelis><materiels><materiel><description>"
            + QByteArray("a&amp;b&#xD;&#xA;c\r\nd\re\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA9&#233;&#x1F600;]]&gt;] ]>&lt;")
                  .repeated(300)
            + "</description></materiel></materiels></ombrelis>");
        QTest::newRow("fins de ligne") << QByteArray("<ombrelis><materiels><materiel><description>"
                                                     + QByteArray("ligne\r\n").repeated(300) + "\r\r\n\n\r"
                                                     + "</description></materiel></materiels></ombrelis>");
        QTest::newRow("CDATA et commentaires") << QByteArray(
            "<!-- a - b --><ombrelis><!----><materiels><materiel><c><![CDATA[]]><![CDATA[x]]]]><![CDATA[>\r\n\r"
            "]]]><!-- - -->" + QByteArray("<![CDATA[<\xC3\xA9>\r]]>").repeated(50)
            + "</c></materiel></materiels></ombrelis><!-- fin -->\r\n");
        QTest::newRow("balises et attributs") << QByteArray(
            "<ombrelis  v='1&amp;2' w = \"a>b\" ><materiels\r\n><materiel a='&#x41;' b=\"'\" c='\"'><nom\t>x</nom\r\n>"
            "<f><g><h>profond</h></g></f><e/><e /></materiel ></materiels></ombrelis >");
    }
    void fluxSimple()
    {
        QFETCH(QByteArray, octets);
        const QStringList attendu = passage(octets, false);
        QVERIFY(attendu.last().startsWith(QStringLiteral("lu ")));
        for (const qsizetype bloc : kBlocs) {
            bool lu = false;
            const QStringList appels = passageSimple(octets, bloc, lu);
            QVERIFY2(lu, qPrintable(QStringLiteral("blocs de %1").arg(bloc)));
            QCOMPARE(appels, attendu);
        }
        bool lueSimple = false;
        QCOMPARE(passage(octets, true, &lueSimple), attendu);
        QVERIFY(lueSimple);
    }

    // Anything else stops the fast reader, wherever the blocks end, and the pass
    // then gives exactly what the general reader gives alone, whether it reads the
    // file or refuses it: the same calls, each once, and the same end.
    void fluxGeneral_data()
    {
        QTest::addColumn<QByteArray>("octets");
        // The general reader refuses a file beyond the bounds or with bytes that are
        // not UTF-8 from the block of the file it read the fault in, without handing
        // on what comes before the fault in that block: the fast reader, in blocks
        // as large as the general reader's or larger, hands on no more.
        QTest::addColumn<bool>("refusDuBloc");
        const QByteArray debut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis>\r\n"
                                 "<materiels><materiel><nom>un</nom></materiel><materiel><nom>deux</nom></materiel>"
                                 "</materiels>\r\n";
        const QByteArray routines = "<routines><routine><nom>tour</nom></routine>";
        // Records over more than two of the fast reader's blocks before the fault.
        const QByteArray beaucoup = debut + routines
            + QByteArray("<routine><nom>r</nom><image>" + base64(1000) + "</image></routine>\r\n").repeated(3000);
        QByteArray attributs;
        for (int i = 0; i < 17; ++i)
            attributs += " a" + QByteArray::number(i) + "='1'";
        const QByteArray profond = "<routine><nom>" + QByteArray("<a>").repeated(13) + QByteArray("</a>").repeated(13)
            + "</nom></routine></routines></ombrelis>";
        QTest::newRow("type de document")
            << QByteArray("<!DOCTYPE ombrelis [<!ENTITY e 'E'>]>") + debut.mid(debut.indexOf("<ombrelis>")) + routines
                   + "<routine><nom>&e;</nom></routine></routines></ombrelis>"
            << false;
        QTest::newRow("instruction après des records")
            << debut + routines + "<?note x?><routine><nom>fin</nom></routine></routines></ombrelis>" << false;
        QTest::newRow("instruction après beaucoup de records")
            << beaucoup + "<?note x?><routine><nom>fin</nom></routine></routines></ombrelis>" << false;
        QTest::newRow("instruction pour section")
            << debut + "<?routines?>" + routines + "</routines></ombrelis>" << false;
        QTest::newRow("instruction dans un champ")
            << debut + routines + "<routine><nom>a<?p?>b</nom></routine></routines></ombrelis>" << false;
        QTest::newRow("autre codage")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ombrelis><materiels><materiel><nom>D\xE9"
                          "</nom></materiel></materiels></ombrelis>")
            << false;
        QByteArray utf16("\xFF\xFE", 2);
        for (const char c : QByteArray("<ombrelis><materiels><materiel><nom>x</nom></materiel></materiels></ombrelis>"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("UTF-16") << utf16 << false;
        QTest::newRow("espace de noms")
            << debut + "<p:routines xmlns:p='u'><routine><nom>x</nom></routine></p:routines></ombrelis>" << false;
        QTest::newRow("entité inconnue après des records")
            << debut + routines + "<routine><nom>&e;</nom></routine></routines></ombrelis>" << false;
        QTest::newRow("]]> dans un texte")
            << debut + routines + "<routine><nom>a]]>b</nom></routine></routines></ombrelis>" << false;
        QTest::newRow("balises croisées")
            << debut + routines + "<routine><nom>x</routine></nom></routines></ombrelis>" << false;
        QTest::newRow("coupé dans une image") << debut + routines + "<routine><image>" + base64(5000) << false;
        QTest::newRow("coupé dans un caractère") << debut + routines + "<routine><nom>\xE2\x82" << false;
        QTest::newRow("coupé après beaucoup de records") << beaucoup + "<routine><nom>x" << false;
        QTest::newRow("UTF-8 invalide après des records")
            << debut + routines + "<routine><nom>D\xC3</nom></routine></routines></ombrelis>" << true;
        QTest::newRow("UTF-8 invalide après beaucoup de records")
            << beaucoup + "<routine><nom>D\xC3</nom></routine></routines></ombrelis>" << true;
        QTest::newRow("trop profond") << debut + routines + profond << true;
        QTest::newRow("trop profond après beaucoup de records") << beaucoup + profond << true;
        QTest::newRow("trop d'attributs")
            << debut + routines + "<routine" + attributs + "><nom>x</nom></routine></routines></ombrelis>" << true;
        QTest::newRow("trop d'attributs après beaucoup de records")
            << beaucoup + "<routine" + attributs + "><nom>x</nom></routine></routines></ombrelis>" << true;
        QTest::newRow("vide") << QByteArray() << false;
    }
    void fluxGeneral()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, refusDuBloc);
        QStringList attendu = passage(octets, false);
        const QString fin = attendu.takeLast();
        QVERIFY(!refusDuBloc || fin.startsWith(QStringLiteral("refus ")));
        for (const qsizetype bloc : kBlocs) {
            // The long files in blocks of a few bytes would take seconds: the short ones show those.
            if (octets.size() > 1'000'000 && bloc < 1000)
                continue;
            bool lu = true;
            const QStringList appels = passageSimple(octets, bloc, lu);
            QVERIFY2(!lu, qPrintable(QStringLiteral("blocs de %1").arg(bloc)));
            // The same calls as far as it goes: no further than the general reader,
            // but in blocks smaller than that one's where it refuses from the block.
            const bool plusLoin = refusDuBloc && bloc < kBlocLectureXML && appels.size() > attendu.size();
            const QStringList& court = plusLoin ? attendu : appels;
            const QStringList& long_ = plusLoin ? appels : attendu;
            QVERIFY2(court.size() <= long_.size() && long_.mid(0, court.size()) == court,
                     qPrintable(QStringLiteral("blocs de %1 : %2").arg(bloc).arg(appels.join(u'\n'))));
        }
        bool lueSimple = true;
        QCOMPARE(passage(octets, true, &lueSimple), attendu << fin);
        QVERIFY(!lueSimple);
    }

    // A file of a gigabyte and more streams through the fast reader holding
    // nothing but a block and a record: the memory it takes does not grow with the file.
    void fluxSansLeFichier()
    {
        constexpr qint64 kRecords = 8000;   // about 320 MB
        SourceRecords source(kRecords);
        QVERIFY(source.size() > 300'000'000);
        if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
            clear.write("5");
        const long avant = MemoireKo("VmRSS:");
        qint64 records = 0;
        ParcoursXML parcours;
        parcours.section = [](const NoeudXML&, bool) { return true; };
        parcours.record = [&](const NoeudXML& r) {
            records += LireNoeud(r, QStringLiteral("image")).size() == 40000
                && LireNoeud(r, QStringLiteral("nom")) == QStringLiteral("Foulard & soie");
        };
        bool lueSimple = false;
        const NoeudXML racine = ParcourirXML(source, parcours, &lueSimple);
        QVERIFY(lueSimple);
        QCOMPARE(racine.nom, QStringLiteral("ombrelis"));
        QCOMPARE(records, kRecords);
        const long pic = MemoireKo("VmHWM:") - avant;
        OMBRELIS_VERIFIER_MESURE(pic < 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(pic)));
    }

    // A field read as bytes holds the UTF-8 of the text it would hold as a string,
    // references, line ends, CDATA and nested elements included, in both readers
    // and wherever the blocks end; up to the bound exactly, and beyond it nothing
    // but the mark, the other fields as before.
    void champEnOctets_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("cle");
        QTest::newRow("références et fins de ligne") << kEchange << QStringLiteral("DESCRIPTION");
        QTest::newRow("éléments mêlés") << kEchange << QStringLiteral("MELE");
        QTest::newRow("CDATA") << kEchange << QStringLiteral("CDATA");
        QTest::newRow("deux champs de même clé") << kEchange << QStringLiteral("NOM");
        QTest::newRow("image") << QByteArray("<ombrelis><materiels><materiel><nom>a</nom><image>" + base64(70000)
                                             + "</image></materiel><materiel><image>QUJD</image></materiel>"
                                               "</materiels></ombrelis>")
                               << QStringLiteral("IMAGE");
    }
    void champEnOctets()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, cle);
        const QList<NoeudXML> enTexte = recordsEnOctets(octets, QString(), 0, 0);
        qsizetype premier = -1;   // the UTF-8 length of the first field of that key
        for (const NoeudXML& r : enTexte) {
            for (const NoeudXML& c : r.enfants) {
                if (c.cle == cle && premier < 0)
                    premier = c.texte.toUtf8().size();
            }
        }
        QVERIFY(premier > 1);
        for (const qsizetype max : {std::numeric_limits<qsizetype>::max(), premier, premier - 1}) {
            QList<NoeudXML> attendu = enTexte;
            for (NoeudXML& r : attendu) {
                for (NoeudXML& c : r.enfants) {
                    if (c.cle != cle)
                        continue;
                    const QByteArray u = c.texte.toUtf8();
                    c.texte.clear();
                    c.tropLong = u.size() > max;
                    c.octets = c.tropLong ? QByteArray() : u;
                }
            }
            const QStringList voulu = decrire(attendu);
            QVERIFY(voulu.join(u' ').contains(max < premier ? QStringLiteral("=trop long") : QStringLiteral("=octets:")));
            QCOMPARE(decrire(recordsEnOctets(octets, cle, max, 0)), voulu);
            for (const qsizetype bloc : kBlocs)
                QCOMPARE(decrire(recordsEnOctets(octets, cle, max, bloc)), voulu);
        }
    }

    // A picture text of a gigabyte, far beyond the bound the pass sets, is read
    // past without being held by either reader, whatever the file's form: the
    // field is marked, the records around it are read, and the memory taken stays
    // that of a block.
    void imageAuDelaDeLaBorne_data() { formes(); }
    void imageAuDelaDeLaBorne()
    {
        QFETCH(QString, forme);
        constexpr qint64 kImage = 1'000'000'000;
        SourceGrandChamp source(forme, "image", "<image>", base64(4096), kImage);
        Lecture l;
        const NoeudXML* image = lireImage(source, l);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(image);
        const QList<NoeudXML>& records = l.records;
        QVERIFY(image->tropLong);
        QVERIFY(image->octets.isEmpty());
        QCOMPARE(LireNoeud(records.first(), QStringLiteral("image_checksum")), QStringLiteral("0"));
        OMBRELIS_VERIFIER_MESURE(l.pic < 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(l.pic)));
    }

    // Only the first field of a name counts (LireNoeud): the fields of the same name
    // after it, here thirteen pictures of 15 MB each, each within the bound, are read
    // past without being held, in either reader; the first is kept whole.
    void champsRepetes_data() { formes(); }
    void champsRepetes()
    {
        QFETCH(QString, forme);
        constexpr qint64 kTexte = 15'000'000;
        QByteArray premiere(kTexte, 'Q');
        premiere.replace(0, 4, "QUJD");
        const QByteArray suivante = "<image>" + base64(int(kTexte)) + "</image>\r\n      <IMAGE>"
            + base64(int(kTexte)) + "</IMAGE>\r\n      ";
        // The first picture, then twelve more, six of them named in upper case.
        SourceGrandChamp source(forme, "image", "<image>" + premiere + "</image>\r\n      " , suivante,
                                6 * suivante.size() + 7);
        // The body ends in the middle of a seventh pair: "<image>" opened, closed by the tail.
        Lecture l;
        const NoeudXML* image = lireImage(source, l);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(image);
        const QList<NoeudXML>& records = l.records;
        QVERIFY(!image->tropLong);
        QVERIFY(image->octets == premiere);
        qsizetype images = 0;
        for (const NoeudXML& c : records.first().enfants)
            images += c.cle == QLatin1String("IMAGE");
        QCOMPARE(images, 1);
        QCOMPARE(LireNoeud(records.first(), QStringLiteral("image_checksum")), QStringLiteral("0"));
        OMBRELIS_VERIFIER_MESURE(l.pic < kTexte / 1024 + 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(l.pic)));
    }

    // A long description is kept whole and exact, as a text: each reader holds it
    // once, as the string the record keeps, and no more than a block beside it.
    void longueDescription_data() { formes(); }
    void longueDescription()
    {
        QFETCH(QString, forme);
        // Every line ends in CR LF, read as LF; a reference in each.
        const QByteArray ligne = "Le foulard passe &amp; repasse dans la bouteille, sans un bruit.\r\n";
        const QString lue = QStringLiteral("Le foulard passe & repasse dans la bouteille, sans un bruit.\n");
        constexpr qint64 kLignes = 3'000'000;   // about 200 MB
        SourceGrandChamp source(forme, "description", "<description>", ligne, kLignes * ligne.size());
        Lecture l;
        lireLesDeux(source, l);
        if (QTest::currentTestFailed())
            return;
        const QList<NoeudXML>& records = l.records;
        const QString description = LireNoeud(records.first(), QStringLiteral("description"));
        QCOMPARE(description.size(), kLignes * lue.size());
        for (qsizetype i = 0; i < description.size(); i += lue.size()) {
            if (QStringView(description).sliced(i, lue.size()) != lue)
                QFAIL(qPrintable(QStringLiteral("texte changé à %1").arg(i)));
        }
        const long texteKo = long(description.size() * 2 / 1024);
        OMBRELIS_VERIFIER_MESURE(l.pic < texteKo + 64 * 1024,
                                 qPrintable(QStringLiteral("%1 kB pour un texte de %2 kB").arg(l.pic).arg(texteKo)));
    }

    // A piece of markup is held whole by a parser until it ends. One of 256 MB (a
    // comment, an attribute value, a processing instruction, an end tag, a
    // document type) is no part of an exchange file: the file is refused once the
    // piece goes past the bound, without the piece being held, whichever reader
    // meets it. The bound is one rule for every kind: a piece of exactly
    // kBalisageMaxXML bytes from its '<' to its '>' is read, one byte more is refused.
    void balisageDemesure_data()
    {
        QTest::addColumn<QByteArray>("avant");        // up to the piece
        QTest::addColumn<QByteArray>("ouverture");    // the piece up to its body
        QTest::addColumn<QByteArray>("fermeture");    // the piece after its body, to its '>'
        QTest::addColumn<char>("corps");              // what the body repeats
        QTest::addColumn<QByteArray>("apres");
        QTest::addColumn<bool>("luSousLaBorne");
        const QByteArray materiel = "    <materiel id=\"1\">\r\n      <nom>Malle</nom>";
        const QByteArray queue = "\r\n    </materiel>\r\n  </materiels>\r\n</ombrelis>\r\n";
        const QByteArray fin = "\r\n  </materiels>\r\n</ombrelis>\r\n";
        for (const char* forme : {"export", "autonome"}) {
            const QByteArray tete = teteDeForme(QString::fromLatin1(forme)) + materiel;
            QTest::addRow("commentaire, %s", forme) << tete << QByteArray("<!-- ") << QByteArray(" -->") << 'x' << queue << true;
            QTest::addRow("valeur d'attribut, %s", forme)
                << tete << QByteArray("<note texte=\"") << QByteArray("\"/>") << 'x' << queue << true;
            QTest::addRow("instruction, %s", forme) << tete << QByteArray("<?note ") << QByteArray("?>") << 'x' << queue << true;
            QTest::addRow("balise de fin, %s", forme)
                << tete + "\r\n    " << QByteArray("</materiel") << QByteArray(">") << ' ' << fin << true;
        }
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
        const QByteArray document = kTeteMateriels.mid(kTeteMateriels.indexOf("<ombrelis")) + materiel + queue;
        QTest::newRow("type de document")
            << declaration << QByteArray("<!DOCTYPE ombrelis [<!-- ") << QByteArray(" -->]>") << 'x'
            << "\r\n" + document << true;
        // An entity named nowhere produces nothing: only its declaration is bounded.
        QTest::newRow("entité du type de document")
            << declaration << QByteArray("<!DOCTYPE ombrelis [<!ENTITY e '") << QByteArray("'>]>") << 'x'
            << "\r\n" + document << true;
    }
    void balisageDemesure()
    {
        QFETCH(QByteArray, avant);
        QFETCH(QByteArray, ouverture);
        QFETCH(QByteArray, fermeture);
        QFETCH(char, corps);
        QFETCH(QByteArray, apres);
        QFETCH(bool, luSousLaBorne);
        for (const qint64 taille : {kBalisageMaxXML, kBalisageMaxXML + 1, qint64(256) << 20}) {
            SourceEngendree source(avant + ouverture, QByteArray(4096, corps), taille - ouverture.size() - fermeture.size(),
                                   fermeture + apres);
            QList<NoeudXML> records;
            bool refuse = false;
            const long pic = PicMemoireKo([&] {
                try {
                    bool lueSimple = false;
                    records = recordsDe(source, lueSimple);
                } catch (const std::runtime_error&) {
                    refuse = true;
                }
            });
            const QString cas = QStringLiteral("%1 octets").arg(taille);
            if (taille <= kBalisageMaxXML && luSousLaBorne) {
                QVERIFY2(!refuse, qPrintable(cas));
                QCOMPARE(records.size(), 1);
                QCOMPARE(LireNoeud(records.first(), QStringLiteral("nom")), QStringLiteral("Malle"));
            } else {
                QVERIFY2(refuse, qPrintable(cas));
                OMBRELIS_VERIFIER_MESURE(pic < 64 * 1024, qPrintable(cas + QStringLiteral(" : %1 kB").arg(pic)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestLectureXML)
#include "tst_lecturexml.moc"
