#include "common/fenetre.h"

#include "dialogs/omdialogs.h"

#include <QShowEvent>

FenetreModale::FenetreModale(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
}

int FenetreModale::ShowModal()
{
    CentrerSurPrincipale();
    return exec();
}

void FenetreModale::CentrerSurPrincipale()
{
    if (QWidget* p = FenetrePrincipale(); p && p != this)
        move(p->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void FenetreModale::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}
