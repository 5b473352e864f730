#include "support/soutien.h"

#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/remplissage.h"
#include "common/outils.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>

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
        c.SetDatabaseName(dossier.filePath(QStringLiteral("g.db")));
        c.Open();
        c.ExecuteDirect(QStringLiteral("CREATE TABLE t (id INTEGER, nom TEXT, prix REAL, vide TEXT)"));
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
};

OMBRELIS_TEST_MAIN(TestGrille)
#include "tst_grille.moc"
