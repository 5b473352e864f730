// The documentation editor: one book, e-book, DVD, tape, stream, file, lecture
// notes, video or leaflet, created, edited, or shown read-only, possibly while the
// caller walks its list with the two arrows.
#pragma once

#include "inventory/editeurinventaire.h"
#include "common/fichierlie.h"

#include <QString>
#include <memory>

class GrilleTexte;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class RequeteSql;

class TEditionmedia : public EditeurInventaire {
    Q_OBJECT
public:
    TEditionmedia();

    qint64 IdMedia = 0;
    void DefinirIdFiche(qint64 id) override { IdMedia = id; }
    qint64 IdAuteur = 0;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // "Informations générales"
    QWidget* TabSheet2 = nullptr;   // "Contenu"
    QWidget* TabSheet3 = nullptr;   // "Compléments"

    QLineEdit* Edit2 = nullptr;    // url
    QLineEdit* Edit3 = nullptr;    // linked file, as shown
    QLineEdit* Edit6 = nullptr;    // author's name
    QLineEdit* Edit7 = nullptr;    // annee_publication
    QLineEdit* Edit8 = nullptr;    // supplier's name
    QLineEdit* Edit9 = nullptr;    // storage place's name
    QLineEdit* Edit17 = nullptr;   // borrower's name
    QCheckBox* CheckBox1 = nullptr;   // isLivre
    QCheckBox* CheckBox2 = nullptr;   // isEbook
    QCheckBox* CheckBox3 = nullptr;   // isDVD
    QCheckBox* CheckBox4 = nullptr;   // isK7
    QCheckBox* CheckBox5 = nullptr;   // isStreaming
    QCheckBox* CheckBox6 = nullptr;   // isNotice
    QCheckBox* CheckBox7 = nullptr;   // isFichier
    QCheckBox* CheckBox8 = nullptr;   // isVideo
    QCheckBox* CheckBox9 = nullptr;   // isNotes
    QPlainTextEdit* Memo2 = nullptr;  // contenu
    QPlainTextEdit* Memo3 = nullptr;  // commentaire
    GrilleTexte* StringGrid5 = nullptr;   // techniques

    QPushButton* BitBtn20 = nullptr;   // add a technique
    QPushButton* BitBtn21 = nullptr;   // remove a technique
    QPushButton* BitBtn4 = nullptr;    // end the loan
    QPushButton* BitBtn5 = nullptr;    // clear the author
    QPushButton* BitBtn6 = nullptr;    // choose the file
    QPushButton* BitBtn7 = nullptr;    // view the supplier
    QPushButton* BitBtn8 = nullptr;    // clear the supplier
    QPushButton* BitBtn9 = nullptr;    // storage-place note
    QPushButton* BitBtn10 = nullptr;   // clear the storage place
    QPushButton* BitBtn11 = nullptr;   // view the borrower
    QPushButton* BitBtn12 = nullptr;   // visit the address
    QPushButton* BitBtn13 = nullptr;   // open the file
    QPushButton* BitBtn15 = nullptr;   // web search on the author
    QPushButton* BitBtn16 = nullptr;   // web search on the title

    // The linked file: its real path (CheminNomFichier) and what nom_fichier
    // stores (ValeurNomFichier), shown in Edit3.
    std::unique_ptr<FichierLie> Fichier;

    void CheckBox7Click();
    void BitBtn6Click();
    void Edit3DblClick();

protected:
    qint64& IdFiche() override { return IdMedia; }
    FenetreListe* ListeDeLaFiche() const override;
    void CopierFiche(RequeteSql& q) override;
    void LierFiche(RequeteSql& q) override;
    void PreparerMode() override;
};

extern TEditionmedia* Editionmedia;
