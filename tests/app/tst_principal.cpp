/*
 * Tests of the main window. Every test starts after Scenario::Activer, run by init. The tests
 * check the menu bar's entries in order and what is enabled before any collection is open. They
 * check that the background is one of six stored images and that the Ctrl key shows and hides the
 * mass-import item. The last test checks that an exception thrown from a connected handler becomes
 * a simple message and that later clicks still reach the handler.
 */
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/vueimage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace Soutien;

class TestPrincipal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so no test depends on dialogs or answers
    // queued by an earlier one.
    void init() { Scenario::Activer(); }

    void menusDansLOrdre()
    {
        // Each top-level menu comes first as "objectName:title", followed by its items, with
        // separators written as "-". Because this is one flat ordered list, adding, removing or
        // moving any entry anywhere fails the comparison.
        const QStringList attendu = {
            "MenuItem1:Fichier", "MenuItem2:Nouvelle collection", "MenuItem37:-", "MenuItem3:Ouvrir collection",
            "MenuItem38:Fermer", "N2:-", "MenuItem60:Exporter au format XML...", "MenuItem61:Importer depuis XML ...",
            "MenuItem39:-", "MenuItem4:Quitter",
            "MenuItem40:Recherche", "MenuItem41:Recherche par balise", "MenuItem42:Recherche par mot-clé",
            "MenuItem51:Recherche par technique", "MenuItem54:Recherche par auteur ou créateur", "MenuItem55:Recherche avancée",
            "MenuItem5:Environnement", "MenuItem7:Gestion des rangements", "MenuItem6:Gestion des balises",
            "MenuItem10:Gestion des auteurs et créateurs", "MenuItem50:Gestion des techniques", "MenuItem49:-",
            "MenuItem11:Gestion des fournisseurs", "MenuItem12:Gestion des contacts", "MenuItem47:-",
            "MenuItem48:Exportation des contacts", "N3:-", "MenuItem63:Gestion des moteurs de recherche",
            "MenuItem8:Matériel", "MenuItem9:Inventaire matériel", "MenuItem20:-", "MenuItem17:Visualisation par rangement",
            "MenuItem18:Etat des consommables", "MenuItem19:Liste des matériels à commander",
            "MenuItem23:Liste des matériels hors service", "MenuItem24:Liste des matériels en maintenance",
            "MenuItem21:Liste des matériels prêtés", "MenuItem22:Liste des matériels sans routine",
            "MenuItem57:Inventaire comptable", "N1:-", "MenuItem59:Import depuis CSV",
            "MenuItem13:Documentation", "MenuItem14:Ressources documentaires", "MenuItem25:-",
            "MenuItem35:Collection de liens internet", "MenuItem36:-", "MenuItem26:Liste des documentations prêtées",
            "MenuItem28:Liste globale des documents", "MenuItem27:Liste par type de documents",
            "MenuItem58:Inventaire comptable", "MenuItem52:-", "MenuItem56:Import depuis CSV", "MenuItem53:Import de masse",
            "MenuItem15:Routines", "MenuItem16:Liste des routines", "MenuItem45:-", "MenuItem46:Liste par type de routines",
            "MenuItem33:-", "MenuItem29:Liste des enchainements", "MenuItem30:Affecter un public à un enchainement",
            "MenuItem32:Tester un enchainement sur un public", "MenuItem34:-", "MenuItem31:Création de checklist",
            "MenuItem62:Création de fiches techniques", "MenuItem43:?", "MenuItem44:A propos ...",
        };
        QStringList lu;
        // Only one level is read: each top-level action and the actions of its menu. A nested
        // submenu would appear here as a single entry with its title.
        for (QAction* m : FormPrincipal->menuBar()->actions()) {
            lu << m->objectName() + u':' + m->text();
            for (QAction* a : m->menu()->actions())
                lu << a->objectName() + u':' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(lu, attendu);
        // The bar's own name is checked apart from the entries because lu holds only actions.
        QCOMPARE(FormPrincipal->menuBar()->objectName(), QStringLiteral("MainMenu1"));
    }

    void etatDeDepart()
    {
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis"));
        // With no collection open, the five menus that work on a collection are disabled through
        // their menu action. The create-collection test checks the reverse of every line here.
        for (const char* m : {"MenuItem40", "MenuItem5", "MenuItem8", "MenuItem13", "MenuItem15"})
            QVERIFY(!FormPrincipal->Menu(QString::fromUtf8(m))->menuAction()->isEnabled());
        for (const char* i : {"MenuItem38", "MenuItem60", "MenuItem61"})
            QVERIFY(!FormPrincipal->Item(QString::fromUtf8(i))->isEnabled());
        for (const char* i : {"MenuItem2", "MenuItem3", "MenuItem4", "MenuItem44"})
            QVERIFY(FormPrincipal->Item(QString::fromUtf8(i))->isEnabled());
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
    }

    void fondAuHasardParmiSix()
    {
        // NumeroFond must lie in 1..6, and the shown image must be the same size as the stored
        // "img<N>" for that number. Only the size is compared, not the pixels.
        QVERIFY(FormPrincipal->NumeroFond >= 1 && FormPrincipal->NumeroFond <= 6);
        QCOMPARE(FormPrincipal->Image1->Image().size(),
                 ImageEnregistree(QStringLiteral("img%1").arg(FormPrincipal->NumeroFond)).size());
        // All six backgrounds must load, not only the one picked in this run, because any of them
        // may be the one shown next time.
        for (int n = 1; n <= 6; ++n)
            QVERIFY(!ImageEnregistree(QStringLiteral("img%1").arg(n)).isNull());
        for (const char* nom : {"error", "info", "question", "search", "armoire", "nophoto", "nophoto-big", "arrow_left",
                                "arrow_left_disabled", "arrow_right", "arrow_right_disabled"})
            QVERIFY2(!ImageEnregistree(QString::fromUtf8(nom)).isNull(), nom);
        // The placeholder is kept as its file's bytes (stored as such in records).
        QVERIFY(OctetsImage(QStringLiteral("nophoto")).startsWith("\x89PNG"));
    }

    void ctrlMontreImportDeMasse()
    {
        QAction* separateur = FormPrincipal->Item(QStringLiteral("MenuItem52"));
        QAction* import = FormPrincipal->Item(QStringLiteral("MenuItem53"));
        // Before any key, the separator MenuItem52 shows and the import item does not. After Ctrl
        // is released, the separator is hidden as well, so both checks at the end are needed.
        QVERIFY(separateur->isVisible());
        QVERIFY(!import->isVisible());
        QTest::keyPress(FormPrincipal, Qt::Key_Control);
        QVERIFY(separateur->isVisible());
        QVERIFY(import->isVisible());
        QTest::keyRelease(FormPrincipal, Qt::Key_Control);
        QVERIFY(!separateur->isVisible());
        QVERIFY(!import->isVisible());
        QTest::keyPress(FormPrincipal, Qt::Key_Control);
        // Ctrl is never released here, so the hiding comes from A's release alone.
        QTest::keyClick(FormPrincipal, Qt::Key_A);   // any other key release hides it too
        QVERIFY(!import->isVisible());
    }

    void echecDansUnGestionnaire_messageSimpleEtLaBoucleContinue()
    {
        QPushButton b;
        // The handler throws on every click. The click still returns normally, and the exception's
        // text becomes a "simple" dialog.
        Sur(&b, &QPushButton::clicked, &b, [] { throw std::runtime_error("no such table: materiels"); });
        b.click();
        QCOMPARE(DernierDialogue().genre, QStringLiteral("simple"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("no such table: materiels"));
        b.click();
        // Two dialogs after two clicks show that the second click reached the handler again after
        // the first exception.
        QCOMPARE(Scenario::Dialogues().size(), 2);
    }
};

OMBRELIS_TEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
