#include "common/boutons.h"

#include "common/images.h"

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
