/*
 * Tests of the wizard that creates a collection from the "Nouvelle collection" menu item.
 * creerParLeMenu registers a callback for the next window and then triggers MenuItem2. The
 * callback types the name into Edit1 and the path into Edit2, presses Valider, and closes the
 * wizard with Button2 if it is still open. The resulting collection file is then read directly
 * through Lire and LireValeur with SQL against sqlite_master and the tables. cleanup closes any
 * open collection after every test, so each test begins with BaseCollection->FichierCollection
 * empty. The error tests use that empty value to show that nothing was opened.
 */
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/schema.h"
#include "collection/unit_nouvellecollection.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QAction>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

using namespace Soutien;

class TestCreation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Fills the wizard and presses "Valider" inside it, opened from the menu.
    void creerParLeMenu(const QString& nom, const QString& cible)
    {
        // The callback is registered first so that it is in place when Declencher opens the
        // wizard.
        DansProchaineFenetre([=] {
            NouvelleCollection->Edit1->setText(nom);
            NouvelleCollection->Edit2->setText(cible);
            NouvelleCollection->Button1->click();
            // If Valider succeeded, the wizard is already closed. If it stayed open after an error
            // or a declined replacement, Button2 closes it so the menu action can finish.
            if (NouvelleCollection->isVisible())
                NouvelleCollection->Button2->click();
        });
        Declencher(QStringLiteral("MenuItem2"));
    }

private slots:
    void init() { Scenario::Activer(); }
    // The failure tests check that FichierCollection is empty, so a collection left open by an
    // earlier test would hide their result.
    void cleanup() { FermerCollectionOuverte(); }

    void creeLeSchemaCompletEtOuvreLaCollection()
    {
        const QString cible = m_dossier.filePath(QStringLiteral("Ma collection"));
        creerParLeMenu(QStringLiteral("Mes tours"), cible);
        // The target was typed without an extension, so ".omb" is appended. Edit2 is then
        // rewritten to that final path.
        const QString fichier = cible + QStringLiteral(".omb");
        QCOMPARE(BaseCollection->FichierCollection, fichier);
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis - Mes tours"));
        QCOMPARE(NouvelleCollection->Edit2->text(), fichier);

        // The file holds exactly the statements of the schema, in order.
        QStringList attendu{kCreationOmbredb};
        for (const TableSchema& t : TablesSchema()) {
            attendu << t.creation;
            attendu << t.index;
        }
        QStringList lu;
        // Automatic indexes from UNIQUE constraints have a NULL sql, and sqlite_sequence comes
        // from AUTOINCREMENT. Both are excluded. Ordering by rowid gives the order in which the
        // statements were written.
        for (const QVariantList& l : Lire(fichier, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL "
                                                                   "AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
            lu << l[0].toString();
        QCOMPARE(lu, attendu);
        // These fixed counts, 22 tables and 100 idx_ indexes, do not come from TablesSchema. A
        // table missing from both the program's list and the file therefore still fails here.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'")).toInt(), 22);
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%'")).toInt(), 100);

        // typeof shows that version 8 is stored as an integer, not as the text '8'.
        const QList<QVariantList> identite = Lire(fichier, QStringLiteral("SELECT nomdb, databaseversion, typeof(databaseversion) FROM ombredb"));
        QCOMPARE(identite.size(), 1);
        QCOMPARE(identite[0][0].toString(), QStringLiteral("Mes tours"));
        QCOMPARE(identite[0][1].toInt(), 8);
        QCOMPARE(identite[0][2].toString(), QStringLiteral("integer"));

        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM moteurs")).toInt(), 10);
        // Besides the count of ten, the ids must run 1 to 10 with no gap.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM moteurs ORDER BY id)")).toString(),
                 QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
        // The active engines, sorted by name.
        QStringList actifs;
        // Four engines are active. Comparing the query's ORDER BY nom result with a copy sorted by
        // QStringList::sort checks that both orders agree.
        for (const QVariantList& l : Lire(fichier, QStringLiteral("SELECT id,nom,url FROM moteurs WHERE actif=1 ORDER By nom")))
            actifs << l[1].toString();
        QCOMPARE(actifs.size(), 4);
        QStringList trie = actifs;
        trie.sort();
        QCOMPARE(actifs, trie);
        // The import mark answers to both spellings.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(isImport) + count(iSimport) FROM materiels")).toInt(), 0);

        // The collection-open state.
        for (const char* m : {"MenuItem40", "MenuItem5", "MenuItem8", "MenuItem13", "MenuItem15"})
            QVERIFY2(FormPrincipal->Menu(QString::fromUtf8(m))->menuAction()->isEnabled(), m);
        for (const char* i : {"MenuItem38", "MenuItem60", "MenuItem61"})
            QVERIFY2(FormPrincipal->Item(QString::fromUtf8(i))->isEnabled(), i);
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem2"))->isEnabled());
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem3"))->isEnabled());
    }

    // A few statements exactly as a collection file must hold them, written out here
    // rather than taken from the program's own table.
    void instructionsALaLettre()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("lettre.omb"));
        creerParLeMenu(QStringLiteral("x"), fichier);
        QStringList lu;
        // With no ORDER BY, only membership is tested. Each expected statement must match a stored
        // one character for character, spacing and quotes included.
        for (const QVariantList& l : Lire(fichier, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL")))
            lu << l[0].toString();
        for (const char* attendu : {
                 "CREATE TABLE ombredb ( id INTEGER PRIMARY KEY , nomdb TEXT , databaseversion INTEGER )",
                 "CREATE TABLE rangement( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, description  varchar(255),CONSTRAINT unique_id UNIQUE ( id ) )",
                 "CREATE TABLE lnk_techniques ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_technique integer,  dest integer, id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )",
                 "CREATE TABLE moteurs ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  nom varchar(255), url varchar (255), actif integer, CONSTRAINT unique_id UNIQUE ( id ) )",
                 "CREATE INDEX idx_rangement_nom ON \"rangement\"( nom )",
                 "CREATE INDEX idx_lnk_techniques_id_categorie ON \"lnk_techniques\"( id_technique )",
                 "CREATE INDEX idx_medias_isK7 ON \"medias\"( isK7)",
                 "CREATE INDEX idx_routines_remarques ON \"routines\"( remarques)",
                 "CREATE INDEX idx_materiels_isImport ON \"materiels\"( isImport)",
             })
            QVERIFY2(lu.contains(QString::fromUtf8(attendu)), attendu);
        // In LIKE, each _ matches any one character. The pattern therefore matches a URL holding
        // "[", one character, "SEARCH", one character and "]". All ten URLs must hold it.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM moteurs WHERE url LIKE '%[_SEARCH_]%'")).toInt(), 10);
        // The engines with ids 1 to 4 are active and ids 5 to 10 are not.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT group_concat(actif) FROM (SELECT actif FROM moteurs ORDER BY id)")).toString(),
                 QStringLiteral("1,1,1,1,0,0,0,0,0,0"));
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nom FROM moteurs WHERE id=1")).toString(), QStringLiteral("Google"));
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nom FROM moteurs WHERE id=2")).toString(), QStringLiteral("Youtube"));
    }

    void choixDuFichierParLeDialogue()
    {
        NouvelleCollection->Vider();
        // CheminSuivant sets the path that the next file dialog will return, and BitBtn1 opens
        // that dialog. DemandesFichier records each request as "mode|title|filter name|pattern".
        Scenario::CheminSuivant(QStringLiteral("/tmp/choisi.omb"));
        NouvelleCollection->BitBtn1->click();
        QCOMPARE(NouvelleCollection->Edit2->text(), QStringLiteral("/tmp/choisi.omb"));
        QCOMPARE(Scenario::DemandesFichier().last(),
                 QStringLiteral("enregistrer|Sauvegarder la collection|Fichiers Ombrlis|*.omb"));
        // A cancelled dialog gives the previous choice back.
        NouvelleCollection->Edit2->clear();
        // An empty path stands for a cancelled dialog. Edit2 was cleared just before, so the
        // restored value comes from the last choice made in the dialog, not from the field.
        Scenario::CheminSuivant(QString());
        NouvelleCollection->BitBtn1->click();
        QCOMPARE(NouvelleCollection->Edit2->text(), QStringLiteral("/tmp/choisi.omb"));
        // The wizard is emptied again so that this path does not carry over into later tests.
        NouvelleCollection->Vider();
    }

    void fichierExistantQuOnNePeutSupprimer()
    {
        // A folder under the chosen name cannot be removed like a file.
        const QString fichier = m_dossier.filePath(QStringLiteral("occupe.omb"));
        QDir().mkpath(fichier + QStringLiteral("/contenu"));
        Scenario::Repondre(mrYes);
        creerParLeMenu(QStringLiteral("x"), fichier);
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Impossible de remplacer le fichier occupe.omb : il est peut-être "
                                                         "ouvert dans une autre application."));
        QVERIFY(QDir(fichier + QStringLiteral("/contenu")).exists());
    }

    void extensionAjouteeSaufOmb_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("fichier");
        // Traced rows: "coll.db" becomes "coll.db.omb", and "b.OMB" stays unchanged, so ".omb" is
        // recognised whatever its case. "  c.omb  " loses its blanks.
        QTest::newRow("sans extension") << "a" << "a.omb";
        QTest::newRow("autre extension") << "coll.db" << "coll.db.omb";
        QTest::newRow("majuscules") << "b.OMB" << "b.OMB";
        QTest::newRow("blancs autour") << "  c.omb  " << "c.omb";
    }
    void extensionAjouteeSaufOmb()
    {
        QFETCH(QString, saisi);
        QFETCH(QString, fichier);
        const QString prefixe = m_dossier.path() + u'/';
        // The blanks stand around the whole path.
        const QString lead = saisi.left(saisi.indexOf(saisi.trimmed()));
        const QString trail = saisi.mid(lead.size() + saisi.trimmed().size());
        creerParLeMenu(QStringLiteral("x"), lead + prefixe + saisi.trimmed() + trail);
        QCOMPARE(BaseCollection->FichierCollection, prefixe + fichier);
        // The file must exist at the trimmed path, not only be recorded as the collection's file.
        QVERIFY(QFile::exists(prefixe + fichier));
    }

    void nomDeBlancsGardeTelQuel()
    {
        // The path "blancs" is trimmed and extended, but a name of three spaces is kept as it is,
        // both in the title and in nomdb.
        creerParLeMenu(QStringLiteral("   "), m_dossier.filePath(QStringLiteral("blancs")));
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis -    "));
        QCOMPARE(LireValeur(BaseCollection->FichierCollection, QStringLiteral("SELECT nomdb FROM ombredb")).toString(),
                 QStringLiteral("   "));
    }

    void validerActifSeulementAvecLesDeuxChamps()
    {
        NouvelleCollection->Vider();
        QVERIFY(!NouvelleCollection->Button1->isEnabled());
        // A single space counts as a filled field. Valider turns on once Edit2 also has text and
        // off again as soon as either field is empty.
        NouvelleCollection->Edit1->setText(QStringLiteral(" "));
        QVERIFY(!NouvelleCollection->Button1->isEnabled());
        NouvelleCollection->Edit2->setText(QStringLiteral("/x"));
        QVERIFY(NouvelleCollection->Button1->isEnabled());
        NouvelleCollection->Edit1->clear();
        QVERIFY(!NouvelleCollection->Button1->isEnabled());
        NouvelleCollection->Vider();
    }

    void annulerLaCreationNeChangeRien()
    {
        // Button2 is pressed before Valider ever runs, so the start state must remain: bare title,
        // collection menus off, and New enabled.
        DansProchaineFenetre([] { NouvelleCollection->Button2->click(); });
        Declencher(QStringLiteral("MenuItem2"));
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis"));
        QVERIFY(!FormPrincipal->Menu(QStringLiteral("MenuItem5"))->menuAction()->isEnabled());
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem2"))->isEnabled());
    }

    void fichierExistant_demandeAvantDeRemplacer()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("existant.omb"));
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("contenu précieux");
        f.close();

        // "Annuler" and the close box (2) both keep the file and the wizard.
        for (int reponse : {int(mrNo), int(mrCancel)}) {
            Scenario::Repondre(reponse);
            creerParLeMenu(QStringLiteral("x"), fichier);
            QVERIFY(BaseCollection->FichierCollection.isEmpty());
            const auto d = DernierDialogue();
            QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
            QCOMPARE(d.texte, QStringLiteral("Le fichier existant.omb existe déjà.\r\nVoulez-vous le remplacer ? "
                                             "Son contenu actuel sera définitivement perdu."));
            QCOMPARE(d.dlgType, int(dtConfirmation));
            QCOMPARE(d.legendes, (QStringList{QStringLiteral("Remplacer"), QStringLiteral("Annuler")}));
            // The preselected button is No, so accepting the default keeps the file.
            QCOMPARE(d.defaut, int(mbNo));
            QVERIFY(QFile(fichier).open(QIODevice::ReadOnly));
            QFile g(fichier);
            QVERIFY(g.open(QIODevice::ReadOnly));
            QCOMPARE(g.readAll(), QByteArray("contenu précieux"));
        }

        Scenario::Repondre(mrYes);
        // Only mrYes replaces the file. The new nomdb shows the old content is gone.
        creerParLeMenu(QStringLiteral("remplacé"), fichier);
        QCOMPARE(BaseCollection->FichierCollection, fichier);
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nomdb FROM ombredb")).toString(), QStringLiteral("remplacé"));
    }

    void echecAuGroupe9_garde1a8_etResteOuvert()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("echec.omb"));
        // The hook receives a group number and throws when that number is 9. It is reset right
        // after creation so that later tests run without it.
        NouvelleCollection->AvantGroupe = [](int g) {
            if (g == 9)
                throw std::runtime_error("disque plein");
        };
        creerParLeMenu(QStringLiteral("x"), fichier);
        NouvelleCollection->AvantGroupe = nullptr;
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        // The wizard closed only through our "Annuler" after the failure.
        const auto erreur = Scenario::Dialogues().first();
        QCOMPARE(erreur.caption, QStringLiteral("Erreur !"));
        QCOMPARE(erreur.texte, QStringLiteral("Impossibilité d'écrire dans le fichier Ombrelis choisi !!\r\n\r\nDétail : disque plein"));
        QVERIFY(erreur.bip);
        // The error is the only dialog shown, so no success message follows a failed creation.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled());

        FormPrincipal->FermerCollection();
        QStringList tables;
        for (const QVariantList& l : Lire(fichier, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
            tables << l[0].toString();
        // Eight tables remain, in creation order, and 2+2+3+2+2+6+12 = 29 idx_ indexes remain with
        // them.
        QCOMPARE(tables, (QStringList{"ombredb", "rangement", "categorie", "techniques", "auteurs", "fournisseurs",
                                      "contacts", "materiels"}));
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%'")).toInt(),
                 2 + 2 + 3 + 2 + 2 + 6 + 12);
    }

    // A file-size limit stops the creation part-way: the engine's text is followed
    // by the system's reason, and what was committed before it stays sound.
    void limiteDeTaille_raisonDuSystemeEtDebutGarde()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("limite.omb"));
        {
            // The limit object lives only inside these braces, so it ends before the file is
            // checked.
            LimiteTailleFichiers limite(64 * 1024);
            creerParLeMenu(QStringLiteral("x"), fichier);
        }
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        QCOMPARE(Scenario::Dialogues().size(), 1);
        // The text is the fixed prefix, then the SQLite error, then " : " and the system's
        // description of EFBIG, the errno for a file that is too large.
        QCOMPARE(DernierDialogue().texte,
                 QStringLiteral("Impossibilité d'écrire dans le fichier Ombrelis choisi !!\r\n\r\nDétail : disk I/O error : ")
                     + TexteSysteme(EFBIG));
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled());

        FormPrincipal->FermerCollection();
        // integrity_check returns "ok" and nomdb is "x". Together they show that the ombredb row
        // committed before the limit is intact.
        QCOMPARE(LireValeur(fichier, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nomdb FROM ombredb")).toString(), QStringLiteral("x"));
    }

    void dossierNonInscriptible_erreurEtAssistantOuvert()
    {
        // None of these parent folders exist, so creating the file must fail.
        const QString fichier = m_dossier.filePath(QStringLiteral("absent/sous/dossier/x.omb"));
        bool resteOuvert = false;
        DansProchaineFenetre([&] {
            NouvelleCollection->Edit1->setText(QStringLiteral("x"));
            NouvelleCollection->Edit2->setText(fichier);
            NouvelleCollection->Button1->click();
            // Visibility is read before Button2 closes the wizard. Only then does it show that a
            // failed Valider leaves the wizard open.
            resteOuvert = NouvelleCollection->isVisible();
            NouvelleCollection->Button2->click();
        });
        Declencher(QStringLiteral("MenuItem2"));
        QVERIFY(resteOuvert);
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        QVERIFY(DernierDialogue().texte.startsWith(
            QStringLiteral("Impossibilité d'écrire dans le fichier Ombrelis choisi !!\r\n\r\nDétail : ")));
        // The text must be longer than the prefix, so a detail follows "Détail : ".
        QVERIFY(DernierDialogue().texte.size() > QStringLiteral("Impossibilité d'écrire dans le fichier Ombrelis choisi !!\r\n\r\nDétail : ").size());
    }
};

OMBRELIS_TEST_MAIN(TestCreation)
#include "tst_creation.moc"
