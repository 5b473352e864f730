// Base of every window of the program but the main window: a modal dialog that
// lives for the whole run and is only shown and hidden.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QTabWidget;
class VueImage;

// A window's page control "PageControl1" with its tabs "TabSheet1", "TabSheet2"...
// in order, each page created, captioned and handed back through its pointer.
QTabWidget* CreerPageControl(QWidget* parent, std::initializer_list<std::pair<QWidget**, QString>> pages);

class FenetreModale : public QDialog {
    Q_OBJECT
public:
    explicit FenetreModale(QWidget* parent = nullptr);
    int ShowModal();
    void CentrerSurPrincipale();

protected:
    // The assistants' look: a white window with a picture down its left side.
    VueImage* FondBlancAvecImage(const QString& image);

    // A fixed dialog border: the user cannot resize the window, which keeps
    // `taille`, or the size its content needs where that is larger.
    void FixerTaille(const QSize& taille);

    // What Escape does, when it is not the dialog's own rejection: the window's
    // cancel or close handler (run like any handler, a failure shown), or an
    // empty action to leave the window open.
    void SurEchap(std::function<void()> action);
    // A window without a cancel button, whose "Fermer" does more than hide it
    // (the import windows): Escape leaves it open with what it shows.
    void SansBoutonAnnuler() { SurEchap([] {}); }

    void showEvent(QShowEvent* e) override;
    // The sizes a window is given are minimums: when its content needs more room
    // in the font in use (a text wider than the font it was drawn with made it),
    // the window grows to fit, a window of fixed size too.
    void AgrandirSelonContenu();
    void keyPressEvent(QKeyEvent* e) override;
    virtual void FormShow() {}

private:
    void AppliquerTailleFixe();

    std::function<void()> m_surEchap;
    QSize m_tailleFixe;
};
