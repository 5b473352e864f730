/*
 * Drives the technical-sheet PDF export end to end against a fresh collection in a temporary
 * folder, then checks the resulting file with external PDF tools. Each test seeds the
 * fiches_techniques, musiques and cues tables through raw SQL helpers and calls
 * ExporterFicheTechniquePDF for one sheet id. It then reads back the page count, metadata,
 * extracted text, word boxes or embedded image sizes. init empties the three tables and deletes
 * the output file before every test, so no rows or files carry over between tests.
 */
#include "support/lecturepdf.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "dialogs/omdialogs.h"
#include "repertoire/fichetechniquepdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Builds an encoded picture of l by h pixels. Red rises with x, green rises with y, and blue is
// random per pixel so the encoder cannot shrink it much. For l = 1200, the last column gets red
// (1199*255)/1200 = 254.
QByteArray imageOctets(int l, int h, const char* format)
{
    QImage image(l, h, QImage::Format_RGB32);
    auto* g = QRandomGenerator::global();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            image.setPixel(x, y, qRgb((x * 255) / l, (y * 255) / h, int(g->bounded(256))));
    QByteArray octets;
    // The buffer writes straight into octets, so the returned array holds exactly what
    // QImage::save produced.
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return octets;
}

// Turns bytes into an SQL blob literal, ready to be spliced into an INSERT; for example, bytes
// 0xAB 0x01 give X'ab01'.
QString hex(const QByteArray& o) { return QStringLiteral("X'") + QString::fromLatin1(o.toHex()) + u'\''; }

} // namespace

class TestFicheTechniquePdf : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Output paths live inside the temporary folder, which is removed together with the test
    // object.
    QString pdf(const QString& nom = QStringLiteral("fiche.pdf")) const { return m_dossier.filePath(nom); }

    // Inserts one sheet with fixed durations, remarks, constraints and start order; only the id,
    // name and type vary. Single quotes in the name are doubled so the SQL literal stays closed.
    void fiche(qint64 id, const QString& nom, int type = 1)
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO fiches_techniques (id,nom,remarques,contraintes,temps_installation,"
                                          "temps_desinstallation,duree_numero,type_numero,demarrage) VALUES "
                                          "(%1,'%2','Pas de fumée','Scène de 4 m','00:15:00','00:10:30','00:07:45',%3,"
                                          "'Rideau / Lumière / Son')")
                               .arg(id)
                               .arg(QString(nom).replace(u'\'', QStringLiteral("''")))
                               .arg(type)});
    }
    // Adds n soundtracks numbered 1..n to sheet id. The duration's last digit is i % 10, so the
    // 12th soundtrack gets 3:02.
    void musiques(qint64 id, int n)
    {
        for (int i = 1; i <= n; ++i)
            ExecuterPrincipal({QStringLiteral("INSERT INTO musiques (artiste,titre,album,duree,id_fiche_technique) VALUES "
                                              "('Artiste %1','Titre %1','Album %1','3:0%2',%3)")
                                   .arg(i)
                                   .arg(i % 10)
                                   .arg(id)});
    }
    // Adds n cues whose ordre equals their number. visuel is spliced unquoted into the SQL, so it
    // must be an SQL expression such as NULL or a literal built by hex().
    void cues(qint64 id, int n, const QString& visuel = QStringLiteral("NULL"))
    {
        for (int i = 1; i <= n; ++i)
            ExecuterPrincipal({QStringLiteral("INSERT INTO cues (titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) "
                                              "VALUES ('séquence %1',%2,'repère %1','lumière %1','son %1',%3,%1)")
                                   .arg(i)
                                   .arg(visuel)
                                   .arg(id)});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        // Every test exports from the collection opened here, once for the whole class.
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM fiches_techniques"), QStringLiteral("DELETE FROM musiques"),
                           QStringLiteral("DELETE FROM cues")});
        // Removes the previous output so that a stale PDF cannot pass the next test's checks.
        QFile::remove(pdf());
    }

    void pagesSelonLeContenu_data()
    {
        QTest::addColumn<int>("nbMusiques");
        QTest::addColumn<int>("nbCues");
        QTest::addColumn<int>("pages");
        // The rows follow pages = 1 + ceil(musics / 9) + ceil(cues / 3): ten musics and seven cues
        // give 1 + 2 + 3 = 6.
        QTest::newRow("ni musique ni séquence") << 0 << 0 << 1;
        QTest::newRow("9 musiques") << 9 << 0 << 2;
        QTest::newRow("10 musiques") << 10 << 0 << 3;
        QTest::newRow("3 séquences") << 0 << 3 << 2;
        QTest::newRow("4 séquences") << 0 << 4 << 3;
        QTest::newRow("10 musiques et 7 séquences") << 10 << 7 << 6;
    }
    void pagesSelonLeContenu()
    {
        QFETCH(int, nbMusiques);
        QFETCH(int, nbCues);
        QFETCH(int, pages);
        fiche(5, QStringLiteral("Numéro du chapeau"));
        musiques(5, nbMusiques);
        cues(5, nbCues);
        // Another sheet's rows must not be printed.
        fiche(6, QStringLiteral("Autre"));
        musiques(6, 3);
        cues(6, 2);
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        QCOMPARE(InfoPdf(pdf(), QStringLiteral("Pages")).toInt(), pages);
        // Landscape, 1120 x 791 points, on every page.
        const QString tailles = Executer(QStringLiteral("pdfinfo"),
                                         {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QString::number(pages), pdf()});
        // pdfinfo prints one size line per page in the requested range, so the match count must
        // equal the page count.
        QCOMPARE(tailles.count(QRegularExpression(QStringLiteral("size:\\s+1120 x 791 pts"))), pages);
        QCOMPARE(InfoPdf(pdf(), QStringLiteral("Creator")), QStringLiteral("Ombrelis 2.0.0"));
        QCOMPARE(InfoPdf(pdf(), QStringLiteral("Title")), QStringLiteral("Fiche technique - Numéro du chapeau"));
        // A successful export is reported through a dialog captioned "Attention !".
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Fiche technique générée !"));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));

        const QString tout = TextePdf(pdf());
        // The name is upper-cased for a-z only, so the é stays lower case, and the name heads
        // every page exactly once.
        QCOMPARE(tout.count(QStringLiteral("NUMéRO DU CHAPEAU")), pages);
        QVERIFY(!tout.contains(QStringLiteral("Artiste 10")) || nbMusiques >= 10);
        // The trailing blank or newline in the pattern keeps "Artiste 1" from matching inside
        // "Artiste 10".
        for (int i = 1; i <= nbMusiques; ++i)
            QVERIFY2(tout.contains(QStringLiteral("Artiste %1 ").arg(i)) || tout.contains(QStringLiteral("Artiste %1\n").arg(i)),
                     qPrintable(QString::number(i)));
        QCOMPARE(tout.count(QStringLiteral("SEQUENCE #")), nbCues);
        // (n + 8) / 9 is n / 9 rounded up, giving one heading per table page; 10 soundtracks give
        // 18 / 9 = 2 headings.
        QCOMPARE(tout.count(QStringLiteral("BANDES-SON UTILISEES")), (nbMusiques + 8) / 9);
        // (c + 2) / 3 rounds c / 3 up; 7 cues give 9 / 3 = 3 running-order pages.
        QCOMPARE(tout.count(QStringLiteral("CONDUITE")), (nbCues + 2) / 3);
        QVERIFY(!tout.contains(QStringLiteral("Autre")));
    }

    void pageGenerale()
    {
        // Type 3 is used so the line for an act with both voice and soundtrack can be checked.
        fiche(5, QStringLiteral("Numéro du chapeau"), 3);
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        const QString t = TextePdf(pdf(), 1);
        for (const char* attendu :
             {"INFORMATIONS GENERALES", "Durée du numéro : 00:07:45", "Temps d'installation : 00:15:00",
              "Temps de désinstallation : 00:10:30", "Chronologie de démarrage du numéro : Rideau / Lumière / Son",
              "Type de numéro : Utilisation à la fois de la voix et d'une bande son", "Contraintes particulières :",
              "Scène de 4 m", "Remarques :", "Pas de fumée"})
            QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);

        // Positions are measured from the page's corner, and nothing leaves the page.
        const QList<MotPdf> l = MotsPdf(pdf());
        QVERIFY(!l.isEmpty());
        for (const MotPdf& m : l)
            QVERIFY2(QRectF(32, 0, 1056, 791).contains(m.boite), qPrintable(m.texte));
        // Returns the box of the first word equal to t, or an empty rectangle if none matches; an
        // empty rectangle then fails the range checks below.
        auto premier = [&](const QString& t) {
            for (const MotPdf& m : l)
                if (m.texte == t)
                    return m.boite;
            return QRectF();
        };
        // "INFORMATIONS GENERALES": panel at 40, label at 72 below it, centred on the page.
        const QRectF info = premier(QStringLiteral("INFORMATIONS"));
        QVERIFY2(info.top() > 108 && info.top() < 120, qPrintable(QString::number(info.top())));
        const QRectF desinstallation = premier(QStringLiteral("désinstallation"));
        QVERIFY2(desinstallation.left() > 590 && desinstallation.left() < 720,
                 qPrintable(QString::number(desinstallation.left())));
        const QRectF remarques = premier(QStringLiteral("Remarques"));
        QVERIFY2(remarques.top() > 556 && remarques.top() < 568, qPrintable(QString::number(remarques.top())));
    }

    void texteDuType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("0") << 0 << "Type de numéro : Utilisation d'une bande son uniquement";
        QTest::newRow("1") << 1 << "Type de numéro : Utilisation d'une bande son uniquement";
        QTest::newRow("2") << 2 << "Type de numéro : Voix uniquement, pas d'utilisation de bande son";
        QTest::newRow("3") << 3 << "Type de numéro : Utilisation à la fois de la voix et d'une bande son";
        // An unknown type prints the label with nothing after it.
        QTest::newRow("7") << 7 << "Type de numéro :\n";
    }
    void texteDuType()
    {
        QFETCH(int, type);
        QFETCH(QString, attendu);
        fiche(5, QStringLiteral("Fiche"), type);
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        QString t = TextePdf(pdf(), 1);
        // Blanks before each line break are dropped so that the empty value of an unknown type
        // reads exactly "Type de numéro :\n".
        t.replace(QRegularExpression(QStringLiteral(" +\n")), QStringLiteral("\n"));
        QVERIFY2(t.contains(attendu), qPrintable(t));
    }

    // Soundtrack fields are cut to 25 bytes of UTF-8, never inside a character.
    void musiquesCoupeesA25Octets()
    {
        fiche(5, QStringLiteral("Fiche"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO musiques (artiste,titre,album,duree,id_fiche_technique) VALUES "
                                          "('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123','aaaaaaaaaaaaaaaaaaaaaaaéé','Court','1:00',5)")});
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        // With no cues, the soundtrack table is on page 2.
        const QString t = TextePdf(pdf(), 2);
        // The 30-letter artist keeps only its first 25 letters.
        QVERIFY(t.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")));
        QVERIFY(!t.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
        // 23 letters + "é" (2 bytes) = 25 bytes; the next "é" would make 27.
        QVERIFY(t.contains(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaé")));
        QVERIFY(!t.contains(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaéé")));
        QVERIFY(t.contains(QStringLiteral("Court")));
        for (const char* entete : {"ARTISTE", "TITRE", "ALBUM", "DUREE"})
            QVERIFY(t.contains(QString::fromLatin1(entete)));
    }

    void sequences()
    {
        fiche(5, QStringLiteral("Fiche"));
        // The cues are inserted with ordre 2 before ordre 1, so the output order must come from
        // the ordre column, not from insertion order.
        ExecuterPrincipal({QStringLiteral("INSERT INTO cues (titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) VALUES "
                                          "('  l''entrée  ',NULL,'Un repère très long qui ne sera pas coupé du tout "
                                          "par la moindre limite d''octets','Plein feux','Musique 1',5,2),"
                                          "('ouverture',NULL,'r','l','s',5,1)")});
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        // With no soundtracks, page 2 holds the running order.
        const QString t = TextePdf(pdf(), 2);
        QVERIFY(t.contains(QStringLiteral("CONDUITE")));
        for (const char* entete : {"EVENEMENT", "LUMIERE ET EFFETS", "SON"})
            QVERIFY(t.contains(QString::fromLatin1(entete)));
        // Running order, "#" without a blank, the name trimmed and upper-cased (a-z only).
        QVERIFY(t.indexOf(QStringLiteral("SEQUENCE #1")) < t.indexOf(QStringLiteral("SEQUENCE #2")));
        QVERIFY(t.contains(QStringLiteral("TITRE : OUVERTURE")));
        QVERIFY2(t.contains(QStringLiteral("TITRE : L'ENTRéE\n")) || t.contains(QStringLiteral("TITRE : L'ENTRéE ")),
                 qPrintable(t));
        // simplified() joins wrapped lines so the long repère can be checked whole; finding its
        // last word shows that nothing was cut.
        QString seul = t.simplified();
        QVERIFY(seul.contains(QStringLiteral("d'octets")));
        QVERIFY(seul.contains(QStringLiteral("Plein feux")));
    }

    void imagesRedimensionnees()
    {
        fiche(5, QStringLiteral("Fiche"));
        // A 1200 x 900 noisy picture, larger on both sides than the 300 bound checked below.
        const QByteArray grande = imageOctets(1200, 900, "JPG");
        cues(5, 2, hex(grande));
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 5));
        const QString liste = Executer(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()});
        // pdfimages -list prints a heading and a rule before the image rows, so the first two
        // lines are skipped, leaving one row per cue.
        const QStringList lignes = liste.split(u'\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(lignes.size(), 2);
        for (const QString& l : lignes) {
            const QStringList c = l.simplified().split(u' ');
            // page num type width height ...
            QVERIFY2(c.value(3).toInt() <= 300 && c.value(4).toInt() <= 300, qPrintable(l));
            // The lower bound shows the picture was shrunk, not replaced by a tiny one.
            QVERIFY2(c.value(3).toInt() >= 150, qPrintable(l));
        }
        // The whole PDF holds two pictures yet must be smaller than one source picture, so the
        // pictures were not embedded as given.
        QVERIFY(QFile(pdf()).size() < grande.size());
    }

    void fichierImpossibleAEcrire_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::newRow("dossier absent") << QStringLiteral("absent/fiche.pdf");
        // "." resolves to the temporary folder itself, a directory that cannot be written as a
        // file.
        QTest::newRow("un dossier") << QStringLiteral(".");
    }
    void fichierImpossibleAEcrire()
    {
        QFETCH(QString, cible);
        fiche(5, QStringLiteral("Fiche"));
        const QString chemin = m_dossier.filePath(cible);
        // Failure returns false and shows exactly one error dialog naming the path, followed by a
        // non-empty reason after " : ".
        QVERIFY(!ExporterFicheTechniquePDF(chemin, 5));
        QCOMPARE(Scenario::Dialogues().size(), 1);
        const auto d = DernierDialogue();
        QCOMPARE(d.caption, QStringLiteral("Erreur !"));
        QVERIFY2(d.texte.startsWith(QStringLiteral("Impossible d'écrire le fichier ") + chemin + QStringLiteral(" : ")),
                 qPrintable(d.texte));
        QVERIFY(d.texte.size() > (QStringLiteral("Impossible d'écrire le fichier ") + chemin + QStringLiteral(" : ")).size());
        // The export must not create the missing folder.
        QVERIFY(!QFile::exists(m_dossier.filePath(QStringLiteral("absent"))));
    }

    // A cue picture that cannot be read stops the export: no file, no success note,
    // and an existing file stays as it was.
    void imageIllisible()
    {
        fiche(5, QStringLiteral("Fiche"));
        // A short blob that cannot be read as a picture.
        cues(5, 1, QStringLiteral("X'FFD8FF00112233'"));
        {
            // An older file is written first so the test can show that a failed export leaves it
            // untouched.
            QFile f(pdf());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ancien");
        }
        bool echec = false;
        // The return value is ignored; the test passes only if an exception whose message mentions
        // "image" escapes the export.
        try {
            ExporterFicheTechniquePDF(pdf(), 5);
        } catch (const std::exception& e) {
            echec = QString::fromUtf8(e.what()).contains(QStringLiteral("image"));
        }
        QVERIFY(echec);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QFile f(pdf());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ancien"));
    }

    void ficheAbsenteImprimeDesValeursVides()
    {
        // Sheet 99 has no row, yet the export succeeds with one page, a title with nothing after
        // the dash, and labels without values.
        QVERIFY(ExporterFicheTechniquePDF(pdf(), 99));
        QCOMPARE(InfoPdf(pdf(), QStringLiteral("Pages")).toInt(), 1);
        QCOMPARE(InfoPdf(pdf(), QStringLiteral("Title")), QStringLiteral("Fiche technique -"));
        QVERIFY(TextePdf(pdf()).contains(QStringLiteral("Durée du numéro :")));
    }
};

OMBRELIS_TEST_MAIN(TestFicheTechniquePdf)
#include "tst_fichetechniquepdf.moc"
