/*
 * Builds the windows' picture and text buttons, each named by objectName. It also lets Enter press
 * the focused button.
 */
#include "common/boutons.h"

#include "common/images.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

QToolButton* BoutonImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setIcon(QIcon(ImageEnregistree(image)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    return b;
}

QPushButton* BoutonTexte(QWidget* parent, const QString& nom, const QString& legende)
{
    auto* b = new QPushButton(legende, parent);
    b->setObjectName(nom);
    // Without auto-default, Enter typed in another box never presses this button.
    b->setAutoDefault(false);
    return b;
}

QPushButton* BoutonPoussoirImage(QWidget* parent, const QString& nom, const QString& image, const QString& bulle)
{
    QPushButton* b = BoutonTexte(parent, nom, QString());
    b->setIcon(QIcon(ImageEnregistree(image)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    return b;
}

bool EntreePresseLeBoutonActif(QWidget* fenetre, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    // Any modifier other than the keypad one leaves the key unused; keypad Enter carries
    // KeypadModifier and still counts.
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    QWidget* actif = fenetre->focusWidget();
    if (!actif)
        return false;
    auto* bouton = qobject_cast<QAbstractButton*>(actif);
    if (!bouton || (!qobject_cast<QPushButton*>(bouton) && !qobject_cast<QToolButton*>(bouton)))
        return false;
    // The key is consumed even when the button is disabled or the key repeats.
    e->accept();
    // A held key presses once.
    if (!e->isAutoRepeat() && bouton->isEnabled())
        bouton->click();
    return true;
}
