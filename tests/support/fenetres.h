// Driving the program's windows from the tests: opening a window and running
// steps inside it, closing it one of its ways, reading a grid, typing any text,
// and acting on the check box of a prompt.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FenetreModale;
class GrilleTexte;
class QCheckBox;
class QDialog;
class QWidget;
class SelecteurEnregistrement;
class TMyMessageForm;

namespace Soutien {

enum class Fermeture { Fermer, Echap, BarreDeTitre, Rejet };

// "Fermer" is the window's Button1; Rejet leaves like "Annuler".
void FermerFenetre(QDialog* w, Fermeture f);

// Opens the list window `liste` of menu item `item` and runs `corps` inside it.
// Whatever `corps` does (a failed check returns early), the windows of `filles`
// (opened from the list) still showing are then rejected in order, and the list,
// if still showing, is closed through `f`: nothing is left open to hang the run.
void DansListe(const QString& item, QDialog* liste, const std::function<void()>& corps,
               Fermeture f = Fermeture::Fermer, const QList<QDialog*>& filles = {});

// Runs `corps` inside the dialog `w` when it next shows (the caller then opens it);
// afterwards the windows of `filles` still showing, then `w` itself, are closed
// without saving.
void DansProchainDialogue(QDialog* w, const std::function<void()>& corps, const QList<QDialog*>& filles = {});

// The same, for the dialog `w` that `ouvrir` shows; afterwards the windows of
// `filles` still showing, then `w` itself, are closed without saving.
void DansDialogue(QDialog* w, const std::function<void()>& corps, const std::function<void()>& ouvrir,
                  const QList<QDialog*>& filles = {});

// The cells of one column, from row 1 (the titles left out).
QStringList Colonne(const GrilleTexte* g, int col);
// Every row from row 1, each as its cells.
QList<QStringList> Lignes(const GrilleTexte* g);
// A search's result rows, each as its cells after the hidden id joined by "|"
// ("Nom|Auteur|Type"); the kinds (column `colonneType`) keep the order they come
// in, the rows of one kind, which come in the database's order, are sorted.
QStringList ResultatsParGenre(const GrilleTexte* g, int colonneType = 3);
// A double click on the visible column 1 of a record row (scrolled into view).
void DoubleCliquer(GrilleTexte* g, int ligne);

// In the record picker that shows (the general one unless `selecteur` is given):
// selects the row whose name (column 1) is `nom`, if any, and chooses it.
void ChoisirDansSelecteur(const QString& nom, SelecteurEnregistrement* selecteur = nullptr);
// Picks `nom` in the record picker that `ouvrir` opens; for an empty name the
// picker is left without a choice.
void Choisir(const std::function<void()>& ouvrir, const QString& nom);

// Key presses carrying their text, one character at a time: the test keyboard
// only knows the ASCII keys.
void Taper(QWidget* w, const QString& texte);

// On every next message dialog, runs `f` on it while it is shown (until
// Scenario::SurDialogue(nullptr)).
void SurMessage(const std::function<void(TMyMessageForm*)>& f);
// On every next message dialog that holds the prompt's check box, runs `f` on it
// (until Scenario::SurDialogue(nullptr)).
void SurCaseDeSaisie(const std::function<void(QCheckBox*)>& f);

// Runs `f` on `fenetre` as it stands, then once more on each shown page of each of
// its tab controls, whose pages are then as they were.
void SurChaquePage(QWidget* fenetre, const std::function<void()>& f);

// The import window (Import) as the user sees it: the lines of its log, the file it
// shows as chosen, whether "Importer" is enabled.
struct EtatImport {
    QStringList journal;
    QString edit1;
    bool importer = false;
};
EtatImport EtatDeLImport();
// Chooses `fichier` in the import window through "Choisir ...".
void ChoisirAImporter(const QString& fichier);
// Opens the import window from the menu and runs `f` inside; the window is then left by "Fermer".
void DansLImport(const std::function<void()>& f);
// Chooses and imports `fichier` with the window's current boxes; the window's state afterwards.
EtatImport Importer(const QString& fichier);

// Every window of the program but the main window, in the order of their names.
QList<FenetreModale*> FenetresModales();
// Sets `fenetre` to show as a user first sees it: an editor as for a new record,
// without walking; other windows as they are.
void CommeALaPremiereOuverture(FenetreModale* fenetre);

} // namespace Soutien
