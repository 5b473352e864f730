/*
 * Checks that SommeDecimale adds amounts typed in the default locale and gives the total as text
 * without trailing zeros, kept to fifteen digits; total_data lists the cases and total runs each
 * one.
 */
#include "common/sommedecimale.h"

#include <QLocale>
#include <QTest>

class TestSommeDecimale : public QObject {
    Q_OBJECT

private slots:
    void total_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("montants");
        QTest::addColumn<QString>("attendu");
        const QLocale fr(QLocale::French, QLocale::France);
        const QLocale c = QLocale::c();
        QTest::newRow("rien") << fr << QStringList() << "0";
        QTest::newRow("zéros") << fr << QStringList({"0", "0"}) << "0";
        QTest::newRow("virgule") << fr << QStringList({"1,5", "2,25", "0"}) << "3,75";
        // 12,50 + 7,5 = 20,00, shown as "20": the trailing zeros go, and the comma with them.
        QTest::newRow("sans zéros de fin") << fr << QStringList({"12,50", "7,5"}) << "20";
        // The total must be exactly 0,3, with no binary rounding left over.
        QTest::newRow("dixièmes exacts") << fr << QStringList({"0,1", "0,2"}) << "0,3";
        // A thousand additions of 19,99 must not drift from 19990.
        QTest::newRow("1000 × 19,99") << fr << QStringList(1000, QStringLiteral("19,99")) << "19990";
        QTest::newRow("point") << c << QStringList({"1.25", "3"}) << "4.25";
        QTest::newRow("grand entier sans séparateur de milliers") << fr << QStringList({"1234567", "0,5"})
                                                                  << "1234567,5";
        QTest::newRow("quinze chiffres") << fr << QStringList({"12345678901234,5"}) << "12345678901234,5";
        // Sixteen digits come in; the sum is rounded to fifteen, so ,456 becomes ,46.
        QTest::newRow("arrondi à quinze chiffres") << fr << QStringList({"1234567890123,456"}) << "1234567890123,46";
    }

    void total()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, montants);
        QFETCH(QString, attendu);
        // Set before the sum is built, since the amounts and the expected texts use this locale's
        // separator.
        QLocale::setDefault(locale);
        SommeDecimale s;
        for (const QString& m : montants)
            s.Ajouter(m);
        QCOMPARE(s.Texte(), attendu);
    }
};

QTEST_APPLESS_MAIN(TestSommeDecimale)
#include "tst_sommedecimale.moc"
