// The pieces the record editors and their lists share: the walk through a list,
// the arrows, the link grids, the picture box, the linked-file box, the value
// box, the count line and the grey imported rows.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/fenetreedition.h"
#include "common/fichierlie.h"
#include "common/grille.h"
#include "common/grilleliens.h"
#include "common/images.h"
#include "common/inventaire.h"
#include "common/outils.h"
#include "common/parcours.h"
#include "common/remplissage.h"
#include "common/valeurachat.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_editiontour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace Soutien;

namespace {
// An editor that records what it was opened on and does, in each showing, what
// the test scripted for it: "suivant"/"precedent" (an arrow that saves),
// "refus-suivant" (the arrow's save refused, then "Annuler"), "annuler".
class EditeurDeTest : public FenetreEdition {
public:
    // CreerFleches is given this class's Valider() as the save an arrow runs, so the Refuser flag
    // below decides whether a press on an arrow closes the editor with success.
    EditeurDeTest()
    {
        CreerFleches(QStringLiteral("BitBtn14"), QStringLiteral("BitBtn3"), [this] { Valider(); });
    }
    // Only the id is kept. FormShow copies it into Ouverts at each showing, which is how a test
    // sees which record each step of a walk opened.
    void DefinirIdFiche(qint64 id) override { Id = id; }

    qint64 Id = 0;
    // The script, read from the front with one entry per showing. Once it is empty, every further
    // showing cancels, so a walk longer than its script still ends.
    QStringList Actions;
    // One entry per showing: the Id held when the editor was shown, in showing order.
    QList<qint64> Ouverts;
    QList<QPair<bool, bool>> Fleches;   // visible arrows at each showing
    // The tooltips of the previous and next arrows at each showing, in that order.
    QList<QPair<QString, QString>> Bulles;
    std::function<void()> ApresEnregistrement;   // a save's effect on the list
    // True only while the "refus-suivant" click runs, so that click's Valider() returns without
    // accept().
    bool Refuser = false;

protected:
    // Runs at each showing. It records what the user would see, then posts the scripted action on
    // a zero-delay timer, so the action runs from inside the dialog's event loop rather than
    // before that loop has started.
    void FormShow() override
    {
        // The arrows are prepared and shown before their visibility and tooltips are read below,
        // so Fleches and Bulles hold the state of this showing.
        PreparerFleches();
        MontrerFleches();
        Ouverts << Id;
        Fleches << qMakePair(FlechePrecedente()->isVisible(), FlecheSuivante()->isVisible());
        Bulles << qMakePair(FlechePrecedente()->toolTip(), FlecheSuivante()->toolTip());
        // takeFirst consumes the script, so the next showing gets the next action.
        const QString action = Actions.isEmpty() ? QStringLiteral("annuler") : Actions.takeFirst();
        // The action is captured by value because Actions has already moved on by the time the
        // timer fires.
        QTimer::singleShot(0, this, [this, action] {
            // An arrow that is not there cannot be pressed: the editor is left instead.
            if (action == QLatin1String("suivant") && FlecheSuivante()->isEnabled())
                FlecheSuivante()->click();
            else if (action == QLatin1String("precedent") && FlechePrecedente()->isEnabled())
                FlechePrecedente()->click();
            else if (action == QLatin1String("drapeau-suivant")) {
                // What a save leaves when its record drops out of the list.
                AllerSuivant = true;
                Valider();
            } else if (action == QLatin1String("refus-suivant")) {
                // With Refuser set, the arrow's Valider() returns without accept(), so the dialog
                // is still open after the click and reject() closes it. The "enregistrement
                // refuse" row of parcours expects the walk to open the next record anyway.
                Refuser = true;
                FlecheSuivante()->click();
                Refuser = false;
                reject();
            } else
                reject();
        });
    }

private:
    // accept() comes before ApresEnregistrement, so the list change a test scripts happens once
    // the editor has closed with success, as a save that refills the list would do.
    void Valider()
    {
        if (Refuser)
            return;
        accept();
        if (ApresEnregistrement)
            ApresEnregistrement();
    }
};

// Row 0 holds the titles and rows 1 to 5 hold ID 10*r and "Fiche r". An ID divided by 10 therefore
// gives its row, and parcours relies on this. The caller owns the returned grid.
GrilleTexte* grilleDeCinq()
{
    auto* g = new GrilleTexte;
    g->SetColCount(2);
    g->SetTitres({QStringLiteral("ID"), QStringLiteral("Nom")});
    g->SetRowCount(6);
    for (int r = 1; r <= 5; ++r) {
        g->SetCells(0, r, QString::number(10 * r));
        g->SetCells(1, r, QStringLiteral("Fiche %1").arg(r));
    }
    return g;
}

// The height is always 3. A width other than the default of 4 (9 is used below) tells a previous
// picture apart from a new one.
QByteArray png(int largeur = 4) { return ImagePng(largeur, 3, Qt::blue); }

// Returns the path so the call can sit inside another call. The results of open and write are not
// checked.
QString ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(octets);
    return chemin;
}
} // namespace

// Every test shares one collection, opened in a temporary folder before the first test and closed
// after the last.
class TestEditionPartagee : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

private slots:
    // m_fichier is the collection file that Lire and LireValeur read back to check what was saved.
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    // Qt Test calls init before every test function, so each test starts with Scenario activated
    // again.
    void init() { Scenario::Activer(); }

    // ------------------------------------------------------------ the walk

    void parcours_data()
    {
        // depart is the row selected before the walk, actions is the editor's script, ouverts
        // lists the IDs expected in opening order, and finale is the grid row expected afterwards.
        QTest::addColumn<int>("depart");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QList<qint64>>("ouverts");
        QTest::addColumn<int>("finale");

        // From row 1, four arrows open 10 to 50. At row 5 the fifth action cancels, so the grid
        // ends on row 5.
        QTest::newRow("quatre fois suivant") << 1 << QStringList{"suivant", "suivant", "suivant", "suivant", "annuler"}
                                             << QList<qint64>{10, 20, 30, 40, 50} << 5;
        QTest::newRow("annuler au milieu") << 1 << QStringList{"suivant", "suivant", "annuler"}
                                           << QList<qint64>{10, 20, 30} << 3;
        // From row 3, two backward steps open 20 and then 10, and one forward step opens 20 again
        // before the cancel, leaving row 2.
        QTest::newRow("retour en arriere") << 3 << QStringList{"precedent", "precedent", "suivant", "annuler"}
                                           << QList<qint64>{30, 20, 10, 20} << 2;
        // A save refused for its name leaves the flag set: the walk still moves on.
        QTest::newRow("enregistrement refuse") << 2 << QStringList{"refus-suivant", "annuler"}
                                               << QList<qint64>{20, 30} << 3;
    }
    void parcours()
    {
        QFETCH(int, depart);
        QFETCH(QStringList, actions);
        QFETCH(QList<qint64>, ouverts);
        QFETCH(int, finale);

        std::unique_ptr<GrilleTexte> g(grilleDeCinq());
        EditeurDeTest e;
        e.Actions = actions;
        // ParcourirListe starts from the grid's selected row.
        g->SetRow(depart);
        ParcourirListe(g.get(), &e);
        QCOMPARE(e.Ouverts, ouverts);
        QCOMPARE(g->Row(), finale);
        // However the walk ended, the editor is left in edit mode alone.
        QVERIFY(e.ModeEdition && !e.ModeCreation && !e.ModeConsultation);
        // Each arrow shows exactly when a row lies that way.
        for (qsizetype i = 0; i < e.Ouverts.size(); ++i) {
            // Row r holds ID 10*r. For example, ID 30 gives row 3, where both arrows are expected.
            // ID 10 gives row 1, with only the next arrow.
            const int ligne = int(e.Ouverts[i] / 10);
            QCOMPARE(e.Fleches[i], qMakePair(ligne > 1, ligne < 5));
            QCOMPARE(e.Bulles[i], qMakePair(QStringLiteral("Valider et afficher la fiche précédente"),
                                            QStringLiteral("Valider et afficher la fiche suivante")));
        }
    }

    void parcoursEnConsultationEtListeQuiChange()
    {
        // Each save refills the list; here the opened record leaves it: the row
        // number stays and the walk passes over the record that moved up into it.
        std::unique_ptr<GrilleTexte> g(grilleDeCinq());
        EditeurDeTest e;
        e.Actions = {QStringLiteral("suivant"), QStringLiteral("annuler")};
        // The first save deletes row 2, so ID 30 moves up into row 2. The walk then goes to row 3,
        // which now holds 40, which is why {20, 40} is expected below.
        e.ApresEnregistrement = [&] { g->SupprimerLigne(2); };
        g->SetRow(2);
        // This form of ParcourirListe takes a function that prepares the editor for a given row.
        // Here it puts the editor in consultation mode and sets the ID read from column 0.
        ParcourirListe(g.get(), [&](int ligne) -> FenetreEdition* {
            e.DefinirModeConsultation();
            e.DefinirIdFiche(g->Cells(0, ligne).toLongLong());
            return &e;
        });
        QCOMPARE(e.Ouverts, (QList<qint64>{20, 40}));
        // In consultation the arrows only show records, so their tooltips do not mention
        // validating.
        QCOMPARE(e.Bulles.first(), qMakePair(QStringLiteral("Afficher la fiche précédente"),
                                             QStringLiteral("Afficher la fiche suivante")));

        // A save that empties the list ends the walk instead of opening the titles.
        std::unique_ptr<GrilleTexte> seule(grilleDeCinq());
        // Two rows are left: the titles and row 1 with ID 10.
        seule->SetRowCount(2);
        EditeurDeTest f;
        f.Actions = {QStringLiteral("drapeau-suivant")};
        // The save removes the only record, leaving the titles row alone. The walk must stop there
        // instead of opening row 0.
        f.ApresEnregistrement = [&] { seule->SetRowCount(1); };
        seule->SetRow(1);
        ParcourirListe(seule.get(), &f);
        QCOMPARE(f.Ouverts, QList<qint64>{10});
    }

    void ouvertureSimpleEtListeVide()
    {
        std::unique_ptr<GrilleTexte> g(grilleDeCinq());
        EditeurDeTest e;
        // The scripted save sets AllerSuivant. A single opening must ignore it, so there is no
        // second opening and the selection stays on row 4.
        e.Actions = {QStringLiteral("drapeau-suivant")};
        g->SetRow(4);
        QVERIFY(OuvrirLigneSelectionnee(g.get(), &e));
        QCOMPARE(e.Ouverts, QList<qint64>{40});
        QCOMPARE(e.Fleches.first(), qMakePair(false, false));   // no arrows, flag ignored
        QCOMPARE(g->Row(), 4);

        // An empty list (one blank row under the titles): neither opens anything.
        g->SetRowCount(2);
        g->SetCells(0, 1, QString());
        g->SetCells(1, 1, QString());
        g->SetRow(1);
        // The single opening reports false. The walk below opens nothing either, so Ouverts keeps
        // only the 40 from before.
        QVERIFY(!OuvrirLigneSelectionnee(g.get(), &e));
        ParcourirListe(g.get(), &e);
        QCOMPARE(e.Ouverts.size(), 1);
    }

    // In creation mode the arrows stay hidden even when both neighbours are marked present, and
    // showing the editor clears AllerSuivant.
    void creationSansFleches()
    {
        EditeurDeTest e;
        e.DefinirModeCreation();
        e.APrecedent = e.ASuivant = true;
        e.AllerSuivant = true;
        e.Actions = {QStringLiteral("annuler")};
        e.ShowModal();
        QCOMPARE(e.Fleches.first(), qMakePair(false, false));
        QVERIFY(!e.AllerSuivant);
    }

    // ------------------------------------------------------------ link grids

    void grilleDeLiens()
    {
        // Record 7 has tags 1 and 3 under dest 1, and category 2 linked under dest 2. That dest 2
        // row must survive every write of dest 1 tags.
        ExecuterPrincipal({"DELETE FROM categorie", "DELETE FROM lnk_categories",
                           "INSERT INTO categorie (id,nom) VALUES (1,'Cordes'),(2,'Anneaux'),(3,'Zébrures')",
                           "INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,1,7),(3,1,7),(2,2,7)"});
        GrilleTexte g;
        g.SetColCount(2);
        g.SetTitres({QStringLiteral("id"), QStringLiteral("Balises")});
        // The argument 1 is the dest value of the tag links, as the expected statement below
        // shows.
        const SqlLiens balises = LiensBalises(1);
        // The statements the editors' loads are known by.
        QCOMPARE(balises.chargement,
                 QStringLiteral("SELECT categorie.id as id,categorie.nom as nom from categorie,lnk_categories WHERE "
                                "lnk_categories.dest=1 AND lnk_categories.id_dest=:id AND "
                                "categorie.id=lnk_categories.id_categorie ORDER By categorie.nom"));
        QCOMPARE(LiensTechniques(2).chargement,
                 QStringLiteral("SELECT techniques.id as id,techniques.nom as nom from techniques,lnk_techniques WHERE "
                                "lnk_techniques.dest=2 AND lnk_techniques.id_dest=:id AND "
                                "techniques.id=lnk_techniques.id_technique ORDER By techniques.nom"));
        QCOMPARE(LiensTechniques(2).insertion,
                 QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (:idcat,2,:iddest)"));
        // Loading sorts by name, so Cordes (1) comes before Zébrures (3), and Anneaux, linked only
        // under dest 2, is absent.
        ChargerLiens(&g, balises, 7);
        QCOMPARE(Colonne(&g, 1), (QStringList{"Cordes", "Zébrures"}));
        QCOMPARE(Colonne(&g, 0), (QStringList{"1", "3"}));

        // Prepares the picker to select the row whose name matches and press Button2, then runs
        // AjouterLien. The result is AjouterLien's answer.
        auto choisir = [&](const QString& nom) {
            DansProchainDialogue(recherchesql, [nom] {
                GrilleTexte* liste = recherchesql->StringGrid1;
                for (int r = 1; r < liste->RowCount(); ++r)
                    if (liste->Cells(1, r) == nom)
                        liste->SetRow(r);
                recherchesql->Button2->click();
            });
            return AjouterLien(&g, balises);
        };
        // Already there: no second row, but a choice was made.
        g.SetRow(1);
        QVERIFY(choisir(QStringLiteral("Zébrures")));
        QCOMPARE(Colonne(&g, 1), (QStringList{"Cordes", "Zébrures"}));
        QCOMPARE(g.Row(), 2);
        // A new tag is appended at the end (row 3) rather than placed by name.
        QVERIFY(choisir(QStringLiteral("Anneaux")));
        QCOMPARE(Colonne(&g, 1), (QStringList{"Cordes", "Zébrures", "Anneaux"}));
        QCOMPARE(g.Row(), 3);
        // Leaving the picker changes nothing.
        DansProchainDialogue(recherchesql, [] { recherchesql->reject(); });
        QVERIFY(!AjouterLien(&g, balises));

        // Removing row 1 (Cordes) leaves Zébrures and Anneaux.
        g.SetRow(1);
        QVERIFY(RetirerLien(&g));
        EcrireLiens(&g, balises, 7);
        BaseCollection->SQLTransaction1->Commit();
        // By rowid, the untouched dest 2 row (2,2) comes first. The dest 1 rows follow in grid
        // order, 3 then 2, which shows the dest 1 rows are written again from the grid.
        QCOMPARE(Lire(m_fichier, "SELECT id_categorie,dest FROM lnk_categories WHERE id_dest=7 ORDER BY rowid"),
                 (QList<QVariantList>{{2, 2}, {3, 1}, {2, 1}}));

        // Every tag removed: the record keeps no link of its kind.
        QVERIFY(RetirerLien(&g));
        // Two rows were left, so two removals succeed and a third on the empty grid reports false.
        QVERIFY(RetirerLien(&g));
        QVERIFY(!RetirerLien(&g));
        EcrireLiens(&g, balises, 7);
        BaseCollection->SQLTransaction1->Commit();
        // With no tags left, no dest 1 row remains, while the dest 2 link stays.
        QCOMPARE(LireValeur(m_fichier, "SELECT COUNT(*) FROM lnk_categories WHERE dest=1").toInt(), 0);
        QCOMPARE(LireValeur(m_fichier, "SELECT COUNT(*) FROM lnk_categories WHERE dest=2").toInt(), 1);
    }

    // ------------------------------------------------------------ pictures

    void imageStockeeIllisibleGardeeOctetPourOctet()
    {
        BoiteImage image;
        // A valid PNG signature followed by bytes that cannot be decoded.
        const QByteArray abime = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x');
        image.ChargerStockee(abime);
        // The stored bytes are kept unchanged even though they cannot be shown. The placeholder is
        // shown instead and a simple error message is raised.
        QCOMPARE(image.Octets(), abime);
        QVERIFY(image.PlaceholderAffiche());
        QCOMPARE(DernierDialogue().genre, QStringLiteral("simple"));
        QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Erreur de lecture de l'image :")));

        const QByteArray bonne = png();
        image.ChargerStockee(bonne);
        QCOMPARE(image.Octets(), bonne);
        QVERIFY(!image.PlaceholderAffiche());
        QCOMPARE(image.Image().size(), QSize(4, 3));

        // Empty stored bytes are replaced by the bytes of the "nophoto" picture.
        image.ChargerStockee({});
        QCOMPARE(image.Octets(), OctetsImage(QStringLiteral("nophoto")));
    }

    void choixDImage_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("erreur");   // empty: the file is taken
        const QByteArray bon = png();
        // The accepted size ends between 1099999 and 1100000 bytes; trailing zero bytes pad the
        // PNG to the exact size. The upper-case extension of b.PNG is accepted.
        QTest::newRow("accepte") << "a.png" << bon << "";
        QTest::newRow("1099999 octets") << "b.PNG" << bon + QByteArray(1099999 - bon.size(), '\0') << "";
        QTest::newRow("1100000 octets") << "c.png" << bon + QByteArray(1100000 - bon.size(), '\0')
                                        << "Le fichier image est trop volumineux (taille maxi : 1Mo)";
        // PNG bytes named as a JPEG are refused. So is an extension outside the chooser's filter,
        // shown in the next row.
        QTest::newRow("mauvaise signature") << "d.jpg" << bon
                                            << "Le fichier n'est pas une image correspondant à son extension";
        QTest::newRow("autre extension") << "e.gif" << bon
                                         << "Le fichier n'est pas une image correspondant à son extension";
        QTest::newRow("indecodable") << "f.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(30, 'z')
                                     << "Erreur de lecture de l'image :";
    }
    void choixDImage()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(QString, erreur);
        BoiteImage image;
        // A width of 9 lets the refused cases check that the previous picture is still shown.
        const QByteArray avant = png(9);
        image.ChargerStockee(avant);
        // The next file chooser will return this path, written just before with the row's content.
        Scenario::CheminSuivant(ecrire(m_dossier.filePath(nom), contenu));
        image.Choisir();
        if (erreur.isEmpty()) {
            QCOMPARE(image.Octets(), contenu);
            QCOMPARE(Scenario::Dialogues().size(), 0);
        } else {
            QCOMPARE(image.Octets(), avant);
            QCOMPARE(image.Image().width(), 9);
            QVERIFY(DernierDialogue().texte.startsWith(erreur));
        }
        // Every case opens the chooser with the same picture filter.
        QCOMPARE(Scenario::DemandesFichier().constLast(),
                 QStringLiteral("ouvrir||Fichiers images|*.PNG; *.JPG; *.JPEG"));
    }

    void annulerLeChoixProposeDeRetirerLImage()
    {
        BoiteImage image;
        const QByteArray avant = png();
        image.ChargerStockee(avant);
        // An empty path stands for a cancelled chooser. The box then asks whether to remove the
        // current picture, and the answer given is No.
        Scenario::CheminSuivant(QString());
        Scenario::Repondre(mrNo);
        image.Choisir();
        QCOMPARE(image.Octets(), avant);
        const Scenario::AppelDialogue d = DernierDialogue();
        QCOMPARE(d.caption, QStringLiteral("Attention"));
        QCOMPARE(d.texte, QStringLiteral("Voulez-vous supprimer l'image actuelle ?"));
        QCOMPARE(d.legendes, (QStringList{"Oui", "Non"}));
        QCOMPARE(d.defaut, int(mbNo));

        Scenario::CheminSuivant(QString());
        // Answering Yes replaces the picture with the "nophoto" bytes.
        Scenario::Repondre(mrYes);
        image.Choisir();
        QCOMPARE(image.Octets(), OctetsImage(QStringLiteral("nophoto")));

        // Read-only: a click asks nothing.
        image.ChargerStockee(avant);
        // After the two Choisir calls above, two file requests are recorded. A click in read-only
        // mode must not add a third.
        image.SetLectureSeule(true);
        QTest::mouseClick(&image, Qt::LeftButton);
        QVERIFY(Scenario::DemandesFichier().size() == 2);
        QCOMPARE(image.Octets(), avant);
    }

    // A folder, a named pipe or a link to a device, named like a picture, is
    // refused by every picture chooser as no picture, without being read (a pipe
    // would wait for a writer); the record is saved with the picture it had.
    void cheminQuiNEstPasUneImage_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<int>("genre");
        const QList<QPair<const char*, CheminSpecial::Genre>> genres = {
            {"dossier", CheminSpecial::Dossier},
            {"tube nommé", CheminSpecial::Tube},
            {"lien vers /dev/zero", CheminSpecial::LienZero},
            {"lien vers /dev/null", CheminSpecial::LienNull}};
        for (const char* fenetre : {"editiontour", "Editionmateriel", "Editionmedia", "Editionfichetechnique"})
            for (const auto& [nom, genre] : genres)
                QTest::newRow(qPrintable(QStringLiteral("%1 : %2").arg(QLatin1String(fenetre), QString::fromUtf8(nom))))
                    << QString::fromLatin1(fenetre) << int(genre);
    }
    void cheminQuiNEstPasUneImage()
    {
        QFETCH(QString, fenetre);
        QFETCH(int, genre);
        struct Cas {
            FenetreEdition* editeur;
            const char* table;
            const char* placeholder;
        };
        const QHash<QString, Cas> cas = {
            {QStringLiteral("editiontour"), {editiontour, "routines", "nophoto"}},
            {QStringLiteral("Editionmateriel"), {Editionmateriel, "materiels", "nophoto"}},
            {QStringLiteral("Editionmedia"), {Editionmedia, "medias", "nophoto"}},
            {QStringLiteral("Editionfichetechnique"), {Editionfichetechnique, "cues", "nophoto-big"}}};
        const Cas c = cas.value(fenetre);
        QVERIFY(c.editeur);
        ExecuterPrincipal({QStringLiteral("DELETE FROM ") + QLatin1String(c.table),
                           QStringLiteral("DELETE FROM fiches_techniques")});
        // A special path named like a JPEG, of the kind given by the row.
        CheminSpecial special(m_dossier.filePath(QStringLiteral("photo.jpg")), CheminSpecial::Genre(genre));
        c.editeur->DefinirModeCreation();
        c.editeur->SansNavigation();
        QByteArray montre;
        // The first function runs while the editor is shown by the second. Inside it, the test
        // clicks the picture, keeps what the box then shows, names the record and saves it.
        DansDialogue(c.editeur, [&] {
            auto* image = Trouver<BoiteImage>(c.editeur, QStringLiteral("Image1"));
            // Selects the tab that holds the picture so the click reaches a visible widget.
            for (QTabWidget* onglets : c.editeur->findChildren<QTabWidget*>())
                for (int i = 0; i < onglets->count(); ++i)
                    if (onglets->widget(i)->isAncestorOf(image))
                        onglets->setCurrentIndex(i);
            Scenario::CheminSuivant(special.Chemin());
            QTest::mouseClick(image, Qt::LeftButton);
            montre = image->Octets();
            // The record is named and saved.
            Taper(Trouver<QLineEdit>(c.editeur, QStringLiteral("Edit1")), QStringLiteral("Sans image"));
            // This editor also needs Edit3 to be filled before it saves.
            if (c.editeur == Editionfichetechnique)
                Taper(Editionfichetechnique->Edit3, QStringLiteral("Sans image"));
            Trouver<QPushButton>(c.editeur, QStringLiteral("Button1"))->click();
        }, [c] { c.editeur->ShowModal(); }, {recherchesql});
        // Retirer() reporting true would mean the special path was opened for reading.
        QVERIFY2(!special.Retirer(), "le chemin a été ouvert en lecture");
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Le fichier n'est pas une image correspondant à son extension"));
        // Each table's placeholder: the cues of the technical sheet use the larger one.
        const QByteArray placeholder = OctetsImage(QString::fromLatin1(c.placeholder));
        QCOMPARE(montre, placeholder);
        const QList<QVariantList> lignes
            = Lire(m_fichier, QStringLiteral("SELECT visuel FROM ") + QLatin1String(c.table));
        QCOMPARE(lignes.size(), 1);
        // Exactly one record was saved, and its picture is the placeholder rather than anything
        // read from the path.
        QCOMPARE(lignes.first().first().toByteArray(), placeholder);
    }

    // A box or picture that opens a picker or a file chooser reacts to the left
    // button only.
    void seulLeBoutonGaucheChoisit_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QString>("composant");
        QTest::newRow("routine : image") << "editiontour" << "Image1";
        QTest::newRow("routine : fiche technique") << "editiontour" << "Edit8";
        QTest::newRow("routine : créateur") << "editiontour" << "Edit6";
        QTest::newRow("matériel : image") << "Editionmateriel" << "Image1";
        QTest::newRow("documentation : image") << "Editionmedia" << "Image1";
        QTest::newRow("fiche technique : image de la séquence") << "Editionfichetechnique" << "Image1";
    }
    void seulLeBoutonGaucheChoisit()
    {
        QFETCH(QString, fenetre);
        QFETCH(QString, composant);
        const QHash<QString, FenetreEdition*> fenetres = {{QStringLiteral("editiontour"), editiontour},
                                                          {QStringLiteral("Editionmateriel"), Editionmateriel},
                                                          {QStringLiteral("Editionmedia"), Editionmedia},
                                                          {QStringLiteral("Editionfichetechnique"), Editionfichetechnique}};
        FenetreEdition* f = fenetres.value(fenetre);
        QVERIFY(f);
        f->DefinirModeCreation();
        f->SansNavigation();
        // What a click with `bouton` opened: a window (left at once), a file chooser
        // or a message.
        QStringList gauche, droit;
        DansDialogue(f, [&] {
            QWidget* w = Trouver<QWidget>(f, composant);
            for (QTabWidget* onglets : f->findChildren<QTabWidget*>())
                for (int i = 0; i < onglets->count(); ++i)
                    if (onglets->widget(i)->isAncestorOf(w))
                        onglets->setCurrentIndex(i);
            // Clears the records and posts a timer that, if the click opened another modal window,
            // notes its object name and closes it. It then returns those names, the file requests
            // and the message texts.
            const auto ouvert = [&](Qt::MouseButton bouton) {
                Scenario::DemandesFichier().clear();
                Scenario::Dialogues().clear();
                // Held in a shared pointer so the timer's copy and this function see the same
                // list.
                const auto fenetres = std::make_shared<QStringList>();
                QTimer::singleShot(0, f, [fenetres, f] {
                    // The editor itself is modal, so only a modal window other than it counts.
                    if (auto* modale = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modale && modale != f) {
                        *fenetres << modale->objectName();
                        modale->reject();
                    }
                });
                QTest::mouseClick(w, bouton);
                // Lets the timer run even when the click opened nothing modal.
                QCoreApplication::processEvents();
                QStringList vus = *fenetres + Scenario::DemandesFichier();
                for (const Scenario::AppelDialogue& d : Scenario::Dialogues())
                    vus << d.texte;
                return vus;
            };
            droit = ouvert(Qt::RightButton);
            gauche = ouvert(Qt::LeftButton);
        }, [f] { f->ShowModal(); }, {recherchesql});
        // The left click must open something, and the right click nothing at all.
        QVERIFY(!gauche.isEmpty());
        QCOMPARE(droit, QStringList());
    }

    // ------------------------------------------------------------ linked file

    void fichierLie()
    {
        // DossierCollection ends with a separator, since paths below are built by appending
        // "docs/..." to it directly.
        const QString dossier = BaseCollection->DossierCollection;
        QDir(dossier).mkpath(QStringLiteral("docs"));
        const QString present = ecrire(dossier + QStringLiteral("docs/livre.pdf"), "pdf");
        QLineEdit boite;
        FichierLie f{&boite};

        // The stored form names the collection folder with %%DATABASE_PATH%% and uses backslashes.
        // The box shows the relative path with forward slashes, while CheminNomFichier holds the
        // full path.
        f.Charger(QStringLiteral("%%DATABASE_PATH%%\\docs\\livre.pdf"));
        QCOMPARE(boite.text(), QStringLiteral("docs/livre.pdf"));
        QCOMPARE(f.CheminNomFichier, present);
        QCOMPARE(TexteDeBulle(boite.toolTip()), QStringLiteral("Ceci est un chemin relatif vers le fichier"));
        // Verifier on a file that exists removes the tooltip and does not colour the text red.
        f.Verifier();
        QVERIFY(boite.toolTip().isEmpty());
        QVERIFY(boite.palette().color(QPalette::Text) != QColor(Qt::red));

        // A missing absolute path containing markup: the tooltip must show it as plain text.
        const QString absent = QStringLiteral("/nulle/part/<b>x</b>.pdf");
        f.Charger(absent);
        QCOMPARE(boite.text(), absent);
        QCOMPARE(TexteDeBulle(boite.toolTip()), absent);
        QVERIFY(!boite.toolTip().contains(QStringLiteral("<b>")));
        f.Verifier();
        QCOMPARE(boite.palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(boite.toolTip(), QStringLiteral("Fichier introuvable"));
        // Opening a missing file shows a message and records no opening.
        f.Ouvrir();
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Fichier introuvable"));
        QVERIFY(Scenario::Ouvertures().isEmpty());

        // A file inside the collection folder is stored with the prefix and a backslash, followed
        // by the rest of the path as given.
        f.Choisir(present);
        QCOMPARE(f.ValeurNomFichier, QStringLiteral("%%DATABASE_PATH%%\\docs/livre.pdf"));
        QCOMPARE(boite.text(), QStringLiteral("docs/livre.pdf"));
        f.Ouvrir();
        QCOMPARE(Scenario::Ouvertures().size(), 1);

        // The collection's folder in another letter case is another folder.
        const QString autreCasse = dossier.toUpper() + QStringLiteral("docs/livre.pdf");
        // Runs only where the upper-case path is a distinct, not yet existing file. On a file
        // system that ignores case it would be the same file.
        if (autreCasse != present && QFile::exists(autreCasse) == false) {
            QDir().mkpath(QFileInfo(autreCasse).path());
            ecrire(autreCasse, "x");
            f.Choisir(autreCasse);
            // Outside the collection folder the path is stored absolute, as chosen.
            QCOMPARE(f.ValeurNomFichier, autreCasse);
            QDir(dossier.toUpper()).removeRecursively();
        }
        // Vider clears the stored value, the text and the tooltip.
        f.Vider();
        QVERIFY(f.ValeurNomFichier.isEmpty() && boite.text().isEmpty() && boite.toolTip().isEmpty());
    }

    // ------------------------------------------------------------ value box

    void valeurEnSortie_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("attendu");
        // The value is returned as typed when it has a single decimal separator, whether comma or
        // point and whatever the locale. Two separators, or an empty entry, give "0".
        QTest::newRow("fr virgule") << "fr_FR" << "12,50" << "12,50";
        QTest::newRow("fr point") << "fr_FR" << "12.50" << "12.50";
        QTest::newRow("fr deux separateurs") << "fr_FR" << "1,2,3" << "0";
        QTest::newRow("fr vide") << "fr_FR" << "" << "0";
        QTest::newRow("c virgule") << "C" << "12,50" << "12,50";
        QTest::newRow("c melange") << "C" << "1.2,3" << "0";
    }
    void valeurEnSortie()
    {
        QFETCH(QString, locale);
        QFETCH(QString, saisie);
        QFETCH(QString, attendu);
        // The default locale is saved and restored afterwards, so later tests keep their locale.
        const QLocale avant;
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ValeurEnSortie(saisie), attendu);
        QLocale::setDefault(avant);
    }

    void boiteValeurFiltreLaFrappe()
    {
        QWidget fenetre;
        auto* boite = new QLineEdit(&fenetre);
        auto* autre = new QLineEdit(&fenetre);
        PreparerBoiteValeur(boite);
        fenetre.show();
        boite->setFocus();
        // Letters, the space and the minus sign are dropped while typing, so "1a2 ,5.x-" leaves
        // "12,5.". Two separators can be typed; only leaving the box checks the value.
        QTest::keyClicks(boite, QStringLiteral("1a2 ,5.x-"));
        QCOMPARE(boite->text(), QStringLiteral("12,5."));
        QTest::keyClick(boite, Qt::Key_Backspace);
        QCOMPARE(boite->text(), QStringLiteral("12,5"));
        // Makes the window active so the focus change below delivers a focus-out to the box. QTRY
        // waits because focus events arrive asynchronously.
        QApplication::setActiveWindow(&fenetre);
        autre->setFocus();
        QTRY_VERIFY(autre->hasFocus());
        QCOMPARE(boite->text(), QStringLiteral("12,5"));
        boite->setFocus();
        boite->setText(QStringLiteral("1,,2"));
        autre->setFocus();
        // "1,,2" is not a value, so leaving the box replaces it with "0", as ValeurEnSortie does.
        QTRY_COMPARE(boite->text(), QStringLiteral("0"));
    }

    // ------------------------------------------------------------ lists

    void ligneDeCompte_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("recherche");
        QTest::addColumn<QString>("attendu");
        // The two strings given carry their own trailing spaces. From 100000 on, a truncation note
        // is added, and 99999 gets none.
        QTest::newRow("vide") << 0 << false << "0 matériel(s) enregistré(s)  ";
        QTest::newRow("recherche vide") << 0 << true << "Résultat de la recherche : 0 matériel(s)  ";
        QTest::newRow("99999") << 99999 << false << "99999 matériel(s) enregistré(s)  ";
        QTest::newRow("100000") << 100000 << false
                                << "100000 matériel(s) enregistré(s)  - liste tronquée, affinez la recherche  ";
        QTest::newRow("100000 recherche")
            << 100000 << true << "Résultat de la recherche : 100000 matériel(s)  - liste tronquée, affinez la recherche  ";
    }
    void ligneDeCompte()
    {
        QFETCH(int, n);
        QFETCH(bool, recherche);
        QFETCH(QString, attendu);
        QCOMPARE(LigneDeCompte(n, recherche, QStringLiteral(" matériel(s) enregistré(s)  "),
                               QStringLiteral(" matériel(s)  ")),
                 attendu);
    }

    void importsGrisesApresLeRemplissageRapide()
    {
        // isImport holds 1, 0, NULL, the text '1' and 2. Only the numeric 1 and the text '1' are
        // expected to count as imports.
        ExecuterPrincipal({"DELETE FROM materiels",
                           "INSERT INTO materiels (id,nom,isImport) VALUES (1,'a',1),(2,'b',0),(3,'c',NULL),(4,'d','1'),"
                           "(5,'e',2)"});
        GrilleTexte g;
        g.SetColCount(3);
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(QStringLiteral("SELECT id,nom,isImport from materiels ORDER BY id"));
        q.Open();
        // The returned 5 is the number of records placed in the grid.
        QCOMPARE(RemplirGrilleDepuisRequete(&g, q, {"id", "nom", "isImport"}), 5);
        q.Close();
        // Column 2 is rewritten as "1" or "0", and the rows marked "1" are greyed.
        MarquerImports(&g, 2);
        QCOMPARE(Colonne(&g, 2), (QStringList{"1", "0", "0", "1", "0"}));
        QList<bool> grises;
        for (int r = 1; r <= 5; ++r)
            grises << g.Grisee(r);
        QCOMPARE(grises, (QList<bool>{true, false, false, true, false}));
        const QModelIndex premiere = g.model()->index(0, 1);
        // Greyed rows get a 0x80 grey foreground, while other rows have no foreground brush at
        // all.
        QCOMPARE(g.model()->data(premiere, Qt::ForegroundRole).value<QBrush>().color(), QColor(0x80, 0x80, 0x80));
        QVERIFY(!g.model()->data(g.model()->index(1, 1), Qt::ForegroundRole).isValid());
    }

    // ------------------------------------------------------------ Qt in French

    void dialoguesDeQtEnFrancais()
    {
        // Qt's own strings must come out in French, which fails if Qt's French translation was not
        // loaded.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
    }
};

OMBRELIS_TEST_MAIN(TestEditionPartagee)
#include "tst_editionpartagee.moc"
