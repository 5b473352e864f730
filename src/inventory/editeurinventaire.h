// What the equipment and documentation editors share: a named record with its
// picture, description and tags, references to other records shown by name
// (supplier, storage place, borrower, ...), an optional linked file, and the
// web search on its words.
//
// Each editor builds its form through the helpers below, in its own order, and
// gives its table, its statements, its list and the copy of its columns:
//
//   TEditionmateriel() : EditeurInventaire(QStringLiteral("Editionmateriel"), kFiche, kTitres) {
//       CreerImage(this, "Cliquez pour ajouter une photo");
//       Edit1 = Boite(this, "Edit1", 255);
//       Memo1 = Memo(this, "Memo1");
//       StringGrid1 = GrilleLiee(this, "StringGrid1", "Balises", LiensBalises(1));
//       ...
//       LierReferences({{Edit6, "fournisseurs", 5, &IdFournisseur}, ...});
//       BrancherLiens(BitBtn1, BitBtn2, StringGrid1);
//       BrancherValidation();
//   }
//
// Every showing starts from empty boxes (PreparerMode), then a new record gets
// the next free id, or the record is loaded with its links: the columns both
// tables hold here (name, purchase date and value, supplier, storage place,
// borrower, description, picture), the editor's own through CopierFiche. "Valider"
// stores it through EnregistrerFiche (the shared columns bound here, the editor's
// own through LierFiche), then rewrites the links of every grid as one group when
// any of them changed.
#pragma once

#include "common/fenetreedition.h"
#include "common/grilleliens.h"
#include "common/referencesfiche.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class BoiteImage;
class FenetreListe;
class FichierLie;
class GrilleTexte;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class ReferencesFiche;
class RequeteSql;

class EditeurInventaire : public FenetreEdition {
    Q_OBJECT
public:
    qint64 IdFournisseur = 0;
    qint64 IdRangement = 0;
    qint64 IdPret = 0;   // the borrower, 0 = not lent
    bool LiensModifies = false;
    QString TexteRecherche;   // words handed to a search engine

    BoiteImage* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;        // nom
    QLineEdit* Edit4 = nullptr;        // date_achat
    QLineEdit* Edit5 = nullptr;        // valeur_achat
    QPlainTextEdit* Memo1 = nullptr;   // description
    GrilleTexte* StringGrid1 = nullptr;   // tags
    QPushButton* BitBtn1 = nullptr;    // add a tag
    QPushButton* BitBtn2 = nullptr;    // remove a tag
    QPushButton* BitBtn14 = nullptr;   // previous record
    QPushButton* BitBtn3 = nullptr;    // next record
    QPushButton* Button1 = nullptr;    // "Valider" / "Retour"
    QPushButton* Button2 = nullptr;    // "Annuler"
    QMenu* PopupMenu1 = nullptr;       // search engines

    void Button1Click();

protected:
    EditeurInventaire(const QString& nom, const FicheSql& fiche, const TitresFiche& titres);

    // The record's id column, as the editor keeps it.
    virtual qint64& IdFiche() = 0;
    // The list refreshed after a save (looked up then: the lists are created later).
    virtual FenetreListe* ListeDeLaFiche() const = 0;
    // Copies the loaded record's own columns into the boxes (the shared ones are copied already).
    virtual void CopierFiche(RequeteSql& q) = 0;
    // Binds the record's own fields for the save (neither the id nor the shared ones).
    virtual void LierFiche(RequeteSql& q) = 0;

    void FormShow() override;
    // What every showing starts from. Whatever the mode, nothing of the previous
    // record stays on screen: a record deleted meanwhile shows empty boxes.
    virtual void PreparerMode();
    // The names of the references, the linked file's state, and the arrows.
    void AfficherLiens();

    // ---- building the form: each piece is registered for the reset of a showing
    // A one-line box limited to `longueur` characters (none for 0).
    QLineEdit* Boite(QWidget* parent, const QString& nom, int longueur);
    QCheckBox* CaseACocher(QWidget* parent, const QString& nom, const QString& legende);
    QPlainTextEdit* Memo(QWidget* parent, const QString& nom);
    // A grid of linked records with the title `titre`, loaded and rewritten through `sql`.
    GrilleTexte* GrilleLiee(QWidget* parent, const QString& nom, const QString& titre, const SqlLiens& sql);
    // Image1, 230 x 230.
    void CreerImage(QWidget* parent, const QString& bulle);
    // Button1 ("Valider", greyed until the record has a name) and Button2 ("Annuler").
    void CreerValiderAnnuler();
    // BitBtn14 and BitBtn3: an arrow validates as "Valider" would.
    void CreerFlechesDuBas();
    void CreerMenuMoteurs();
    // The boxes showing references by name; their ids go back to 0 at each showing.
    void LierReferences(const QList<Reference>& references);
    // The linked file, emptied at each showing and checked whenever the names are.
    void LierFichier(FichierLie* fichier) { m_fichier = fichier; }

    // A row of widgets, the line edits taking the width.
    static QHBoxLayout* Ligne(std::initializer_list<QWidget*> widgets);
    // The arrows on the left, "Valider" and "Annuler" on the right.
    QHBoxLayout* BarreDuBas();

    // ---- handlers
    // Typing a name makes "Valider" usable or not; "Valider" and "Annuler".
    void BrancherValidation();
    // Adding and removing links in `grille` (registered by GrilleLiee); nothing on a read-only record.
    void BrancherLiens(QPushButton* ajout, QPushButton* retrait, GrilleTexte* grille);
    // Forgets the reference `id` (nothing on a read-only record).
    void BrancherOubli(QPushButton* bouton, qint64& id);
    // The search-engine menu on the words of `mots`.
    void BrancherRecherche(QPushButton* bouton, QLineEdit* mots);
    // The browser on the address typed in `adresse` (nothing when it is empty).
    void BrancherVisite(QPushButton* bouton, QLineEdit* adresse);
    // The supplier's record, the storage place's note (when `rangement` names one),
    // and the borrower's record, read-only.
    void BrancherVisionneuses(QPushButton* fournisseur, QPushButton* infosRangement, QLineEdit* rangement,
                              QPushButton* emprunteur);

    // ---- columns
    static QString Drapeau(const QCheckBox* c);
    // Each box ticked exactly when its column reads "1".
    static void ChargerDrapeaux(RequeteSql& q, std::initializer_list<std::pair<const char*, QCheckBox*>> drapeaux);

private:
    void Oublier(qint64& id);
    void CopierCommun(RequeteSql& q);
    void LierCommun(RequeteSql& q);
    void EnregistrerLiens();

    struct GrilleDeLiensFiche {
        GrilleTexte* grille;
        SqlLiens sql;
    };

    FicheSql m_fiche;
    TitresFiche m_titres;
    QList<QLineEdit*> m_edits;       // every one-line box of the form
    QList<QCheckBox*> m_cases;       // every check box of the form
    QList<QPlainTextEdit*> m_memos;
    QList<GrilleDeLiensFiche> m_grilles;
    QList<Reference> m_liensReferences;
    ReferencesFiche* m_references = nullptr;
    FichierLie* m_fichier = nullptr;
};
