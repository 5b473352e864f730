// On a laptop's screen of 1366 x 768, smaller than the main window was drawn
// for, every window opens whole: its frame (title bar included) inside the
// screen's available area, the main window's menu bar and every window's buttons
// on the screen and inside the window. So too when the user has dragged the main
// window towards a corner (the others open centred on it), and with a larger
// desktop font (windows grow to fit their texts).
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/unit_optimizedatabase.h"
#include "common/fenetre.h"
#include "dialogs/omdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace Soutien;

namespace {

enum Situation { Ouverture, PrincipaleDeplacee, GrandePolice };

QString Texte(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect Zone() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Nom(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls of `controles` that `fenetre` shows now and that stand outside the
// screen's area or outside the window (cut off).
QStringList Hors(QWidget* fenetre, const QList<QWidget*>& controles)
{
    QStringList hors;
    const QRect visible = fenetre->geometry() & Zone();
    for (QWidget* c : controles) {
        if (!c->isVisibleTo(fenetre))
            continue;
        const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (!visible.contains(r))
            hors << QStringLiteral("%1/%2 %3 hors de %4").arg(Nom(fenetre), Nom(c), Texte(r), Texte(visible));
    }
    return hors;
}

// What of `fenetre` is out of reach: its frame beyond the area, or a button
// beyond the area or the window, on each page of each tab control.
QStringList HorsDePortee(QWidget* fenetre)
{
    QStringList hors;
    if (!Zone().contains(fenetre->frameGeometry()))
        hors << QStringLiteral("%1: cadre %2 hors de %3").arg(Nom(fenetre), Texte(fenetre->frameGeometry()), Texte(Zone()));
    const auto boutons = [fenetre] {
        QList<QWidget*> l;
        for (QAbstractButton* b : fenetre->findChildren<QAbstractButton*>())
            l << b;
        return l;
    };
    SurChaquePage(fenetre, [&] { hors << Hors(fenetre, boutons()); });
    hors.removeDuplicates();
    return hors;
}

// The larger font comes last: windows that grew for it stay larger afterwards.
const QList<std::pair<Situation, const char*>> kSituations{
    {Ouverture, "ouverture"}, {PrincipaleDeplacee, "principale déplacée"}, {GrandePolice, "police 16 pt"}};

QString NomDeLigne(const QString& fenetre, const char* situation)
{
    return fenetre + u'/' + QString::fromUtf8(situation);
}

} // namespace

Q_DECLARE_METATYPE(FenetreModale*)

class TestPetitEcran : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QPoint m_positionPrincipale;
    QFont m_police;

    void Installer(int situation)
    {
        if (situation == PrincipaleDeplacee)
            // Dragged by its title bar until most of it is beyond the bottom-right corner.
            FormPrincipal->move(Zone().bottomRight() - QPoint(300, 200));
        if (situation == GrandePolice) {
            QFont grande = m_police;
            grande.setPointSize(16);
            QApplication::setFont(grande);
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        QCOMPARE(FenetresModales().size(), 58);
        Scenario::Activer();
        // The program shows its main window first; the others open over it.
        FormPrincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        m_positionPrincipale = FormPrincipal->pos();
        m_police = QApplication::font();
        NouvelleCollectionOuverte(m_dossier.path());
        // The optimisation window works a moment after it shows: not while it is looked at.
        Optimizedatabase->Timer1->setInterval(24 * 3600 * 1000);
    }
    void cleanup()
    {
        Optimizedatabase->Timer1->stop();
        FormPrincipal->move(m_positionPrincipale);
        QApplication::setFont(m_police);
    }

    // The main window as the program shows it: whole on the screen, menu bar and
    // every menu title included.
    void principale()
    {
        QStringList hors = HorsDePortee(FormPrincipal);
        QMenuBar* barre = FormPrincipal->menuBar();
        QVERIFY(barre->isVisible());
        hors << Hors(FormPrincipal, {barre});
        const QRect surEcran = FormPrincipal->geometry() & Zone();
        for (QAction* menu : barre->actions()) {
            const QRect r(barre->mapToGlobal(barre->actionGeometry(menu).topLeft()), barre->actionGeometry(menu).size());
            if (!surEcran.contains(r))
                hors << QStringLiteral("menu %1 %2 hors de %3").arg(menu->objectName(), Texte(r), Texte(surEcran));
        }
        QVERIFY2(hors.isEmpty(), qPrintable(hors.join(u'\n')));
    }

    // Each other window as the program opens it (editors as for a new record).
    void fenetres_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<FenetreModale*>("fenetre");
        for (const auto& [situation, nom] : kSituations)
            for (FenetreModale* f : FenetresModales())
                QTest::newRow(qPrintable(NomDeLigne(f->objectName(), nom))) << int(situation) << f;
    }
    void fenetres()
    {
        QFETCH(int, situation);
        QFETCH(FenetreModale*, fenetre);
        Installer(situation);
        CommeALaPremiereOuverture(fenetre);
        bool montree = false;
        QStringList hors;
        DansProchainDialogue(fenetre, [&] {
            montree = fenetre->isVisible();
            hors = HorsDePortee(fenetre);
        });
        fenetre->ShowModal();
        QVERIFY(montree);
        QVERIFY2(hors.isEmpty(), qPrintable(hors.join(u'\n')));
    }

    // A message dialog, centred on the main window.
    void message_data()
    {
        QTest::addColumn<int>("situation");
        for (const auto& [situation, nom] : kSituations)
            QTest::newRow(qPrintable(NomDeLigne(QStringLiteral("message"), nom))) << int(situation);
    }
    void message()
    {
        QFETCH(int, situation);
        Installer(situation);
        QStringList hors;
        int vus = 0;
        SurMessage([&](TMyMessageForm* form) {
            hors << HorsDePortee(form);
            ++vus;
        });
        MyShowMessage(QStringLiteral("Le fichier a bien été enregistré."));
        Scenario::SurDialogue(nullptr);
        QCOMPARE(vus, 1);
        QVERIFY2(hors.isEmpty(), qPrintable(hors.join(u'\n')));
    }
};

OMBRELIS_TEST_MAIN_ECRAN(TestPetitEcran, 1366, 768)
#include "tst_petitecran.moc"
