#include "exchange/lecturexml.h"

#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>

namespace {

// The whole tree as one text: names, texts and children, so that two readings compare in one go.
QString decrire(const NoeudXML& n)
{
    QString r = n.nom + u'[' + n.cle + u']';
    if (!n.texte.isEmpty())
        r += QStringLiteral("=\"") + QString(n.texte).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")) + u'"';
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
};

QTEST_APPLESS_MAIN(TestLectureXML)
#include "tst_lecturexml.moc"
