// A double click on a row of a list edits that record, in every list that has an editor.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "common/fenetreedition.h"
#include "common/fenetreliste.h"
#include "common/grille.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_editionmoteurderecherche.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_gestionfournisseurs.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestiontechniques.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// One list window with its editor: item is the menu item opening the list, table the SQL table
// behind it, and editNom the object name of the editor's name box.
struct Cas {
    const char* item;
    // The windows are returned by lambdas that read the global pointers each time they are called,
    // not when the static list is built.
    std::function<FenetreListe*()> liste;
    std::function<FenetreEdition*()> editeur;
    const char* table;
    const char* editNom;
};

const QList<Cas>& cas()
{
    // Built on the first call and then reused; the data rows index into it.
    static const QList<Cas> c = {
        {"MenuItem11", [] { return Gestionfournisseurs; }, [] { return editfournisseur; }, "fournisseurs", "Edit1"},
        {"MenuItem12", [] { return Gestioncontacts; }, [] { return editioncontact; }, "contacts", "Edit2"},
        {"MenuItem50", [] { return Gestiontechniques; }, [] { return Editiontechnique; }, "techniques", "Edit2"},
        {"MenuItem35", [] { return Gestionliens; }, [] { return Editionlien; }, "bookmarks", "Edit1"},
        {"MenuItem63", [] { return Gestionmoteursderecherche; }, [] { return Editionmoteurderecherche; }, "moteurs", "Edit1"},
    };
    return c;
}
} // namespace

class TestDoubleClic : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;

private slots:
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void doubleClicModifieLaLigne_data()
    {
        QTest::addColumn<int>("n");
        // Each data row is named after its table and carries its index into cas().
        for (int i = 0; i < cas().size(); ++i)
            QTest::newRow(cas()[i].table) << i;
    }
    void doubleClicModifieLaLigne()
    {
        QFETCH(int, n);
        const Cas& k = cas()[n];
        const QString table = QString::fromUtf8(k.table);
        // Seeds two names that sort so that row 2 is 'Zzz double' (id 9) and row 1 is 'Aaa double'
        // (id 7).
        ExecuterPrincipal({QStringLiteral("DELETE FROM %1").arg(table),
                           QStringLiteral("INSERT INTO %1 (id, nom) VALUES (7, 'Aaa double')").arg(table),
                           QStringLiteral("INSERT INTO %1 (id, nom) VALUES (9, 'Zzz double')").arg(table)});
        FenetreListe* liste = k.liste();
        FenetreEdition* editeur = k.editeur();
        QString nomOuvert;
        bool edition = false;
        DansListe(QString::fromUtf8(k.item), liste, [&] {
            QCOMPARE(Colonne(liste->StringGrid1, 1).mid(0, 2), (QStringList{"Aaa double", "Zzz double"}));
            // Registered before the double click, so this callback runs once the editor opens; it
            // records the mode flags and the name shown.
            DansProchainDialogue(editeur, [&] {
                edition = editeur->ModeEdition && !editeur->ModeCreation && !editeur->ModeConsultation;
                nomOuvert = editeur->findChild<QLineEdit*>(QString::fromUtf8(k.editNom))->text();
            });
            DoubleCliquer(liste->StringGrid1, 2);
        }, Fermeture::Fermer, {editeur});
        QVERIFY(edition);
        // The editor must show row 2's record, which proves the double click targets the clicked
        // row rather than the first.
        QCOMPARE(nomOuvert, QStringLiteral("Zzz double"));
    }
};

OMBRELIS_TEST_MAIN(TestDoubleClic)
#include "tst_doubleclic.moc"
