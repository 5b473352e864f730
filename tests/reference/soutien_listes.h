// What the tests of the list windows share: opening a window from its menu item
// or its button, running a body inside it, and closing it one of three ways.
#pragma once

#include "support/soutien.h"

#include "common/grille.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace SoutienListes {

enum class Fermeture { Fermer, Echap, BarreDeTitre };

inline void FermerFenetre(QDialog* w, Fermeture f)
{
    switch (f) {
    case Fermeture::Fermer:
        Soutien::Trouver<QPushButton>(w, QStringLiteral("Button1"))->click();
        break;
    case Fermeture::Echap:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    case Fermeture::BarreDeTitre:
        w->close();
        break;
    }
}

// Opens the list window of menu item `item`, runs `corps` inside it, then closes it.
inline void DansListe(const QString& item, QDialog* w, const std::function<void()>& corps,
                      Fermeture f = Fermeture::Fermer)
{
    Soutien::DansProchaineFenetre([=] {
        corps();
        if (w->isVisible())
            FermerFenetre(w, f);
    });
    Soutien::Declencher(item);
}

// Runs `corps` inside the dialog `w` that `ouvrir` shows; a dialog still open
// afterwards is closed without saving.
inline void DansDialogue(QDialog* w, const std::function<void()>& corps, const std::function<void()>& ouvrir)
{
    Soutien::DansProchaineFenetre([=] {
        corps();
        if (w->isVisible())
            w->reject();
    });
    ouvrir();
}

// The cells of one column, from row 1 (the titles left out).
inline QStringList Colonne(const GrilleTexte* g, int col)
{
    QStringList l;
    for (int r = 1; r < g->RowCount(); ++r)
        l << g->Cells(col, r);
    return l;
}

} // namespace SoutienListes
