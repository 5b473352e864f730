// The create-only dialogs (storage place, tag, author): a name box, "Valider"
// enabled while the name is not empty, a duplicate check that ignores A-Z letter
// case, the insertion, and the refresh of the home list window afterwards.
// Each dialog gives its own texts, statements and home list.
#pragma once

#include "common/fenetre.h"

#include <QString>

class FenetreListe;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RequeteSql;
class VueImage;

struct TextesAssistant {
    QString caption;       // window caption
    QString titre;         // bold title
    QString explication;   // the explanation, one line per "\n"
    QString libelleNom;    // label above Edit1
    QString image;         // registered picture shown on the left
    QString comptage;      // SELECT COUNT(*) as nb ... WHERE nom=:nom COLLATE NOCASE
    QString insertion;     // INSERT ... :nom ...
    QString doublon;       // error shown for a name that already exists
};

class AssistantCreation : public FenetreModale {
    Q_OBJECT
public:
    explicit AssistantCreation(const TextesAssistant& textes, QWidget* parent = nullptr);

    VueImage* Image1;
    QLabel* LabelTitre;
    QLabel* LabelExplication;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;   // "Valider"
    QPushButton* Button2;   // "Annuler"

    void Button1Click();
    virtual void Button2Click();

protected:
    // The list window refreshed after a save (looked up when needed: the lists are
    // created after some of their dialogs).
    virtual FenetreListe* ListeAccueil() const = 0;
    // Binds the parameters of the insertion besides :nom.
    virtual void ParametresInsertion(RequeteSql&) {}
    // Empties the boxes after a save.
    virtual void ViderSaisie();
    void MajValider();

    // Rows below the name box, for dialogs with further boxes.
    QGridLayout* m_champs;

private:
    TextesAssistant m_textes;
};
