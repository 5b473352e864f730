// Building the windows' buttons: picture buttons with a hint, and plain buttons,
// each named after its component.
#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

QToolButton* BoutonImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle);
// The same picture and hint on a push button, for the windows whose picture
// buttons are push buttons; like BoutonTexte, Enter does not press it.
QPushButton* BoutonPoussoirImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle);
// A push button that Enter does not press unless the window makes it its default.
QPushButton* BoutonTexte(QWidget* parent, const QString& nom, const QString& legende);
