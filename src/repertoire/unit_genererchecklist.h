// The checklist of a sequence as a PDF document: one line per routine and prop it
// needs, with the prop's storage place and an empty cell to tick.
#pragma once

#include "common/fenetre.h"

#include <QByteArray>
#include <QString>

class ReferencesFiche;
class QLineEdit;
class QPushButton;

// The document of sequence `idEnchainement` titled after `nom`: pages of 801 x 1128
// points, a header row and at most 14 record rows each; one page at least.
QByteArray DocumentChecklist(qint64 idEnchainement, const QString& nom);

class TGenererchecklist : public FenetreModale {
    Q_OBJECT
public:
    TGenererchecklist();

    qint64 IdEnchainement = 0;

    QLineEdit* Edit1 = nullptr;      // the sequence (a click chooses it)
    QPushButton* Button1 = nullptr;  // "Annuler"
    QPushButton* Button2 = nullptr;  // "Générer la checklist"

    void AfficherSelection();
    void Button1Click();
    void Button2Click();

protected:
    // The show only displays the choice: the close box keeps it for next time.
    void FormShow() override;
    // Escape is "Annuler", which forgets the choice.

private:
    ReferencesFiche* m_choix = nullptr;   // the sequence (Edit1), chosen by a click
};

extern TGenererchecklist* Genererchecklist;
