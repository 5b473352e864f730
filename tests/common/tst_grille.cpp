#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "common/outils.h"
#include "reference/unit_gestionrangements.h"

#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Soutien;

class TestGrille : public QObject {
    Q_OBJECT

    static void remplir(GrilleTexte& g, const QStringList& noms)
    {
        g.SetColCount(2);
        g.SetTitres({QStringLiteral("ID"), QStringLiteral("Nom")});
        g.BeginUpdate();
        g.SetRowCount(noms.size() + 1);
        for (int i = 0; i < noms.size(); ++i) {
            g.SetCells(0, i + 1, QString::number(i + 1));
            g.SetCells(1, i + 1, noms[i]);
        }
        g.EndUpdate();
    }

    // A throw-away database in `dossier` holding the one table that `creation` makes.
    static void ouvrirBase(ConnexionSql& c, const QTemporaryDir& dossier, const QString& creation)
    {
        c.SetDatabaseName(dossier.filePath(QStringLiteral("essai.db")));
        c.Open(ModeOuverture::Creation);
        c.ExecuteDirect(creation);
    }

    static qint64 LireEntier(ConnexionSql& c, const QString& sql)
    {
        RequeteSql q(&c);
        q.SetSQL(sql);
        q.Open();
        const qint64 v = q.ChampIndex(0).toLongLong();
        q.Close();
        return v;
    }

private slots:
    void numerotationAvecLigneDeTitres()
    {
        GrilleTexte g;
        remplir(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(g.RowCount(), 4);
        QCOMPARE(g.model()->rowCount(), 3);
        QCOMPARE(g.Cells(1, 0), QStringLiteral("Nom"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom"));
        QCOMPARE(g.model()->index(0, 1).data().toString(), QStringLiteral("a"));
        QCOMPARE(g.Cells(1, 3), QStringLiteral("c"));
        QCOMPARE(g.Cells(5, 9), QString());
        // After a fill the first record is selected, as in a grid with a title row.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.currentIndex().row(), 0);
    }

    void selectionEtEnregistrementSelectionne()
    {
        GrilleTexte g;
        remplir(g, {});
        QCOMPARE(g.Row(), 0);
        QVERIFY(!g.EnregistrementSelectionne());
        // A grid kept at two rows with an empty row 1 holds no record either.
        g.SetRowCount(2);
        QCOMPARE(g.Row(), 1);
        QVERIFY(!g.EnregistrementSelectionne());
        g.SetCells(0, 1, QStringLiteral("7"));
        QVERIFY(g.EnregistrementSelectionne());
        remplir(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
        g.SetRow(5);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(g.currentIndex().row(), 4);
        // A shorter refill keeps the selection inside the rows.
        remplir(g, {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(g.Row(), 2);
        g.SetRow(9);   // out of range: ignored
        QCOMPARE(g.Row(), 2);
        // Clicking a row selects it.
        g.selectionModel()->setCurrentIndex(g.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(g.Row(), 1);
    }

    // The fill routine, on a real query: both ways of reading the rows (straight from
    // the statement, and row by row with a callback) give the same cells, and the
    // row count ends at the rows read + 1.
    void remplissageDepuisUneRequete()
    {
        QTemporaryDir dossier;
        ConnexionSql c(QStringLiteral("test_grille"));
        ouvrirBase(c, dossier, QStringLiteral("CREATE TABLE t (id INTEGER, nom TEXT, prix REAL, vide TEXT)"));
        for (int i = 1; i <= 1000; ++i)
            c.ExecuteDirect(QStringLiteral("INSERT INTO t VALUES (%1, 'Élément %1', %2, NULL)").arg(i).arg(i % 3 == 0 ? QStringLiteral("3.0") : QStringLiteral("2.5")));
        c.Commit();
        RequeteSql q(&c);
        const QStringList champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("prix"), QStringLiteral("vide"), QString()};
        GrilleTexte direct, parLigne;
        for (GrilleTexte* g : {&direct, &parLigne}) {
            g->SetColCount(5);
            g->SetTitres({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Prix"), QStringLiteral("Vide"), QStringLiteral("X")});
            q.SetSQL(QStringLiteral("SELECT id, nom, prix, vide FROM t ORDER BY id"));
            q.Open();
            int vus = 0;
            const int n = g == &direct ? RemplirGrilleDepuisRequete(g, q, champs)
                                       : RemplirGrilleDepuisRequete(g, q, champs, [&](int) { ++vus; });
            QCOMPARE(n, 1000);
            QVERIFY(q.Eof());
            if (g == &parLigne)
                QCOMPARE(vus, 1000);
            q.Close();
            QCOMPARE(g->RowCount(), 1001);
            QCOMPARE(g->Cells(1, 0), QStringLiteral("Nom"));
            QCOMPARE(g->Cells(1, 1000), QStringLiteral("Élément 1000"));
        }
        for (int l = 1; l <= 1000; ++l)
            for (int col = 0; col < 5; ++col)
                QCOMPARE(direct.Cells(col, l), parLigne.Cells(col, l));
        QCOMPARE(direct.Cells(2, 3), QStringLiteral("3"));
        QCOMPARE(direct.Cells(2, 1), QStringLiteral("2.5"));
        QCOMPARE(direct.Cells(3, 1), QString());

        // An empty result leaves the titles only; an unknown column is an error.
        q.SetSQL(QStringLiteral("SELECT id, nom, prix, vide FROM t WHERE id < 0"));
        q.Open();
        QCOMPARE(RemplirGrilleDepuisRequete(&direct, q, champs), 0);
        QCOMPARE(direct.RowCount(), 1);
        q.SetSQL(QStringLiteral("SELECT id FROM t"));
        q.Open();
        QVERIFY_THROWS_EXCEPTION(ErreurBase, RemplirGrilleDepuisRequete(&direct, q, {QStringLiteral("absent")}));
        q.Close();
        c.Close();
    }

    void triParClicSurLeTitre()
    {
        GrilleTexte g;
        remplir(g, {QStringLiteral("pomme"), QStringLiteral("Abricot"), QStringLiteral("cerise")});
        g.SetGrisee(1, true);   // "pomme"
        // Without the option, a click does nothing.
        emit g.horizontalHeader()->sectionClicked(1);
        QCOMPARE(g.Cells(1, 1), QStringLiteral("pomme"));
        g.SetTriParTitre(true);
        emit g.horizontalHeader()->sectionClicked(1);
        QCOMPARE((QStringList{g.Cells(1, 1), g.Cells(1, 2), g.Cells(1, 3)}),
                 (QStringList{QStringLiteral("Abricot"), QStringLiteral("cerise"), QStringLiteral("pomme")}));
        // Rows move whole: the hidden id and the grey mark follow their row.
        QCOMPARE(g.Cells(0, 3), QStringLiteral("1"));
        QVERIFY(g.Grisee(3));
        QVERIFY(!g.Grisee(1));
        QCOMPARE(g.model()->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x80, 0x80, 0x80));
        emit g.horizontalHeader()->sectionClicked(1);   // again: the other way
        QCOMPARE(g.Cells(1, 1), QStringLiteral("pomme"));
        QCOMPARE(g.Cells(0, 0), QStringLiteral("ID"));
    }

    // A click on a column title orders the rows as a French reader does: letters
    // first, then accents, then letter case; the other way on a second click.
    // Without a language of its own (the "C" locale) the system's order is the same.
    void triCommeUnLecteur_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("cellules");
        QTest::addColumn<QStringList>("croissant");
        const QStringList mots{QStringLiteral("Valise"), QStringLiteral("Éventail"), QStringLiteral("zèbre"),
                               QStringLiteral("Eventail"), QStringLiteral("abricot"), QStringLiteral("éventail"),
                               QStringLiteral("Zèbre"), QStringLiteral("Etui")};
        const QStringList ordre{QStringLiteral("abricot"), QStringLiteral("Etui"), QStringLiteral("Eventail"),
                                QStringLiteral("éventail"), QStringLiteral("Éventail"), QStringLiteral("Valise"),
                                QStringLiteral("zèbre"), QStringLiteral("Zèbre")};
        QTest::newRow("français") << QLocale(QLocale::French, QLocale::France) << mots << ordre;
        QTest::newRow("sans langue") << QLocale::c() << mots << ordre;
        QTest::newRow("casse seule") << QLocale(QLocale::French, QLocale::France)
                                     << QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("A")}
                                     << QStringList{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
                                                    QStringLiteral("B")};
        QTest::newRow("accent avant la lettre suivante")
            << QLocale(QLocale::French, QLocale::France)
            << QStringList{QStringLiteral("Fort"), QStringLiteral("Été"), QStringLiteral("Est"), QStringLiteral("eau")}
            << QStringList{QStringLiteral("eau"), QStringLiteral("Est"), QStringLiteral("Été"), QStringLiteral("Fort")};
    }
    void triCommeUnLecteur()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, cellules);
        QFETCH(QStringList, croissant);
        const QLocale avant;
        QLocale::setDefault(locale);
        GrilleTexte g;
        remplir(g, cellules);
        g.SetTriParTitre(true);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView* titres = g.horizontalHeader();
        const QPoint titre(titres->sectionViewportPosition(1) + 5, titres->height() / 2);
        QTest::mouseClick(titres->viewport(), Qt::LeftButton, {}, titre);
        const QStringList apresUnClic = Colonne(&g, 1);
        // The hidden id follows its row.
        const QString idDuPremier = g.Cells(0, 1);
        QTest::mouseClick(titres->viewport(), Qt::LeftButton, {}, titre);
        const QStringList apresDeuxClics = Colonne(&g, 1);
        QLocale::setDefault(avant);
        QCOMPARE(apresUnClic, croissant);
        QCOMPARE(idDuPremier, QString::number(cellules.indexOf(croissant.first()) + 1));
        QStringList decroissant = croissant;
        std::reverse(decroissant.begin(), decroissant.end());
        QCOMPARE(apresDeuxClics, decroissant);
    }

    void viderGardeLesTitres()
    {
        GrilleTexte g;
        remplir(g, {QStringLiteral("a"), QStringLiteral("b")});
        g.Vider();
        QCOMPARE(g.RowCount(), 3);
        QCOMPARE(g.Cells(1, 1), QString());
        QCOMPARE(g.Cells(0, 2), QString());
        QCOMPARE(g.Cells(1, 0), QStringLiteral("Nom"));
        QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    }

    void supprimerLigneGrille()
    {
        GrilleTexte g;
        remplir(g, {QStringLiteral("a"), QStringLiteral("b")});
        SupprimerLigneGrille(&g, 1);
        QCOMPARE(g.RowCount(), 2);
        QCOMPARE(g.Cells(1, 1), QStringLiteral("b"));
        QCOMPARE(g.Cells(1, 0), QStringLiteral("Nom"));
        SupprimerLigneGrille(&g, 1);
        QCOMPARE(g.RowCount(), 1);
        QCOMPARE(g.Row(), 0);
    }

    void doubleClicSurUneLigne()
    {
        GrilleTexte g;
        g.resize(300, 200);
        remplir(g, {QStringLiteral("a"), QStringLiteral("b")});
        g.show();
        QSignalSpy spy(&g, &GrilleTexte::DoubleClic);
        const QRect r = g.visualRect(g.model()->index(1, 1));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(g.Row(), 2);
        // Below the last row: nothing.
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 190));
        QCOMPARE(spy.count(), 1);
    }

    // Every cell reads back exactly what was written, whatever its characters and
    // its length, through the grid and through the view's model, also after the
    // grid gains a column and after a sort moves it.
    void cellulesRelues_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("vide") << QString();
        QTest::newRow("un caractère") << QStringLiteral("a");
        QTest::newRow("accents") << QStringLiteral("Épée à l'œil, façon Noël");
        QTest::newRow("hors du plan de base") << QStringLiteral("Dé 🎩🐇 fin");
        QTest::newRow("caractère nul") << QStringLiteral("avant") + QChar(0) + QStringLiteral("après");
        QTest::newRow("lignes et tabulations") << QStringLiteral("l1\r\nl2\tfin\n");
        QTest::newRow("long") << QString(70000, QChar(u'é'));
    }
    void cellulesRelues()
    {
        QFETCH(QString, texte);
        GrilleTexte g;
        remplir(g, {QStringLiteral("m"), QStringLiteral("b"), QStringLiteral("z")});
        g.SetCells(1, 2, texte);
        g.SetCells(0, 2, texte);
        QCOMPARE(g.Cells(1, 2), texte);
        QCOMPARE(g.Cells(0, 2), texte);
        QCOMPARE(g.model()->index(1, 1).data().toString(), texte);
        // Its neighbours are untouched.
        QCOMPARE(g.Cells(1, 1), QStringLiteral("m"));
        QCOMPARE(g.Cells(1, 3), QStringLiteral("z"));
        g.SetColCount(3);
        QCOMPARE(g.Cells(1, 2), texte);
        QCOMPARE(g.Cells(2, 2), QString());
        QCOMPARE(g.Cells(1, 0), QStringLiteral("Nom"));
        g.SetTriParTitre(true);
        g.TrierColonne(1);
        int ligne = 0;
        for (int l = 1; l < g.RowCount(); ++l)
            if (g.Cells(0, l) == texte)
                ligne = l;
        QVERIFY(ligne > 0);
        QCOMPARE(g.Cells(1, ligne), texte);
    }

    // Rewriting cells over and over keeps only the latest texts and gives the
    // space of the old ones back, so a grid edited in place does not grow forever.
    void reecrituresRepetees()
    {
        GrilleTexte g;
        g.SetColCount(2);
        g.SetRowCount(1001);
        const auto texte = [](int tour, int l, int c) {
            return QStringLiteral("tour %1 ligne %2 colonne %3 ").arg(tour).arg(l).arg(c).repeated(1 + (l + tour) % 4);
        };
        for (int tour = 0; tour < 30; ++tour)
            for (int l = 1; l <= 1000; ++l)
                for (int c = 0; c < 2; ++c)
                    g.SetCells(c, l, texte(tour, l, c));
        qsizetype attendu = 0;
        for (int l = 1; l <= 1000; ++l)
            for (int c = 0; c < 2; ++c) {
                QCOMPARE(g.Cells(c, l), texte(29, l, c));
                attendu += texte(29, l, c).size();
            }
        // About 30 times the final text was written; what is kept stays near it.
        QVERIFY2(g.Modele()->OctetsOccupes() < std::size_t(3 * attendu + 256 * 1024),
                 qPrintable(QString::number(g.Modele()->OctetsOccupes())));
    }

    // A large fill keeps about its text and a few bytes per cell, not the doubled
    // room it grew through.
    void remplissageCompact()
    {
        QTemporaryDir dossier;
        ConnexionSql c(QStringLiteral("test_compact"));
        ouvrirBase(c, dossier, QStringLiteral("CREATE TABLE t (id INTEGER, nom TEXT, ville TEXT, email TEXT)"));
        c.ExecuteDirect(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000) "
                                       "INSERT INTO t SELECT i, 'Contact é ' || i, 'Lyon', 'c' || i || '@exemple.fr' FROM n"));
        c.Commit();
        const qint64 texte = LireEntier(c, QStringLiteral("SELECT SUM(LENGTH(CAST(id AS BLOB)) + LENGTH(CAST(nom AS BLOB)) "
                                                          "+ LENGTH(CAST(ville AS BLOB)) + LENGTH(CAST(email AS BLOB))) FROM t"));
        RequeteSql q(&c);
        q.SetSQL(QStringLiteral("SELECT id, nom, ville, email FROM t ORDER BY id"));
        q.Open();
        GrilleTexte g;
        g.SetColCount(4);
        QCOMPARE(RemplirGrilleDepuisRequete(&g, q, {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("ville"),
                                                    QStringLiteral("email")}),
                 40000);
        q.Close();
        c.Close();
        QCOMPARE(g.Cells(1, 40000), QStringLiteral("Contact é 40000"));
        QCOMPARE(g.Cells(3, 1), QStringLiteral("c1@exemple.fr"));
        const double parCellule = 8.0;
        const double plafond = 1.3 * (double(texte) + parCellule * 4 * 40000) + 3 * 64 * 1024;
        QVERIFY2(double(g.Modele()->OctetsOccupes()) <= plafond,
                 qPrintable(QStringLiteral("%1 > %2").arg(g.Modele()->OctetsOccupes()).arg(plafond)));
    }

    // Rows move whole (every column and the grey mark) when sorted, then when one
    // is removed; empty cells sort first and accents do not split the order.
    void triPuisSuppressionDeLignes()
    {
        GrilleTexte g;
        g.SetColCount(3);
        g.SetTitres({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Ville")});
        const QList<QStringList> lignes = {
            {QStringLiteral("1"), QStringLiteral("éventail"), QStringLiteral("Lyon")},
            {QStringLiteral("2"), QString(), QStringLiteral("Nice")},
            {QStringLiteral("3"), QStringLiteral("Baguette"), QString()},
            {QStringLiteral("4"), QStringLiteral("anneaux"), QStringLiteral("Paris")},
        };
        g.BeginUpdate();
        g.SetRowCount(int(lignes.size()) + 1);
        for (int l = 0; l < lignes.size(); ++l)
            for (int c = 0; c < 3; ++c)
                g.SetCells(c, l + 1, lignes[l][c]);
        g.EndUpdate();
        g.SetGrisee(3, true);   // "Baguette"
        g.TrierColonne(1);
        QCOMPARE(Lignes(&g), (QList<QStringList>{lignes[1], lignes[3], lignes[2], lignes[0]}));
        QVERIFY(g.Grisee(3));
        QVERIFY(!g.Grisee(2) && !g.Grisee(4));
        g.SupprimerLigne(2);
        QCOMPARE(Lignes(&g), (QList<QStringList>{lignes[1], lignes[2], lignes[0]}));
        QVERIFY(g.Grisee(2));
        QVERIFY(!g.Grisee(3));
        g.SupprimerLigne(3);   // the last row
        QCOMPARE(Lignes(&g), (QList<QStringList>{lignes[1], lignes[2]}));
        QCOMPARE(g.model()->rowCount(), 2);
        QCOMPARE(g.Cells(2, 0), QStringLiteral("Ville"));
        // A cell written after the removals lands in its own row only.
        g.SetCells(2, 1, QStringLiteral("Nîmes"));
        QCOMPARE(Lignes(&g), (QList<QStringList>{{QStringLiteral("2"), QString(), QStringLiteral("Nîmes")}, lignes[2]}));
    }

    // A list gives its rows back whenever its window closes, whichever way, and
    // fills again when shown, with the same rows and the row that was selected.
    void listeLibereeALaFermeture_data()
    {
        QTest::addColumn<int>("fermeture");
        QTest::newRow("Fermer") << int(Fermeture::Fermer);
        QTest::newRow("Échap") << int(Fermeture::Echap);
        QTest::newRow("barre de titre") << int(Fermeture::BarreDeTitre);
    }
    void listeLibereeALaFermeture()
    {
        QFETCH(int, fermeture);
        QTemporaryDir dossier;
        Scenario::Activer();
        NouvelleCollectionOuverte(dossier.path());
        struct Fin {
            ~Fin() { FermerCollectionOuverte(); }
        } fin;
        GestionRangements->TexteRecherche.clear();
        ExecuterPrincipal({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                                          "INSERT INTO rangement(nom,description) SELECT printf('Étagère %03d',i), "
                                          "'rayon ' || i FROM n")});
        GrilleTexte* g = GestionRangements->StringGrid1;
        QList<QStringList> premiere, seconde;
        int ligneRevue = 0;
        DansListe(QStringLiteral("MenuItem7"), GestionRangements, [&] {
            premiere = Lignes(g);
            g->SetRow(42);
        }, Fermeture(fermeture));
        QCOMPARE(premiere.size(), 500);
        QCOMPARE(premiere[499], (QStringList{QStringLiteral("Étagère 500"), QStringLiteral("rayon 500")}));
        QCOMPARE(g->RowCount(), 1);
        QCOMPARE(g->model()->rowCount(), 0);
        QCOMPARE(g->Modele()->OctetsOccupes(), std::size_t(0));
        QCOMPARE(g->Cells(0, 0), QStringLiteral("Nom"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
        DansListe(QStringLiteral("MenuItem7"), GestionRangements, [&] {
            seconde = Lignes(g);
            ligneRevue = g->Row();
        });
        QCOMPARE(seconde, premiere);
        QCOMPARE(ligneRevue, 42);
    }

    // A freed block keeps a few megabytes of its pages for the next block, which
    // then maps nothing new; what is beyond goes back to the system at once. The
    // next block's content is its own (a grown array's new elements are zeros).
    void pagesLibereesReprises()
    {
        const auto residentKo = [] {
            QFile f(QStringLiteral("/proc/self/status"));
            if (!f.open(QIODevice::ReadOnly))
                return -1L;
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("VmRSS:"))
                    return l.mid(6).trimmed().split(' ').first().toLong();
            return -1L;
        };
        if (residentKo() < 0)
            QSKIP("pas de /proc/self/status");
        constexpr std::size_t kGrand = std::size_t(64) << 20, kPetit = std::size_t(3) << 20;
        const long avant = residentKo();
        {
            ZoneMemoire z;
            z.Reserver(kGrand);
            std::memset(z.Donnees(), 0x5A, kGrand);
            QVERIFY(residentKo() - avant > 60 * 1024);
        }
        const long libere = residentKo();
        OMBRELIS_VERIFIER_MESURE(libere - avant < 16 * 1024, qPrintable(QString::number(libere - avant)));
        {
            ZoneMemoire z;
            z.Reserver(kPetit);
            std::memset(z.Donnees(), 0x33, kPetit);
            OMBRELIS_VERIFIER_MESURE(residentKo() - libere < 512, qPrintable(QString::number(residentKo() - libere)));
        }
        TableauBrut<qint64> t;
        t.resize(1000);
        QVERIFY(std::all_of(t.data(), t.data() + 1000, [](qint64 v) { return v == 0; }));
    }
};

OMBRELIS_TEST_MAIN(TestGrille)
#include "tst_grille.moc"
