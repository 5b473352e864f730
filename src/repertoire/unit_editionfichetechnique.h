// One technical sheet: its general data, the soundtracks it uses and its running
// order of cues ("séquences"), each cue stored as soon as the user leaves it.
#pragma once

#include "common/fenetreedition.h"

class GrilleTexte;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class SelecteurTemps;
class BoiteImage;

class TEditionfichetechnique : public FenetreEdition {
    Q_OBJECT
public:
    TEditionfichetechnique();

    qint64 IdFiche = 0;
    void DefinirIdFiche(qint64 id) override { IdFiche = id; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;            // "Informations générales"
    QWidget* TabSheet2 = nullptr;            // "Musiques utilisées"
    QWidget* TabSheet3 = nullptr;            // "Séquentiel"
    QLineEdit* Edit1 = nullptr;              // title
    SelecteurTemps* DateTimePicker1 = nullptr;   // installation
    SelecteurTemps* DateTimePicker2 = nullptr;   // removal
    SelecteurTemps* DateTimePicker3 = nullptr;   // duration of the act
    QLineEdit* Edit2 = nullptr;              // start-up order
    QPlainTextEdit* Memo1 = nullptr;         // remarks
    QPlainTextEdit* Memo2 = nullptr;         // constraints
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    GrilleTexte* StringGrid1 = nullptr;      // soundtracks
    QPushButton* BitBtn1 = nullptr;          // adds a soundtrack row
    QPushButton* BitBtn2 = nullptr;          // removes the selected row
    BoiteImage* Image1 = nullptr;            // the cue's picture (a click chooses one)
    QLineEdit* Edit3 = nullptr;              // the cue's name
    QPlainTextEdit* Memo3 = nullptr;         // event
    QPlainTextEdit* Memo4 = nullptr;         // light and effects
    QPlainTextEdit* Memo5 = nullptr;         // sound
    QLabel* Label14 = nullptr;               // "Séquence n / m"
    QPushButton* Button4 = nullptr;          // "<"
    QPushButton* Button5 = nullptr;          // ">"
    QPushButton* Button3 = nullptr;          // "Ajouter une séquence"
    QPushButton* Button7 = nullptr;          // "Insérer une séquence"
    QPushButton* BitBtn3 = nullptr;          // deletes the cue shown
    QPushButton* Button2 = nullptr;          // "Annuler"
    QPushButton* Button1 = nullptr;          // "Valider"
    QPushButton* Button6 = nullptr;          // "Exporter en PDF"

    // The state of the cue walk, read by the tests as the user reads Label14.
    qint64 IdSequence = 0;
    int NbSequences = 1;
    int NumeroSequence = 1;
    bool SequenceEnregistree = false;
    bool MusiquesModifiees = false;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;

public:
    // Every way out but "Valider" (Annuler, Escape, the close box) leaves as
    // "Annuler" does.
    void reject() override;

private:

private:
    bool EnregistrerFiche();
    void EnregistrerSequence();
    void EnregistrerMusiques();
    void AfficherSequence();
    void ChargerContenuFiche();
    void ViderSequence();
    void CommencerSequence(int numero);
    void MettreAJourLabel();
    void ReglerBoutonsSequence();
    void ReglerValidation();
    int TypeNumero() const;
};

extern TEditionfichetechnique* Editionfichetechnique;
