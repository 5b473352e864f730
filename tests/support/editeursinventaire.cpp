/*
 * Drives an inventory editor from its list window and checks the name rules and the failed save
 * that the equipment and documentation editors share. DansEditeur nests the editor inside its
 * list: DansListe shows the list through its menu item, and DansDialogue then opens the editor
 * with the new-record or the edit button. On exit the editor is closed first, then the list. Each
 * check seeds e.table through ExecuterPrincipal, acts inside DansEditeur, then reads the
 * collection file back with LireValeur or Lire.
 */
#include "support/editeursinventaire.h"

#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "inventory/editeurinventaire.h"
#include "common/grille.h"
#include "common/listeavecediteur.h"
#include "reference/unit_recherchesql.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>

namespace Soutien {

void DansEditeur(const EditeurDInventaire& e, const QString& nom, const std::function<void()>& f)
{
    DansListe(e.item, e.liste, [&] {
        // The editor is opened only by the lambda passed to DansDialogue, after the body has been
        // registered to run in it.
        DansDialogue(e.editeur, f, [&] {
            if (nom.isEmpty()) {
                e.liste->BitBtn1->click();
            } else {
                // indexOf counts from 0 over the rows below the header, so the +1 gives the grid
                // row; row 1 holds the first listed name.
                e.liste->StringGrid1->SetRow(int(Colonne(e.liste->StringGrid1, 1).indexOf(nom)) + 1);
                e.liste->BitBtn3->click();
            }
        }, e.filles);
    }, Fermeture::Fermer, {recherchesql, e.editeur});
}

void VerifierNomEnDouble(const EditeurDInventaire& e, const QString& premier, const QString& ouvert,
                         const QString& saisi, bool refuse)
{
    ExecuterPrincipal({QStringLiteral("INSERT INTO %1 (id,nom) VALUES (1,'%2'),(2,'Épée')").arg(e.table, premier)});
    bool resteOuvert = false;
    QString texteGarde;
    DansEditeur(e, ouvert, [&] {
        e.editeur->Edit1->clear();
        Taper(e.editeur->Edit1, saisi);
        e.editeur->Button1->click();
        resteOuvert = e.editeur->isVisible();
        texteGarde = e.editeur->Edit1->text();
    });
    QCOMPARE(resteOuvert, refuse);
    const QList<Scenario::AppelDialogue> d = Scenario::Dialogues();
    QCOMPARE(!d.isEmpty() && d.last().texte == e.messageDoublon, refuse);
    // Two stored rows stay unless a new record is accepted; accepting one makes three. Renaming
    // the record `ouvert` never adds a row.
    const int attendus = (refuse || !ouvert.isEmpty()) ? 2 : 3;
    QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT COUNT(*) FROM ") + e.table).toInt(),
             attendus);
    if (refuse)
        QCOMPARE(texteGarde, saisi.trimmed());
}

void VerifierNomVide(const EditeurDInventaire& e, const QString& nom)
{
    // Seeds only record 1, so the editor opens on it by `nom` and its stored name can be checked
    // afterwards.
    ExecuterPrincipal({QStringLiteral("INSERT INTO %1 (id,nom) VALUES (1,'%2')").arg(e.table, nom)});
    bool actif = true, ouvert = false;
    DansEditeur(e, nom, [&] {
        e.editeur->Edit1->setText(QStringLiteral("   "));
        e.editeur->Button1->click();
        // Read while the editor is still open, before DansEditeur closes it.
        actif = e.editeur->Button1->isEnabled();
        ouvert = e.editeur->isVisible();
    });
    QVERIFY(!actif);
    QVERIFY(ouvert);
    QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT nom FROM %1 WHERE id=1").arg(e.table))
                 .toString(),
             nom);
}

void VerifierReecritureEnEchec(const EditeurDInventaire& e, int dest)
{
    const QString fichier = BaseCollection->FichierCollection;
    // The trigger aborts only an insert of a link to category 3 (Dés), so the links to Balles and
    // Cartes can be written but the new one cannot.
    ExecuterPrincipal({QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Balles'),(2,'Cartes'),(3,'Dés')"),
                       QStringLiteral("INSERT INTO %1 (id,nom) VALUES (7,'Jeu')").arg(e.table),
                       QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,%1,7),(2,%1,7)")
                           .arg(dest),
                       QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON lnk_categories WHEN NEW.id_categorie=3 "
                                      "BEGIN SELECT RAISE(ABORT,'refusé par le test'); END")});
    // Whatever fails below, the next test finds the collection open and writable.
    const auto rouvrir = qScopeGuard([&] {
        // FermerCollectionOuverte below empties FichierCollection, so on a normal run the guard
        // reopens the file through MenuItem3 using the saved path.
        if (BaseCollection->FichierCollection.isEmpty()) {
            Scenario::CheminSuivant(fichier);
            Declencher(QStringLiteral("MenuItem3"));
        }
        // The trigger is dropped whether or not the checks passed.
        ExecuterPrincipal({QStringLiteral("DROP TRIGGER IF EXISTS refus")});
    });
    DansEditeur(e, QStringLiteral("Jeu"), [&] {
        e.editeur->Edit1->setText(QStringLiteral("Jeu neuf"));
        e.editeur->StringGrid1->SetRow(1);   // Balles
        e.editeur->BitBtn2->click();
        Choisir([&] { e.editeur->BitBtn1->click(); }, QStringLiteral("Dés"));
        e.editeur->Button1->click();
    });
    QVERIFY(DernierDialogue().texte.contains(QStringLiteral("refusé par le test")));

    // "Fermer" commits whatever is pending: none of the rewrite may be among it.
    FermerCollectionOuverte();
    QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nom FROM %1 WHERE id=7").arg(e.table)).toString(),
             QStringLiteral("Jeu neuf"));
    // Balles is still linked and Dés is absent, so none of the link rewrite reached the file.
    QCOMPARE(Lire(fichier, QStringLiteral("SELECT id_categorie FROM lnk_categories WHERE dest=%1 AND id_dest=7 "
                                          "ORDER BY id_categorie")
                               .arg(dest)),
             (QList<QVariantList>{{1}, {2}}));
}

} // namespace Soutien
