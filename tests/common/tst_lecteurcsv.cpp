#include "common/lecteurcsv.h"

#include <QTemporaryDir>
#include <QTest>

using Lignes = QList<QStringList>;

class TestLecteurCSV : public QObject {
    Q_OBJECT

private slots:
    void lignes_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<Lignes>("attendu");

        QTest::newRow("simple") << QStringLiteral("a;b;c\r\nd;e\r\n") << Lignes{{"a", "b", "c"}, {"d", "e"}};
        QTest::newRow("lf") << QStringLiteral("a;b\nc;d") << Lignes{{"a", "b"}, {"c", "d"}};
        QTest::newRow("cr seul") << QStringLiteral("a;b\rc;d\r") << Lignes{{"a", "b"}, {"c", "d"}};
        QTest::newRow("fins mélangées") << QStringLiteral("a\r\nb\nc\rd") << Lignes{{"a"}, {"b"}, {"c"}, {"d"}};
        QTest::newRow("lignes vides sautées") << QStringLiteral("\r\n\r\na;b\n\n\rc\r\n\r\n")
                                              << Lignes{{"a", "b"}, {"c"}};
        QTest::newRow("champs vides gardés") << QStringLiteral(";;\n;x;") << Lignes{{"", "", ""}, {"", "x", ""}};
        QTest::newRow("séparateur entre guillemets")
            << QStringLiteral("\"a;b\";c") << Lignes{{"a;b", "c"}};
        QTest::newRow("guillemet doublé") << QStringLiteral("\"il dit \"\"oui\"\"\";x")
                                          << Lignes{{"il dit \"oui\"", "x"}};
        QTest::newRow("saut de ligne entre guillemets")
            << QStringLiteral("\"l1\r\nl2\nl3\";b\r\nc") << Lignes{{"l1\r\nl2\nl3", "b"}, {"c"}};
        QTest::newRow("champ vide entre guillemets") << QStringLiteral("\"\";b") << Lignes{{"", "b"}};
        QTest::newRow("guillemet au milieu d'un champ") << QStringLiteral("12\" pouces;b")
                                                         << Lignes{{"12\" pouces", "b"}};
        QTest::newRow("blancs gardés") << QStringLiteral("  a ; b  ") << Lignes{{"  a ", " b  "}};
        QTest::newRow("virgules sans effet") << QStringLiteral("a,b,c") << Lignes{{"a,b,c"}};
        QTest::newRow("vide") << QString() << Lignes{};
    }

    void lignes()
    {
        QFETCH(QString, texte);
        QFETCH(Lignes, attendu);
        QCOMPARE(LireLignesCSV(texte), attendu);
    }

    void guillemetNonFerme()
    {
        QVERIFY_THROWS_EXCEPTION(ErreurCSV, LireLignesCSV(QStringLiteral("a;\"b;c\r\nd;e\r\n")));
    }

    void decodage_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("utf-8") << QByteArray("\xC3\xA9p\xC3\xA9" "e;\xE2\x82\xAC") << QStringLiteral("épée;€");
        QTest::newRow("bom retiré") << QByteArray("\xEF\xBB\xBF" "a;b") << QStringLiteral("a;b");
        QTest::newRow("windows-1252") << QByteArray("\xE9p\xE9" "e;\x80;\x9C" "uvre;\x92")
                                      << QStringLiteral("épée;€;œuvre;’");
        QTest::newRow("bom puis windows-1252") << QByteArray("\xEF\xBB\xBF\xE0 la") << QStringLiteral("à la");
        // Each line is decoded on its own: a spreadsheet line pasted into a UTF-8 file
        // does not turn the others into mojibake, whatever the line end.
        QTest::newRow("lignes mêlées") << QByteArray("Th\xC3\xA9\xC3\xA2tre;1\r\nTh\xE9\xE2tre;2\nn\xC2\xB0 3\r\xE9t\xE9")
                                       << QStringLiteral("Théâtre;1\r\nThéâtre;2\nn° 3\rété");
        QTest::newRow("champ sur deux lignes") << QByteArray("\"\xE9t\xE9\n\xC3\xA9t\xC3\xA9\";x")
                                               << QStringLiteral("\"été\nété\";x");
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE" "T\0h\0\xE9\0;\0\xAC\x20\r\0\n\0", 16)
                                   << QStringLiteral("Thé;€\r\n");
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0T\0h\0\xE9\0;\x20\xAC\0\n", 14)
                                   << QStringLiteral("Thé;€\n");
    }

    void decodage()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, attendu);
        QCOMPARE(DecoderTexteCSV(octets), attendu);
    }

    void fichier()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("f.csv"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF" "Auteur; Titre ;desc\r\n\r\nseul\r\n;\"x;y\";;;\"chemin\"\r\n");
        f.close();
        const DocumentCSV doc = ChargerFichierCSV(chemin);
        QCOMPARE(doc.lignes.size(), 3);
        QCOMPARE(doc.colonnes, 5);
        QCOMPARE(doc.Champ(0, 0), QStringLiteral("Auteur"));
        QCOMPARE(doc.Champ(0, 1), QStringLiteral("Titre"));
        QCOMPARE(doc.Champ(1, 0), QStringLiteral("seul"));
        QCOMPARE(doc.Champ(1, 1), QString());     // missing field
        QCOMPARE(doc.Champ(2, 1), QStringLiteral("x;y"));
        QCOMPARE(doc.Champ(2, 4), QStringLiteral("chemin"));

        QVERIFY_THROWS_EXCEPTION(ErreurCSV, ChargerFichierCSV(dossier.filePath(QStringLiteral("absent.csv"))));
    }
};

QTEST_APPLESS_MAIN(TestLecteurCSV)
#include "tst_lecteurcsv.moc"
