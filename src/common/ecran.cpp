#include "common/ecran.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// The frame the window system draws around `fenetre`. It is known once the window
// has been on the screen; before that, room is kept for a usual title bar and
// borders, so that the title bar is not left above the area.
QMargins Cadre(const QWidget* fenetre)
{
    if (fenetre->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow* w = fenetre->windowHandle()) {
        const QMargins connu = w->frameMargins();
        if (!connu.isNull())
            return connu;
    }
    return {4, 32, 4, 4};
}

// The first coordinate that puts a length `longueur` starting at `debut` inside
// [min, min + place), its start first when it cannot fit.
int DansIntervalle(int debut, int longueur, int min, int place)
{
    return std::max(min, std::min(debut, min + place - longueur));
}

// The available area of the screen that `fenetre` stands on (the primary screen
// when it stands on none).
QRect ZoneEcran(const QWidget* fenetre)
{
    const QScreen* ecran = QGuiApplication::screenAt(fenetre->frameGeometry().center());
    if (!ecran)
        ecran = fenetre->screen();
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}
} // namespace

void GarderDansEcran(QWidget* fenetre)
{
    const QRect zone = ZoneEcran(fenetre);
    if (!zone.isValid())
        return;
    const QMargins cadre = Cadre(fenetre);
    // The largest window, frame excluded, that the area holds.
    const QSize place = zone.marginsRemoved(cadre).size();
    QRect client = fenetre->geometry();
    if (client.width() > place.width() || client.height() > place.height()) {
        // The window gives up the part of its size (fixed or minimum) that the
        // screen has no room for; its content shares what is left.
        const QSize taille = client.size().boundedTo(place);
        const bool largeurFixe = fenetre->minimumWidth() == fenetre->maximumWidth();
        const bool hauteurFixe = fenetre->minimumHeight() == fenetre->maximumHeight();
        fenetre->setMinimumSize(fenetre->minimumSize().boundedTo(taille));
        // A window of fixed size keeps a fixed size, the one that fits.
        fenetre->setMaximumSize(largeurFixe ? taille.width() : fenetre->maximumWidth(),
                                hauteurFixe ? taille.height() : fenetre->maximumHeight());
        client.setSize(taille);
    }
    const QRect avecCadre = client.marginsAdded(cadre);
    const QPoint coin(DansIntervalle(avecCadre.left(), avecCadre.width(), zone.left(), zone.width()),
                      DansIntervalle(avecCadre.top(), avecCadre.height(), zone.top(), zone.height()));
    client.moveTopLeft(coin + QPoint(cadre.left(), cadre.top()));
    if (client != fenetre->geometry())
        fenetre->setGeometry(client);
}
