// One sequence: its name, description, linked technical sheet and the ordered
// list of its routines with their total duration; the list as CSV and the linked
// sheet as PDF.
#pragma once

#include "common/fenetreedition.h"

class GrilleTexte;
class QLineEdit;
class QPushButton;

// The sum of durations written "h:m:s" (whole numbers, hours without limit), as
// "hh:mm:ss" with as many hour digits as needed. A duration of another shape
// throws, naming it.
QString SommeDurees(const QStringList& durees);

class TEditionenchainement : public FenetreEdition {
    Q_OBJECT
public:
    TEditionenchainement();

    qint64 IdEnchainement = 0;
    void DefinirIdFiche(qint64 id) override { IdEnchainement = id; }

    QLineEdit* Edit1 = nullptr;         // name
    QLineEdit* Edit2 = nullptr;         // description
    QLineEdit* Edit4 = nullptr;         // the linked sheet (a click chooses it)
    QLineEdit* Edit3 = nullptr;         // total duration
    GrilleTexte* StringGrid1 = nullptr; // id, name, creator, duration, order
    QPushButton* BitBtn1 = nullptr;     // add a routine
    QPushButton* BitBtn2 = nullptr;     // remove the selected routine
    QPushButton* BitBtn4 = nullptr;     // up
    QPushButton* BitBtn3 = nullptr;     // down
    QPushButton* BitBtn5 = nullptr;     // the linked sheet as PDF
    QPushButton* BitBtn6 = nullptr;     // no linked sheet
    QPushButton* Button3 = nullptr;     // "Exporter en CSV"
    QPushButton* Button1 = nullptr;     // "Valider"
    QPushButton* Button2 = nullptr;     // "Annuler"

    qint64 IdFiche = 0;
    bool RoutinesModifiees = false;

    void Button1Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void CalculerDureeTotale();
    // Shows the selected routine read-only.
    void StringGrid1DblClick();

    // Every way out but "Valider" writes nothing.
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void ChoisirFiche();
    void AfficherNomFiche();
    void EnregistrerRoutines();
    void Renumeroter();
    void Echanger(int ligne, int autre);
    bool ListeNonVide() const;
};

extern TEditionenchainement* Editionenchainement;
