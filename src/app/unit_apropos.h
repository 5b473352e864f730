// The about box: the program's name, its author, its web address, its version,
// and the licence of use on a second tab.
#pragma once

#include "common/fenetre.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class VueImage;

class TApropos : public FenetreModale {
    Q_OBJECT
public:
    TApropos();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    VueImage* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

    void Label5Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void CouleurAdresse(const QColor& c);
};

extern TApropos* Apropos;
