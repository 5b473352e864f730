// The entities an exchange file declares, through the import window: the text
// their references produce is bounded in total per file, wherever they are named
// (in a text, in an attribute value, in the default value of an attribute, in
// another entity) and whatever else the file holds; a file beyond the bound is
// refused at once, at the choice and at the import, with the memory of a block.
// Predefined entities and character references, which the export writes, are
// not counted: a file below the bound is imported exactly.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "exchange/unit_import.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

using namespace Soutien;

namespace {

// A file as parts, each written the number of times that follows it.
using Morceaux = QList<std::pair<QByteArray, qint64>>;

// Writes the parts about a megabyte at a time: a large file is never held whole.
void ecrire(const QString& chemin, const Morceaux& morceaux)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto& [octets, fois] : morceaux) {
        const qint64 parBloc = std::max<qint64>(1, (qint64(1) << 20) / std::max<qint64>(1, octets.size()));
        const QByteArray bloc = octets.repeated(qsizetype(std::min(parBloc, fois)));
        qint64 reste = fois;
        for (; reste >= parBloc; reste -= parBloc)
            QCOMPARE(f.write(bloc), qint64(bloc.size()));
        if (reste > 0)
            QCOMPARE(f.write(octets.repeated(qsizetype(reste))), qint64(octets.size()) * reste);
    }
}

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
const QByteArray kOuverture = "<ombrelis version=\"2.0.0\">\r\n  <materiels>\r\n";
const QByteArray kFermeture = "  </materiels>\r\n</ombrelis>\r\n";
const QByteArray kMalle = "    <materiel id=\"1\"><nom>Malle</nom>";
// Bytes the parser reads past, as a picture too long to be kept also is.
const QByteArray kCommentaire = "<!-- un commentaire lu sans rien produire -->";

QByteArray entite(const QByteArray& nom, const QByteArray& texte)
{
    return "<!ENTITY " + nom + " '" + texte + "'>";
}
QByteArray typeDeDocument(const QByteArray& declarations)
{
    return "<!DOCTYPE ombrelis [" + declarations + "]>\r\n";
}
// A text of `n` characters, as a hand-written description.
QByteArray texte(qsizetype n)
{
    return QByteArray("Le foulard passe dans la bouteille puis en ressort. ").repeated(n / 50 + 1).left(n);
}

// A record whose description names `reference` `fois` times, each time followed by
// `entre`, then holds `apres`, in a file whose document type declares
// `declarations`; `avant` stands inside the record, before the description.
Morceaux descriptionNommant(const QByteArray& declarations, const QByteArray& reference, qint64 fois,
                            const QByteArray& entre = kCommentaire, const Morceaux& avant = {},
                            const Morceaux& apres = {})
{
    Morceaux m{{kDeclaration + typeDeDocument(declarations) + kOuverture + kMalle, 1}};
    m += avant;
    m += Morceaux{{"<description>", 1}, {reference + entre, fois}};
    m += apres;
    m += Morceaux{{"</description></materiel>\r\n" + kFermeture, 1}};
    return m;
}

// `n` entities, each naming the next, the last standing for "x".
QByteArray chaine(int n)
{
    QByteArray declarations;
    for (int i = 0; i + 1 < n; ++i)
        declarations += entite("a" + QByteArray::number(i), "&a" + QByteArray::number(i + 1) + ";");
    return declarations + entite("a" + QByteArray::number(n - 1), "x");
}

// The same file in UTF-16 (little-endian, with its byte order mark), as its declaration says.
Morceaux enUtf16(Morceaux m)
{
    for (auto& [octets, fois] : m) {
        const QString texte = QString::fromUtf8(octets).replace(QStringLiteral("\"UTF-8\""), QStringLiteral("\"UTF-16\""));
        octets = QByteArray(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
    }
    m.prepend({"\xFF\xFE", 1});
    return m;
}

// The reasons the import's log gives for the bounds.
const QString kTropDeTexte = QStringLiteral("[ IMPORT INTERROMPU ]Les entités du fichier y produisent trop de texte.");
const QString kEntitesTropImbriquees =
    QStringLiteral("[ IMPORT INTERROMPU ]Le fichier imbrique trop profondément ses entités.");
const QString kBalisageTropLong = QStringLiteral(
    "[ IMPORT INTERROMPU ]Le fichier contient une balise, un commentaire, une instruction ou une déclaration trop "
    "longue.");

// A document type that names an outside subset, which the parser never reads: it
// then passes over a reference to an entity not declared yet instead of refusing
// it, so that an attribute's default value can name one declared after it.
QByteArray typeDeDocumentExterne(const QByteArray& declarations)
{
    return "<!DOCTYPE ombrelis SYSTEM \"x\" [" + declarations + "]>\r\n";
}
// A record whose description names `reference` `fois` times, each time followed by
// `entre`, in a file whose document type names an outside subset and declares `declarations`.
Morceaux descriptionNommantExterne(const QByteArray& declarations, const QByteArray& reference, qint64 fois,
                                   const QByteArray& entre = kCommentaire)
{
    return Morceaux{{kDeclaration + typeDeDocumentExterne(declarations) + kOuverture + kMalle + "<description>", 1},
                    {reference + entre, fois},
                    {"</description></materiel>\r\n" + kFermeture, 1}};
}

// A file the import reads as it is written, in the export's own form.
const QByteArray kPetit = kDeclaration + kOuverture + kMalle + "</materiel>\r\n" + kFermeture;

} // namespace

class TestEntites : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

    QString chemin() const { return m_dossier.filePath(QStringLiteral("entites.xml")); }
    qint64 compter(const QString& table)
    {
        return LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase()
    {
        FermerCollectionOuverte();
        QLocale::setDefault(QLocale::c());
    }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels")});
        for (QCheckBox* c : {Import->CheckBox1, Import->CheckBox2, Import->CheckBox3, Import->CheckBox4})
            c->setChecked(true);
    }

    // Files whose entities produce far more text than the bound, most of them read
    // past enough other bytes that a bound on the ratio of what is produced to what
    // is read lets them through: refused from the bytes that go beyond the bound,
    // without the text being produced, at the choice as at the import (the file
    // then replacing the one chosen), in any encoding. Also a file one byte beyond
    // the bound, and references the parser cannot read without harm whatever they
    // produce: one longer than a piece of markup may be, entities nested deeper
    // than elements may nest.
    void refuse_data()
    {
        QTest::addColumn<Morceaux>("fichier");
        QTest::addColumn<bool>("aLImport");
        QTest::addColumn<QString>("raison");
        const QByteArray e = entite("e", texte(4000));
        const Morceaux passes{{kCommentaire, 100'000}};
        const Morceaux unOctet{{"<designation>&f;</designation>", 1}};
        // An entity named before it is declared: in the default value of an
        // attribute, where the parser passes over it, then in a text, where it is
        // declared and replaced.
        const QByteArray nommeeAvant = entite("a", "&e;") + "<!ATTLIST materiel n CDATA '&a;'>";
        const QByteArray commentaire38 = "<!--" + QByteArray(38, 'c') + "-->";
        const QList<std::tuple<const char*, Morceaux, QString>> fichiers{
            {"entité nommée 100 000 fois entre des commentaires", descriptionNommant(e, "&e;", 100'000), kTropDeTexte},
            {"la même en UTF-16", enUtf16(descriptionNommant(e, "&e;", 100'000)), kTropDeTexte},
            {"la même après une image de 17 Mio",
             descriptionNommant(e, "&e;", 100'000, kCommentaire,
                                {{"<image>", 1}, {QByteArray(1024, 'A'), 17 * 1024}, {"</image>", 1},
                                 {"<image_checksum>0</image_checksum>", 1}}),
             kTropDeTexte},
            {"valeur d'attribut",
             Morceaux{{kDeclaration + typeDeDocument(e) + kOuverture, 1}}
                 + passes
                 + Morceaux{{"    <materiel id=\"1\" note=\"", 1}, {"&e;", 100'000},
                            {"\"><nom>Malle</nom></materiel>\r\n" + kFermeture, 1}},
             kTropDeTexte},
            {"valeur par défaut d'un attribut",
             Morceaux{{kDeclaration, 1}}
                 + passes
                 + Morceaux{{"\r\n<!DOCTYPE ombrelis [" + e + "<!ATTLIST materiel note CDATA '", 1}, {"&e;", 100'000},
                            {"'>]>\r\n" + kOuverture + kMalle + "</materiel>\r\n" + kFermeture, 1}},
             kTropDeTexte},
            {"entités imbriquées",
             descriptionNommant(entite("a", texte(400)) + entite("b", QByteArray("&a;").repeated(10)), "&b;", 100'000),
             kTropDeTexte},
            {"entité nommée dans une autre déclarée avant elle",
             descriptionNommant(entite("b", QByteArray("&a;").repeated(1000)) + entite("a", texte(4000)), "&b;", 100,
                                kCommentaire, passes),
             kTropDeTexte},
            // 1,024 references to 1,024 bytes, then one to one byte.
            {"un octet au-delà de la borne",
             descriptionNommant(entite("e", QByteArray(1024, 'y')) + entite("f", "z"), "&e;", 1024, "", unOctet),
             kTropDeTexte},
            // Each reference to b produces its 6 bytes and the 509 of each of its two references to a.
            {"un octet au-delà de la borne, par des entités imbriquées",
             descriptionNommant(entite("a", QByteArray(509, 'x')) + entite("b", "&a;&a;") + entite("f", "z"), "&b;",
                                1024, "", unOctet),
             kTropDeTexte},
            // The parser holds a reference whole, as a piece of markup, even one to no entity.
            {"référence dont le nom tient 100 Mo",
             descriptionNommant({}, "&", 1, {}, {}, {{QByteArray(1000, 'n'), 100'000}, {";", 1}}), kBalisageTropLong},
            // Each is short; the parser replaces one inside the other by calling itself.
            {"dix-sept entités imbriquées", descriptionNommant(chaine(17), "&a0;", 1, ""), kEntitesTropImbriquees},
            {"30 000 entités imbriquées", descriptionNommant(chaine(30'000), "&a0;", 1, ""), kEntitesTropImbriquees},
            // Ten nested entities, counted first, then named at the end of ten others.
            {"entités imbriquées à travers des entités déjà comptées",
             descriptionNommant(chaine(10).replace("'x'", "'&b0;'") + chaine(10).replace("a", "b"), "&b0;&a0;", 1, ""),
             kEntitesTropImbriquees},
            // What a reference to an entity makes the parser read depends on the
            // entities declared when it is named, not when it was first counted.
            {"entité nommée avant d'être déclarée, 100 000 fois entre des commentaires",
             descriptionNommantExterne(nommeeAvant + e, "&a;", 100'000, commentaire38), kTropDeTexte},
            {"entité nommée avant d'être déclarée, ouvrant 30 000 entités imbriquées",
             descriptionNommantExterne(entite("a", "&a0;") + "<!ATTLIST materiel n CDATA '&a;'>" + chaine(30'000),
                                       "&a;", 1, ""),
             kEntitesTropImbriquees},
            // Each reference in an entity's text is found once, however many the text
            // holds: the references to an entity declared after it.
            {"entité de 4 Mio de références à une entité déclarée après elle",
             descriptionNommant(entite("grande", QByteArray("&z;").repeated((4 << 20) / 3)) + entite("z", "z"), "&grande;",
                                1, ""),
             kTropDeTexte},
            {"entité de 900 000 octets de références à une entité déclarée après elle",
             descriptionNommant(entite("grande", QByteArray("&z;").repeated(300'000)) + entite("z", "z"), "&grande;", 1,
                                ""),
             kTropDeTexte},
        };
        for (const auto& [nom, fichier, raison] : fichiers) {
            QTest::addRow("%s, au choix", nom) << fichier << false << raison;
            QTest::addRow("%s, à l'import", nom) << fichier << true << raison;
        }
    }
    void refuse()
    {
        QFETCH(Morceaux, fichier);
        QFETCH(bool, aLImport);
        QFETCH(QString, raison);
        const QString f = chemin();
        EtatImport apres;
        Mesure m;
        DansLImport([&] {
            ecrire(f, aLImport ? Morceaux{{kPetit, 1}} : fichier);
            if (aLImport) {
                ChoisirAImporter(f);
                QCOMPARE(Import->Edit1->text(), f);
                ecrire(f, fichier);
            }
            m = Mesurer(QString::fromUtf8(QTest::currentDataTag()), [&] {
                if (aLImport)
                    Import->Button2->click();
                else
                    ChoisirAImporter(f);
            });
            apres = EtatDeLImport();
        });
        qInfo("%s : %lld ms, +%ld Ko", QTest::currentDataTag(), m.ms, m.ko);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, aLImport ? QStringLiteral("Erreur d'import du fichier XML !")
                                                   : QStringLiteral("Erreur de lecture du fichier XML !"));
        // At the import, the log says why; a choice refused logs nothing.
        QCOMPARE(apres.journal, aLImport ? QStringList{raison} : QStringList());
        QCOMPARE(apres.edit1, aLImport ? f : QString());
        QCOMPARE(apres.importer, aLImport);
        QCOMPARE(compter(QStringLiteral("materiels")), 0);
        OMBRELIS_VERIFIER_MESURE(m.ms < 3000, qPrintable(QStringLiteral("%1 ms").arg(m.ms)));
        OMBRELIS_VERIFIER_MESURE(m.ko < 64 * 1024, qPrintable(QStringLiteral("%1 kB").arg(m.ko)));
    }

    // Below the bound or at it exactly, every reference is replaced and the record
    // imported with its text as the parser gives it; predefined entities and
    // character references, however many, count for nothing.
    void accepte_data()
    {
        QTest::addColumn<Morceaux>("fichier");
        QTest::addColumn<QString>("description");
        QTest::newRow("entité nommée quelques fois, dans un texte et dans des valeurs d'attribut")
            << Morceaux{{kDeclaration
                             + typeDeDocument(entite("auteur", "Dai Vernon &#38;#38; \xC2\xAB Kaps \xC2\xBB")
                                              + "<!ATTLIST materiel note CDATA '&auteur;'>")
                             + kOuverture
                             + "    <materiel id=\"1\" autre=\"&auteur;\"><nom>Malle</nom>"
                               "<description>Par &auteur;, revu par &auteur;.</description></materiel>\r\n"
                             + kFermeture,
                         1}}
            << QStringLiteral("Par Dai Vernon & « Kaps », revu par Dai Vernon & « Kaps ».");
        QTest::newRow("entité nommée quelques fois, en UTF-16")
            << enUtf16(descriptionNommant(entite("e", "D\xC3\xA9 pip\xC3\xA9"), "&e;", 2, "."))
            << QStringLiteral("Dé pipé.Dé pipé.");
        QTest::newRow("entités imbriquées")
            << descriptionNommant(entite("a", "ab") + entite("b", "[&a;|&a;]") + entite("c", "&b;&b;"), "&c;-&a;", 1,
                                  "")
            << QStringLiteral("[ab|ab][ab|ab]-ab");
        QTest::newRow("à la borne")
            << descriptionNommant(entite("e", QByteArray(1024, 'y')), "&e;", 1024, "") << QString(1 << 20, u'y');
        QTest::newRow("à la borne, par des entités imbriquées")
            << descriptionNommant(entite("a", QByteArray(509, 'x')) + entite("b", "&a;&a;"), "&b;", 1024, "")
            << QString(1018 * 1024, u'x');
        // Were they replaced, these references would stand for some 6 MB.
        QByteArray inutilisees;
        for (int i = 0; i < 300; ++i)
            inutilisees += entite("g" + QByteArray::number(i), "&e;");
        const QByteArray references = QByteArray("&e;").repeated(500);
        QTest::newRow("références que l'analyseur ne remplace pas")
            << descriptionNommant(entite("e", texte(4000)) + inutilisees, "<![CDATA[" + references + "]]>", 1,
                                  "<!--" + references + "--><?note " + references + "?>")
            << QString::fromLatin1(references);
        QTest::newRow("entité nommée avant d'être déclarée")
            << descriptionNommantExterne(entite("a", "[&e;]") + "<!ATTLIST materiel n CDATA '&a;'>"
                                             + entite("e", "D\xC3\xA9"),
                                         "&a;", 2, "")
            << QStringLiteral("[Dé][Dé]");
        QTest::newRow("seize entités imbriquées") << descriptionNommant(chaine(16), "&a0;", 1, "") << QStringLiteral("x");
        // Some 6 MB of text holding 420,000 predefined entities and character references.
        const QByteArray ligne = "Le foulard &amp; la bouteille &lt;rouge&gt; &#233;t&#xE9; &quot;vif&quot; &apos;net&apos;.\n";
        QTest::newRow("entités prédéfinies et références de caractères dans un long texte")
            << descriptionNommant(entite("e", "\xC3\x89"), "&e;", 1, "", {}, {{ligne, 60'000}})
            << QStringLiteral("É") + QStringLiteral("Le foulard & la bouteille <rouge> été \"vif\" 'net'.\n").repeated(60'000);
    }
    void accepte()
    {
        QFETCH(Morceaux, fichier);
        QFETCH(QString, description);
        ecrire(chemin(), fichier);
        EtatImport apres;
        DansLImport([&] {
            ChoisirAImporter(chemin());
            Import->Button2->click();
            apres = EtatDeLImport();
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(apres.journal, (QStringList{"Import de : Malle", "--------- FIN DE L'IMPORTATION ---------"}));
        const QString lue = LireValeur(m_fichier, QStringLiteral("SELECT description FROM materiels")).toString();
        QCOMPARE(lue.size(), description.size());
        QVERIFY(lue == description);
    }
};

OMBRELIS_TEST_MAIN(TestEntites)
#include "tst_entites.moc"
