#include "support/soutien.h"

#include "common/textelong.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

using namespace Soutien;

namespace {

// Lays out the block that holds `position` (a box lays a block out when it is
// needed) and gives its lines.
QTextLayout* Disposer(QPlainTextEdit* boite, int position)
{
    const QTextBlock bloc = boite->document()->findBlock(position);
    boite->document()->documentLayout()->blockBoundingRect(bloc);
    return bloc.layout();
}

// Each line but the last of the block at `position` ends after a blank.
bool CoupeEntreLesMots(QPlainTextEdit* boite, int position)
{
    const QTextBlock bloc = boite->document()->findBlock(position);
    QTextLayout* l = Disposer(boite, position);
    if (l->lineCount() < 2)
        return false;
    for (int i = 0; i + 1 < l->lineCount(); ++i) {
        const QTextLine ligne = l->lineAt(i);
        if (bloc.text().at(ligne.textStart() + ligne.textLength() - 1) != u' ')
            return false;
    }
    return true;
}

} // namespace

class TestTextesLongs : public QObject {
    Q_OBJECT

private slots:
    void init() { Scenario::Activer(); }

    void valeurJournal_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("montree");
        const QString mille(1000, u'a');
        QTest::newRow("vide") << QString() << QString();
        QTest::newRow("courte") << QStringLiteral("Les cartes") << QStringLiteral("Les cartes");
        QTest::newRow("juste à la longueur") << mille << mille;
        QTest::newRow("un caractère de trop") << mille + u'b' << mille + QChar(0x2026);
        QTest::newRow("très longue") << QString(300000, u'c') << QString(1000, u'c') + QChar(0x2026);
        // A character written with two code units is kept whole or left out whole.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x83\x8F");
        QTest::newRow("caractère à cheval") << QString(999, u'a') + emoji + u'z'
                                           << QString(999, u'a') + QChar(0x2026);
    }

    void valeurJournal()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, montree);
        QCOMPARE(ValeurJournal(valeur), montree);
    }

    // A megabyte with no blank enters a box quickly however it comes, stays as it
    // is, and is shown on many lines.
    void texteSansBlanc_data()
    {
        QTest::addColumn<QString>("facon");
        for (const char* f : {"chargé", "ajouté au journal", "collé", "inséré au milieu"})
            QTest::newRow(f) << QString::fromUtf8(f);
    }

    void texteSansBlanc()
    {
        QFETCH(QString, facon);
        QPlainTextEdit boite;
        AdapterRetourALaLigne(&boite);
        boite.resize(400, 300);
        boite.show();
        const QString avant = QStringLiteral("Quelques mots ordinaires pour commencer\nune ligne de plus");
        const QString long_(1000000, u'x');
        QString attendu;
        QElapsedTimer chrono;
        chrono.start();
        if (facon == QLatin1String("chargé")) {
            boite.setPlainText(long_);
            attendu = long_;
        } else if (facon == QLatin1String("ajouté au journal")) {
            boite.setPlainText(avant);
            boite.appendPlainText(long_);
            attendu = avant + u'\n' + long_;
        } else {
            boite.setPlainText(avant);
            QTextCursor c = boite.textCursor();
            c.setPosition(8);   // "Quelques|"
            boite.setTextCursor(c);
            if (facon == QLatin1String("collé")) {
                QApplication::clipboard()->setText(long_);
                QTest::keyClick(&boite, Qt::Key_V, Qt::ControlModifier);
            } else {
                boite.insertPlainText(long_);
            }
            attendu = avant.left(8) + long_ + avant.mid(8);
        }
        boite.repaint();
        const int lignes = Disposer(&boite, attendu.indexOf(u'x'))->lineCount();
        OMBRELIS_VERIFIER_MESURE(chrono.elapsed() < 5000,
                                 qPrintable(QString::number(chrono.elapsed()) + QStringLiteral(" ms")));
        QCOMPARE(boite.toPlainText(), attendu);
        QVERIFY(lignes > 100);
    }

    // Ordinary text breaks between words, also once a long text has come and gone.
    void motsEntiers()
    {
        QPlainTextEdit boite;
        AdapterRetourALaLigne(&boite);
        boite.resize(300, 300);
        boite.show();
        const QString mots = QStringLiteral("abracadabra ").repeated(60);
        boite.setPlainText(mots);
        QVERIFY(CoupeEntreLesMots(&boite, 0));

        boite.setPlainText(QString(5000, u'x'));
        boite.setPlainText(mots);
        QVERIFY(CoupeEntreLesMots(&boite, 0));

        // Typed into a box that held a long text, then emptied.
        boite.setPlainText(QString(5000, u'x'));
        boite.clear();
        QTest::keyClicks(&boite, mots);
        QVERIFY(CoupeEntreLesMots(&boite, 0));

        // A long text removed by hand.
        boite.setPlainText(mots);
        boite.appendPlainText(QString(5000, u'x'));
        QTextCursor c = boite.textCursor();   // the long line selected
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        boite.setTextCursor(c);
        QTest::keyClick(&boite, Qt::Key_Delete);
        QTest::keyClick(&boite, Qt::Key_Backspace);
        QCOMPARE(boite.toPlainText(), mots);
        QVERIFY(CoupeEntreLesMots(&boite, 0));
    }

    // Every multi-line box of the program's windows, form field or log, takes a
    // long text without a blank quickly and keeps it as it is.
    void toutesLesBoites()
    {
        QStringList vues;
        const QString long_(200000, u'x');
        for (QWidget* w : QApplication::allWidgets()) {
            auto* boite = qobject_cast<QPlainTextEdit*>(w);
            if (!boite)
                continue;
            const QString nom = boite->window()->objectName() + u'.' + boite->objectName();
            vues << nom;
            QElapsedTimer chrono;
            chrono.start();
            boite->setPlainText(long_);
            boite->appendPlainText(long_);
            Disposer(boite, 0);
            Disposer(boite, long_.size() + 1);
            OMBRELIS_VERIFIER_MESURE(chrono.elapsed() < 5000,
                                     qPrintable(nom + u' ' + QString::number(chrono.elapsed()) + " ms"));
            QCOMPARE(boite->toPlainText(), long_ + u'\n' + long_);
            boite->clear();
        }
        for (const char* attendue : {"Editionmateriel.Memo1", "Importdemasse.Memo1"})
            QVERIFY2(vues.contains(QString::fromUtf8(attendue)), qPrintable(vues.join(u' ')));
    }
};

OMBRELIS_TEST_MAIN(TestTextesLongs)
#include "tst_texteslongs.moc"
