// The routine editor: one routine with its texts, status, duration, ratings,
// picture, creator, internal technical sheet, files and links, on three tabs.
// It opens in creation, edition or consultation (read-only, "Retour"); a list
// that walks its rows reads AllerPrecedent / AllerSuivant once it has closed.
// Every save refreshes the routine list, whichever window opened the editor.
#pragma once

#include "common/fenetreedition.h"
#include "common/fichierlie.h"
#include "common/grilleliens.h"

#include <QList>
#include <QString>
#include <QVariant>

class GrilleTexte;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class ReferencesFiche;
class SelecteurTemps;
class QWidget;
class RequeteSql;
class BoiteImage;

class Teditiontour : public FenetreEdition {
    Q_OBJECT
public:
    Teditiontour();

    qint64 IdRoutine = 0;
    qint64 IdCreateur = 0;   // auteurs.id, 0 = none
    qint64 IdFiche = 0;      // fiches_techniques.id, 0 = none
    bool LiensModifies = false;
    // Set by the contact editor while it shows this window: the audience grid then
    // opens nothing (that contact editor is still showing underneath).
    bool DepuisContact = false;

    // Words for a web-search engine.
    QString TexteRecherche;

    void DefinirIdFiche(qint64 id) override { IdRoutine = id; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;   // "Informations générales"
    QWidget* TabSheet2 = nullptr;   // "Routine détaillée"
    QWidget* TabSheet3 = nullptr;   // "Compléments"

    QLineEdit* Edit1 = nullptr;     // nom
    QLineEdit* Edit6 = nullptr;     // creator's name (click: picker)
    QPushButton* BitBtn5 = nullptr; // clear the creator
    QPushButton* BitBtn27 = nullptr;  // web search on the name
    QPushButton* BitBtn26 = nullptr;  // web search on the creator
    QCheckBox* CheckBox1 = nullptr;   // isMaitrise
    QCheckBox* CheckBox2 = nullptr;   // isAtravailler
    QCheckBox* CheckBox3 = nullptr;   // isIdee
    QCheckBox* CheckBox4 = nullptr;   // isAbandon
    QCheckBox* CheckBox5 = nullptr;   // isCulture
    SelecteurTemps* DateTimePicker1 = nullptr;  // duree
    QSlider* TrackBar1 = nullptr;     // evaluation
    QSlider* TrackBar2 = nullptr;     // difficulte
    QLabel* Label9 = nullptr;
    QLabel* Label15 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // description
    QPlainTextEdit* Memo2 = nullptr;  // preparation
    QPlainTextEdit* Memo3 = nullptr;  // modus
    QPlainTextEdit* Memo4 = nullptr;  // remarques
    BoiteImage* Image1 = nullptr;

    QLineEdit* Edit9 = nullptr;       // demo
    QPushButton* BitBtn28 = nullptr;  // view the demonstration
    QPushButton* BitBtn29 = nullptr;  // assign a file
    QPushButton* BitBtn30 = nullptr;  // clear
    QPushButton* BitBtn31 = nullptr;  // enter a web address
    QLineEdit* Edit3 = nullptr;       // fiche_technique
    QPushButton* BitBtn13 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QLineEdit* Edit4 = nullptr;       // bande_son
    QPushButton* BitBtn14 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QLineEdit* Edit7 = nullptr;       // nom_fichier
    QPushButton* BitBtn17 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    QPushButton* BitBtn19 = nullptr;
    QLineEdit* Edit5 = nullptr;       // url
    QPushButton* BitBtn15 = nullptr;
    QLineEdit* Edit8 = nullptr;       // internal sheet's name (click: picker)
    QPushButton* BitBtn24 = nullptr;  // remove the sheet
    QPushButton* BitBtn25 = nullptr;  // the sheet as PDF
    QPushButton* Button3 = nullptr;   // "Générer un fichier RTF de la routine"

    GrilleTexte* StringGrid1 = nullptr;  // tags
    GrilleTexte* StringGrid2 = nullptr;  // equipment
    GrilleTexte* StringGrid3 = nullptr;  // documentation
    GrilleTexte* StringGrid4 = nullptr;  // audience
    GrilleTexte* StringGrid5 = nullptr;  // techniques
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn20 = nullptr;
    QPushButton* BitBtn21 = nullptr;

    // The four file columns: each keeps its stored value and resolved path.
    FichierLie Demo{nullptr};
    FichierLie FicheTechnique{nullptr};
    FichierLie BandeSon{nullptr};
    FichierLie NomFichier{nullptr};

    QMenu* PopupMenu1 = nullptr;
    QPushButton* Button1 = nullptr;   // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;   // "Annuler"

    void Button1Click();
    // The routine on screen as an RTF document.
    void Button3Click();
    void AfficherLiens();
    void EnregistrerLiens();

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // One link grid with its buttons and statements.
    struct Lien {
        GrilleTexte* grille;
        QPushButton* ajout;
        QPushButton* suppression;
        SqlLiens sql;
    };
    void Construire();
    void ChargerRoutine();
    void ChargerLiens();
    void ViderFiches();
    void Edit8Click();
    void BitBtn28Click();
    void BitBtn31Click();
    void BitBtn25Click();
    void StringGrid2DblClick();
    void StringGrid3DblClick();
    void StringGrid4DblClick();

    QList<Lien> m_liens;
    QList<QLineEdit*> m_edits;
    QList<QCheckBox*> m_cases;
    QList<QPlainTextEdit*> m_memos;
    ReferencesFiche* m_createur = nullptr;
};

extern Teditiontour* editiontour;
