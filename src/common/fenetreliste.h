// What every list window of the program shares: the search text and its prompt,
// the refresh that keeps the selected row, the deletion's row afterwards, and
// closing by "Fermer"/Escape (which forgets the search) versus the title bar
// (which keeps it for the next showing).
#pragma once

#include "common/fenetre.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class GrilleTexte;
class QPushButton;
class RequeteSql;

class FenetreListe : public FenetreModale {
    Q_OBJECT
public:
    explicit FenetreListe(QWidget* parent = nullptr);

    GrilleTexte* StringGrid1 = nullptr;
    QString TexteRecherche;

    // Refills the grid from the database (each list has its own statements).
    virtual void RemplirGrille() = 0;

    // Refill after a change made elsewhere, keeping the selected row.
    void RafraichirEnGardantLaLigne();
    // The search prompt with the list's own question; refills and keeps the row
    // (limited to the last row).
    void DemanderRecherche(const QString& question);
    // The same prompt with a panel of the list's own width around a narrower edit box.
    void DemanderRecherche(const QString& question, int largeurPanneau, int largeurSaisie);
    // The short search prompt (a lone edit box, no panel): refills without
    // restoring the selected row.
    void DemanderRechercheCourte(const QString& question);
    // The same prompt whose panel also holds a check box under the edit box (the
    // search then also covers another column): on "Rechercher" `etendue` receives
    // the box's state, on any other answer it keeps its value. The panel, the edit
    // box and the check box take the widths given (300/280/250 for the equipment,
    // 440/380/380 for the documentation and the routines).
    void DemanderRechercheEtendue(const QString& question, const QString& libelleCase, bool& etendue,
                                  int largeurPanneau = 300, int largeurEdit = 280, int largeurCase = 250);
    // After a deletion: refill and select the row above the deleted one.
    void RafraichirApresSuppression();
    // "Fermer" and Escape.
    void Fermer();
    // Whether "Fermer" forgets the search text. Lists whose menu item empties the
    // search before showing them keep it instead.
    bool FermerOublieLaRecherche = true;

protected:
    void FormShow() override;
    // A hidden list gives its rows' memory back: it refills whenever it is shown.
    // Read its grid while it shows (a refill while hidden, as an editor's refresh
    // of its home list, holds the rows until the list is next shown and closed).
    void hideEvent(QHideEvent* e) override;
    // Sets up "Fermer" as the button that closes and forgets the search.
    void BrancherFermer(QPushButton* bouton);

    // Building blocks of the lists' windows.
    // StringGrid1 with these column titles, sorted by a click on a title; with
    // `idCache` the first column holds the hidden record id.
    void CreerGrille(const QStringList& titres, bool idCache);
    // "Button1", the "Fermer" button, already set up by BrancherFermer.
    QPushButton* CreerFermer();
    // The grid on top (with `sousGrille`, if any, right under it), then one row
    // with the buttons on the left and "Fermer" on the right.
    void DisposerBarreEnBas(const QList<QWidget*>& boutons, QWidget* fermer, QWidget* sousGrille = nullptr);
    // The grid with the buttons in a column at its right, `sousGrille` under the
    // grid, then one row with `enBas` on the left and "Fermer" on the right.
    void DisposerColonneADroite(const QList<QWidget*>& boutons, QWidget* fermer, QWidget* sousGrille, QWidget* enBas);
    // The buttons on top, the grid, then "Fermer" alone at the bottom right.
    void DisposerBarreEnHaut(const QList<QWidget*>& boutons, QWidget* fermer);

    // Opens the shared query on `tout` when there is no search text, otherwise on
    // `filtre` with :clausewhere bound to the text between two "%".
    RequeteSql& OuvrirSelonRecherche(const QString& tout, const QString& filtre);
    // RemplirGrille's usual body: the query above, then the grid filled with
    // `champs`. Returns the number of records shown.
    int RemplirSelonRecherche(const QString& tout, const QString& filtre, const QStringList& champs);
    // Runs one writing statement on the shared query with its single parameter
    // bound, and commits it.
    void ExecuterEtValider(const QString& sql, const QString& parametre, const QVariant& valeur);
    // Refill keeping the selected row, or the last one when the list got shorter.
    void RafraichirEnGardantLaLigneOuLaDerniere();

private:
    // The search prompt's dialog around `saisie`: true on "Rechercher".
    bool PoserRecherche(const QString& question, QWidget* saisie);
    void OrdreDeTabulation(const QList<QWidget*>& boutons, QWidget* fermer);
};
