// Base of the record editors: the caller sets one of the three modes (and, for the
// editors that walk a list, the navigation flags) before showing the window, and
// reads AllerPrecedent / AllerSuivant afterwards. The editors of a named record
// also share here their buttons per mode, the loading of the record, the form of
// plain text boxes and the "Valider" steps (duplicate name, save, list refresh).
//
// Editors that walk a list (equipment, documentation, routines):
//   - implement DefinirIdFiche (the walking loop of common/parcours.h sets the id
//     through it);
//   - build their arrow pair once with CreerFleches("BitBtn14", "BitBtn3", valider)
//     (the routine editor names them BitBtn22/BitBtn23); an arrow sets its flag and
//     then runs `valider` exactly as "Valider" would;
//   - call PreparerFleches() at the start of every showing (clears the out-flags,
//     and the in-flags in creation mode; hints per mode) and MontrerFleches() once
//     the record is loaded (each arrow shown and enabled exactly with its flag);
//   - save through EnregistrerFiche with their link rewrite as `apresValidation`:
//     record committed, query closed, window closed, links rewritten as their own
//     group, then the list refreshed on the same row.
#pragma once

#include "common/fenetre.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class FenetreListe;
class GrilleTexte;
class QTabWidget;
class QVBoxLayout;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RequeteSql;

// One line edit of a form, stored as text in one column.
struct ChampFiche {
    const char* composant;
    const char* legende;
    const char* colonne;
    int longueur;
};

// How a named record is stored.
struct FicheSql {
    QString table;
    QString messageDoublon;   // shown when another record already holds the name
    QString creation;         // INSERT
    QString modification;     // UPDATE ... WHERE id=:id
    bool idEnCreation = false;   // the INSERT stores the id worked out beforehand
    bool listeComplete = false;  // after a creation the list forgets its search, so that the record shows
};

struct TitresFiche {
    QString creation;
    QString edition;
    QString consultation;
};

class FenetreEdition : public FenetreModale {
    Q_OBJECT
public:
    explicit FenetreEdition(QWidget* parent = nullptr) : FenetreModale(parent) {}

    bool ModeCreation = false;
    bool ModeEdition = false;
    bool ModeConsultation = false;

    // Navigation through the caller's list (set by the caller, read when shown).
    bool APrecedent = false;
    bool ASuivant = false;
    // Left for the caller: open the previous or next record of its list.
    bool AllerPrecedent = false;
    bool AllerSuivant = false;

    void DefinirModeCreation() { ModeCreation = true; ModeEdition = false; ModeConsultation = false; }
    void DefinirModeEdition() { ModeCreation = false; ModeEdition = true; ModeConsultation = false; }
    void DefinirModeConsultation() { ModeCreation = false; ModeEdition = false; ModeConsultation = true; }
    void SansNavigation() { APrecedent = false; ASuivant = false; }

    // The record to show (its id column), as a caller that walks a list sets it.
    virtual void DefinirIdFiche(qint64 id) = 0;

    // The arrow pair made by CreerFleches (null in editors without one).
    QPushButton* FlechePrecedente() const { return m_flechePrecedente; }
    QPushButton* FlecheSuivante() const { return m_flecheSuivante; }

protected:
    // A column that receives the empty text must not receive NULL (a box never
    // typed into holds a null text).
    // "Valider" and "Annuler", or "Retour" alone on a read-only record; a new
    // record cannot be validated before it has a name. Sets the window's title.
    void MontrerBoutonsDuMode(QPushButton* valider, QPushButton* annuler, const TitresFiche& titres);

    // Under the content of `tout`: "Valider" then "Annuler" at the right (Annuler
    // leaves without saving); the window keeps the size of its content. Typing a
    // name makes "Valider" usable or not, except on a read-only record whose
    // "Retour" always is.
    void AjouterValiderAnnuler(QVBoxLayout* tout, QLineEdit* nom, QPushButton*& valider, QPushButton*& annuler);

    // Typing a name makes "Valider" usable or not, except on a read-only record
    // whose "Retour" always is; "Valider" runs `validation`; "Annuler" closes the
    // shared query and leaves without saving.
    void BrancherValiderAnnuler(QLineEdit* nom, QPushButton* valider, QPushButton* annuler,
                                std::function<void()> validation);

    // Reads record `id` of `table` through the shared query; `remplir` copies its
    // fields. The query is left closed.
    void ChargerFiche(const QString& table, qint64 id, const std::function<void(RequeteSql&)>& remplir);

    // Trims the name in `nom` and says whether a record of `table` may be stored
    // under it: not when it is empty (`valider` greys) nor when another record of
    // the table (any but `id` outside creation) holds it, letters A-Z in any case
    // (`messageDoublon` is shown). The shared query is left closed.
    bool NomEnregistrable(const QString& table, const QString& messageDoublon, qint64 id, QLineEdit* nom,
                          QPushButton* valider);

    // "Valider": trims the name, refuses an empty one (the button greys) or one that
    // another record of the table holds (letters A-Z in any case), then stores the
    // record through the shared query, commits, closes the window and refreshes
    // `liste`. `lier` binds every field but the id. Returns whether it was stored.
    // `apresValidation` (optional) runs once the record is committed and the window
    // closed, before the list refresh: the link rewrite, committed as its own group.
    bool EnregistrerFiche(const FicheSql& fiche, qint64 id, QLineEdit* nom, QPushButton* valider,
                          FenetreListe* liste, const std::function<void(RequeteSql&)>& lier,
                          const std::function<void()>& apresValidation = {});

    // The previous / next arrows, named `nomPrecedent` / `nomSuivant`; a press sets
    // AllerPrecedent / AllerSuivant and then runs `valider`. Hidden until shown by
    // MontrerFleches.
    void CreerFleches(const QString& nomPrecedent, const QString& nomSuivant, std::function<void()> valider);
    // Start of a showing: AllerPrecedent and AllerSuivant cleared (APrecedent and
    // ASuivant too in creation mode, where no arrow shows); hints "Valider et
    // afficher la fiche ..." or, read-only, "Afficher la fiche ...".
    void PreparerFleches();
    // Each arrow visible and enabled exactly when its in-flag is set.
    void MontrerFleches();

    // A form of line edits, one per field in order, each named after its component;
    // The box of the "site" column gets beside it the button `BitBtn15` that visits it.
    static QFormLayout* FormulaireDeChamps(QWidget* parent, std::span<const ChampFiche> champs,
                                           QList<QLineEdit*>& boites, QPushButton*& BitBtn15);
    static void RemplirChamps(RequeteSql& q, std::span<const ChampFiche> champs, const QList<QLineEdit*>& boites);
    // A grid of linked records: a hidden id column, then `titres`, across the width.
    static GrilleTexte* GrilleDeLiens(QWidget* parent, const QString& nom, const QStringList& titres);
    // Shows or hides (and enables or disables) the tabs holding `onglets`.
    static void MontrerOnglets(QTabWidget* pages, std::initializer_list<QWidget*> onglets, bool visibles);
    // A memo of a record: vertical scroll bar, the Tab key types a tab, font Arial.
    static QPlainTextEdit* MemoFiche(QWidget* parent, const QString& nom);
    // The picture button that opens the address typed beside it.
    static QPushButton* BoutonVisiterSite(QWidget* parent, const QString& nom, const QString& image);
    static void LierChamps(RequeteSql& q, std::span<const ChampFiche> champs, const QList<QLineEdit*>& boites);

private:
    QPushButton* m_flechePrecedente = nullptr;
    QPushButton* m_flecheSuivante = nullptr;
};
