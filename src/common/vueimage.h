// A picture view: the picture centred, shrunk to fit and never enlarged.
#pragma once

#include <QPixmap>
#include <QWidget>

class VueImage : public QWidget {
    Q_OBJECT
public:
    explicit VueImage(QWidget* parent = nullptr);
    void SetImage(const QPixmap& p);
    const QPixmap& Image() const { return m_image; }
    void SetAgrandir(bool agrandir) { m_agrandir = agrandir; update(); }

signals:
    // A press of the left button.
    void Clic();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_image;
    bool m_agrandir = false;
};
