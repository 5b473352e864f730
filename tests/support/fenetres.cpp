/*
 * Helpers that open, fill and close the application's windows from tests, built on Scenario and
 * DansProchaineFenetre. DansListe and DansProchainDialogue register a body for the next window and
 * wrap it in a Fin guard. When the body ends, the guard rejects the listed child dialogs that are
 * still visible, then closes the window itself. DansDialogue, Choisir, DansLImport and Importer
 * are built on these. The grid readers skip row 0, the header row, and return cell text.
 */
#include "support/fenetres.h"

#include "support/soutien.h"

#include "common/fenetre.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "exchange/unit_import.h"
#include "reference/unit_recherchesql.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace Soutien {

void FermerFenetre(QDialog* w, Fermeture f)
{
    switch (f) {
    case Fermeture::Fermer:
        // "Fermer" means clicking the window's child named Button1.
        Trouver<QPushButton>(w, QStringLiteral("Button1"))->click();
        break;
    case Fermeture::Echap:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    case Fermeture::BarreDeTitre:
        w->close();
        break;
    case Fermeture::Rejet:
        w->reject();
        break;
    }
}

namespace {
// Closes, at the end of a scope, the windows a test body may have left open.
struct Fin {
    QList<QDialog*> filles;
    QDialog* fenetre;
    Fermeture comment;
    // Children are rejected before the window they belong to is closed; a window the body already
    // closed is skipped.
    ~Fin()
    {
        for (QDialog* d : filles)
            if (d->isVisible())
                d->reject();
        if (fenetre->isVisible())
            FermerFenetre(fenetre, comment);
    }
};
} // namespace

void DansListe(const QString& item, QDialog* liste, const std::function<void()>& corps, Fermeture f,
               const QList<QDialog*>& filles)
{
    // Captures by value, because the body is stored and runs after this call has returned.
    DansProchaineFenetre([=] {
        Fin fin{filles, liste, f};
        corps();
    });
    // The body is registered before the menu item is triggered, so it is in place when the window
    // opens.
    Declencher(item);
}

void DansProchainDialogue(QDialog* w, const std::function<void()>& corps, const QList<QDialog*>& filles)
{
    DansProchaineFenetre([=] {
        Fin fin{filles, w, Fermeture::Rejet};
        corps();
    });
}

void DansDialogue(QDialog* w, const std::function<void()>& corps, const std::function<void()>& ouvrir,
                  const QList<QDialog*>& filles)
{
    DansProchainDialogue(w, corps, filles);
    // ouvrir runs after registration, so the body goes to the dialog that ouvrir shows.
    ouvrir();
}

QStringList ResultatsParGenre(const GrilleTexte* g, int colonneType)
{
    QStringList lignes;
    for (const QStringList& l : Lignes(g))
        lignes << l.mid(1).join(QLatin1Char('|'));
    const auto genre = [colonneType](const QString& l) { return l.section(QLatin1Char('|'), colonneType - 1, colonneType - 1); };
    auto debut = lignes.begin();
    while (debut != lignes.end()) {
        const QString type = genre(*debut);
        auto fin = std::find_if(debut, lignes.end(), [&](const QString& l) { return genre(l) != type; });
        // Only consecutive rows of the same type are sorted. For the rows Bague/Materiel,
        // Livre/Documentation, Carnet/Documentation, Bague stays first and the two documents
        // become Carnet, then Livre.
        std::sort(debut, fin);
        debut = fin;
    }
    return lignes;
}

QStringList Colonne(const GrilleTexte* g, int col)
{
    QStringList l;
    // Starts at row 1 to skip the header row.
    for (int r = 1; r < g->RowCount(); ++r)
        l << g->Cells(col, r);
    return l;
}

QList<QStringList> Lignes(const GrilleTexte* g)
{
    QList<QStringList> lignes;
    for (int r = 1; r < g->RowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < g->ColCount(); ++c)
            cellules << g->Cells(c, r);
        lignes << cellules;
    }
    return lignes;
}

void DoubleCliquer(GrilleTexte* g, int ligne)
{
    // The model has no header row, so grid row `ligne` is model row ligne-1; column 1 is clicked.
    const QModelIndex i = g->model()->index(ligne - 1, 1);
    g->scrollTo(i);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
}

void ChoisirDansSelecteur(const QString& nom, SelecteurEnregistrement* selecteur)
{
    if (!selecteur)
        selecteur = recherchesql;
    GrilleTexte* g = selecteur->StringGrid1;
    // Every matching row is selected in turn, so the last match wins; with no match, the current
    // row stays and Button2 is still clicked.
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Cells(1, r) == nom)
            g->SetRow(r);
    selecteur->Button2->click();
}

void Choisir(const std::function<void()>& ouvrir, const QString& nom)
{
    DansDialogue(recherchesql, [nom] {
        if (nom.isEmpty())
            recherchesql->reject();
        else
            ChoisirDansSelecteur(nom);
    }, ouvrir);
}

void Taper(QWidget* w, const QString& texte)
{
    for (QChar c : texte) {
        // Key_unknown with the character as text makes the widget take each character as typed
        // input.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &appui);
        QApplication::sendEvent(w, &relache);
    }
}

void SurMessage(const std::function<void(TMyMessageForm*)>& f)
{
    // Runs on each recorded dialogue and calls f on every message form shown at that moment.
    Scenario::SurDialogue([f](const Scenario::AppelDialogue&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TMyMessageForm*>(w))
                f(form);
    });
}

void SurCaseDeSaisie(const std::function<void(QCheckBox*)>& f)
{
    SurMessage([f](TMyMessageForm* form) {
        if (auto* c = form->findChild<QCheckBox*>(QStringLiteral("CheckBoxSaisie")))
            f(c);
    });
}

void SurChaquePage(QWidget* fenetre, const std::function<void()>& f)
{
    // f runs once on the current page, then once per visible tab of each tab widget found. With
    // tabs of 3 and 2 visible pages, f runs 6 times.
    f();
    for (QTabWidget* onglets : fenetre->findChildren<QTabWidget*>()) {
        const int courant = onglets->currentIndex();
        for (int i = 0; i < onglets->count(); ++i) {
            if (!onglets->isTabVisible(i))
                continue;
            onglets->setCurrentIndex(i);
            f();
        }
        // Restores the tab that was current before the walk.
        onglets->setCurrentIndex(courant);
    }
}

QList<FenetreModale*> FenetresModales()
{
    QList<FenetreModale*> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FenetreModale*>(w))
            fenetres << f;
    // Sorted by object name so callers get a stable order.
    std::sort(fenetres.begin(), fenetres.end(),
              [](const FenetreModale* a, const FenetreModale* b) { return a->objectName() < b->objectName(); });
    return fenetres;
}

void CommeALaPremiereOuverture(FenetreModale* fenetre)
{
    // Only edition windows are reset, to creation mode without navigation; other windows are left
    // as they are.
    if (auto* editeur = qobject_cast<FenetreEdition*>(fenetre)) {
        editeur->DefinirModeCreation();
        editeur->SansNavigation();
    }
}

EtatImport EtatDeLImport()
{
    // Empty lines of the report are dropped.
    return {Import->Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts), Import->Edit1->text(),
            Import->Button2->isEnabled()};
}

void ChoisirAImporter(const QString& fichier)
{
    // The path is queued before Button3 opens the file chooser.
    Scenario::CheminSuivant(fichier);
    Import->Button3->click();
}

void DansLImport(const std::function<void()>& f)
{
    DansDialogue(Import, [&] {
        f();
        // Button1 runs after f, so the state Importer reads is captured before the window closes.
        Import->Button1->click();
    }, [] { Declencher(QStringLiteral("MenuItem61")); });
}

EtatImport Importer(const QString& fichier)
{
    EtatImport e;
    DansLImport([&] {
        ChoisirAImporter(fichier);
        Import->Button2->click();
        e = EtatDeLImport();
    });
    return e;
}

} // namespace Soutien
