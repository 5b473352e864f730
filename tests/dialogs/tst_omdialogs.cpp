/*
 * These tests check how TMyMessageForm::Disposer lays out a message dialog: where the icon and
 * message sit, the widths of the buttons and the centring of their row, wrapping at 700 pixels,
 * where an extra control is placed, and how a requested position is pulled back onto the screen.
 * Other tests check the result each button kind returns and closing with Escape or the window's
 * close box; both run a real modal loop with Scenario turned off and turn it back on afterwards.
 * The wrappers MyShowMessage, MyShowError, MyShowWarning, MyShowStorage and DemanderTexte are
 * checked through the dialog Scenario records last. init turns Scenario on before every test, so a
 * test that fails while Scenario is off does not leave it off for the next one.
 */
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "dialogs/omdialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace Soutien;

class TestDialogues : public QObject {
    Q_OBJECT

private slots:
    void init() { Scenario::Activer(); }

    void sansImage_texteA10()
    {
        // dtCustom, dtNone and the out-of-range value 42 all hide the icon and put the message at
        // x 10. With dtError, the icon shows and the message starts 30 pixels past the icon's
        // width.
        for (int type : {int(dtCustom), int(dtNone), 42}) {
            TMyMessageForm f;
            f.Disposer(QString(), QStringLiteral("Bonjour"), type, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, nullptr);
            QVERIFY(!f.IconImage->isVisibleTo(&f));
            QCOMPARE(f.MessageLabel->x(), 10);
            QCOMPARE(f.MessageLabel->y(), 18);
        }
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("Bonjour"), dtError, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, nullptr);
        QVERIFY(f.IconImage->isVisibleTo(&f));
        QCOMPARE(f.MessageLabel->x(), f.IconImage->pixmap().width() + 30);
    }

    void largeurDesBoutonsEtDeLaRangee()
    {
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("x"), dtNone, {mbYes, mbNo},
                   {QStringLiteral("Oui"), QStringLiteral("Une légende nettement plus longue")}, mbNo, -1, -1, nullptr);
        const QFontMetrics fm(f.font());
        // The short caption gets the 75-pixel minimum. The long one gets its text width plus 16.
        QCOMPARE(f.Boutons[0]->width(), 75);
        const int large = fm.horizontalAdvance(QStringLiteral("Une légende nettement plus longue")) + 16;
        QCOMPARE(f.Boutons[1]->width(), large);
        // The row is both buttons, an 8-pixel gap between them and 10 pixels of margin on each
        // side. With large = 200, rangee = 303, and a dialog 303 wide puts the first button at x
        // 10.
        const int rangee = 75 + large + 8 + 20;
        // The dialog is at least as wide as its button row; the row is centred.
        QVERIFY(f.width() >= rangee);
        QCOMPARE(f.Boutons[0]->x(), (f.width() - rangee) / 2 + 10);
        QCOMPARE(f.Boutons[1]->x(), f.Boutons[0]->x() + 75 + 8);
        QCOMPARE(f.Boutons[0]->height(), 25);
        // The dialog ends 8 pixels below its buttons.
        QCOMPARE(f.height(), f.Boutons[0]->y() + 25 + 8);
        // mbNo is the default, so the second button is the default one.
        QVERIFY(f.Boutons[1]->isDefault());
        QVERIFY(!f.Boutons[0]->isDefault());
    }

    void messageLongReplieA700()
    {
        TMyMessageForm f;
        // 60 copies of a 12-character word make 720 characters. The label is capped at 700 pixels
        // and wraps onto more than two lines.
        const QString long_ = QString(QStringLiteral("abracadabra ")).repeated(60);
        f.Disposer(QString(), long_, dtNone, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, nullptr);
        QVERIFY(f.MessageLabel->width() <= 700);
        QVERIFY(f.MessageLabel->height() > 2 * f.fontMetrics().height());
        // The dialog's width is the label's width plus a 10-pixel margin on each side.
        QCOMPARE(f.width(), 10 + f.MessageLabel->width() + 10);
    }

    void controleSupplementaire()
    {
        auto* panneau = new QFrame;
        panneau->resize(300, 60);
        {
            TMyMessageForm f;
            f.Disposer(QString(), QString(), dtNone, {mbCancel, mbOK},
                       {QStringLiteral("Annuler"), QStringLiteral("Rechercher")}, mbOK, -1, -1, panneau);
            // Disposer takes the control as a child at (10, 16). With an empty message, the label
            // is hidden.
            QCOMPARE(panneau->parentWidget(), &f);
            QCOMPARE(panneau->pos(), QPoint(10, 16));
            QVERIFY(!f.MessageLabel->isVisibleTo(&f));
            // Buttons start 16 pixels below the 60-pixel control: 16 + 60 + 16 = 92.
            QCOMPARE(f.Boutons[0]->y(), 16 + 60 + 16);
            // The control is detached before f is destroyed; otherwise Qt would delete it together
            // with its parent form.
            panneau->setParent(nullptr);
        }
        // The call gives the control back to its owner.
        MyMessageDialog(QString(), QStringLiteral("q"), dtSearch, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, panneau);
        QCOMPARE(panneau->parentWidget(), nullptr);
        delete panneau;
    }

    void positionRameneeDansLEcran()
    {
        const QRect ecran = QApplication::primaryScreen()->geometry();
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("x"), dtNone, {mbOK}, {QStringLiteral("Ok")}, mbOK, ecran.width() - 10,
                   ecran.height() - 10, nullptr);
        // A position near the bottom-right corner is pulled back so the dialog ends 100 pixels
        // inside both edges. On a screen 1920 pixels wide, a dialog 300 wide gets x 1520.
        QCOMPARE(f.x(), ecran.width() - f.width() - 100);
        QCOMPARE(f.y(), ecran.height() - f.height() - 100);
        TMyMessageForm g;
        g.Disposer(QString(), QStringLiteral("x"), dtNone, {mbOK}, {QStringLiteral("Ok")}, mbOK, 30, 40, nullptr);
        // A position that fits the screen is kept as given.
        QCOMPARE(g.pos(), QPoint(30, 40));
    }

    void captionVideDonneLeTitre()
    {
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("x"), dtNone, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, nullptr);
        // An empty caption gives the window the title Ombrelis.
        QCOMPARE(f.windowTitle(), QStringLiteral("Ombrelis"));
    }

    void resultatsDesBoutons_data()
    {
        QTest::addColumn<int>("genre");
        QTest::addColumn<int>("resultat");
        // Button kinds 0 to 11. Kind g must make exec() return attendus[g].
        const int attendus[] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 21, 20};
        for (int g = 0; g < 12; ++g)
            QTest::newRow(qPrintable(QString::number(g))) << g << attendus[g];
    }
    void resultatsDesBoutons()
    {
        QFETCH(int, genre);
        QFETCH(int, resultat);
        // Pressing the real button, in a real modal dialog.
        Scenario::Desactiver();
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("x"), dtNone, {genre}, {QStringLiteral("B")}, genre, -1, -1, nullptr);
        // The zero-delay timer fires once exec() has started its loop and clicks the only button.
        QTimer::singleShot(0, &f, [&f] { f.Boutons[0]->click(); });
        QCOMPARE(f.exec(), resultat);
        Scenario::Activer();
    }

    void fermetureParLaCaseEtEchap()
    {
        Scenario::Desactiver();
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("x"), dtNone, {mbYes, mbNo}, {QStringLiteral("Oui"), QStringLiteral("Non")},
                   mbNo, -1, -1, nullptr);
        bool ouvertApresEchap = false;
        // Escape is sent while the dialog is running. The dialog must still be open afterwards;
        // the close() that follows makes exec() return mrCancel.
        QTimer::singleShot(0, &f, [&] {
            QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&f, &echap);
            ouvertApresEchap = f.isVisible();
            f.close();
        });
        QCOMPARE(f.exec(), int(mrCancel));
        QVERIFY(ouvertApresEchap);
        Scenario::Activer();
    }

    void enveloppes_data()
    {
        QTest::addColumn<int>("quoi");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<bool>("bip");
        // For each wrapper: the caption it gives, the dialog type, its single button caption
        // (storage uses " Retour ", padded with spaces) and whether it beeps.
        QTest::newRow("message") << 0 << "Ombrelis" << int(dtApplication) << "Ok" << false;
        QTest::newRow("erreur") << 1 << "Erreur !" << int(dtError) << "Ok" << true;
        QTest::newRow("attention") << 2 << "Attention !" << int(dtWarning) << "Ok" << true;
        QTest::newRow("rangement") << 3 << "Rangement ..." << int(dtStorage) << " Retour " << true;
    }
    void enveloppes()
    {
        QFETCH(int, quoi);
        QFETCH(QString, caption);
        QFETCH(int, type);
        QFETCH(QString, bouton);
        QFETCH(bool, bip);
        // The markup must be recorded exactly as given, not interpreted.
        const QString texte = QStringLiteral("<b>pas du gras</b>");
        switch (quoi) {
        case 0: MyShowMessage(texte); break;
        case 1: MyShowError(texte); break;
        case 2: MyShowWarning(texte); break;
        default: MyShowStorage(texte); break;
        }
        const auto d = DernierDialogue();
        QCOMPARE(d.caption, caption);
        QCOMPARE(d.texte, texte);
        QCOMPARE(d.dlgType, type);
        QCOMPARE(d.legendes, QStringList{bouton});
        QCOMPARE(d.boutons, QList<int>{mbOK});
        QCOMPARE(d.bip, bip);
    }

    void texteJamaisInterprete()
    {
        TMyMessageForm f;
        f.Disposer(QString(), QStringLiteral("<img src=x>"), dtNone, {mbOK}, {QStringLiteral("Ok")}, mbOK, -1, -1, nullptr);
        // The label is set to plain text, so any markup in a message is shown literally.
        QCOMPARE(f.MessageLabel->textFormat(), Qt::PlainText);
    }

    void invitesDeSaisie()
    {
        QString texte;
        // Scenario answers OK with a text. DemanderTexte returns true and fills texte; its buttons
        // are Annuler and then the given caption, with OK as the default.
        Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Zig Zag"));
        QVERIFY(DemanderTexte(QStringLiteral("Recherche ..."), QStringLiteral("Rechercher un rangement :"), dtSearch,
                              QStringLiteral("Rechercher"), texte));
        QCOMPARE(texte, QStringLiteral("Zig Zag"));
        const auto d = DernierDialogue();
        QCOMPARE(d.legendes, (QStringList{QStringLiteral("Annuler"), QStringLiteral("Rechercher")}));
        QCOMPARE(d.boutons, (QList<int>{mbCancel, mbOK}));
        QCOMPARE(d.defaut, int(mbOK));
        // A Cancel answer makes DemanderTexte return false.
        Scenario::Repondre(mrCancel);
        QVERIFY(!DemanderTexte(QStringLiteral("Recherche ..."), QStringLiteral("q"), dtSearch, QStringLiteral("Rechercher"), texte));
    }
};

OMBRELIS_TEST_MAIN(TestDialogues)
#include "tst_omdialogs.moc"
