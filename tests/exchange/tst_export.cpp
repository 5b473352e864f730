/*
 * Exercises the XML export window and the export helpers with Qt Test. One collection is opened in
 * a temporary folder for the whole class. Before each test, init empties and reseeds its tables.
 * Each test then drives the same Export window through dansLExport, with Scenario supplying the
 * path that each "Choisir ..." dialog returns and recording every message shown. Results are
 * checked byte for byte, through a DOM parse, or through the window's widgets afterwards. The
 * window keeps its state between tests, so tests that alter it restore it, and
 * etatInitialDeLaFenetre relies on running before any of them.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"
#include "exchange/unit_export.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Reads a whole file. A file that cannot be opened yields the text "<absent>", so a missing export
// shows up as a readable mismatch rather than as empty bytes.
QByteArray contenu(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll();
}

// Two whole files compared; where they differ, the failure shows the stretch
// where they part, the files being too long to compare by eye.
void ComparerOctets(const QByteArray& lu, const QByteArray& attendu)
{
    // The loop stops i at the first differing byte, or at the shorter length when one array is a
    // prefix of the other. With a difference at byte 1000, the first comparison shows bytes 960 to
    // 1079 of each.
    if (lu != attendu) {
        int i = 0;
        while (i < lu.size() && i < attendu.size() && lu[i] == attendu[i])
            ++i;
        QCOMPARE(lu.mid(qMax(0, i - 40), 120), attendu.mid(qMax(0, i - 40), 120));
    }
    QCOMPARE(lu, attendu);
}

// Shows the export window from the menu, runs `f` inside it; a window still
// open afterwards is closed through "Fermer".
void dansLExport(const std::function<void()>& f) { DansListe(QStringLiteral("MenuItem60"), Export, f); }

// Chooses `fichier`, ticks the sections and the pictures box as asked, exports.
void exporter(const QString& fichier, bool materiels, bool medias, bool routines, bool images)
{
    // The arguments are copied into the lambda. The section and picture boxes are set first. Then
    // "Choisir ..." (Button3) takes the path queued with Scenario::CheminSuivant. Only then is
    // "Exporter" (Button2) clicked, since it stays disabled until a file has been chosen.
    dansLExport([=] {
        Export->CheckBox1->setChecked(materiels);
        Export->CheckBox2->setChecked(medias);
        Export->CheckBox3->setChecked(routines);
        Export->CheckBox4->setChecked(images);
        Scenario::CheminSuivant(fichier);
        Export->Button3->click();
        Export->Button2->click();
    });
}

// Lists the tag names of the direct child elements in document order, to check which sections or
// fields a file holds and in what order. A null element gives an empty list.
QStringList nomsEnfants(const QDomElement& e)
{
    QStringList l;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        l << c.tagName();
    return l;
}

// A file that does not parse is reported with a warning and yields an empty document. Its element
// lookups then give null elements and empty texts, so the comparisons that follow fail.
QDomDocument lireDocument(const QString& fichier)
{
    QDomDocument doc;
    if (!doc.setContent(contenu(fichier)))
        qWarning("fichier XML illisible : %s", qPrintable(fichier));
    return doc;
}

} // namespace

// m_dossier is a temporary folder holding the collection and every exported file of the run.
// m_fichier is the collection's database path, returned by NouvelleCollectionOuverte and read back
// with LireValeur.
class TestExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

    // Path of a file inside the temporary folder; every export target is built with it.
    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }

private slots:
    // One collection is created and opened for the whole class. init then only rewrites table
    // contents, and cleanupTestCase closes the collection.
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // Runs before every test. Scenario::Activer starts a fresh scenario, so the dialog list each
    // test checks holds only that test's messages. The tables are then reset to a known seed.
    void init()
    {
        Scenario::Activer();
        // Hex of the placeholder picture bytes, spliced into an X'...' literal so that Anneaux
        // stores exactly that picture. The QVERIFY makes sure the row really receives picture
        // bytes.
        const QString placeholder = QString::fromLatin1(OctetsImage(QStringLiteral("nophoto")).toHex());
        QVERIFY(!placeholder.isEmpty());
        // The seed mixes several awkward cases: NULL and empty values, signs XML must escape, a CR
        // LF inside a text, and "</" inside values. It also has a media whose author id 99 matches
        // no row in auteurs, and a stored path starting with the %%DATABASE_PATH%% token and a
        // backslash.
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM materiels"),
            QStringLiteral("DELETE FROM medias"),
            QStringLiteral("DELETE FROM routines"),
            QStringLiteral("DELETE FROM auteurs"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Dai Vernon')"),
            // Byte-wise order of the names: Anneaux, Boîte, Zèbre, then assiette.
            QStringLiteral("INSERT INTO materiels (id,nom,visuel,designation,isAcommander,isHS,isMaintenance,"
                           "isConsommable,quantite,url,date_achat,valeur_achat,description,iSimport) VALUES "
                           "(1,'Zèbre',X'','Rayé',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0),"
                           "(2,'Boîte à \"double\" fond & <tiroir>',X'0102FF','d''Artagnan','0','0','0','1','2',"
                           "'http://x.org/?a=1&b=2','01/02/2020','12,50',"
                           "'avant</après' || char(13) || char(10) || 'fin>',1),"
                           "(3,'Anneaux',X'")
                + placeholder
                + QStringLiteral("','','','','','','','','','','',0),"
                                 "(4,'assiette',X'00','','0','1','0','0',3,'','','','',0)"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,description,contenu,commentaire,isLivre,isEbook,"
                           "isDVD,isStreaming,isK7,isFichier,isNotes,isVideo,isNotice,nom_fichier,url,date_achat,"
                           "valeur_achat,annee_publication,visuel) VALUES "
                           "(1,'Livre',1,'Le classique','Cartes',NULL,'1','0','0','0','0','1','0','0','0',"
                           "'%%DATABASE_PATH%%\\docs\\livre.pdf','https://ex.org','','20.00','1959',NULL),"
                           "(2,'Cassette',99,'a < b','','','0','0','0','0','1','1','0','0','0',"
                           "'/abs/k7.mp4','','','','',NULL)"),
        });
    }

    // Runs first: the window as the program creates it.
    void etatInitialDeLaFenetre()
    {
        // Each button's caption gets " [x]" when checked and " (inactif)" when disabled, so the
        // disabled export button reads "Exporter (inactif)". The values are gathered inside the
        // window and compared once it has closed.
        QStringList legendes;
        bool lectureSeule = false;
        dansLExport([&] {
            for (const char* nom : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "Button3", "Button2",
                                    "Button1"}) {
                auto* w = Trouver<QAbstractButton>(Export, QString::fromUtf8(nom));
                legendes << w->text() + (w->isChecked() ? QStringLiteral(" [x]") : QString())
                                + (w->isEnabled() ? QString() : QStringLiteral(" (inactif)"));
            }
            lectureSeule = Trouver<QLineEdit>(Export, QStringLiteral("Edit1"))->isReadOnly();
            QCOMPARE(Export->windowTitle(), QStringLiteral("Exporter au format XML"));
        });
        // As first shown, the three section boxes are ticked and the pictures box is not.
        // "Exporter" is disabled because no file has been chosen yet.
        QCOMPARE(legendes, (QStringList{"Matériel [x]", "Ressources documentaires [x]", "Routines [x]",
                                        "Exporter les images (export plus volumineux)", "Choisir ...",
                                        "Exporter (inactif)", "Fermer"}));
        // The path field is read-only; it is filled only through the "Choisir ..." dialog.
        QVERIFY(lectureSeule);
    }

    void fichierOctetParOctet()
    {
        const QString fichier = chemin(QStringLiteral("complet.xml"));
        exporter(fichier, true, true, true, true);

        // The collection folder is used as given here, with no separator conversion, ahead of the
        // rest of the relative path.
        const QByteArray dossier = BaseCollection->DossierCollection.toUtf8();
        // Records come out sorted by name byte for byte and numbered from 1 in that order:
        // Anneaux, stored with id 3, becomes id 1, and "Cassette" precedes "Livre". NULL and empty
        // fields both give empty elements. Anneaux, holding the placeholder picture, and Zèbre,
        // with an empty blob, carry no picture elements. Media flags appear in alphabetical tag
        // order, author 99 gives an empty name, and the empty routines section is self-closing.
        const QByteArray attendu =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<ombrelis version=\"2.0.0\">\r\n"
            "  <materiels>\r\n"
            "    <materiel id=\"1\">\r\n"
            "      <nom>Anneaux</nom>\r\n"
            "      <designation></designation>\r\n"
            "      <description></description>\r\n"
            "      <consommable></consommable>\r\n"
            "      <a_commander></a_commander>\r\n"
            "      <en_maintenance></en_maintenance>\r\n"
            "      <hors_service></hors_service>\r\n"
            "      <quantite></quantite>\r\n"
            "      <url></url>\r\n"
            "      <valeur_achat></valeur_achat>\r\n"
            "      <date_achat></date_achat>\r\n"
            "    </materiel>\r\n"
            "    <materiel id=\"2\">\r\n"
            "      <nom>Bo\xC3\xAEte \xC3\xA0 \"double\" fond &amp; &lt;tiroir&gt;</nom>\r\n"
            "      <designation>d'Artagnan</designation>\r\n"
            "      <description>avantapr\xC3\xA8s&#xD;&#xA;fin&gt;</description>\r\n"
            "      <consommable>1</consommable>\r\n"
            "      <a_commander>0</a_commander>\r\n"
            "      <en_maintenance>0</en_maintenance>\r\n"
            "      <hors_service>0</hors_service>\r\n"
            "      <quantite>2</quantite>\r\n"
            "      <url>http://x.org/?a=1&amp;b=2</url>\r\n"
            "      <valeur_achat>12,50</valeur_achat>\r\n"
            "      <date_achat>01/02/2020</date_achat>\r\n"
            "      <image>AQL/</image>\r\n"
            "      <image_checksum>5e8984d26f68a74e08b47c99f0d1b855</image_checksum>\r\n"
            "    </materiel>\r\n"
            "    <materiel id=\"3\">\r\n"
            "      <nom>Z\xC3\xA8" "bre</nom>\r\n"
            "      <designation>Ray\xC3\xA9</designation>\r\n"
            "      <description></description>\r\n"
            "      <consommable></consommable>\r\n"
            "      <a_commander></a_commander>\r\n"
            "      <en_maintenance></en_maintenance>\r\n"
            "      <hors_service></hors_service>\r\n"
            "      <quantite></quantite>\r\n"
            "      <url></url>\r\n"
            "      <valeur_achat></valeur_achat>\r\n"
            "      <date_achat></date_achat>\r\n"
            "    </materiel>\r\n"
            "    <materiel id=\"4\">\r\n"
            "      <nom>assiette</nom>\r\n"
            "      <designation></designation>\r\n"
            "      <description></description>\r\n"
            "      <consommable>0</consommable>\r\n"
            "      <a_commander>0</a_commander>\r\n"
            "      <en_maintenance>0</en_maintenance>\r\n"
            "      <hors_service>1</hors_service>\r\n"
            "      <quantite>3</quantite>\r\n"
            "      <url></url>\r\n"
            "      <valeur_achat></valeur_achat>\r\n"
            "      <date_achat></date_achat>\r\n"
            "      <image>AA==</image>\r\n"
            "      <image_checksum>60ab51e810dbe6b97d2683d40263be58</image_checksum>\r\n"
            "    </materiel>\r\n"
            "  </materiels>\r\n"
            "  <medias>\r\n"
            "    <media id=\"1\">\r\n"
            "      <nom>Cassette</nom>\r\n"
            "      <nom_auteur></nom_auteur>\r\n"
            "      <description>a &lt; b</description>\r\n"
            "      <contenu></contenu>\r\n"
            "      <valeur_achat></valeur_achat>\r\n"
            "      <annee_publication></annee_publication>\r\n"
            "      <commentaire></commentaire>\r\n"
            "      <date_achat></date_achat>\r\n"
            "      <dvd>0</dvd>\r\n"
            "      <ebook>0</ebook>\r\n"
            "      <fichier>1</fichier>\r\n"
            "      <k7>1</k7>\r\n"
            "      <livre>0</livre>\r\n"
            "      <notes_de_conf>0</notes_de_conf>\r\n"
            "      <notice>0</notice>\r\n"
            "      <streaming>0</streaming>\r\n"
            "      <video>0</video>\r\n"
            "      <nom_fichier>/abs/k7.mp4</nom_fichier>\r\n"
            "      <url></url>\r\n"
            "    </media>\r\n"
            "    <media id=\"2\">\r\n"
            "      <nom>Livre</nom>\r\n"
            "      <nom_auteur>Dai Vernon</nom_auteur>\r\n"
            "      <description>Le classique</description>\r\n"
            "      <contenu>Cartes</contenu>\r\n"
            "      <valeur_achat>20.00</valeur_achat>\r\n"
            "      <annee_publication>1959</annee_publication>\r\n"
            "      <commentaire></commentaire>\r\n"
            "      <date_achat></date_achat>\r\n"
            "      <dvd>0</dvd>\r\n"
            "      <ebook>0</ebook>\r\n"
            "      <fichier>1</fichier>\r\n"
            "      <k7>0</k7>\r\n"
            "      <livre>1</livre>\r\n"
            "      <notes_de_conf>0</notes_de_conf>\r\n"
            "      <notice>0</notice>\r\n"
            "      <streaming>0</streaming>\r\n"
            "      <video>0</video>\r\n"
            "      <nom_fichier>"
            + dossier
            + "docs/livre.pdf</nom_fichier>\r\n"
              "      <url>https://ex.org</url>\r\n"
              "    </media>\r\n"
              "  </medias>\r\n"
              "  <routines/>\r\n"
              "</ombrelis>\r\n";
        const QByteArray lu = contenu(fichier);
        ComparerOctets(lu, attendu);
        // A failed QCOMPARE inside ComparerOctets returns only from that helper, so the test stops
        // here rather than parsing a file already known to be wrong.
        if (QTest::currentTestFailed())
            return;

        // The values read back exactly: escaped signs and the line break inside a text.
        const QDomElement materiel = lireDocument(fichier).documentElement().firstChildElement().firstChildElement()
                                         .nextSiblingElement();
        // The second materiel element is Boîte. Parsing turns the escapes back into the stored
        // signs and &#xD;&#xA; back into CR LF, while the "</" of the stored description stays
        // removed.
        QCOMPARE(materiel.firstChildElement(QStringLiteral("nom")).text(),
                 QStringLiteral("Boîte à \"double\" fond & <tiroir>"));
        QCOMPARE(materiel.firstChildElement(QStringLiteral("description")).text(),
                 QStringLiteral("avantaprès\r\nfin>"));

        // The last file-dialog request seen by the scenario, its parts joined by "|": a save
        // request with the window's title and an XML filter.
        QCOMPARE(Scenario::DemandesFichier().constLast(), QStringLiteral("enregistrer|Exporter au format XML|Fichier XML|*.xml"));
        // A completed export shows exactly one message, the success note.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Export XML effectué"));
        // A completed export forgets the file and the pictures choice, keeps the
        // sections, and closes the window.
        QVERIFY(!Export->isVisible());
        QVERIFY(Export->Edit1->text().isEmpty());
        QVERIFY(!Export->Button2->isEnabled());
        QVERIFY(!Export->CheckBox4->isChecked());
        QVERIFY(Export->CheckBox4->isEnabled());
        QVERIFY(Export->CheckBox1->isChecked() && Export->CheckBox2->isChecked() && Export->CheckBox3->isChecked());
    }

    // Values that are awkward to write: control characters XML cannot carry (left
    // out; U+FFFE and U+FFFF reach the program as replacement characters), tabs and
    // quotes (kept), lone line ends and "]]>" (escaped), characters beyond the
    // basic plane, numbers stored as numbers (reals as SQLite writes them), a text
    // stored as bytes, and a text long enough to cross any buffer of the writer
    // with a two-byte character.
    void fichierOctetParOctetValeursDifficiles()
    {
        // Number of characters in the long description. replace(hex(zeroblob(n)),'00','é') turns
        // 2n hex zeros into n copies of é: n = 3 gives "000000", then "ééé". The expected text is
        // therefore 150000 two-byte sequences, 300000 bytes.
        constexpr int kLong = 150000;
        // Long sorts before Tab byte for byte, so it is written first with id 1. The rows carry
        // integers and reals stored as numbers rather than text, a picture on Tab's row, and urls
        // built around "</".
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM materiels"),
            QStringLiteral("DELETE FROM medias"),
            QStringLiteral(
                "INSERT INTO materiels (id,nom,designation,description,isConsommable,isAcommander,isMaintenance,isHS,"
                "quantite,url,valeur_achat,date_achat,visuel) VALUES "
                "(1,'Tab' || char(9) || '\"q\" ''a''','a' || char(1) || 'b' || char(31) || 'c' || char(127) || 'd',"
                "'🎩' || char(65534) || char(65535) || char(65533) || ']]>' || char(13) || 'x' || char(10) || 'y',"
                "1,0,1,0,42,'</</',12.5,NULL,X'00FF10'),"
                "(2,'Long',X'C3A9',replace(hex(zeroblob(") + QString::number(kLong)
                + QStringLiteral(")),'00','é'),'0','0','0','0',9007199254740993,'a</b<c',1e20,'',NULL)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur,nom_fichier,fiche_technique,bande_son,duree,"
                           "evaluation,difficulte) VALUES (1,'R&D',77,'%%DATABASE_PATH%%\\a&b\\c.pdf',"
                           "'C:\\x/y.pdf','',NULL,5,2.0)"),
        });
        // Medias are left unticked, so the file has materiels and routines only. init emptied
        // routines, so the routine inserted here is the only one.
        const QString fichier = chemin(QStringLiteral("difficile.xml"));
        exporter(fichier, true, false, true, true);

        // Here the folder is converted to native separators before it is compared.
        const QByteArray dossier = QDir::toNativeSeparators(BaseCollection->DossierCollection).toUtf8();
        const QByteArray vide = "<description></description>";
        // Expected values, traced from the seed: "</</" leaves an empty url and "a</b<c" gives
        // ab&lt;c. The reals 12.5 and 1e20 appear as SQLite turns them into text, and difficulte
        // 2.0 as 2. char(1) and char(31) are dropped, char(127) stays, and CR and LF are escaped.
        // Creator 77 matches no author, so nom_auteur is empty. The stored path's ampersand
        // becomes &amp;, and a path without the token only gets native separators.
        const QByteArray attendu =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<ombrelis version=\"2.0.0\">\r\n"
            "  <materiels>\r\n"
            "    <materiel id=\"1\">\r\n"
            "      <nom>Long</nom>\r\n"
            "      <designation>\xC3\xA9</designation>\r\n"
            "      <description>"
            + QByteArray("\xC3\xA9").repeated(kLong)
            + "</description>\r\n"
              "      <consommable>0</consommable>\r\n"
              "      <a_commander>0</a_commander>\r\n"
              "      <en_maintenance>0</en_maintenance>\r\n"
              "      <hors_service>0</hors_service>\r\n"
              "      <quantite>9007199254740993</quantite>\r\n"
              "      <url>ab&lt;c</url>\r\n"
              "      <valeur_achat>1.0e+20</valeur_achat>\r\n"
              "      <date_achat></date_achat>\r\n"
              "    </materiel>\r\n"
              "    <materiel id=\"2\">\r\n"
              "      <nom>Tab\t\"q\" 'a'</nom>\r\n"
              "      <designation>abc\x7F" "d</designation>\r\n"
              "      <description>\xF0\x9F\x8E\xA9\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD]]&gt;&#xD;x&#xA;y</description>\r\n"
              "      <consommable>1</consommable>\r\n"
              "      <a_commander>0</a_commander>\r\n"
              "      <en_maintenance>1</en_maintenance>\r\n"
              "      <hors_service>0</hors_service>\r\n"
              "      <quantite>42</quantite>\r\n"
              "      <url></url>\r\n"
              "      <valeur_achat>12.5</valeur_achat>\r\n"
              "      <date_achat></date_achat>\r\n"
              "      <image>AP8Q</image>\r\n"
              "      <image_checksum>"
            + QCryptographicHash::hash("AP8Q", QCryptographicHash::Md5).toHex()
            + "</image_checksum>\r\n"
              "    </materiel>\r\n"
              "  </materiels>\r\n"
              "  <routines>\r\n"
              "    <routine id=\"1\">\r\n"
              "      <nom>R&amp;D</nom>\r\n"
              "      <nom_auteur></nom_auteur>\r\n"
              "      "
            + vide
            + "\r\n"
              "      <preparation></preparation>\r\n"
              "      <modus></modus>\r\n"
              "      <remarques></remarques>\r\n"
              "      <maitrise></maitrise>\r\n"
              "      <idee></idee>\r\n"
              "      <culture></culture>\r\n"
              "      <a_travailler></a_travailler>\r\n"
              "      <abandon></abandon>\r\n"
              "      <url></url>\r\n"
              "      <evaluation>5</evaluation>\r\n"
              "      <difficulte>2</difficulte>\r\n"
              "      <duree></duree>\r\n"
              "      <nom_fichier>"
            + dossier + QDir::toNativeSeparators(QStringLiteral("a&b/c.pdf")).toUtf8().replace("&", "&amp;")
            + "</nom_fichier>\r\n"
              "      <fiche_technique>"
            + QDir::toNativeSeparators(QStringLiteral("C:\\x/y.pdf")).toUtf8()
            + "</fiche_technique>\r\n"
              "      <bande_son></bande_son>\r\n"
              "    </routine>\r\n"
              "  </routines>\r\n"
              "</ombrelis>\r\n";
        const QByteArray lu = contenu(fichier);
        ComparerOctets(lu, attendu);
        if (QTest::currentTestFailed())
            return;
    }

    // Each row ticks some sections. Whatever the combination, the file holds exactly those
    // sections, in the order materiels, medias, routines.
    void sectionsChoisies_data()
    {
        QTest::addColumn<bool>("materiels");
        QTest::addColumn<bool>("medias");
        QTest::addColumn<bool>("routines");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("routines seules") << false << false << true << QStringList{"routines"};
        QTest::newRow("matériel seul") << true << false << false << QStringList{"materiels"};
        QTest::newRow("matériel et routines") << true << false << true << QStringList{"materiels", "routines"};
        QTest::newRow("tout") << true << true << true << QStringList{"materiels", "medias", "routines"};
    }
    void sectionsChoisies()
    {
        QFETCH(bool, materiels);
        QFETCH(bool, medias);
        QFETCH(bool, routines);
        QFETCH(QStringList, sections);
        const QString fichier = chemin(QStringLiteral("sections.xml"));
        // Every row writes the same file name, so removing it keeps a failed export from passing
        // on the previous row's content.
        QFile::remove(fichier);
        // Pictures unticked: not even a record with a picture of its own carries one.
        exporter(fichier, materiels, medias, routines, false);
        // The root is ombrelis with version 2.0.0 whatever is ticked.
        const QDomElement racine = lireDocument(fichier).documentElement();
        QCOMPARE(racine.tagName(), QStringLiteral("ombrelis"));
        QCOMPARE(racine.attribute(QStringLiteral("version")), QStringLiteral("2.0.0"));
        QCOMPARE(nomsEnfants(racine), sections);
        QVERIFY(!contenu(fichier).contains("<image"));
    }

    void routinesAvecCreateurEtChemins()
    {
        // Zig has creator 0 and no picture. Ambitieuse has creator 1, a picture, and the token at
        // the start of fiche_technique and in the middle of bande_son. It also fills columns the
        // file does not carry: demo, the internal sheet and the import mark.
        ExecuterPrincipal({QStringLiteral(
            "INSERT INTO routines (id,nom,id_createur,visuel,isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,"
            "description,preparation,modus,remarques,fiche_technique,demo,bande_son,nom_fichier,url,duree,"
            "evaluation,difficulte,iSimport,fiche_technique_interne) VALUES "
            "(1,'Zig',0,NULL,'0','0','1','0','0','','','','','','','','','','00:01:00',5,5,0,0),"
            "(2,'Ambitieuse',1,X'0102FF','1','0','0','0','1','d','p','m','r',"
            "'%%DATABASE_PATH%%\\fiches\\a.pdf','demo.avi','x%%DATABASE_PATH%%\\son.mp3',"
            "'/abs/notes.txt','http://a.b','00:05:30',8,3,1,4)")});
        const QString fichier = chemin(QStringLiteral("routines.xml"));
        exporter(fichier, false, false, true, true);

        const QDomElement section = lireDocument(fichier).documentElement().firstChildElement();
        QCOMPARE(section.tagName(), QStringLiteral("routines"));
        // Routines are sorted by name too, so Ambitieuse, inserted with id 2, comes first with id
        // 1.
        const QDomElement a = section.firstChildElement();
        const QDomElement z = a.nextSiblingElement();
        QCOMPARE(a.attribute(QStringLiteral("id")), QStringLiteral("1"));
        QCOMPARE(z.attribute(QStringLiteral("id")), QStringLiteral("2"));
        // Field order of a routine. The picture elements come last, and only when the routine has
        // a picture.
        QCOMPARE(nomsEnfants(a),
                 (QStringList{"nom", "nom_auteur", "description", "preparation", "modus", "remarques", "maitrise",
                              "idee", "culture", "a_travailler", "abandon", "url", "evaluation", "difficulte", "duree",
                              "nom_fichier", "fiche_technique", "bande_son", "image", "image_checksum"}));
        // Text of the first child with that tag, or an empty string when there is none.
        const auto champ = [](const QDomElement& e, const char* nom) {
            return e.firstChildElement(QString::fromUtf8(nom)).text();
        };
        const QString dossier = BaseCollection->DossierCollection;
        QCOMPARE(champ(a, "nom"), QStringLiteral("Ambitieuse"));
        QCOMPARE(champ(a, "nom_auteur"), QStringLiteral("Dai Vernon"));
        // The token and the backslash after it give way to the collection folder, and the
        // remaining backslash becomes "/".
        QCOMPARE(champ(a, "fiche_technique"), dossier + QStringLiteral("fiches/a.pdf"));
        // The token is replaced where it stands, not only at the start.
        QCOMPARE(champ(a, "bande_son"), QStringLiteral("x") + dossier + QStringLiteral("son.mp3"));
        QCOMPARE(champ(a, "nom_fichier"), QStringLiteral("/abs/notes.txt"));
        QCOMPARE(champ(a, "evaluation"), QStringLiteral("8"));
        QCOMPARE(champ(a, "duree"), QStringLiteral("00:05:30"));
        // The picture bytes are those of Boîte in the first byte-for-byte test, hence the same
        // checksum.
        QCOMPARE(champ(a, "image_checksum"), QStringLiteral("5e8984d26f68a74e08b47c99f0d1b855"));
        // No creator (id 0): an empty name; no picture: no picture elements.
        QCOMPARE(champ(z, "nom_auteur"), QString());
        // The author element is present but empty, rather than missing.
        QVERIFY(!z.firstChildElement(QStringLiteral("nom_auteur")).isNull());
        QVERIFY(z.firstChildElement(QStringLiteral("image")).isNull());
        // What the file leaves out: ids, links, the demo, the internal sheet, the import mark.
        for (const char* absent : {"demo", "fiche_technique_interne", "isImport", "iSimport", "id_createur"})
            QVERIFY2(!contenu(fichier).contains(absent), absent);
    }

    void tableVide_sectionVide()
    {
        // Only materiels is emptied; the medias left by init are not exported since that box is
        // unticked.
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels")});
        const QString fichier = chemin(QStringLiteral("vide.xml"));
        exporter(fichier, true, false, false, true);
        // An empty table still produces its section, as a self-closing element.
        QCOMPARE(contenu(fichier), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                              "<ombrelis version=\"2.0.0\">\r\n"
                                              "  <materiels/>\r\n"
                                              "</ombrelis>\r\n"));
    }

    // "Exporter" needs a chosen file and at least one ticked section.
    void boutonExporter_data()
    {
        QTest::addColumn<QString>("choix");   // the file dialog's answer; empty = cancelled
        QTest::addColumn<bool>("materiels");
        QTest::addColumn<bool>("medias");
        QTest::addColumn<bool>("routines");
        QTest::addColumn<bool>("actif");
        // With a file chosen, any one ticked section enables "Exporter". With none ticked, or with
        // the dialog cancelled, it stays off.
        QTest::newRow("fichier et tout coché") << "a.xml" << true << true << true << true;
        QTest::newRow("fichier, documentation seule") << "a.xml" << false << true << false << true;
        QTest::newRow("fichier, rien de coché") << "a.xml" << false << false << false << false;
        QTest::newRow("dialogue annulé") << "" << true << true << true << false;
    }
    void boutonExporter()
    {
        QFETCH(QString, choix);
        QFETCH(bool, materiels);
        QFETCH(bool, medias);
        QFETCH(bool, routines);
        QFETCH(bool, actif);
        // The cancelled row queues an empty answer, which leaves the path field empty.
        const QString fichier = choix.isEmpty() ? QString() : chemin(choix);
        // apresChoix, apresDecoche, apresAnnulation and editApresAnnulation start at the opposite
        // of what is later checked, so a body that never ran cannot pass.
        bool apresChoix = !actif, apresDecoche = true, apresRecoche = false, apresAnnulation = true;
        QString edit, editApresAnnulation = QStringLiteral("?");
        dansLExport([&] {
            Export->CheckBox1->setChecked(materiels);
            Export->CheckBox2->setChecked(medias);
            Export->CheckBox3->setChecked(routines);
            Scenario::CheminSuivant(fichier);
            Export->Button3->click();
            // Read right after the choice, before the boxes change.
            apresChoix = Export->Button2->isEnabled();
            edit = Export->Edit1->text();
            // Unticking every section disables it; ticking one back restores it.
            for (QCheckBox* c : {Export->CheckBox1, Export->CheckBox2, Export->CheckBox3})
                c->setChecked(false);
            apresDecoche = Export->Button2->isEnabled();
            Export->CheckBox3->setChecked(true);
            // Ticking one section back enables "Exporter" only when a file is still set; in the
            // cancelled row it stays off.
            apresRecoche = Export->Button2->isEnabled();
            // Cancelling a later choice forgets the file.
            Scenario::CheminSuivant(QString());
            Export->Button3->click();
            apresAnnulation = Export->Button2->isEnabled();
            editApresAnnulation = Export->Edit1->text();
            // Boxes 1 and 2 are ticked again, box 3 already being ticked, so later tests find all
            // three sections ticked.
            Export->CheckBox1->setChecked(true);
            Export->CheckBox2->setChecked(true);
        });
        QCOMPARE(apresChoix, actif);
        QCOMPARE(edit, fichier);
        QVERIFY(!apresDecoche);
        QCOMPARE(apresRecoche, !fichier.isEmpty());
        QVERIFY(!apresAnnulation);
        QCOMPARE(editApresAnnulation, QString());
        // No row exports anything or shows any message.
        QVERIFY(!QFile::exists(chemin(QStringLiteral("a.xml"))));
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void fermerGardeLeFichierChoisi()
    {
        // Closing through "Fermer" without exporting keeps the chosen path, the enabled button and
        // the pictures tick, unlike a completed export.
        const QString fichier = chemin(QStringLiteral("garde.xml"));
        dansLExport([&] {
            Export->CheckBox4->setChecked(true);
            Scenario::CheminSuivant(fichier);
            Export->Button3->click();
        });   // closed through "Fermer"
        QCOMPARE(Export->Edit1->text(), fichier);
        QVERIFY(Export->Button2->isEnabled());
        QVERIFY(Export->CheckBox4->isChecked());
        QVERIFY(!QFile::exists(fichier));
        // Leave the window as a fresh run would find it for the next tests.
        Export->Edit1->clear();
        Export->Button2->setEnabled(false);
        Export->CheckBox4->setChecked(false);
    }

    void fichierImpossibleAEcrire()
    {
        // The folders pas and de do not exist in the temporary folder, so the target cannot be
        // created.
        const QString fichier = chemin(QStringLiteral("pas/de/dossier.xml"));
        bool ouverteApres = false, cocheApres = false, activeApres = false;
        QString editApres;
        dansLExport([&] {
            Export->CheckBox4->setChecked(true);
            Scenario::CheminSuivant(fichier);
            Export->Button3->click();
            Export->Button2->click();
            // The state is read while the window is still open after the failed export.
            ouverteApres = Export->isVisible();
            editApres = Export->Edit1->text();
            cocheApres = Export->CheckBox4->isChecked();
            activeApres = Export->CheckBox4->isEnabled();
            // Reset inside the window, since it stays open and dansLExport then closes it through
            // "Fermer".
            Export->CheckBox4->setChecked(false);
            Export->Edit1->clear();
            Export->Button2->setEnabled(false);
        });
        QVERIFY(!QFile::exists(fichier));
        QCOMPARE(Scenario::Dialogues().size(), 1);
        const Scenario::AppelDialogue d = DernierDialogue();
        // One plain message naming the target in native separators, and no success note.
        QCOMPARE(d.genre, QStringLiteral("simple"));
        QVERIFY2(d.texte.contains(QDir::toNativeSeparators(fichier)), qPrintable(d.texte));
        // No success note; the window stays open with its choices, ready for another try.
        QVERIFY(ouverteApres);
        QCOMPARE(editApres, fichier);
        QVERIFY(cocheApres);
        QVERIFY(activeApres);
    }

    // A disk that fills up during the export (here a file-size limit): the failure is
    // reported with its reason, never the success note, and the user's previous file
    // stays byte for byte. The export is cut at its first byte, in the middle of an
    // element and at its very last byte; small exports fail only at the final flush.
    void disquePleinGardeLAncienFichier_data()
    {
        QTest::addColumn<bool>("images");
        QTest::addColumn<int>("coupe");   // 0: one byte; 1: half the export; 2: all but one byte
        QTest::newRow("premier octet") << false << 0;
        QTest::newRow("au milieu") << false << 1;
        QTest::newRow("dernier octet") << false << 2;
        QTest::newRow("avec images, au milieu") << true << 1;
        QTest::newRow("avec images, dernier octet") << true << 2;
    }
    void disquePleinGardeLAncienFichier()
    {
        QFETCH(bool, images);
        QFETCH(int, coupe);
        // An unrestricted export of the same data gives the size to cut at and the bytes expected
        // once room is back.
        const QString temoin = chemin(QStringLiteral("temoin.xml"));
        exporter(temoin, true, true, true, images);
        const qint64 taille = contenu(temoin).size();
        QVERIFY(taille > 100);
        // With a 1000-byte export, coupe 0 limits files to 1 byte, coupe 1 to 500 and coupe 2 to
        // 999.
        const qint64 limite = coupe == 0 ? 1 : coupe == 1 ? taille / 2 : taille - 1;

        const QString fichier = chemin(QStringLiteral("precedent.xml"));
        // Content of the user's earlier export, which must survive the failure byte for byte.
        const QByteArray precedent("<ancien export/>\r\n");
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(precedent), precedent.size());
        f.close();
        // Clears the success note of the temoin export, so the count below covers only the limited
        // export.
        Scenario::Activer();
        {
            // The limit holds only inside this block; it is lifted before the checks and the retry
            // that follow.
            LimiteTailleFichiers disque(limite);
            exporter(fichier, true, true, true, images);
        }
        QCOMPARE(contenu(fichier), precedent);
        QStringList textes;
        for (const Scenario::AppelDialogue& d : Scenario::Dialogues())
            textes << d.texte;
        QCOMPARE(textes.size(), 1);
        QVERIFY2(!textes.contains(QStringLiteral("Export XML effectué")), qPrintable(textes.join(u'|')));
        // The message names the target in native separators, followed by " : " and the reason.
        QVERIFY2(textes.first().startsWith(QStringLiteral("Impossible d'écrire le fichier ")
                                           + QDir::toNativeSeparators(fichier) + QStringLiteral(" : ")),
                 qPrintable(textes.first()));
        // No temporary file is left beside the target.
        QCOMPARE(QDir(m_dossier.path()).entryList({QStringLiteral("precedent*")}, QDir::Files),
                 QStringList{QStringLiteral("precedent.xml")});

        // With room again, the same export replaces the file.
        exporter(fichier, true, true, true, images);
        // Once the limit is gone, exporting over the earlier file gives exactly the temoin bytes.
        QCOMPARE(contenu(fichier), contenu(temoin));
    }

    void nettoyageDesValeurs_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("attendu");
        // NettoyerXML removes each "</" and leaves every other sign, including lone "<", ">" and
        // "&", for the XML writer to escape.
        QTest::newRow("vide") << "" << "";
        QTest::newRow("sans balise") << "a < b > c & d" << "a < b > c & d";
        QTest::newRow("une fermeture") << "a</b" << "ab";
        QTest::newRow("plusieurs") << "</x</y</" << "xy";
        // In "a<</b" only the second "<" starts "</". Once that is removed, the first "<" sits
        // before "b" and stays.
        QTest::newRow("recollée") << "a<</b" << "a<b";
    }
    void nettoyageDesValeurs()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(NettoyerXML(valeur), attendu);
    }

    // Stored text as it is found in old or damaged collections: each value goes
    // into the file as the database driver decodes it (SQLite's own reading of bad
    // UTF-8), with "</" taken out, the XML escapes, and the characters XML cannot
    // carry left out, whichever way the export reads it.
    void texteStockeCommeLeLitLePilote_data()
    {
        // Raw byte sequences stored as text, valid or not. The expected output is built from the
        // driver's reading of them, not from a table written here.
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("accents et emoji") << QByteArray("Th\xC3\xA9\xC3\xA2tre \xF0\x9F\x8E\xA9");
        QTest::newRow("fermetures") << QByteArray("<</a</</b<");
        QTest::newRow("séparateurs") << QByteArray("a\r\nb\tc\x01d\x7F&<>");
        QTest::newRow("contrôles C1 et NUL") << QByteArray("x\xC2\x80y\x00z", 7);
        QTest::newRow("non-caractères") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD");
        QTest::newRow("surrogat encodé") << QByteArray("a\xED\xA0\x80" "b\xED\xBF\xBF" "c");
        QTest::newRow("trop long") << QByteArray("a\xC0\x80" "b\xE0\x80\xAF" "c\xF0\x80\x80\xAF");
        QTest::newRow("continuation seule") << QByteArray("a\x80\xBF" "b");
        QTest::newRow("séquence coupée") << QByteArray("a\xE2\x82");
        QTest::newRow("coupée avant ASCII") << QByteArray("\xE2\x82<b\xC3");
        QTest::newRow("au-delà de U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF8\x88\x80\x80\x80");
        QTest::newRow("Latin-1") << QByteArray("caf\xE9 \xE0 la cr\xE8" "me");
        QTest::newRow("long mêlé") << QByteArray("\xC3\xA9</\xFF").repeated(5000);
    }
    void texteStockeCommeLeLitLePilote()
    {
        QFETCH(QByteArray, octets);
        // Casting a blob literal to text stores the bytes unchanged, so invalid sequences reach
        // the database as they are. Only materiels is exported.
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM medias"),
                           QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("INSERT INTO materiels (id,nom,description) VALUES (1,'m',CAST(X'%1' AS TEXT))")
                               .arg(QString::fromLatin1(octets.toHex()))});
        // The value as the driver decodes it; the expected element is derived from this reading.
        const QString decode = LireValeur(m_fichier, QStringLiteral("SELECT description FROM materiels")).toString();
        QByteArray attendu = "<description>";
        // Builds the expected element: "</" is removed first, then the five escapes are applied,
        // then only characters XML 1.0 allows are kept. For the séparateurs row this gives
        // a&#xD;&#xA;b, a tab, c, d, the DEL character, then &amp;&lt;&gt;, with the \x01 dropped.
        for (const char32_t c : QString(decode).remove(QStringLiteral("</")).toUcs4()) {
            switch (c) {
            case U'&': attendu += "&amp;"; break;
            case U'<': attendu += "&lt;"; break;
            case U'>': attendu += "&gt;"; break;
            case U'\r': attendu += "&#xD;"; break;
            case U'\n': attendu += "&#xA;"; break;
            default:
                // Kept are tab, line ends, U+0020 to U+D7FF, U+E000 to U+FFFD, and everything from
                // U+10000 on. Other control characters, U+FFFE and U+FFFF fall out.
                if (c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                    || c >= 0x10000)
                    attendu += QString::fromUcs4(&c, 1).toUtf8();
            }
        }
        attendu += "</description>";

        const QString fichier = chemin(QStringLiteral("pilote.xml"));
        exporter(fichier, true, false, false, false);
        const QByteArray lu = contenu(fichier);
        // Only the single description element is compared. 14 is the length of "</description>",
        // so the slice ends with the closing tag.
        const qsizetype debut = lu.indexOf("<description>");
        const qsizetype fin = lu.indexOf("</description>", debut);
        QVERIFY(debut >= 0 && fin > debut);
        ComparerOctets(lu.mid(debut, fin + 14 - debut), attendu);
    }

    void cheminsExportes_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("vide") << "" << "";
        QTest::newRow("absolu") << "/data/a b/c.pdf" << "/data/a b/c.pdf";
        // The token and the backslash after it become the folder "/coll/", and the later backslash
        // becomes "/".
        QTest::newRow("relatif") << "%%DATABASE_PATH%%\\docs\\livre.pdf" << "/coll/docs/livre.pdf";
        QTest::newRow("relatif à barres obliques") << "%%DATABASE_PATH%%\\docs/livre.pdf" << "/coll/docs/livre.pdf";
        // Only the first token is replaced. The second stays as text, though the backslash after
        // it still becomes a slash.
        QTest::newRow("premier jeton seulement")
            << "%%DATABASE_PATH%%\\a%%DATABASE_PATH%%\\b" << "/coll/a%%DATABASE_PATH%%/b";
        // The token is matched case-sensitively; without a match, backslashes are left as they
        // are.
        QTest::newRow("casse différente") << "%%database_path%%\\x.pdf" << "%%database_path%%\\x.pdf";
    }
    void cheminsExportes()
    {
        QFETCH(QString, stocke);
        QFETCH(QString, attendu);
        // The expected path is turned into native separators, so the same rows hold on each
        // platform.
        QCOMPARE(CheminExporte(stocke, QStringLiteral("/coll/")), QDir::toNativeSeparators(attendu));
    }

    void imagesEtSommeDeControle()
    {
        // Round trip: the Base64 text decodes back to the picture bytes and is written on one
        // line.
        const QByteArray octets = OctetsImage(QStringLiteral("nophoto"));
        const QString base64 = EncoderImageBase64(octets);
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()), octets);
        QVERIFY(!base64.contains(u'\n'));
        // The checksum for an empty picture equals that of the placeholder's Base64. This matches
        // the first byte-for-byte test, where Anneaux holds the placeholder and gets no picture
        // elements. The second byte-for-byte test computes the expected checksum as the hex MD5 of
        // the Base64 text.
        QCOMPARE(SommeControleImageVide(), SommeControleImage(base64));
        // The checksum is that of the Base64 text, not of the picture's bytes.
        QCOMPARE(SommeControleImage(QStringLiteral("AQL/")), QStringLiteral("5e8984d26f68a74e08b47c99f0d1b855"));
    }
};

// Expands to the test program's main for this class. The included moc file supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
OMBRELIS_TEST_MAIN(TestExport)
#include "tst_export.moc"
