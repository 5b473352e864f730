// The routines of one status, chosen in a drop-down box, with their creator and
// ratings; the list follows the choice at once, and a double click edits one.
#pragma once

#include "common/listefiltree.h"

class QComboBox;
class QLabel;

class TVisualisationroutinespartype : public ListeFiltree {
    Q_OBJECT
public:
    explicit TVisualisationroutinespartype(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;          // "Type de routines :"
    QComboBox* ComboBox1 = nullptr;    // the status; the choice stays between showings

protected:
    QString Instruction() const override;
    FenetreEdition* Editeur() const override;
};

extern TVisualisationroutinespartype* Visualisationroutinespartype;
