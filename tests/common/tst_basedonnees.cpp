// The database layer: statements kept by their text and reused safely, and a
// transaction that follows the engine when a write or a commit fails.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "reference/unit_assistantrangement.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

class TestBaseDonnees : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;
    int m_numero = 0;

    // A connection on a new file holding the table t (a, b).
    QString nouveauFichier()
    {
        const QString f = m_dossier.filePath(QStringLiteral("b%1.db").arg(++m_numero));
        Ecrire(f, {QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT)")});
        return f;
    }

private slots:
    void init() { Scenario::Activer(); }

    // ---------------------------------------------------------------- opening

    // Only a new database creates its file: opening a missing one fails and leaves
    // nothing at its path, whatever characters the path holds.
    void ouvrir_neCreeQueSurDemande_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("simple") << QStringLiteral("absent.db");
        QTest::newRow("blancs, accents et signes d'adresse") << QStringLiteral("pièce n°1 ?#%20&=.omb");
    }
    void ouvrir_neCreeQueSurDemande()
    {
        QFETCH(QString, nom);
        const QString f = m_dossier.filePath(nom);
        ConnexionSql c(QStringLiteral("ouverture"));
        c.SetDatabaseName(f);
        QVERIFY_THROWS_EXCEPTION(ErreurBase, c.Open());
        QVERIFY(!c.Connected());
        QVERIFY(!QFileInfo::exists(f));
        QCOMPARE(QDir(m_dossier.path()).entryList({nom + u'*'}, QDir::Files), QStringList());   // no journal either

        c.Open(ModeOuverture::Creation);
        c.ExecuteDirect(QStringLiteral("CREATE TABLE t (a TEXT)"));
        c.ExecuteDirect(QStringLiteral("INSERT INTO t VALUES ('créé')"));
        c.Close();
        // The existing file is the one opened, by its own name.
        c.Open();
        RequeteSql q(&c);
        q.SetSQL(QStringLiteral("SELECT a FROM t"));
        q.Open();
        QCOMPARE(q.ChampTexte(QStringLiteral("a")), QStringLiteral("créé"));
        q.Close();
        c.Close();
        QCOMPARE(LireValeur(f, QStringLiteral("SELECT a FROM t")).toString(), QStringLiteral("créé"));
        QFile::remove(f);
    }

    // ---------------------------------------------------------------- statements

    void boucle_chaqueTexteEstPrepareUneFois_data()
    {
        QTest::addColumn<int>("textes");
        QTest::addColumn<bool>("tousGardes");
        QTest::newRow("cinq textes, comme le générateur") << 5 << true;
        QTest::newRow("plus de textes que le cache n'en garde") << ConnexionSql::kTailleCache + 6 << false;
    }
    void boucle_chaqueTexteEstPrepareUneFois()
    {
        QFETCH(int, textes);
        QFETCH(bool, tousGardes);
        const QString f = nouveauFichier();
        ConnexionSql c(QStringLiteral("boucle"));
        c.SetDatabaseName(f);
        c.Open();
        {
            RequeteSql q(&c);
            const int avant = c.Preparations();
            const int tours = 40;
            for (int i = 1; i <= tours; ++i) {
                // Each text stores its own number in b, so a statement served for the
                // wrong text shows in the file.
                for (int k = 0; k < textes; ++k) {
                    q.SetSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (:a, '%1')").arg(k));
                    q.ParamEntier(QStringLiteral(":a"), i);
                    q.ExecSQL();
                    QCOMPARE(q.RowsAffected(), 1);
                }
            }
            if (tousGardes)
                QCOMPARE(c.Preparations() - avant, textes);
            c.Commit();
            q.SetSQL(QStringLiteral("SELECT count(*) AS n, sum(a) AS s, count(DISTINCT b) AS k FROM t"));
            q.Open();
            QCOMPARE(q.ChampEntier(QStringLiteral("n")), qint64(tours) * textes);
            QCOMPARE(q.ChampEntier(QStringLiteral("s")), qint64(tours) * (tours + 1) / 2 * textes);
            QCOMPARE(q.ChampEntier(QStringLiteral("k")), qint64(textes));
            q.Close();
        }
        c.Close();
    }

    void memeTexte_uneLectureEnCoursNestPasPretee()
    {
        const QString f = nouveauFichier();
        Ecrire(f, {QStringLiteral("INSERT INTO t (a) VALUES (1), (2), (3), (4)")});
        ConnexionSql c(QStringLiteral("lectures"));
        c.SetDatabaseName(f);
        c.Open();
        {
            const QString sql = QStringLiteral("SELECT a FROM t WHERE a >= :min ORDER BY a");
            RequeteSql premiere(&c);
            RequeteSql seconde(&c);
            RequeteSql tierce(&c);
            // The statement is known to the connection before either reads with it.
            tierce.SetSQL(sql);
            tierce.ParamEntier(QStringLiteral(":min"), 1);
            tierce.Open();
            tierce.Close();
            tierce.SetSQL(QStringLiteral("SELECT 1"));
            tierce.Open();

            premiere.SetSQL(sql);
            premiere.ParamEntier(QStringLiteral(":min"), 1);
            premiere.Open();
            QCOMPARE(premiere.ChampEntier(QStringLiteral("a")), 1);
            premiere.Next();

            seconde.SetSQL(sql);
            seconde.ParamEntier(QStringLiteral(":min"), 3);
            seconde.Open();
            QList<qint64> lues;
            for (; !seconde.Eof(); seconde.Next())
                lues << seconde.ChampEntier(QStringLiteral("a"));
            QCOMPARE(lues, (QList<qint64>{3, 4}));

            lues.clear();
            for (; !premiere.Eof(); premiere.Next())
                lues << premiere.ChampEntier(QStringLiteral("a"));
            QCOMPARE(lues, (QList<qint64>{2, 3, 4}));
        }
        c.Close();
    }

    void valeurNonLiee_nulleCommeSurUneInstructionNeuve()
    {
        const QString f = nouveauFichier();
        ConnexionSql c(QStringLiteral("liaisons"));
        c.SetDatabaseName(f);
        c.Open();
        const QString sql = QStringLiteral("INSERT INTO t (a, b) VALUES (:a, :b)");
        {
            RequeteSql q(&c);
            q.SetSQL(sql);
            q.ParamEntier(QStringLiteral(":a"), 1);
            q.ParamTexte(QStringLiteral(":b"), QStringLiteral("un"));
            q.ExecSQL();
            // The same object, the same text, one value fewer.
            q.SetSQL(sql);
            q.ParamEntier(QStringLiteral(":a"), 2);
            q.ExecSQL();
            q.SetSQL(sql);
            q.ParamEntier(QStringLiteral(":a"), 3);
            q.ParamTexte(QStringLiteral(":b"), QStringLiteral("trois"));
            q.ExecSQL();
        }
        {
            // Another object takes the statement the first one gave back.
            RequeteSql autre(&c);
            autre.SetSQL(sql);
            autre.ParamEntier(QStringLiteral(":a"), 4);
            autre.ExecSQL();
        }
        c.Commit();
        c.Close();
        QCOMPARE(LireValeur(f, QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT a || '=' || quote(b) AS x FROM t ORDER BY a)")).toString(),
                 QStringLiteral("1='un' 2=NULL 3='trois' 4=NULL"));
    }

    void fermer_lesInstructionsSontOubliees()
    {
        const QString f1 = nouveauFichier();
        const QString f2 = nouveauFichier();
        Ecrire(f1, {QStringLiteral("INSERT INTO t (a) VALUES (1)")});
        Ecrire(f2, {QStringLiteral("INSERT INTO t (a) VALUES (2)")});
        ConnexionSql c(QStringLiteral("fichiers"));
        RequeteSql q(&c);
        const QString sql = QStringLiteral("SELECT a FROM t");
        QList<qint64> lus;
        for (const QString& f : {f1, f2, f1}) {
            c.SetDatabaseName(f);
            c.Open();
            q.SetSQL(sql);
            q.Open();
            lus << q.ChampEntier(QStringLiteral("a"));
            // The query object keeps its statement while the connection closes.
            c.Close();
        }
        QCOMPARE(lus, (QList<qint64>{1, 2, 1}));
        // And on the open connection, an object that read before closing reads again.
        c.SetDatabaseName(f2);
        c.Open();
        q.Open();
        QCOMPARE(q.ChampEntier(QStringLiteral("a")), 2);
        c.Close();
    }

    void texteErrone_puisCorrect()
    {
        const QString f = nouveauFichier();
        ConnexionSql c(QStringLiteral("erreurs"));
        c.SetDatabaseName(f);
        c.Open();
        {
            RequeteSql q(&c);
            q.SetSQL(QStringLiteral("INSERT INTO absente (a) VALUES (1)"));
            QVERIFY_THROWS_EXCEPTION(ErreurBase, q.ExecSQL());
            // Still refused the second time: no half-made statement was kept.
            QVERIFY_THROWS_EXCEPTION(ErreurBase, q.ExecSQL());
            q.SetSQL(QStringLiteral("INSERT INTO t (a) VALUES (7)"));
            q.ExecSQL();
            c.Commit();
        }
        c.Close();
        QCOMPARE(LireValeur(f, QStringLiteral("SELECT group_concat(a) FROM t")).toString(), QStringLiteral("7"));
    }

    // ---------------------------------------------------------------- failed writes

    // A creation that fails (the disk full, or the file locked by another program
    // when the work is committed) is shown and not stored; the next one starts a
    // transaction of its own and is stored, and the collection still closes.
    void ecritureEnEchec_montreeEtNonGardee_data()
    {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("texte");
        QTest::newRow("disque plein") << "plein" << "database or disk is full";
        QTest::newRow("fichier verrouillé à la validation") << "verrou" << "database is locked";
    }
    void ecritureEnEchec_montreeEtNonGardee()
    {
        QFETCH(QString, panne);
        QFETCH(QString, texte);
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path());
        VerrouLecture verrou(fichier);
        QString description;
        if (panne == "plein") {
            // The file may not grow by one page: a long description needs several.
            const int pages = LireValeur(fichier, QStringLiteral("PRAGMA page_count")).toInt();
            ExecuterPrincipal({QStringLiteral("PRAGMA max_page_count=%1").arg(pages)});
            description = QString(20000, u'x');
        } else {
            ExecuterPrincipal({QStringLiteral("PRAGMA busy_timeout=0")});
            verrou.Poser();
            description = QStringLiteral("en haut");
        }

        bool ouvertApresEchec = false, fermeApresReprise = false;
        QList<Scenario::AppelDialogue> echec, reprise;
        DansDialogue(AssistantRangement, [&] {
            AssistantRangement->Edit1->setText(QStringLiteral("Malle"));
            AssistantRangement->Edit2->setText(description);
            AssistantRangement->Button1->click();
            ouvertApresEchec = AssistantRangement->isVisible();
            echec = Scenario::Dialogues();
            Scenario::Dialogues().clear();

            // The user makes room (or the other program lets go) and creates another.
            verrou.Lever();
            if (panne == "plein")
                ExecuterPrincipal({QStringLiteral("PRAGMA max_page_count=1073741823")});
            AssistantRangement->Edit1->setText(QStringLiteral("Valise"));
            AssistantRangement->Edit2->setText(QStringLiteral("sous le lit"));
            AssistantRangement->Button1->click();
            fermeApresReprise = !AssistantRangement->isVisible();
            reprise = Scenario::Dialogues();
        }, [] { AssistantRangement->ShowModal(); });

        QCOMPARE(echec.size(), 1);
        QCOMPARE(echec.first().texte, texte);
        QVERIFY(ouvertApresEchec);
        QVERIFY2(reprise.isEmpty(), qPrintable(reprise.value(0).texte));
        QVERIFY(fermeApresReprise);

        Scenario::Dialogues().clear();
        Declencher(QStringLiteral("MenuItem38"));
        QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(DernierDialogue().texte));
        QVERIFY(BaseCollection->FichierCollection.isEmpty());
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem3"))->isEnabled());
        QCOMPARE(Lire(fichier, QStringLiteral("SELECT nom, description FROM rangement")),
                 (QList<QVariantList>{{QStringLiteral("Valise"), QStringLiteral("sous le lit")}}));
    }
};

OMBRELIS_TEST_MAIN(TestBaseDonnees)
#include "tst_basedonnees.moc"
