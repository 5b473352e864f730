#include "support/editeursinventaire.h"

#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "inventory/editeurinventaire.h"
#include "common/grille.h"
#include "common/listeavecediteur.h"
#include "reference/unit_recherchesql.h"

#include <QLineEdit>
#include <QPushButton>

namespace Soutien {

void DansEditeur(const EditeurDInventaire& e, const QString& nom, const std::function<void()>& f)
{
    DansListe(e.item, e.liste, [&] {
        DansDialogue(e.editeur, f, [&] {
            if (nom.isEmpty()) {
                e.liste->BitBtn1->click();
            } else {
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
    const int attendus = (refuse || !ouvert.isEmpty()) ? 2 : 3;
    QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT COUNT(*) FROM ") + e.table).toInt(),
             attendus);
    if (refuse)
        QCOMPARE(texteGarde, saisi.trimmed());
}

void VerifierNomVide(const EditeurDInventaire& e, const QString& nom)
{
    ExecuterPrincipal({QStringLiteral("INSERT INTO %1 (id,nom) VALUES (1,'%2')").arg(e.table, nom)});
    bool actif = true, ouvert = false;
    DansEditeur(e, nom, [&] {
        e.editeur->Edit1->setText(QStringLiteral("   "));
        e.editeur->Button1->click();
        actif = e.editeur->Button1->isEnabled();
        ouvert = e.editeur->isVisible();
    });
    QVERIFY(!actif);
    QVERIFY(ouvert);
    QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT nom FROM %1 WHERE id=1").arg(e.table))
                 .toString(),
             nom);
}

} // namespace Soutien
