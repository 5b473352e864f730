// The contacts of one type, for mailings and address lists: listed, written to a
// CSV file, and opened in the contact editor by a double click.
#pragma once

#include "common/fenetreliste.h"

class QComboBox;
class QPushButton;

class TExportationcontacts : public FenetreListe {
    Q_OBJECT
public:
    explicit TExportationcontacts(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;   // the type of contacts listed
    QPushButton* Button1 = nullptr;   // "Fermer"
    QPushButton* Button2 = nullptr;   // "Exporter en CSV"

    void RemplirGrille() override;

    void Button2Click();
    void StringGrid1DblClick();
};

extern TExportationcontacts* Exportationcontacts;
