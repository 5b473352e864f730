// Building the windows' buttons: picture buttons with a hint, and plain buttons,
// each named after its component.
#pragma once

#include <QString>

class QKeyEvent;
class QPushButton;
class QToolButton;
class QWidget;

QToolButton* BoutonImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle);
// The same picture and hint on a push button, for the windows whose picture
// buttons are push buttons.
QPushButton* BoutonPoussoirImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle);
// A push button that is never the window's default by itself: Enter typed in a
// box does not press the button that last had the focus.
QPushButton* BoutonTexte(QWidget* parent, const QString& nom, const QString& legende);

// For the key handler of a window: Enter or Return on a focused push or tool
// button of `fenetre` presses it, as Space does. Returns whether the key was used.
bool EntreePresseLeBoutonActif(QWidget* fenetre, QKeyEvent* e);
