// One technique: its name, its creator and description, and (when it exists) the
// documents and routines that are linked to it.
#pragma once

#include "common/fenetreedition.h"

class GrilleTexte;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TEditiontechnique : public FenetreEdition {
    Q_OBJECT
public:
    TEditiontechnique();

    qint64 IdTechnique = 0;
    qint64 IdAuteur = 0;   // the creator being edited, 0 = none
    void DefinirIdFiche(qint64 id) override { IdTechnique = id; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;         // "Technique"
    QWidget* TabSheet2 = nullptr;         // "Documentations liées"
    QWidget* TabSheet3 = nullptr;         // "Routines liées"
    QLineEdit* Edit2 = nullptr;           // name
    QLineEdit* Edit6 = nullptr;           // creator (read-only; a click chooses)
    QPushButton* BitBtn5 = nullptr;       // clears the creator
    QPlainTextEdit* Memo1 = nullptr;      // description
    GrilleTexte* StringGrid5 = nullptr;   // linked documents
    GrilleTexte* StringGrid6 = nullptr;   // linked routines
    QPushButton* Button1 = nullptr;       // "Valider"
    QPushButton* Button2 = nullptr;       // "Annuler"

    void Button1Click();
    void Edit6Click();
    void BitBtn5Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void AfficherCreateur();
    void RemplirLiens(const QString& sql, qint64 id, GrilleTexte* grille);
    void RemplirDocumentations(qint64 id, GrilleTexte* grille);
    void RemplirRoutines(qint64 id, GrilleTexte* grille);
};

extern TEditiontechnique* Editiontechnique;
