/*
 * Draws the stored pixmap centred in the widget and emits Clic on a left-button press. The picture
 * is scaled to fit with its aspect ratio kept when it is larger than the widget, or always once
 * SetAgrandir(true) is set. A null pixmap draws nothing.
 */
#include "common/vueimage.h"

#include <QMouseEvent>
#include <QPainter>

VueImage::VueImage(QWidget* parent) : QWidget(parent) {}

void VueImage::SetImage(const QPixmap& p)
{
    m_image = p;
    update();
}

void VueImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize taille = m_image.size();
    // For example, an 800x600 picture in a 400x400 view becomes 400x300, drawn 50 px from the top.
    if (m_agrandir || taille.width() > width() || taille.height() > height())
        taille.scale(size(), Qt::KeepAspectRatio);
    const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
    painter.drawPixmap(cible, m_image);
}

void VueImage::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    // Only the left button picks: a right click opens no chooser.
    if (e->button() == Qt::LeftButton)
        emit Clic();
}
