// The main window: a full-window picture under the menu bar and the menus. The
// open collection (its file, folder and database objects) lives in
// collection/basecollection.h, which tells this window of every change.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>

#include "collection/basecollection.h"
#include <memory>

class VueImage;
class QAction;
class QMenu;

class TFormPrincipal : public QMainWindow {
    Q_OBJECT
public:
    TFormPrincipal();
    ~TFormPrincipal() override;

    VueImage* Image1 = nullptr;

    bool MiseAJourVerifiee = false;
    int NumeroFond = 0;   // which background picture (1..6) this run shows

    QAction* Item(const QString& nom) const;   // a menu item by its component name
    QMenu* Menu(const QString& nom) const;     // a menu by its component name

    // Collection states of the menus.
    void EtatCollectionOuverte();
    void EtatSansCollection();
    // Resets the collection state after a refused or failed open (menus untouched).
    void FermerCollection();
    // What the window shows when the collection is created, opened or closed.
    void ChangementCollection(TBaseCollection::Changement changement, const QString& nom);

    void MenuItem2Click();    // Nouvelle collection
    void MenuItem3Click();    // Ouvrir collection
    void MenuItem38Click();   // Fermer

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void CreerMenus();
    void BrancherMenus();
    void Brancher(const QString& item, std::function<void()> action);
    std::unique_ptr<TBaseCollection> m_base;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
};

extern TFormPrincipal* FormPrincipal;
