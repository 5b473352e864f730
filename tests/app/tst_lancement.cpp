// The program's start as main() runs it: the main window is made and shown
// alone, the other windows follow right after its first paint, and the menus
// reach them from then on.
#include "support/soutien.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_apropos.h"
#include "app/unit_miseajour.h"
#include "app/unit_principal.h"
#include "collection/unit_nouvellecollection.h"
#include "common/scenario.h"
#include "reference/unit_editionmoteurderecherche.h"

#include <QApplication>
#include <QTest>

using namespace Soutien;

class TestLancement : public QObject {
    Q_OBJECT

private slots:
    void fenetrePrincipaleDAbordLesAutresApresSonDessin()
    {
        Scenario::Activer();
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
        CreerFenetrePrincipale();
        FormPrincipal->MiseAJourVerifiee = true;
        QVERIFY(FormPrincipal);
        QVERIFY(!NouvelleCollection);

        FormPrincipal->show();
        CreerAutresFenetresApresDessin(FormPrincipal);
        // Not before the main window has been drawn.
        QVERIFY(!NouvelleCollection);
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(Editionmoteurderecherche != nullptr, 30000);
        QVERIFY(NouvelleCollection);

        // Made once: a second call leaves the same windows.
        TEditionmoteurderecherche* const dernier = Editionmoteurderecherche;
        CreerAutresFenetres();
        QCOMPARE(Editionmoteurderecherche, dernier);

        // A menu item opens its window.
        QString titre;
        DansProchaineFenetre([&] {
            titre = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString();
            Apropos->reject();
        });
        Declencher(QStringLiteral("MenuItem44"));
        QCOMPARE(titre, QStringLiteral("Apropos"));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    TestLancement tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_lancement.moc"
