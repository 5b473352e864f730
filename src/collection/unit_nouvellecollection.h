// The wizard that creates a new collection file with the whole schema.
#pragma once

#include "common/fenetre.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class VueImage;

class TNouvelleCollection : public FenetreModale {
    Q_OBJECT
public:
    TNouvelleCollection();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    VueImage* Image1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QToolButton* BitBtn1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void BitBtn1Click();
    void Vider();   // empty fields, "Valider" disabled (after a collection is closed)

    // Called before each creation group is run (1 to 18); lets a test make one fail.
    std::function<void(int)> AvantGroupe;

    // Creates the schema on the main window's open connection, group by group.
    void CreerSchema(const QString& nomCollection);

private:
    void MajValider();
    QString m_nomFichierDialogue;
};

extern TNouvelleCollection* NouvelleCollection;
