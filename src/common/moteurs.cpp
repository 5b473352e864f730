/*
 * Builds the search-engine menu from the active rows of the moteurs table and turns a chosen
 * engine into a browser search. Each item keeps its engine's address template; a click puts the
 * editor's pending text into it, opens the address, then empties the text, so the next click needs
 * new text.
 */
#include "common/moteurs.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/outils.h"

#include <QMenu>

QString AdresseRecherche(const QString& modele, const QString& mots)
{
    QString r = modele;
    // Example: template "q=[_search_]" with words "a b" gives "q=a%20b".
    r.replace(QStringLiteral("[_SEARCH_]"), EncoderURL(mots), Qt::CaseInsensitive);
    return r;
}

void MoteurClick(QAction* item, QString* texteRecherche)
{
    auto* moteur = qobject_cast<TMenuItemExtended*>(item);
    // An item that is not an engine, or no text to search, does nothing.
    if (!moteur || !texteRecherche || texteRecherche->isEmpty())
        return;
    OuvrirDansNavigateur(AdresseRecherche(moteur->UrlMoteur, *texteRecherche));
    texteRecherche->clear();
}

void RemplirMenuMoteurs(QMenu* menu, QString* texteRecherche)
{
    // The old items are removed and deleted so a refill never doubles them; their connections go
    // with them.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        delete a;
    }
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT COUNT(id) as nb from moteurs WHERE actif=1"));
    q.Open();
    // With no active engine a single item with Tag 0 and no connection is shown.
    if (q.ChampEntier(QStringLiteral("nb")) < 1) {
        auto* item = new TMenuItemExtended(QStringLiteral("** PAS DE MOTEURS ACTIFS **"), menu);
        item->Tag = 0;
        menu->addAction(item);
    } else {
        q.Close();
        q.SetSQL(QStringLiteral("SELECT id,nom,url FROM moteurs WHERE actif=1 ORDER By nom"));
        q.Open();
        while (!q.Eof()) {
            auto* item = new TMenuItemExtended(q.ChampTexte(QStringLiteral("nom")), menu);
            item->Tag = q.ChampEntier(QStringLiteral("id"));
            item->UrlMoteur = q.ChampTexte(QStringLiteral("url")).trimmed();
            // The lambda keeps the texteRecherche pointer, so that string must outlive the menu's
            // items.
            Sur(item, &QAction::triggered, menu, [item, texteRecherche] { MoteurClick(item, texteRecherche); });
            menu->addAction(item);
            q.Next();
        }
    }
    q.Close();
}
