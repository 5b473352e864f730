// Tab walks a window in the order of reading: top to bottom, left to right, the
// window's own buttons last, whatever order its controls were created in.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "common/fenetre.h"
#include "dialogs/omdialogs.h"
#include "exchange/unit_import.h"
#include "reference/unit_assistantrangement.h"
#include "repertoire/unit_gestionroutines.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// The next control Tab reaches from `w` in its window's chain: shown, usable,
// taking the focus by Tab, and itself the focus (not handing it to another).
QWidget* Suivant(QWidget* w)
{
    for (QWidget* c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain())
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
            return c;
    return w;
}

// The controls Tab visits from `depart` until it comes back to it, by their
// names. Each step is a Tab key press; a control that keeps Tab for itself (a box
// in which Tab types a tab, a list moving between its cells) is left as Qt
// leaves any other control, to the next one in the chain.
QStringList Parcourir(QWidget* depart)
{
    QStringList noms;
    depart->setFocus(Qt::TabFocusReason);
    QWidget* ici = QApplication::focusWidget();
    for (int pas = 0; pas < 80 && ici; ++pas) {
        noms << ici->objectName();
        QTest::keyClick(ici, Qt::Key_Tab);
        QWidget* la = QApplication::focusWidget();
        if (la == ici) {
            la = Suivant(ici);
            la->setFocus(Qt::TabFocusReason);
        }
        if (la == depart)
            break;
        ici = la;
    }
    return noms;
}

} // namespace

class TestTabulation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        Scenario::Activer();
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // Each window opened as a user opens it, a name typed where "Valider" waits
    // for one, then walked with Tab from its first control round to it again.
    void ordreDeLecture_data()
    {
        QTest::addColumn<QDialog*>("fenetre");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("nouveau rangement")
            << static_cast<QDialog*>(AssistantRangement) << QString()
            << QStringList{QStringLiteral("Edit1"), QStringLiteral("Edit2"), QStringLiteral("Button1"),
                           QStringLiteral("Button2")};
        QTest::newRow("import XML")
            << static_cast<QDialog*>(Import) << QStringLiteral("MenuItem61")
            << QStringList{QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2"), QStringLiteral("CheckBox3"),
                           QStringLiteral("CheckBox4"), QStringLiteral("Edit1"), QStringLiteral("Button3"),
                           QStringLiteral("Memo1"), QStringLiteral("Button1")};
        QTest::newRow("liste des routines")
            << static_cast<QDialog*>(Gestionroutines) << QStringLiteral("MenuItem16")
            << QStringList{QStringLiteral("StringGrid1"), QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2"),
                           QStringLiteral("BitBtn4"), QStringLiteral("BitBtn3"), QStringLiteral("BitBtn1"),
                           QStringLiteral("BitBtn2"), QStringLiteral("Button1")};
    }
    void ordreDeLecture()
    {
        QFETCH(QDialog*, fenetre);
        QFETCH(QString, item);
        QFETCH(QStringList, attendu);
        QStringList parcouru;
        DansDialogue(fenetre, [&] {
            QVERIFY(QTest::qWaitForWindowActive(fenetre));
            if (auto* nom = fenetre->findChild<QLineEdit*>(QStringLiteral("Edit1")); nom && !nom->isReadOnly())
                Taper(nom, QStringLiteral("Malle"));
            parcouru = Parcourir(Trouver<QWidget>(fenetre, attendu.first()));
        }, [&] {
            if (item.isEmpty())
                static_cast<FenetreModale*>(fenetre)->ShowModal();
            else
                Declencher(item);
        });
        QCOMPARE(parcouru, attendu);
    }
};

OMBRELIS_TEST_MAIN(TestTabulation)
#include "tst_tabulation.moc"
