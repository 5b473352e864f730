// The main window: a full-window picture under the menu bar. It owns the one
// database connection, its transaction and the shared query, and knows which
// collection file is open.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class ConnexionSql;
class TransactionSql;
class RequeteSql;
class VueImage;
class QAction;
class QMenu;

class TFormPrincipal : public QMainWindow {
    Q_OBJECT
public:
    TFormPrincipal();
    ~TFormPrincipal() override;

    VueImage* Image1 = nullptr;
    ConnexionSql* SQLite3Connection1 = nullptr;
    TransactionSql* SQLTransaction1 = nullptr;
    RequeteSql* SQLQuery1 = nullptr;

    QString FichierCollection;
    QString DossierCollection;
    bool MiseAJourVerifiee = false;
    int NumeroFond = 0;   // which background picture (1..6) this run shows

    QAction* Item(const QString& nom) const;   // a menu item by its component name
    QMenu* Menu(const QString& nom) const;     // a menu by its component name

    // Collection states of the menus.
    void EtatCollectionOuverte();
    void EtatSansCollection();
    // Resets the collection state after a refused or failed open (menus untouched).
    void FermerCollection();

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
    std::unique_ptr<ConnexionSql> m_connexion;
    std::unique_ptr<TransactionSql> m_transaction;
    std::unique_ptr<RequeteSql> m_requete;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
};

extern TFormPrincipal* FormPrincipal;
