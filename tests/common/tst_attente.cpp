// Long work shows that it is working: the imports, the XML export, the PDFs and
// the searches run every statement under the wait cursor, which is gone when they
// end; a message shown meanwhile has the normal cursor; the import logs are
// redrawn as the import goes, at most every tenth of a second.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/fenetre.h"
#include "common/fenetreimport.h"
#include "exchange/unit_export.h"
#include "exchange/unit_import.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_importcsvmateriel.h"
#include "inventory/unit_importdemassez.h"
#include "inventory/unit_inventairemateriel.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_genererchecklist.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "search/unit_rechercheavancee.h"
#include "search/unit_recherchemotscles.h"
#include "search/unit_rechercheparauteur.h"
#include "search/unit_rechercheparbalise.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <sqlite3.h>

using namespace Soutien;

namespace {

// True only when an override cursor is set and the active one has the wait shape; with no
// override, the normal cursor counts as not waiting.
bool SousAttente()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Every statement the program's connection runs while the spy lives, split by
// whether the wait cursor showed when it ran.
class EspionCurseur {
public:
    // Hooks the program's own SQLite connection, with this spy as context; SQLITE_TRACE_STMT calls
    // Rappel as each statement starts to run.
    EspionCurseur() { sqlite3_trace_v2(moteur(), SQLITE_TRACE_STMT, &EspionCurseur::Rappel, this); }
    // A mask of 0 removes the hook, so Rappel never runs with a destroyed spy; copying is deleted
    // because each copy would remove the same hook when it is destroyed.
    ~EspionCurseur() { sqlite3_trace_v2(moteur(), 0, nullptr, nullptr); }
    EspionCurseur(const EspionCurseur&) = delete;
    EspionCurseur& operator=(const EspionCurseur&) = delete;

    // Count of statements that ran under the wait cursor; only the count is needed.
    int sousAttente = 0;
    // The text of each statement that ran without the wait cursor, kept so that a failure can list
    // it.
    QStringList sansAttente;

private:
    static sqlite3* moteur()
    {
        // The Qt SQLite driver's handle is a QVariant that holds the sqlite3 pointer, read here
        // through constData.
        const QVariant h = BaseCollection->SQLite3Connection1->Db().driver()->handle();
        return *static_cast<sqlite3* const*>(h.constData());
    }
    // Returns 0 in every case; the statement text is taken from sqlite3_sql, which gives the
    // statement as it was prepared.
    static int Rappel(unsigned, void* contexte, void* instruction, void* texte)
    {
        // Statements run by triggers come as comments.
        if (std::strncmp(static_cast<const char*>(texte), "--", 2) == 0)
            return 0;
        auto* e = static_cast<EspionCurseur*>(contexte);
        if (SousAttente())
            ++e->sousAttente;
        else
            e->sansAttente << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(instruction)));
        return 0;
    }
};

// QVERIFY returns from this void helper when the file cannot be opened; Truncate lets a later call
// overwrite the same file.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// Puts the body inside the XML declaration and the ombrelis root element, with CRLF line ends, as
// an exchange file.
QByteArray echange(const QByteArray& corps)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis version=\"2.0.0\">\r\n" + corps + "</ombrelis>\r\n";
}

// Paints of an import log while a click runs, with the lines it showed and the test clock then.
class PeinturesDuJournal : public QObject {
public:
    // The filter sits on the viewport, because a QPlainTextEdit receives its paint events there;
    // the clock is read through a pointer so each paint records the test clock's value at that
    // moment.
    explicit PeinturesDuJournal(QPlainTextEdit* memo, const qint64* horloge) : m_memo(memo), m_horloge(horloge)
    {
        memo->viewport()->installEventFilter(this);
    }
    // Removes the filter so the log keeps no filter once the spy is destroyed.
    ~PeinturesDuJournal() override { m_memo->viewport()->removeEventFilter(this); }

    struct Peinture {
        int lignes;
        qint64 temps;
        bool sousAttente;
    };
    QList<Peinture> peintures;   // those that showed new lines

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // An empty document still has one block, so empty text is counted as 0 lines rather
            // than 1.
            const int lignes = m_memo->toPlainText().isEmpty() ? 0 : int(m_memo->document()->blockCount());
            // Only paints that change the line count are kept; counts of 3, 3 and 7 give two
            // entries.
            if (lignes > 0 && (peintures.isEmpty() || peintures.last().lignes != lignes))
                peintures.append({lignes, *m_horloge, SousAttente()});
        }
        // Returns false so the paint still reaches the log.
        return false;
    }

private:
    QPlainTextEdit* m_memo;
    const qint64* m_horloge;
};

} // namespace

class TestAttente : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString chemin(const QString& nom) const { return QDir(m_dossier.path()).filePath(nom); }

    // A CSV file of `n` documents.
    QString csvDocuments(int n)
    {
        QByteArray octets;
        for (int i = 0; i < n; ++i)
            octets += "Auteur " + QByteArray::number(i % 7) + ";Document " + QByteArray::number(i) + ";;livre;\r\n";
        const QString f = chemin(QStringLiteral("documents.csv"));
        ecrire(f, octets);
        return f;
    }
    // An exchange file of `n` routines.
    QString xml(int n)
    {
        // Routine ids start at 1, so i = 0 gives id "1" with the name "Routine XML 0"; each call
        // rewrites echange.xml.
        QByteArray corps = "<routines>\r\n";
        for (int i = 0; i < n; ++i)
            corps += "<routine id=\"" + QByteArray::number(i + 1) + "\"><nom>Routine XML " + QByteArray::number(i) +
                     "</nom></routine>\r\n";
        corps += "</routines>\r\n";
        const QString f = chemin(QStringLiteral("echange.xml"));
        ecrire(f, echange(corps));
        return f;
    }
    // A folder of `n` files that the mass import takes.
    QString dossierDeMasse(int n)
    {
        QDir d(m_dossier.path());
        // mkpath also succeeds when the folder already exists, so a second call adds to the same
        // folder.
        d.mkpath(QStringLiteral("masse"));
        for (int i = 0; i < n; ++i)
            ecrire(d.filePath(QStringLiteral("masse/Auteur %1 - Titre de masse %2.pdf").arg(i % 5).arg(i)), "%PDF");
        return d.filePath(QStringLiteral("masse"));
    }

private slots:
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        // Seeds one record of each kind so the exports, checklist, technical sheet and searches
        // have something to run on; the names 'Vernon', 'Cartes' and 'Soirée' are the ones the
        // rows below pick.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon')"),
            QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes')"),
            QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Jeu de cartes'),(2,'Foulard')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur) VALUES (1,'Livre de cartes',1)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (1,'Routine des cartes',1)"),
            QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,1,1),(1,2,1),(1,3,1)"),
            QStringLiteral("INSERT INTO enchainements (id,nom) VALUES (1,'Soirée')"),
            QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (1,1,1)"),
            QStringLiteral("INSERT INTO fiches_techniques (id,nom) VALUES (1,'Fiche')"),
            QStringLiteral("INSERT INTO cues (titre,id_fiche_technique,ordre) VALUES ('Début',1,1)"),
        });
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void travailSousLeCurseurDAttente_data()
    {
        // Each row opens its window, prepares the work, then hands `clic`, the click
        // that starts it, to `espionner`.
        using Espionner = std::function<void(const std::function<void()>& clic)>;
        using Travail = std::function<void(const Espionner&)>;
        // A row's Travail gets the `espionner` function from the test, so each row decides which
        // click is watched.
        QTest::addColumn<Travail>("travail");
        QTest::newRow("import CSV des documents") << Travail([this](const Espionner& espionner) {
            const QString f = csvDocuments(20);
            DansDialogue(ImportCSV, [&] {
                Scenario::CheminSuivant(f);
                ImportCSV->Button1->click();
                // Only this click is watched, so the statements run while opening the window and
                // choosing the file are not counted.
                espionner([] { ImportCSV->Button3->click(); });
            }, [] { Declencher(QStringLiteral("MenuItem56")); });
        });
        QTest::newRow("import CSV du matériel") << Travail([this](const Espionner& espionner) {
            const QString f = chemin(QStringLiteral("materiel.csv"));
            ecrire(f, "Corde;longue;12\r\nGobelets;trois;30\r\n");
            DansDialogue(ImportCSVMateriel, [&] {
                Scenario::CheminSuivant(f);
                ImportCSVMateriel->Button1->click();
                espionner([] { ImportCSVMateriel->Button3->click(); });
            }, [] { Declencher(QStringLiteral("MenuItem59")); });
        });
        QTest::newRow("import de masse") << Travail([this](const Espionner& espionner) {
            const QString d = dossierDeMasse(10);
            DansDialogue(Importdemasse, [&] {
                // The folder is queued with CheminSuivant before the click that asks for it; this
                // window is opened by ShowModal, not by a menu item.
                Scenario::CheminSuivant(d);
                Importdemasse->Button1->click();
                espionner([] { Importdemasse->Button3->click(); });
            }, [] { Importdemasse->ShowModal(); });
        });
        QTest::newRow("import XML") << Travail([this](const Espionner& espionner) {
            const QString f = xml(10);
            DansDialogue(Import, [&] {
                Scenario::CheminSuivant(f);
                Import->Button3->click();
                espionner([] { Import->Button2->click(); });
            }, [] { Declencher(QStringLiteral("MenuItem61")); });
        });
        QTest::newRow("export XML") << Travail([this](const Espionner& espionner) {
            DansDialogue(Export, [&] {
                // The export path is queued before Button3 asks for it, and only the Button2 click
                // is watched.
                Scenario::CheminSuivant(chemin(QStringLiteral("export.xml")));
                Export->Button3->click();
                espionner([] { Export->Button2->click(); });
            }, [] { Declencher(QStringLiteral("MenuItem60")); });
        });
        QTest::newRow("checklist") << Travail([this](const Espionner& espionner) {
            DansDialogue(Genererchecklist, [&] {
                // 'Soirée' is the sequence seeded in initTestCase; the chooser is opened by
                // clicking Edit1.
                Choisir([] { QTest::mouseClick(Genererchecklist->Edit1, Qt::LeftButton); }, QStringLiteral("Soirée"));
                Scenario::CheminSuivant(chemin(QStringLiteral("checklist.pdf")));
                espionner([] { Genererchecklist->Button2->click(); });
            }, [] { Declencher(QStringLiteral("MenuItem31")); }, {recherchesql});
        });
        QTest::newRow("fiche technique") << Travail([this](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem62"), GestionFichesTechniques, [&] {
                DansDialogue(Editionfichetechnique, [&] {
                    Scenario::CheminSuivant(chemin(QStringLiteral("fiche.pdf")));
                    espionner([] { Editionfichetechnique->Button6->click(); });
                }, [] { DoubleCliquer(GestionFichesTechniques->StringGrid1, 1); });
            });
        });
        QTest::newRow("recherche par balise") << Travail([](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem41"), Rechercheparbalise, [&] {
                Choisir([] { Rechercheparbalise->BitBtn1->click(); }, QStringLiteral("Cartes"));
                espionner([] { Rechercheparbalise->Button1->click(); });
            }, Fermeture::Echap, {recherchesql});
        });
        QTest::newRow("recherche par mot-clé") << Travail([](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem42"), Recherchemotscles, [&] {
                // The typed answer "cartes" with mrOk is queued before BitBtn1 raises the prompt
                // that takes it.
                Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("cartes"));
                Recherchemotscles->BitBtn1->click();
                espionner([] { Recherchemotscles->Button1->click(); });
            }, Fermeture::Echap);
        });
        QTest::newRow("recherche par auteur") << Travail([](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem54"), Rechercheparauteur, [&] {
                DansDialogue(recherchesql, [] { ChoisirDansSelecteur(QStringLiteral("Vernon")); },
                             [] { QTest::mouseClick(Rechercheparauteur->Edit6, Qt::LeftButton); });
                espionner([] { Rechercheparauteur->Button1->click(); });
            }, Fermeture::Echap, {recherchesql});
        });
        QTest::newRow("recherche avancée") << Travail([](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem55"), Rechercheavancee, [&] {
                // A value typed in the first criterion's "Valeur" cell.
                GrilleTexte* g = Rechercheavancee->StringGrid1;
                // Clicking the centre of row 0, column 2 opens that cell's editor; if it is not a
                // line edit, nothing is typed.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 2)).center());
                if (auto* valeur = qobject_cast<QLineEdit*>(g->EditeurOuvert()))
                    Taper(valeur, QStringLiteral("cartes"));
                espionner([] { Rechercheavancee->Button1->click(); });
            }, Fermeture::Echap);
        });
        QTest::newRow("recherche dans l'inventaire") << Travail([](const Espionner& espionner) {
            DansListe(QStringLiteral("MenuItem9"), Inventairemateriel, [&] {
                Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("cartes"));
                // The search text is queued as an answer, and only the BitBtn4 click that asks for
                // it is watched.
                espionner([] { Inventairemateriel->BitBtn4->click(); });
            });
        });
    }
    void travailSousLeCurseurDAttente()
    {
        using Espionner = std::function<void(const std::function<void()>& clic)>;
        QFETCH(std::function<void(const Espionner&)>, travail);
        // Starts at -1, so a row whose Travail never calls espionner fails the check on `sous`.
        int sous = -1;
        QStringList sans;
        bool libreApres = false;
        travail([&](const std::function<void()>& clic) {
            {
                // The spy lives in an inner block so the hook is removed before the cursor is
                // checked after the work.
                EspionCurseur espion;
                clic();
                sous = espion.sousAttente;
                sans = espion.sansAttente;
            }
            // No override cursor may be left once the click returns, or the wait cursor would stay
            // after the work.
            libreApres = QApplication::overrideCursor() == nullptr;
        });
        QVERIFY2(sous > 0, "no statement ran under the wait cursor");
        // On failure the message lists each statement that ran without the wait cursor.
        QVERIFY2(sans.isEmpty(), qPrintable(sans.join(u'\n')));
        QVERIFY(libreApres);
    }

    // A log shows its lines while its import runs, and is redrawn with new lines
    // only once a tenth of a second has passed on the program's clock (here a
    // test clock that moves 30 ms at each reading).
    void journalRedessineEnCours_data()
    {
        QTest::addColumn<QDialog*>("fenetre");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QPlainTextEdit*>("memo");
        QTest::addColumn<QPushButton*>("choisir");
        QTest::addColumn<QPushButton*>("importer");
        QTest::addColumn<QString>("source");
        QTest::newRow("import CSV") << static_cast<QDialog*>(ImportCSV) << QStringLiteral("MenuItem56") << ImportCSV->Memo1
                                    << ImportCSV->Button1 << ImportCSV->Button3 << QStringLiteral("csv");
        // An empty item makes the test call ShowModal on the window instead of triggering a menu
        // item.
        QTest::newRow("import de masse") << static_cast<QDialog*>(Importdemasse) << QString() << Importdemasse->Memo1
                                         << Importdemasse->Button1 << Importdemasse->Button3 << QStringLiteral("dossier");
        QTest::newRow("import XML") << static_cast<QDialog*>(Import) << QStringLiteral("MenuItem61") << Import->Memo1
                                    << Import->Button3 << Import->Button2 << QStringLiteral("xml");
    }
    void journalRedessineEnCours()
    {
        QFETCH(QDialog*, fenetre);
        QFETCH(QString, item);
        QFETCH(QPlainTextEdit*, memo);
        QFETCH(QPushButton*, choisir);
        QFETCH(QPushButton*, importer);
        QFETCH(QString, source);
        constexpr int kLignes = 40;
        // Any source other than "csv" or "dossier" gets the XML file.
        const QString chemin = source == QLatin1String("csv")       ? csvDocuments(kLignes)
                               : source == QLatin1String("dossier") ? dossierDeMasse(kLignes)
                                                                    : xml(kLignes);
        qint64 temps = 0;
        // Each reading moves the clock 30 ms: after a redraw at 30 ms, 100 ms have passed only at
        // the reading of 150 ms, four readings later.
        Scenario::Horloge([&temps] { return temps += 30; });
        QList<PeinturesDuJournal::Peinture> peintures;
        int lignesALaFin = 0;
        DansDialogue(fenetre, [&] {
            // The window must be exposed, or its log gets no paint events to record.
            QVERIFY(QTest::qWaitForWindowExposed(fenetre));
            Scenario::CheminSuivant(chemin);
            choisir->click();
            // The spy is made after the file is chosen, so only the paints made while the import
            // runs are recorded.
            PeinturesDuJournal espion(memo, &temps);
            importer->click();
            peintures = espion.peintures;
            lignesALaFin = memo->document()->blockCount();
        }, [&] {
            if (item.isEmpty())
                static_cast<FenetreModale*>(fenetre)->ShowModal();
            else
                Declencher(item);
        });
        // The clock lambda captures `temps` by reference, so it is removed before `temps` goes out
        // of scope.
        Scenario::Horloge({});
        // At least one log line per imported item is expected, so 40 or more.
        QVERIFY(lignesALaFin >= kLignes);
        // The log keeps its lines, not a history of them.
        QCOMPARE(memo->document()->availableUndoSteps(), 0);
        QVERIFY2(peintures.size() >= 2, "the log was not redrawn while the import ran");
        // Drawn before the import ended, then with more lines each time.
        QVERIFY(peintures.front().lignes < lignesALaFin);
        for (qsizetype i = 0; i < peintures.size(); ++i) {
            // Every recorded paint happened under the wait cursor, showed at least as many lines
            // as the one before, and came at least 100 ms after it on the test clock.
            QVERIFY(peintures[i].sousAttente);
            if (i > 0)
                QVERIFY(peintures[i].lignes >= peintures[i - 1].lignes);
            if (i > 0)
                QVERIFY2(peintures[i].temps - peintures[i - 1].temps >= 100,
                         qPrintable(QStringLiteral("redrawn after %1 ms").arg(peintures[i].temps - peintures[i - 1].temps)));
        }
    }

    // A message that comes during the work waits for the user under the normal
    // cursor; the wait cursor is back while the work goes on, and gone after it.
    void messagePendantLeTravail()
    {
        const QString f = chemin(QStringLiteral("une-colonne.csv"));
        // A file with a single column, whose import raises the message this test watches.
        ecrire(f, "seul\r\n");
        QList<int> formes;
        Scenario::SurDialogue([&](const Scenario::AppelDialogue&) {
            const QCursor* c = QApplication::overrideCursor();
            // Records the active override cursor's shape at each dialog, or -1 when there is none.
            formes << (c ? int(c->shape()) : -1);
        });
        bool libreApres = false;
        DansDialogue(ImportCSV, [&] {
            Scenario::CheminSuivant(f);
            ImportCSV->Button1->click();
            ImportCSV->Button3->click();
            libreApres = QApplication::overrideCursor() == nullptr;
        }, [] { Declencher(QStringLiteral("MenuItem56")); });
        // The handler captures `formes` by reference, so it is cleared before `formes` goes out of
        // scope.
        Scenario::SurDialogue(nullptr);
        // Exactly one dialog is expected, shown with the arrow cursor set as the override, not
        // with no override at all.
        QCOMPARE(formes, QList<int>{int(Qt::ArrowCursor)});
        QVERIFY(libreApres);
    }
};

OMBRELIS_TEST_MAIN(TestAttente)
#include "tst_attente.moc"
