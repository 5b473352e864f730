/*
 * Tests the About window opened by the menu item MenuItem44: its title, texts and version, that
 * Escape closes it, that it opens again on its first tab, and how the address label reacts to the
 * mouse. Each test queues its checks with DansProchaineFenetre before Declencher opens the window.
 * The checks run while the window is open, so the values are copied out and compared once
 * Declencher returns.
 */
#include "support/soutien.h"

#include "app/unit_apropos.h"
#include "app/unit_principal.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Soutien;

class TestApropos : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each one starts with Scenario newly
    // activated.
    void init() { Scenario::Activer(); }

    void textesEtPremierOnglet()
    {
        QString auteur, adresse, version, titre;
        int ongletAuDepart = -1;
        bool fermeParEchap = false;
        DansProchaineFenetre([&] {
            titre = Apropos->windowTitle();
            auteur = Apropos->Label2->text();
            adresse = Apropos->Label5->text();
            version = Apropos->Label3->text();
            // The licence tab is left selected on purpose; the second opening below must still
            // start on tab 0.
            Apropos->PageControl1->setCurrentIndex(1);   // the licence
            QTest::keyClick(Apropos, Qt::Key_Escape);
            fermeParEchap = !Apropos->isVisible();
        });
        Declencher(QStringLiteral("MenuItem44"));   // usable with no collection open
        QVERIFY(fermeParEchap);
        QCOMPARE(titre, QStringLiteral("A propos de Ombrelis"));
        // Only the UTF-8 byte lengths of the author and address texts are checked, along with the
        // address's scheme.
        QCOMPARE(auteur.toUtf8().size(), 15);
        QCOMPARE(adresse.toUtf8().size(), 27);
        QVERIFY(adresse.startsWith(QStringLiteral("http://")));
        QCOMPARE(version, QStringLiteral("Version : 2.0.0"));
        QCOMPARE(Apropos->Label1->text(), QStringLiteral("OMBRELIS"));

        DansProchaineFenetre([&] {
            ongletAuDepart = Apropos->PageControl1->currentIndex();
            Apropos->Button1->click();
        });
        Declencher(QStringLiteral("MenuItem44"));
        QCOMPARE(ongletAuDepart, 0);
    }

    void adresseSurvoleeEtCliquee()
    {
        DansProchaineFenetre([] {
            QLabel* l = Apropos->Label5;
            const QColor normale = l->palette().color(QPalette::WindowText);
            QEvent entree(QEvent::Enter);
            QApplication::sendEvent(l, &entree);
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::red));
            QEvent sortie(QEvent::Leave);
            QApplication::sendEvent(l, &sortie);
            QCOMPARE(l->palette().color(QPalette::WindowText), normale);
            // The label's normal colour is the window's Highlight colour, and it turns red only
            // while the mouse is over it.
            QCOMPARE(normale, Apropos->palette().color(QPalette::Highlight));
            QTest::mouseClick(l, Qt::LeftButton);
            // The click on the label does not close the window, so Button1 closes it.
            Apropos->Button1->click();
        });
        Declencher(QStringLiteral("MenuItem44"));
        // Scenario records what the click opened: exactly one entry, equal to the label's text.
        QCOMPARE(Scenario::Ouvertures(), QStringList{Apropos->Label5->text()});
    }
};

OMBRELIS_TEST_MAIN(TestApropos)
#include "tst_apropos.moc"
