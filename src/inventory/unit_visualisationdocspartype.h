// The documents of one kind, chosen in a drop-down box, with their author and
// storage place; the list follows the choice at once.
#pragma once

#include "inventory/listesinventaire.h"

class QComboBox;
class QLabel;

class TVisualisationdocspartype : public ListeDocumentsParRangement {
    Q_OBJECT
public:
    explicit TVisualisationdocspartype(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;          // "Type de documents :"
    QComboBox* ComboBox1 = nullptr;    // the kind; the choice stays between showings

protected:
    QString Instruction() const override;
};

extern TVisualisationdocspartype* Visualisationdocspartype;
