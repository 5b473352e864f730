// The database layer: statements kept by their text and reused safely, and a
// transaction that follows the engine when a write or a commit fails.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/outils.h"
#include "reference/unit_assistantrangement.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace Soutien;

namespace {
sqlite3* moteurDe(const ConnexionSql& c)
{
    const QVariant h = c.Db().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

// What one statement gives on `db`: "1", "0", "NULL" or the failure's text.
QByteArray resultat(sqlite3* db, const QByteArray& sql, const QList<QByteArray>& valeurs = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QByteArray("préparation : ") + sqlite3_errmsg(db);
    for (int i = 0; i < valeurs.size(); ++i)
        sqlite3_bind_text(st, i + 1, valeurs[i].constData(), int(valeurs[i].size()), SQLITE_TRANSIENT);
    QByteArray r;
    if (sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_type(st, 0) == SQLITE_NULL ? QByteArray("NULL") : QByteArray::number(sqlite3_column_int(st, 0));
    else
        r = QByteArray("erreur : ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return r;
}
} // namespace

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
        // The engine says only "disk I/O error"; the system's reason follows it.
        QTest::newRow("limite de taille des fichiers") << "limite" << QStringLiteral("disk I/O error : ") + TexteSysteme(EFBIG);
    }
    void ecritureEnEchec_montreeEtNonGardee()
    {
        QFETCH(QString, panne);
        QFETCH(QString, texte);
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path());
        VerrouLecture verrou(fichier);
        std::optional<LimiteTailleFichiers> limite;
        QString description;
        if (panne == "limite") {
            // The file may grow by one page; the journal of the few pages changed fits.
            limite.emplace(QFileInfo(fichier).size() + 4096);
            description = QString(20000, u'x');
        } else if (panne == "plein") {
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
            limite.reset();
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
    // A write past a file-size limit, failing while a statement runs (its pages no
    // longer fit in the cache) or at the commit: the engine's text is followed by the
    // system's reason, at each try. What the engine keeps of that reason stays after
    // the failure, so later failures that are none of the system's (a constraint, the
    // file's own page bound), or whose reason the engine does not keep (a journal
    // that cannot be deleted once the limit is lifted), keep the engine's text alone.
    void echecSurFichier_raisonDuSysteme_data()
    {
        QTest::addColumn<bool>("pendantInstruction");
        QTest::newRow("à la validation") << false;
        QTest::newRow("pendant l'instruction") << true;
    }
    void echecSurFichier_raisonDuSysteme()
    {
        QFETCH(bool, pendantInstruction);
        const QString f = nouveauFichier();
        Ecrire(f, {QStringLiteral("CREATE TABLE u (a INTEGER UNIQUE)"), QStringLiteral("INSERT INTO u VALUES (1)")});
        ConnexionSql c(QStringLiteral("limite"));
        c.SetDatabaseName(f);
        c.Open();
        if (pendantInstruction)
            c.ExecuteDirect(QStringLiteral("PRAGMA cache_size=2"));
        const QString attendu = QStringLiteral("disk I/O error : ") + TexteSysteme(EFBIG);
        {
            RequeteSql q(&c);
            LimiteTailleFichiers limite(QFileInfo(f).size() + 4096);
            for (int essai = 1; essai <= 2; ++essai) {
                q.SetSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (1, :b)"));
                q.ParamTexte(QStringLiteral(":b"), QString(300000, u'x'));
                QString texte;
                try {
                    q.ExecSQL();
                    c.Commit();
                } catch (const ErreurBase& e) {
                    texte = e.Texte();
                }
                QVERIFY2(texte == attendu, qPrintable(QStringLiteral("essai %1 : %2").arg(essai).arg(texte)));
            }
        }
        QCOMPARE(LireValeur(f, QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
        QCOMPARE(LireValeur(f, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        const auto echec = [&](const QString& sql) {
            RequeteSql q(&c);
            q.SetSQL(sql);
            try {
                q.ExecSQL();
                c.Commit();
            } catch (const ErreurBase& e) {
                c.Rollback();
                return e.Texte();
            }
            return QString();
        };
        QCOMPARE(echec(QStringLiteral("INSERT INTO u VALUES (1)")), QStringLiteral("UNIQUE constraint failed: u.a"));
        c.ExecuteDirect(QStringLiteral("PRAGMA max_page_count=1"));
        QCOMPARE(echec(QStringLiteral("INSERT INTO t (b) VALUES (zeroblob(100000))")),
                 QStringLiteral("database or disk is full"));

        c.ExecuteDirect(QStringLiteral("PRAGMA max_page_count=1073741823"));
        const QString journal = f + QStringLiteral("-journal");
        QString texte;
        {
            RequeteSql q(&c);
            q.SetSQL(QStringLiteral("INSERT INTO t (a) VALUES (2)"));
            q.ExecSQL();
            // The journal's name now stands for a folder, which the commit cannot
            // delete, whoever runs the test.
            QVERIFY(QFile::remove(journal));
            QVERIFY(QDir().mkdir(journal));
            try {
                c.Commit();
            } catch (const ErreurBase& e) {
                texte = e.Texte();
            }
        }
        QVERIFY(QDir().rmdir(journal));
        QCOMPARE(texte, QStringLiteral("disk I/O error"));
        c.Close();
        QCOMPARE(LireValeur(f, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // ---------------------------------------------------------------- LIKE

    // The connection's LIKE answers as the engine's own, on patterns the engine
    // takes: letters A-Z alike in both cases and no other, "%", "_", ESCAPE, NULL,
    // blobs, numbers, faulty UTF-8; then on many patterns drawn at random from the
    // characters that matter, with texts made to match them or nearly.
    void like_commeLeMoteur()
    {
        const QString f = m_dossier.filePath(QStringLiteral("like.db"));
        ConnexionSql c(QStringLiteral("like"));
        c.SetDatabaseName(f);
        c.Open(ModeOuverture::Creation);
        sqlite3* nous = moteurDe(c);
        QVERIFY(nous);
        sqlite3* moteur = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &moteur), SQLITE_OK);
        const auto fermer = qScopeGuard([&] { sqlite3_close(moteur); c.Close(); QFile::remove(f); });

        const QList<QByteArray> exemples{
            "SELECT 'Abc' LIKE 'a%'", "SELECT 'abc' LIKE 'A_C'", "SELECT 'ab' LIKE 'a_c'", "SELECT 'é' LIKE 'É'",
            "SELECT 'é' LIKE '_'", "SELECT '' LIKE '%'", "SELECT '' LIKE '_'", "SELECT 'a' LIKE ''",
            "SELECT 'a%b' LIKE 'a\\%b' ESCAPE '\\'", "SELECT 'axb' LIKE 'a\\%b' ESCAPE '\\'",
            "SELECT 'a_b' LIKE 'a%_b' ESCAPE '%'", "SELECT 'a%b' LIKE 'a%%b' ESCAPE '%'",
            "SELECT 'ab' LIKE 'a_' ESCAPE '_'", "SELECT 'a_' LIKE 'a__' ESCAPE '_'", "SELECT 'a' LIKE 'a\\' ESCAPE '\\'",
            "SELECT 'aé' LIKE 'aéé' ESCAPE 'é'", "SELECT 'a' LIKE 'a' ESCAPE ''", "SELECT 'a' LIKE 'a' ESCAPE 'ab'",
            "SELECT 'a' LIKE 'a' ESCAPE NULL", "SELECT NULL LIKE 'a'", "SELECT 'a' LIKE NULL", "SELECT x'41' LIKE 'A'",
            "SELECT 'A' LIKE x'41'", "SELECT 123 LIKE '12%'", "SELECT 1.5 LIKE '1._'", "SELECT like('%b%', 'ABC')",
            "SELECT 'abc' NOT LIKE '%B%'", "SELECT CAST(x'61C3' AS TEXT) LIKE 'a_'",
            "SELECT CAST(x'6180' AS TEXT) LIKE 'a_'", "SELECT CAST(x'61EDA080' AS TEXT) LIKE 'a' || char(65533)",
            "SELECT 'aaaaaaaaab' LIKE '%a%a%b'", "SELECT 'mississippi' LIKE '%s_i%p_'",
            "SELECT 'abc' LIKE '%__'", "SELECT 'ab' LIKE '%___'", "SELECT 'abc' LIKE '_%_%_'",
            "SELECT 'abc' LIKE '%_%_%_%'", "SELECT 'abcd' LIKE '%_c_'", "SELECT 'épée' LIKE '%_é_'",
            "SELECT 'une épée' LIKE '%épée%'", "SELECT 'une épé' LIKE '%épée%'",
            "SELECT CAST(x'61E083A962' AS TEXT) LIKE '%é%'", "SELECT CAST(x'61A962' AS TEXT) LIKE '%©%'",
            "SELECT CAST(x'61C3A9A962' AS TEXT) LIKE '%©%'",
            // A NUL inside a text, a pattern or an escape ends it, for the engine.
            "SELECT CAST(x'610062' AS TEXT) LIKE 'a'", "SELECT CAST(x'610062' AS TEXT) LIKE 'a_b'",
            "SELECT CAST(x'610062' AS TEXT) LIKE '%b'", "SELECT CAST(x'61C300A9' AS TEXT) LIKE 'a_'",
            "SELECT 'ab' LIKE CAST(x'61002562' AS TEXT)", "SELECT 'a' LIKE CAST(x'610062' AS TEXT)",
            "SELECT 'a' LIKE CAST(x'5C00' AS TEXT) ESCAPE '\\'", "SELECT 'a%' LIKE 'a\\%' ESCAPE CAST(x'5C0061' AS TEXT)",
        };
        for (const QByteArray& sql : exemples)
            QVERIFY2(resultat(nous, sql) == resultat(moteur, sql), sql.constData());

        // Runs of ASCII longer than a block, a character whose second byte could
        // stand alone ("©"), and an overlong "é" the engine still reads as "é".
        const QList<QByteArray> pieces{"a", "A", "b", "B", "z", "%", "_", "\\", "é", "É", "€", "\xF0\x9F\x82\xA1",
                                       "\xC3", "\x80", " ", "abcdefghijklmnopqrstuvwxyz0123456789", "©", "\xA9",
                                       "\xE0\x83\xA9"};
        const QList<QByteArray> echappements{QByteArray(), "\\", "%", "_", "é"};
        QRandomGenerator hasard(20241215);
        const auto piece = [&] { return pieces[hasard.bounded(int(pieces.size()))]; };
        int vrais = 0;
        for (int essai = 0; essai < 20000; ++essai) {
            QList<QByteArray> motif;
            for (int i = hasard.bounded(8); i > 0; --i)
                motif << piece();
            const QByteArray echap = echappements[hasard.bounded(int(echappements.size()))];
            // Half the texts are made from the pattern, each wildcard filled in.
            QByteArray texte;
            if (hasard.bounded(2) == 0) {
                for (const QByteArray& m : motif) {
                    if (m == "%" && echap != "%")
                        for (int i = hasard.bounded(3); i > 0; --i)
                            texte += piece();
                    else if (m == "_" && echap != "_")
                        texte += piece();
                    else if (m != echap)
                        texte += hasard.bounded(4) == 0 ? m.toUpper() : m;
                }
            } else {
                for (int i = hasard.bounded(10); i > 0; --i)
                    texte += piece();
            }
            const QByteArray m = motif.join();
            const QByteArray sql = echap.isNull() ? "SELECT ?1 LIKE ?2" : "SELECT ?1 LIKE ?2 ESCAPE ?3";
            QList<QByteArray> valeurs{texte, m};
            if (!echap.isNull())
                valeurs << echap;
            const QByteArray attendu = resultat(moteur, sql, valeurs);
            QVERIFY2(resultat(nous, sql, valeurs) == attendu,
                     qPrintable(QStringLiteral("texte %1, motif %2, échappement %3")
                                    .arg(QString::fromLatin1(texte.toHex()), QString::fromLatin1(m.toHex()),
                                         QString::fromLatin1(echap.toHex()))));
            vrais += attendu == "1";
        }
        QVERIFY(vrais > 2000);   // the draw does reach the matching cases
    }

    // The connection's LIKE reads a text and a pattern within their bytes only. Each
    // is laid so that its last byte is the last of a page, with no NUL after it and
    // a page that cannot be read behind it: every length from 0 to 40 of ASCII and
    // accented texts, cut anywhere (in the middle of a character too), against
    // patterns of each kind of search, answered as the engine answers on the same
    // text. A read past the end stops the program on the spot.
    void like_rienAuDelaDeLaFin()
    {
        const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
        // Two readable pages, each followed by one that cannot be read.
        void* zone = mmap(nullptr, size_t(4 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(zone != MAP_FAILED);
        const auto liberer = qScopeGuard([&] { munmap(zone, size_t(4 * page)); });
        char* const debut = static_cast<char*>(zone);
        QCOMPARE(mprotect(debut + page, size_t(page), PROT_NONE), 0);
        QCOMPARE(mprotect(debut + 3 * page, size_t(page), PROT_NONE), 0);
        const auto auBord = [](char* finDePage, const QByteArray& octets) {
            char* d = finDePage - octets.size();
            std::memcpy(d, octets.constData(), size_t(octets.size()));
            return QByteArrayView(d, octets.size());
        };
        sqlite3* moteur = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &moteur), SQLITE_OK);
        const auto fermer = qScopeGuard([&] { sqlite3_close(moteur); });

        const QList<QByteArray> echantillons{
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
            "Une épée, un foulard et la boîte du magicien",
            QString(30, QChar(0xE9)).toUtf8(),
            "€éa🂡z©€Éb🂡é€éa🂡z",
        };
        const QList<QByteArray> motifs{"", "%", "_", "%_", "_%", "%%_%", "a%", "%a", "%z%", "%Z%", "%u%", "%é%",
                                       "%é", "%épée%", "%€%", "%\xa9%", "%\xc3", "%_é_", "__________%"};
        int cas = 0, vrais = 0;
        for (const QByteArray& echantillon : echantillons) {
            for (int longueur = 0; longueur <= 40; ++longueur) {
                const QByteArray texte = echantillon.repeated(2).left(longueur);
                const QByteArrayView t = auBord(debut + page, texte);
                for (const QByteArray& motif : motifs) {
                    const QByteArrayView m = auBord(debut + 3 * page, motif);
                    const QByteArray attendu = resultat(moteur, "SELECT ?1 LIKE ?2", {texte, motif});
                    QVERIFY2((CorrespondLike(m, t) ? "1" : "0") == attendu,
                             qPrintable(QStringLiteral("texte %1, motif %2")
                                            .arg(QString::fromLatin1(texte.toHex()), QString::fromLatin1(motif.toHex()))));
                    ++cas;
                    vrais += attendu == "1";
                }
            }
        }
        QVERIFY(vrais > cas / 4 && vrais < cas - cas / 4);   // both answers are reached, often
    }

    // Beyond the engine's own bound (50,000 bytes) the connection's LIKE still
    // answers: a search box full of 3-byte characters, and a pattern of 30,000 "%a"
    // that a recursive comparison would have to follow to the end.
    void like_motifSansBorne()
    {
        const QString f = m_dossier.filePath(QStringLiteral("longue.db"));
        ConnexionSql c(QStringLiteral("longue"));
        c.SetDatabaseName(f);
        c.Open(ModeOuverture::Creation);
        sqlite3* nous = moteurDe(c);
        QVERIFY(nous);
        const auto fermer = qScopeGuard([&] { c.Close(); QFile::remove(f); });

        const QByteArray euros = QString(32767, QChar(0x20AC)).toUtf8();
        const QByteArray requete = "SELECT ?1 LIKE ?2";
        QCOMPARE(resultat(nous, requete, {"Malle " + euros + " fin", '%' + euros + '%'}), QByteArray("1"));
        QCOMPARE(resultat(nous, requete, {"Malle " + euros.chopped(3) + " fin", '%' + euros + '%'}), QByteArray("0"));
        QCOMPARE(resultat(nous, requete, {"MALLE " + euros, "malle_" + euros}), QByteArray("1"));
        const QByteArray aa = QByteArray(30000, 'a');
        QByteArray etoiles;
        for (int i = 0; i < 30000; ++i)
            etoiles += "%a";
        etoiles += '%';
        QCOMPARE(resultat(nous, requete, {aa, etoiles}), QByteArray("1"));
        QCOMPARE(resultat(nous, requete, {aa.chopped(1), etoiles}), QByteArray("0"));
    }
};

OMBRELIS_TEST_MAIN(TestBaseDonnees)
#include "tst_basedonnees.moc"
