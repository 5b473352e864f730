// The search-engine pop-up menu of the equipment, documentation and routine editors.
#pragma once

#include <QAction>
#include <QString>

class QMenu;

// A menu item whose caption comes from data: it is shown as it is stored, an "&"
// in it marking no keyboard shortcut.
class TMenuItemExtended : public QAction {
    Q_OBJECT
public:
    explicit TMenuItemExtended(const QString& caption, QObject* parent = nullptr)
        : QAction(QString(caption).replace(u'&', QStringLiteral("&&")), parent)
    {
    }
    QString UrlMoteur;
    qint64 Tag = 0;
};

// Fills `menu` from the active engines; a chosen engine searches for the text that
// the editor has put in `texteRecherche` and then empties it.
void RemplirMenuMoteurs(QMenu* menu, QString* texteRecherche);
void MoteurClick(QAction* item, QString* texteRecherche);
// The address opened for a template and words: every "[_SEARCH_]", in any letter
// case, replaced by the encoded words.
QString AdresseRecherche(const QString& modele, const QString& mots);
