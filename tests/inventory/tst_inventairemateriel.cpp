/*
 * Drives the equipment inventory window and its editor through scripted clicks and queued dialog
 * answers, then checks the grid, the count label and the rows left in the collection database.
 * Each slot runs after init, which empties the tables and resets the window's search state,
 * because the window object and the open collection last for the whole run. Records are inserted
 * with ExecuterPrincipal. dansInventaire shows the window around a callback that copies what it
 * sees into locals, and those locals are compared after it returns. Editor walks are armed with
 * marcher before the editor is first opened, so every showing already has its handler.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_inventairemateriel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <QTimer>

using namespace Soutien;

namespace {
// Opens the inventory from the "MenuItem9" menu entry, runs f while it is shown, and closes it in
// the Fermer mode, with Editionmateriel passed in the list of windows DansListe receives.
void dansInventaire(const std::function<void()>& f)
{
    DansListe(QStringLiteral("MenuItem9"), Inventairemateriel, f, Fermeture::Fermer, {Editionmateriel});
}

GrilleTexte* grille() { return Inventairemateriel->StringGrid1; }
QString fichier() { return BaseCollection->FichierCollection; }
// Colonne lists data rows only, and grid row 0 is the header, hence the +1. For example, "Boîte à
// sel" at index 2 gives row 3, and a name not found gives 0.
int ligneDe(const QString& nom) { return int(Colonne(grille(), 1).indexOf(nom)) + 1; }

// One step of a walk, run in the equipment editor when it next shows.
struct Pas {
    QString action;      // "suivant", "precedent", "annuler", "vide-suivant" (blank name, then the arrow, then Annuler)
    QString renommer;    // typed as the new name before the action, if any
};

} // namespace
// Registers Pas with the meta-type system so QList<Pas> can serve as a QTest data column; the
// macro must stand at global scope, which is why the anonymous namespace is closed around it.
Q_DECLARE_METATYPE(Pas)
namespace {

// Runs `pas` one per showing of the editor, recording the name shown each time.
void marcher(QList<Pas> pas, QStringList& vus, QList<QPair<bool, bool>>& fleches)
{
    // An empty list arms nothing, so the last step's showing leaves no handler behind.
    if (pas.isEmpty())
        return;
    // The handler owns its own copy of the remaining steps, mutable so that it can take one per
    // showing.
    DansProchaineFenetre([pas, &vus, &fleches]() mutable {
        const Pas p = pas.takeFirst();
        // The title and the visibility of the previous (BitBtn14) and next (BitBtn3) arrows are
        // read before anything is typed, so they describe the record as it was opened.
        vus << Editionmateriel->Edit1->text();
        fleches << qMakePair(Editionmateriel->BitBtn14->isVisible(), Editionmateriel->BitBtn3->isVisible());
        // The next step is armed before this one acts, because an arrow click opens the editor
        // again on the neighbouring record and that showing needs its handler already in place.
        marcher(pas, vus, fleches);
        if (!p.renommer.isEmpty()) {
            Editionmateriel->Edit1->clear();
            Taper(Editionmateriel->Edit1, p.renommer);
        }
        // An arrow is clicked only while it is enabled; otherwise the step falls through to
        // Button2, which ends the walk.
        if (p.action == QLatin1String("suivant") && Editionmateriel->BitBtn3->isEnabled())
            Editionmateriel->BitBtn3->click();
        else if (p.action == QLatin1String("precedent") && Editionmateriel->BitBtn14->isEnabled())
            Editionmateriel->BitBtn14->click();
        else if (p.action == QLatin1String("vide-suivant")) {
            // Three spaces make the name blank without making the field empty.
            Editionmateriel->Edit1->setText(QStringLiteral("   "));
            Editionmateriel->BitBtn3->click();   // refused: blank name
            Editionmateriel->Button2->click();
        } else
            Editionmateriel->Button2->click();
        // If the action left the editor open, reject closes it so the showing always ends.
        if (Editionmateriel->isVisible())
            Editionmateriel->reject();
    });
}
} // namespace

// QtTest runs the slots in declaration order, calling init before each one. m_dossier is the
// temporary folder holding the collection, which initTestCase creates and cleanupTestCase closes.
class TestInventaireMateriel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Five records chosen for the checks: id 2 is imported and shows grey, and id 3 has a NULL
    // import mark that displays as "0". Id 4 carries a % sign and an apostrophe written as a
    // doubled quote, and "kangourou" appears only in id 3's description.
    void semer()
    {
        ExecuterPrincipal({QStringLiteral(
            "INSERT INTO materiels (id,nom,designation,description,isImport) VALUES "
            "(1,'Cordes','corde de chanvre','',0),(2,'Anneaux chinois','huit anneaux','acier',1),"
            "(3,'Étui','','une housse kangourou',NULL),(4,'100% Foulards','soie l''été','',0),"
            "(5,'Boîte à sel','','',0)")});
    }

private slots:
    void initTestCase()
    {
        // French (France) becomes the default locale for the whole run, set before the collection
        // is opened.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // Link tables are emptied along with the records, so rows inserted by an earlier slot
        // cannot leak into counts or deletions.
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM lnk_materiels"),
                           QStringLiteral("DELETE FROM lnk_categories"), QStringLiteral("DELETE FROM moteurs")});
        // The search text, the extended-search flag and the date-order box live on the window
        // object and survive its closing, so they are reset here.
        Inventairemateriel->TexteRecherche.clear();
        Inventairemateriel->RechercheEtendue = false;
        Inventairemateriel->CheckBox2->setChecked(false);
    }

    // Name order puts "100% Foulards" first and "Étui" after "Cordes". Ticking CheckBox2 reorders
    // the list by id descending, 5 down to 1. Ids and import marks sit in the hidden columns 0 and
    // 3, and only Anneaux chinois (id 2, grid row 2) is grey.
    void listeParNomOuParDateDAjout()
    {
        semer();
        QList<QStringList> parNom;
        QStringList idsParDate;
        QList<bool> grises;
        QString compte, titre;
        bool idCache = false, importCache = false;
        dansInventaire([&] {
            titre = Inventairemateriel->windowTitle();
            parNom = Lignes(grille());
            // Data rows start at 1; row 0 is the header.
            for (int r = 1; r < grille()->RowCount(); ++r)
                grises << grille()->Grisee(r);
            compte = Inventairemateriel->Label1->text();
            idCache = grille()->isColumnHidden(0);
            importCache = grille()->isColumnHidden(3);
            Inventairemateriel->CheckBox2->setChecked(true);
            idsParDate = Colonne(grille(), 0);
        });
        QCOMPARE(titre, QStringLiteral("Inventaire materiel"));
        QVERIFY(idCache && importCache);
        QCOMPARE(parNom, (QList<QStringList>{{"4", "100% Foulards", "soie l'été", "0"},
                                             {"2", "Anneaux chinois", "huit anneaux", "1"},
                                             {"5", "Boîte à sel", "", "0"},
                                             {"1", "Cordes", "corde de chanvre", "0"},
                                             {"3", "Étui", "", "0"}}));
        QCOMPARE(grises, (QList<bool>{false, true, false, false, false}));
        // The count label ends with two spaces.
        QCOMPARE(compte, QStringLiteral("5 matériel(s) enregistré(s)  "));
        QCOMPARE(idsParDate, (QStringList{"5", "4", "3", "2", "1"}));
    }

    // With no rows, delete (BitBtn2) and open (BitBtn3) do nothing: no confirmation or any other
    // dialog is recorded.
    void listeVide()
    {
        QString compte;
        dansInventaire([&] {
            compte = Inventairemateriel->Label1->text();
            Inventairemateriel->BitBtn2->click();
            Inventairemateriel->BitBtn3->click();
        });
        QCOMPARE(compte, QStringLiteral("0 matériel(s) enregistré(s)  "));
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    // Each row gives the typed text, whether the extension box is ticked, the dialog answer, the
    // names expected in the grid and the count label. Description words match only with the box
    // ticked, and % and the apostrophe are matched as typed. Annuler, or OK on empty text, leaves
    // the full list and the plain count.
    void recherche_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("etendue");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QString>("compte");
        QTest::newRow("nom") << "anneaux" << false << int(mrOk) << QStringList{"Anneaux chinois"}
                             << "Résultat de la recherche : 1 matériel(s)  ";
        QTest::newRow("designation") << "chanvre" << false << int(mrOk) << QStringList{"Cordes"}
                                     << "Résultat de la recherche : 1 matériel(s)  ";
        QTest::newRow("description sans la case") << "kangourou" << false << int(mrOk) << QStringList{}
                                                   << "Résultat de la recherche : 0 matériel(s)  ";
        QTest::newRow("description avec la case") << "kangourou" << true << int(mrOk) << QStringList{"Étui"}
                                                  << "Résultat de la recherche : 1 matériel(s)  ";
        QTest::newRow("pourcent") << "100%" << false << int(mrOk) << QStringList{"100% Foulards"}
                                  << "Résultat de la recherche : 1 matériel(s)  ";
        QTest::newRow("apostrophe") << "l'été" << false << int(mrOk) << QStringList{"100% Foulards"}
                                    << "Résultat de la recherche : 1 matériel(s)  ";
        QTest::newRow("annuler") << "anneaux" << false << int(mrCancel)
                                 << QStringList{"100% Foulards", "Anneaux chinois", "Boîte à sel", "Cordes", "Étui"}
                                 << "5 matériel(s) enregistré(s)  ";
        QTest::newRow("vide") << "" << true << int(mrOk)
                              << QStringList{"100% Foulards", "Anneaux chinois", "Boîte à sel", "Cordes", "Étui"}
                              << "5 matériel(s) enregistré(s)  ";
    }
    void recherche()
    {
        QFETCH(QString, texte);
        QFETCH(bool, etendue);
        QFETCH(int, reponse);
        QFETCH(QStringList, noms);
        QFETCH(QString, compte);
        semer();
        QList<int> largeurs;
        int besoinCase = 0;
        QString question, libelle;
        // Runs on the search dialog's check box: it ticks the box as the row asks, then measures
        // the box, the EditSaisie line edit and the panel that holds them.
        SurCaseDeSaisie([&](QCheckBox* c) {
            c->setChecked(etendue);
            libelle = c->text();
            besoinCase = c->sizeHint().width();
            largeurs << c->parentWidget()->width()
                     << c->parentWidget()->findChild<QLineEdit*>(QStringLiteral("EditSaisie"))->width() << c->width();
        });
        QStringList trouves;
        QString ligneCompte;
        dansInventaire([&] {
            // The answer and the text are queued before BitBtn4 opens the search prompt.
            Scenario::RepondreAvecSaisie(reponse, texte);
            Inventairemateriel->BitBtn4->click();
            question = DernierDialogue().texte;
            trouves = Colonne(grille(), 1);
            ligneCompte = Inventairemateriel->Label1->text();
        });
        Scenario::SurDialogue(nullptr);
        QCOMPARE(question, QStringLiteral("Rechercher un matériel :"));
        QCOMPARE(libelle, QStringLiteral("Rechercher également dans la description"));
        // 300, 280 and 250 are minimums: the box is as wide as its caption needs in
        // the font in use, the panel keeps its margin beside it.
        QCOMPARE(largeurs.size(), 3);
        // Worked example: a caption needing 310 pixels makes the box 310 and the panel 360; a
        // shorter caption gives 250 and 300.
        QCOMPARE(largeurs[1], 280);
        QCOMPARE(largeurs[2], std::max(250, besoinCase));
        QCOMPARE(largeurs[0], largeurs[2] + 50);
        QCOMPARE(trouves, noms);
        QCOMPARE(ligneCompte, compte);
    }

    void suppression_data()
    {
        QTest::addColumn<int>("routines");
        QTest::addColumn<QString>("question");
        // Boîte à sel (id 5) is either unused or linked to three routines, and the question asked
        // changes with that.
        QTest::newRow("libre") << 0 << "Voulez-vous supprimer le materiel Boîte à sel ?";
        QTest::newRow("utilise") << 3
                                 << "Ce matériel est actuellement affecté à une ou plusieurs routines. Voulez-vous "
                                    "quand même le supprimer ?";
    }
    void suppression()
    {
        QFETCH(int, routines);
        QFETCH(QString, question);
        semer();
        QStringList sql;
        // The routine links for id 5 must go; the link for id 1 and the category row with dest 2
        // are controls that must survive.
        for (int i = 1; i <= routines; ++i)
            sql << QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (5,%1)").arg(i);
        sql << QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,9)")
            << QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,1,5),(1,2,5),(1,1,1)");
        ExecuterPrincipal(sql);
        int apres = -1;
        QStringList restants;
        dansInventaire([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Boîte à sel")));
            Scenario::Repondre(mrNo);   // "Annuler" keeps everything
            Inventairemateriel->BitBtn2->click();
            Scenario::Repondre(mrYes);
            Inventairemateriel->BitBtn2->click();
            // Boîte à sel was grid row 3, so the selection should land on row 2, the row above it.
            apres = grille()->Row();
            restants = Colonne(grille(), 1);
        });
        // Both clicks asked the same question, so checking the last dialog recorded is enough.
        const Scenario::AppelDialogue d = DernierDialogue();
        QCOMPARE(d.texte, question);
        QCOMPARE(d.legendes, (QStringList{"Supprimer", "Annuler"}));
        QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
        QCOMPARE(restants, (QStringList{"100% Foulards", "Anneaux chinois", "Cordes", "Étui"}));
        QCOMPARE(apres, 2);
        QCOMPARE(LireValeur(fichier(), "SELECT COUNT(*) FROM lnk_materiels WHERE id_materiel=5").toInt(), 0);
        QCOMPARE(LireValeur(fichier(), "SELECT COUNT(*) FROM lnk_materiels").toInt(), 1);
        // Only the dest 1 rows for id 5 are deleted and (2,5) stays, so the deletion matches dest
        // as well as id.
        QCOMPARE(Lire(fichier(), "SELECT dest,id_dest FROM lnk_categories ORDER BY dest,id_dest"),
                 (QList<QVariantList>{{1, 1}, {2, 5}}));
    }

    // A walk of five rows: the arrows save and move on, "Annuler" in the middle
    // ends the walk on that row, and a save refused for a blank name still moves
    // the walk after "Annuler".
    void marcheDansLaListe_data()
    {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<QList<Pas>>("pas");
        QTest::addColumn<QStringList>("vus");
        QTest::addColumn<QString>("finale");
        const QStringList tous{"100% Foulards", "Anneaux chinois", "Boîte à sel", "Cordes", "Étui"};
        // Four next arrows from the first row reach Étui, where Annuler ends the walk.
        QTest::newRow("jusqu'au bout") << "100% Foulards"
                                       << QList<Pas>{{"suivant", {}}, {"suivant", {}}, {"suivant", {}},
                                                     {"suivant", {}}, {"annuler", {}}}
                                       << tous << "Étui";
        QTest::newRow("annuler au milieu") << "100% Foulards"
                                           << QList<Pas>{{"suivant", {}}, {"suivant", {}}, {"annuler", {}}}
                                           << tous.mid(0, 3) << "Boîte à sel";
        // One previous arrow from Cordes saves it and shows Boîte à sel.
        QTest::newRow("en arriere") << "Cordes" << QList<Pas>{{"precedent", {}}, {"annuler", {}}}
                                    << QStringList{"Cordes", "Boîte à sel"} << "Boîte à sel";
        // The blank save is refused, yet after Annuler the editor shows the next row, Boîte à sel.
        QTest::newRow("nom vide refuse") << "Anneaux chinois"
                                         << QList<Pas>{{"vide-suivant", {}}, {"annuler", {}}}
                                         << QStringList{"Anneaux chinois", "Boîte à sel"} << "Boîte à sel";
    }
    void marcheDansLaListe()
    {
        QFETCH(QString, depart);
        QFETCH(QList<Pas>, pas);
        QFETCH(QStringList, vus);
        QFETCH(QString, finale);
        semer();
        QStringList ouverts;
        QList<QPair<bool, bool>> fleches;
        QString selection;
        dansInventaire([&] {
            // The walk is armed before BitBtn3 opens the editor on the chosen row; afterwards the
            // selection gives the row the list settled on.
            grille()->SetRow(ligneDe(depart));
            marcher(pas, ouverts, fleches);
            Inventairemateriel->BitBtn3->click();
            selection = grille()->Cells(1, grille()->Row());
        });
        QCOMPARE(ouverts, vus);
        QCOMPARE(selection, finale);
        const QStringList tous{"100% Foulards", "Anneaux chinois", "Boîte à sel", "Cordes", "Étui"};
        // Each showing offers the previous arrow for every name but the first and the next arrow
        // for every name but the last.
        for (qsizetype i = 0; i < ouverts.size(); ++i)
            QCOMPARE(fleches[i], qMakePair(ouverts[i] != tous.first(), ouverts[i] != tous.last()));
        // Every arrow saved its record: nothing was lost or renamed, the imported one is no longer grey.
        QCOMPARE(Lire(fichier(), "SELECT nom FROM materiels ORDER BY nom").size(), 5);
        // An arrow save clears the import mark of Anneaux chinois (id 2). The blank-name case is
        // left out because its save was refused.
        if (vus.contains(QStringLiteral("Anneaux chinois")) && pas.first().action != QLatin1String("vide-suivant"))
            QCOMPARE(LireValeur(fichier(), "SELECT isImport FROM materiels WHERE id=2").toInt(), 0);
    }

    void marcheAvecRechercheQuiPerdLaFiche()
    {
        // The record renamed out of the search drops from the list; the one that
        // moved up into its row is passed over.
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Carte A'),(2,'Carte B'),"
                                          "(3,'Carte C'),(4,'Carte D'),(5,'Autre')")});
        // Set directly on the window, the search keeps only the four "Carte" rows, so row 2 is
        // Carte B.
        Inventairemateriel->TexteRecherche = QStringLiteral("Carte");
        QStringList vus;
        QList<QPair<bool, bool>> fleches;
        dansInventaire([&] {
            grille()->SetRow(2);
            // Worked trace: Carte B is renamed Pique and saved by the arrow, and the refilled list
            // is Carte A, Carte C, Carte D. The next showing is row 3, Carte D, so Carte C is
            // skipped.
            marcher({{"suivant", "Pique"}, {"annuler", {}}}, vus, fleches);
            Inventairemateriel->BitBtn3->click();
        });
        QCOMPARE(vus, (QStringList{"Carte B", "Carte D"}));
        QCOMPARE(LireValeur(fichier(), "SELECT nom FROM materiels WHERE id=2").toString(), QStringLiteral("Pique"));
    }

    void doubleClicOuvreLaFiche()
    {
        semer();
        QString vu;
        dansInventaire([&] {
            // The handler reads the name field when the editor shows, so the double-click must
            // open it on the clicked record.
            DansProchainDialogue(Editionmateriel, [&] { vu = Editionmateriel->Edit1->text(); });
            DoubleCliquer(grille(), ligneDe(QStringLiteral("Cordes")));
        });
        QCOMPARE(vu, QStringLiteral("Cordes"));
    }
};


OMBRELIS_TEST_MAIN(TestInventaireMateriel)
#include "tst_inventairemateriel.moc"
