// The program's own message dialog and its wrappers. Every message, confirmation
// and prompt of the program goes through here.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Picture kinds
enum TMyDlgType : int {
    dtWarning = 0,
    dtError = 1,
    dtInformation = 2,
    dtConfirmation = 3,
    dtCustom = 4,
    dtApplication = 5,
    dtSearch = 6,
    dtStorage = 7,
    dtNone = 8,
};

// Button kinds
enum TMyButtonKind : int {
    mbYes = 0,
    mbNo = 1,
    mbOK = 2,
    mbCancel = 3,
    mbAbort = 4,
    mbRetry = 5,
    mbIgnore = 6,
    mbAll = 7,
    mbNoToAll = 8,
    mbYesToAll = 9,
    mbHelp = 10,
    mbClose = 11,
};

// Modal results
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 20,
    mrHelp = 21,
};

int ResultatBouton(int genre);
QString TitreApplication();   // "Ombrelis"

// The window the dialogs centre on (the main window).
void DefinirFenetrePrincipale(QWidget* w);
QWidget* FenetrePrincipale();

class TMyMessageForm : public QDialog {
    Q_OBJECT
public:
    TMyMessageForm();
    // Lays the dialog out; the buttons are created in `Buttons` order.
    void Disposer(const QString& caption, const QString& msg, int dlgType, const QList<int>& buttons,
                  const QStringList& captions, int defaultButton, int x, int y, QWidget* extraControl);

    QLabel* IconImage;
    QLabel* MessageLabel;
    QList<QPushButton*> Boutons;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

int MyMessageDialog(const QString& caption, const QString& msg, int dlgType, const QList<int>& buttons,
                    const QStringList& buttonCaptions, int defaultButton, int x = -1, int y = -1,
                    QWidget* extraControl = nullptr);
void MyShowMessage(const QString& msg, int x = -1, int y = -1);
void MyShowError(const QString& msg, int x = -1, int y = -1);
void MyShowWarning(const QString& msg, int x = -1, int y = -1);
void MyShowStorage(const QString& msg, int x = -1, int y = -1);

// Confirmation of a deletion: "Supprimer" / "Annuler", "Annuler" being the default.
bool ConfirmerSuppression(const QString& question);

// The search-style prompts: a panel holding an edit box as the extra control.
// Returns true when the OK button was pressed; `texte` receives the edit box's text.
bool DemanderTexte(const QString& caption, const QString& question, int dlgType, const QString& legendeOk,
                   QString& texte, const QString& texteInitial = QString());
// The panel those prompts show under their question: a frameless "PanelSaisie"
// `largeur` wide holding the edit box "EditSaisie" (20 narrower) at its top, with
// room below for one more control. The caller owns the panel.
QFrame* PanneauSaisie(int largeur, QLineEdit*& edit);

// The windowing toolkit's plain message box, for the few failures reported there.
void MessageSimple(const QString& texte);
