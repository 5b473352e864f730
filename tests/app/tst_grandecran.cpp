// On a screen that holds the main window as it was drawn, the window keeps its
// design: a 1280 x 1000 client area below the menu bar, centred on the desktop.
#include "support/soutien.h"

#include "app/unit_principal.h"

#include <QMenuBar>
#include <QScreen>

using namespace Soutien;

class TestGrandEcran : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1200)); }

    void principaleTelleQueDessinee()
    {
        FormPrincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(FormPrincipal->centralWidget()->size(), QSize(1280, 1000));
        QVERIFY(FormPrincipal->menuBar()->isVisible());
        QCOMPARE(FormPrincipal->centralWidget()->y(), FormPrincipal->menuBar()->height());
        // Centred: the frame's few pixels aside.
        const QPoint ecart = FormPrincipal->geometry().center() - zone.center();
        const QMargins cadre = FormPrincipal->windowHandle()->frameMargins();
        QVERIFY2(std::abs(ecart.x()) <= std::max(cadre.left(), cadre.right())
                     && std::abs(ecart.y()) <= std::max(cadre.top(), cadre.bottom()),
                 qPrintable(QStringLiteral("écart au centre %1,%2").arg(ecart.x()).arg(ecart.y())));
        QVERIFY(zone.contains(FormPrincipal->frameGeometry()));
    }
};

OMBRELIS_TEST_MAIN_ECRAN(TestGrandEcran, 1920, 1200)
#include "tst_grandecran.moc"
