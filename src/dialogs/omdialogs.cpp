/*
 * Shows the program's message dialog and its wrappers. MyMessageDialog builds a TMyMessageForm,
 * and Disposer places the icon, the wrapped message, an optional borrowed extra control and a row
 * of buttons at fixed pixel positions. Each button closes the dialog with the modal result its
 * kind maps to through ResultatBouton. When a scenario is active, the dialog is laid out but never
 * shown: a scripted reply becomes the result, and the call is recorded. The main window set by
 * DefinirFenetrePrincipale is shared state that centred dialogs and MessageSimple use.
 */
#include "dialogs/omdialogs.h"

#include "common/attente.h"
#include "common/boutons.h"
#include "common/ecran.h"
#include "common/images.h"
#include "common/scenario.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
// A QPointer, so a main window that was destroyed reads back as null, and dialogs then centre on
// the screen instead.
QPointer<QWidget> g_principale;

// dtCustom, dtNone and unknown kinds give a null pixmap, which Disposer treats as having no icon,
// so the text starts at x=10.
QPixmap imageDuType(int dlgType)
{
    switch (dlgType) {
    case dtWarning: return ImageEnregistree(QStringLiteral("info"));
    case dtError: return ImageEnregistree(QStringLiteral("error"));
    case dtInformation:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    case dtConfirmation: return ImageEnregistree(QStringLiteral("question"));
    // Uses the application's window icon at 32x32, or the "info" picture when the application has
    // none.
    case dtApplication: {
        const QIcon icone = QApplication::windowIcon();
        if (!icone.isNull())
            return icone.pixmap(32, 32);
        return ImageEnregistree(QStringLiteral("info"));
    }
    case dtSearch: return ImageEnregistree(QStringLiteral("search"));
    case dtStorage: return ImageEnregistree(QStringLiteral("armoire"));
    default: return QPixmap();
    }
}

// In a scenario run the beep is reported to the scenario rather than sounded.
void bip()
{
    if (Scenario::Actif())
        Scenario::SignalerBip();
    else
        QApplication::beep();
}
} // namespace

// The table is indexed by button kind, so its order must follow TMyButtonKind. For example,
// mbCancel (3) gives mrCancel (2) and mbHelp (10) gives mrHelp (21). Kinds outside 0..11 give
// mrNone.
int ResultatBouton(int genre)
{
    static const int resultats[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry,
                                    mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrHelp, mrClose};
    if (genre < 0 || genre > 11)
        return mrNone;
    return resultats[genre];
}

QString TitreApplication() { return QStringLiteral("Ombrelis"); }

void DefinirFenetrePrincipale(QWidget* w) { g_principale = w; }
QWidget* FenetrePrincipale() { return g_principale.data(); }

// ---------------------------------------------------------------- TMyMessageForm

TMyMessageForm::TMyMessageForm() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("MyMessageForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The icon and message labels stay hidden until Disposer knows whether there is an icon and a
    // message.
    IconImage = new QLabel(this);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->move(10, 10);
    IconImage->hide();
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    // Plain text, so a message containing markup characters shows as written.
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLabel->hide();
}

void TMyMessageForm::Disposer(const QString& caption, const QString& msg, int dlgType, const QList<int>& buttons,
                              const QStringList& captions, int defaultButton, int x, int y, QWidget* extraControl)
{
    // An empty caption falls back to the application title.
    setWindowTitle(caption.isEmpty() ? TitreApplication() : caption);

    const QPixmap image = imageDuType(dlgType);
    const int pw = image.isNull() ? 0 : image.width();
    const int ph = image.isNull() ? 0 : image.height();
    if (pw > 0) {
        IconImage->setPixmap(image);
        IconImage->resize(pw, ph);
    }
    // The text column starts 30 px past the icon, or at 10 px without one; a 32-px icon puts it at
    // 62.
    const int tx = pw > 0 ? pw + 30 : 10;
    // h tracks the bottom of the content, r its right edge, and b the bottom of the message (0
    // without one) so the extra control can sit under it.
    int h = ph + 10;
    int r = tx;
    int b = 0;

    if (!msg.isEmpty()) {
        QFont f = MessageLabel->font();
        f.setBold(false);
        f.setItalic(false);
        MessageLabel->setFont(f);
        QPalette pal = MessageLabel->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        MessageLabel->setPalette(pal);
        // Measured with wrapping at 700 px, so a long message grows downward instead of widening
        // the dialog.
        const QRect mesure = QFontMetrics(f).boundingRect(QRect(0, 0, 700, 0),
                                                          Qt::TextWordWrap | Qt::AlignLeft, msg);
        const int mw = mesure.width();
        const int mh = mesure.height();
        MessageLabel->setGeometry(tx, 18, mw, mh);
        MessageLabel->setText(msg);
        h = std::max(h, 18 + mh);
        r = tx + mw + 10;
        b = 18 + mh;
    }

    if (extraControl) {
        extraControl->setParent(this);
        // The control goes 16 px under the message, or at y=16 when there is no message. It
        // becomes a child of the form until MyMessageDialog releases it.
        extraControl->move(tx, b + 16);
        h = std::max(h, extraControl->y() + extraControl->height());
        r = std::max(r, extraControl->x() + extraControl->width() + 10);
        extraControl->show();
    }

    // The button row sits 16 px below the lowest content.
    const int y0 = h + 16;
    const QFontMetrics fmBouton(font());
    QList<int> largeurs;
    int w = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const QString legende = i < captions.size() ? captions[i] : QString();
        // Each button is its caption width plus 16, and at least 75 wide. Kinds without a caption
        // get empty 75-px buttons.
        const int lw = std::max(fmBouton.horizontalAdvance(legende) + 16, 75);
        largeurs.append(lw);
        w += lw;
    }
    // The total is the button widths plus 8-px gaps and 10-px margins on each side. For example,
    // two 75-px buttons give 75+75+8+20 = 178.
    if (!buttons.isEmpty())
        w += 8 * (int(buttons.size()) - 1) + 20;
    else
        w = 20;

    const int largeur = std::max(r, w);
    // The height is the button row (25) plus an 8-px bottom margin.
    setFixedSize(largeur, y0 + 25 + 8);
    IconImage->setVisible(pw > 0);
    MessageLabel->setVisible(!msg.isEmpty());

    // Centres the row; the +10 is the left margin already counted in w.
    int gauche = (largeur - w) / 2 + 10;
    QPushButton* defaut = nullptr;
    for (int i = 0; i < buttons.size(); ++i) {
        auto* bouton = new QPushButton(i < captions.size() ? captions[i] : QString(), this);
        bouton->setObjectName(QStringLiteral("Bouton%1").arg(i + 1));
        // Auto-default is off, so only the button picked below acts as the dialog's default.
        bouton->setAutoDefault(false);
        bouton->setGeometry(gauche, y0, largeurs[i], 25);
        // exec returns this result when the button is clicked.
        const int resultat = ResultatBouton(buttons[i]);
        connect(bouton, &QPushButton::clicked, this, [this, resultat] { done(resultat); });
        // If several buttons share the default kind, the first one wins. If none match, no button
        // is default.
        if (buttons[i] == defaultButton && !defaut)
            defaut = bouton;
        Boutons.append(bouton);
        gauche += largeurs[i] + 8;
    }
    if (defaut) {
        defaut->setDefault(true);
        setFocusProxy(nullptr);
        defaut->setFocus();
    }

    // A negative x or y centres the dialog on the main window, else on the primary screen's
    // available area, else on a fixed 1280x1000 rectangle.
    if (x < 0 || y < 0) {
        QWidget* centre = FenetrePrincipale();
        QRect zone = centre ? centre->frameGeometry()
                            : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                             : QRect(0, 0, 1280, 1000));
        move(zone.center() - QPoint(width() / 2, height() / 2));
    } else {
        const QRect ecran = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1920, 1080);
        // A given position is pulled back so the dialog ends 100 px before the screen's right and
        // bottom edges. On a 1920-wide screen, a 300-wide dialog at x=1700 moves to x=1520.
        if (x + width() > ecran.width() - 100)
            x = ecran.width() - width() - 100;
        if (y + height() > ecran.height() - 100)
            y = ecran.height() - height() - 100;
        move(x, y);
    }
    // Centred on a main window that the user dragged aside, it still opens whole.
    GarderDansEcran(this);
}

void TMyMessageForm::keyPressEvent(QKeyEvent* e)
{
    // No button is the cancel button: Escape leaves the dialog open.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // Enter on a button that has the focus presses it; in the extra control it
    // presses the default button.
    if (EntreePresseLeBoutonActif(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void TMyMessageForm::closeEvent(QCloseEvent* e)
{
    // Closing the window from its title bar returns mrCancel, even when no Cancel button exists.
    e->accept();
    done(mrCancel);
}

// ---------------------------------------------------------------- the calls

int MyMessageDialog(const QString& caption, const QString& msg, int dlgType, const QList<int>& buttons,
                    const QStringList& buttonCaptions, int defaultButton, int x, int y, QWidget* extraControl)
{
    // Read before the dialog is built and stored with the recorded call as appel.bip.
    const bool aBippe = Scenario::Actif() && Scenario::PrendreBip();
    int resultat = mrCancel;
    const CurseurNormal curseur;
    {
        TMyMessageForm form;
        form.Disposer(caption, msg, dlgType, buttons, buttonCaptions, defaultButton, x, y, extraControl);
        // With no scripted answer, ProchaineReponse is given the default button's result.
        if (Scenario::Actif()) {
            Scenario::AppelDialogue appel;
            appel.genre = QStringLiteral("dialogue");
            appel.caption = form.windowTitle();
            appel.texte = msg;
            appel.dlgType = dlgType;
            appel.boutons = buttons;
            // Captions are trimmed to the button count, matching what Disposer uses.
            appel.legendes = buttonCaptions.mid(0, buttons.size());
            appel.defaut = defaultButton;
            appel.bip = aBippe;
            const Scenario::Reponse reponse = Scenario::ProchaineReponse(ResultatBouton(defaultButton));
            resultat = reponse.resultat;
            // A scripted reply with typed text fills the panel's line edit, so callers read it as
            // if the user had typed it.
            if (reponse.avecSaisie && extraControl) {
                // The extra control may be the edit box itself (the short search prompt).
                auto* edit = qobject_cast<QLineEdit*>(extraControl);
                if (!edit)
                    edit = extraControl->findChild<QLineEdit*>();
                if (edit)
                    edit->setText(reponse.saisie);
            }
            appel.resultat = resultat;
            Scenario::EnregistrerDialogue(appel);
        } else {
            resultat = form.exec();
        }
        // Released before the form goes out of scope. Otherwise the form would delete it as a
        // child, while callers such as DemanderTexte still read and delete it.
        if (extraControl) {
            extraControl->hide();
            extraControl->setParent(nullptr);
        }
    }
    return resultat;
}

void MyShowMessage(const QString& msg, int x, int y)
{
    // Each of these wrappers shows one Ok button that is also the default. The error, warning and
    // storage wrappers beep first.
    MyMessageDialog(TitreApplication(), msg, dtApplication, {mbOK}, {QStringLiteral("Ok")}, mbOK, x, y);
}

void MyShowError(const QString& msg, int x, int y)
{
    bip();
    MyMessageDialog(QStringLiteral("Erreur !"), msg, dtError, {mbOK}, {QStringLiteral("Ok")}, mbOK, x, y);
}

void MyShowWarning(const QString& msg, int x, int y)
{
    bip();
    MyMessageDialog(QStringLiteral("Attention !"), msg, dtWarning, {mbOK}, {QStringLiteral("Ok")}, mbOK, x, y);
}

void MyShowStorage(const QString& msg, int x, int y)
{
    bip();
    MyMessageDialog(QStringLiteral("Rangement ..."), msg, dtStorage, {mbOK}, {QStringLiteral(" Retour ")}, mbOK, x,
                    y);
}

bool ConfirmerSuppression(const QString& question)
{
    // True only for "Supprimer"; "Annuler" and closing the window both give false.
    return MyMessageDialog(QStringLiteral("Ombrelis"), question, dtConfirmation, {mbYes, mbNo},
                           {QStringLiteral("Supprimer"), QStringLiteral("Annuler")}, mbNo, -1, -1)
        == mrYes;
}

bool DemanderTexte(const QString& caption, const QString& question, int dlgType, const QString& legendeOk,
                   QString& texte, const QString& texteInitial)
{
    QLineEdit* edit = nullptr;
    // The caller owns the panel and deletes it once the text is read.
    QFrame* panneau = PanneauSaisie(300, edit);
    edit->setText(texteInitial);
    const int r = MyMessageDialog(caption, question, dlgType, {mbCancel, mbOK},
                                  {QStringLiteral("Annuler"), legendeOk}, mbOK, -1, -1, panneau);
    // The text is read even when the user cancelled; the return value tells the cases apart.
    texte = edit->text();
    delete panneau;
    return r == mrOk;
}

QFrame* PanneauSaisie(int largeur, QLineEdit*& edit)
{
    auto* panneau = new QFrame;
    panneau->setObjectName(QStringLiteral("PanelSaisie"));
    panneau->setFrameShape(QFrame::NoFrame);
    panneau->setLineWidth(0);
    panneau->resize(largeur, 60);
    edit = new QLineEdit(panneau);
    edit->setObjectName(QStringLiteral("EditSaisie"));
    // The edit is 20 px narrower than the panel, and its height comes from its size hint. The
    // panel's 60-px height leaves room below it.
    edit->setGeometry(0, 0, largeur - 20, edit->sizeHint().height());
    return panneau;
}

void MessageSimple(const QString& texte)
{
    const CurseurNormal curseur;
    // In a scenario run the message is only recorded as a "simple" call with its scripted reply.
    if (Scenario::Actif()) {
        Scenario::AppelDialogue appel;
        appel.genre = QStringLiteral("simple");
        appel.caption = TitreApplication();
        appel.texte = texte;
        appel.boutons = {mbOK};
        appel.legendes = {QStringLiteral("OK")};
        appel.defaut = mbOK;
        appel.resultat = Scenario::ProchaineReponse(mrOk).resultat;
        Scenario::EnregistrerDialogue(appel);
        return;
    }
    // Parented to the main window, which may be null.
    QMessageBox boite(QMessageBox::Critical, TitreApplication(), texte, QMessageBox::Ok, FenetrePrincipale());
    boite.setTextFormat(Qt::PlainText);
    boite.exec();
}
