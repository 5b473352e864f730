// The equipment editor: one prop or piece of equipment, created, edited, or shown
// read-only, possibly while the caller walks its list with the two arrows.
#pragma once

#include "common/fenetreedition.h"

#include <QString>

class BoiteImage;
class GrilleTexte;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class ReferencesFiche;
class RequeteSql;

class TEditionmateriel : public FenetreEdition {
    Q_OBJECT
public:
    TEditionmateriel();

    qint64 IdMateriel = 0;
    qint64 IdFournisseur = 0;
    qint64 IdRangement = 0;
    qint64 IdPret = 0;   // the borrower, 0 = not lent
    bool LiensModifies = false;
    QString TexteRecherche;   // words handed to a search engine

    void DefinirIdFiche(qint64 id) override { IdMateriel = id; }

    BoiteImage* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;   // nom
    QLineEdit* Edit2 = nullptr;   // designation
    QLineEdit* Edit3 = nullptr;   // quantite
    QLineEdit* Edit4 = nullptr;   // date_achat
    QLineEdit* Edit5 = nullptr;   // valeur_achat
    QLineEdit* Edit6 = nullptr;   // supplier's name
    QLineEdit* Edit7 = nullptr;   // storage place's name
    QLineEdit* Edit8 = nullptr;   // borrower's name
    QLineEdit* Edit9 = nullptr;   // url
    QCheckBox* CheckBox1 = nullptr;   // isConsommable
    QCheckBox* CheckBox2 = nullptr;   // isAcommander
    QCheckBox* CheckBox3 = nullptr;   // isHS
    QCheckBox* CheckBox4 = nullptr;   // isMaintenance
    QPlainTextEdit* Memo1 = nullptr;  // description
    GrilleTexte* StringGrid1 = nullptr;   // tags

    QPushButton* BitBtn1 = nullptr;    // add a tag
    QPushButton* BitBtn2 = nullptr;    // remove a tag
    QPushButton* BitBtn3 = nullptr;    // next record
    QPushButton* BitBtn4 = nullptr;    // end the loan
    QPushButton* BitBtn5 = nullptr;    // clear the supplier
    QPushButton* BitBtn6 = nullptr;    // clear the storage place
    QPushButton* BitBtn7 = nullptr;    // view the supplier
    QPushButton* BitBtn8 = nullptr;    // storage-place note
    QPushButton* BitBtn9 = nullptr;    // view the borrower
    QPushButton* BitBtn12 = nullptr;   // visit the address
    QPushButton* BitBtn14 = nullptr;   // previous record
    QPushButton* BitBtn15 = nullptr;   // web search on the designation
    QPushButton* BitBtn16 = nullptr;   // web search on the name
    QPushButton* Button1 = nullptr;    // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;    // "Annuler"
    QMenu* PopupMenu1 = nullptr;       // search engines

    void Button1Click();

protected:
    void FormShow() override;

private:
    void PreparerMode();
    void ChargerMateriel();
    void AfficherLiens();
    void EnregistrerLiens();
    void Oublier(qint64& id);
    void LierChamps(RequeteSql& q);

    QList<QLineEdit*> m_edits;
    QList<QCheckBox*> m_cases;
    ReferencesFiche* m_references = nullptr;
};

extern TEditionmateriel* Editionmateriel;
