#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/exportcsv.h"
#include "common/grille.h"
#include "common/moteurs.h"
#include "common/nomsconnus.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLocale>
#include <QKeySequence>
#include <QMenu>
#include <QTemporaryDir>
#include <cerrno>

using namespace Soutien;

namespace {
// A failed CSV export: the message, then on its own line the system's reason.
bool AvecRaison(const QString& texte)
{
    const QString message = QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n");
    return texte.startsWith(message) && !texte.mid(message.size()).trimmed().isEmpty();
}
} // namespace

class TestOutils : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;

    QString fichier(const QString& nom, const QByteArray& octets)
    {
        const QString chemin = m_dossier.filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return chemin;
    }

private slots:
    void init() { Scenario::Activer(); }
    void cleanup() { FermerCollectionOuverte(); }

    void nettoyerCSV() { QCOMPARE(NettoyerCSV(QStringLiteral("a;b;;c")), QStringLiteral("a,b,,c")); }

    void encoderURL_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("code");
        QTest::newRow("gardé") << "abc" << "abc";
        QTest::newRow("ponctuation gardée") << "~_.-:/" << "~_.-:/";
        QTest::newRow("blanc") << "a b" << "a%20b";
        QTest::newRow("requête") << "x?y=1&z" << "x%3Fy%3D1%26z";
        QTest::newRow("accent") << "é" << "%C3%A9";
        QTest::newRow("pourcent") << "100%" << "100%25";
    }
    void encoderURL()
    {
        QFETCH(QString, texte);
        QFETCH(QString, code);
        QCOMPARE(EncoderURL(texte), code);
    }

    void adresseNavigable_data()
    {
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QString>("ouverte");
        QTest::newRow("requête gardée") << "https://ex.fr/p?q=a&b=2#x" << "https://ex.fr/p?q=a&b=2#x";
        QTest::newRow("échappement gardé") << "http://ex.fr/a%20b" << "http://ex.fr/a%20b";
        QTest::newRow("blanc et accent") << "http://ex.fr/été 2" << "http://ex.fr/%C3%A9t%C3%A9%202";
        QTest::newRow("pourcent seul") << "http://ex.fr/100%" << "http://ex.fr/100%25";
        QTest::newRow("sans schéma") << "www.ex.fr" << "http://www.ex.fr";
        QTest::newRow("sans schéma avec port") << "ex.fr:8080/a" << "http://ex.fr:8080/a";
        QTest::newRow("majuscules") << "HTTPS://EX.FR" << "HTTPS://EX.FR";
        QTest::newRow("blancs autour") << "  http://ex.fr  " << "http://ex.fr";
        QTest::newRow("fichier refusé") << "file:///etc/passwd" << "";
        QTest::newRow("script refusé") << "javascript:alert(1)" << "";
        QTest::newRow("vide") << "   " << "";
        // A host beyond ASCII goes out in its international form, the rest as above.
        QTest::newRow("hôte accentué") << "http://exämple.com/é" << "http://xn--exmple-cua.com/%C3%A9";
        QTest::newRow("hôte accentué sans schéma") << "Exämple.com?q=é&r=1#x"
                                                   << "http://xn--exmple-cua.com?q=%C3%A9&r=1#x";
        QTest::newRow("hôte accentué, utilisateur et port") << "https://lé:pé@EXÄMPLE.com:8080/a b"
                                                            << "https://l%C3%A9:p%C3%A9@xn--exmple-cua.com:8080/a%20b";
        QTest::newRow("hôte accentué encodé") << "http://ex%C3%A4mple.com/" << "http://xn--exmple-cua.com/";
        QTest::newRow("hôte idéographique") << "http://例え.テスト/" << "http://xn--r8jz45g.xn--zckzah/";
        QTest::newRow("@ dans le chemin") << "http://ex.fr/@é" << "http://ex.fr/@%C3%A9";
        QTest::newRow("IPv6 et port") << "http://[::1]:8080/x" << "http://[::1]:8080/x";
        // What the browser could not be given at all.
        QTest::newRow("courriel refusé") << "mailto:magie@ex.fr" << "";
        QTest::newRow("ftp refusé") << "ftp://ex.fr/a" << "";
        QTest::newRow("chemin Windows refusé") << "C:\\docs\\a.html" << "";
        QTest::newRow("hôte avec blanc") << "http://ex ample.com/" << "";
        QTest::newRow("hôte sans nom possible") << "http://é..fr/" << "";
        QTest::newRow("port en lettres") << "http://ex.fr:abc/" << "";
        QTest::newRow("balises") << "<b>x</b>" << "";
    }
    // An address refused, or one the desktop does not take, is told in a warning
    // that shows it as it is stored; a blank one is no address at all.
    void adresseNavigable()
    {
        QFETCH(QString, stockee);
        QFETCH(QString, ouverte);
        QCOMPARE(AdresseNavigable(stockee), ouverte);
        Scenario::Activer();
        QString texteAffiche;
        Qt::TextFormat format = Qt::RichText;
        Scenario::SurDialogue([&](const Scenario::AppelDialogue&) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TMyMessageForm*>(w)) {
                    texteAffiche = f->MessageLabel->text();
                    format = f->MessageLabel->textFormat();
                }
        });
        const bool ouvert = OuvrirDansNavigateur(stockee);
        Scenario::SurDialogue(nullptr);
        QCOMPARE(ouvert, !ouverte.isEmpty());
        QCOMPARE(Scenario::Ouvertures(), ouverte.isEmpty() ? QStringList() : QStringList{ouverte});
        const QList<Scenario::AppelDialogue> d = Scenario::Dialogues();
        if (!ouverte.isEmpty() || stockee.trimmed().isEmpty()) {
            QCOMPARE(d.size(), 0);
            return;
        }
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0].caption, QStringLiteral("Attention !"));
        QCOMPARE(d[0].dlgType, int(dtWarning));
        QVERIFY(d[0].bip);
        QCOMPARE(d[0].texte, QStringLiteral("Impossible d'ouvrir l'adresse :\n") + stockee.trimmed());
        QCOMPARE(texteAffiche, d[0].texte);
        QCOMPARE(format, Qt::PlainText);
    }

    void imageValide()
    {
        const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
        QVERIFY(ImageValide(fichier("a.JPG", QByteArray::fromHex("FFD8FFE0"))));
        QVERIFY(ImageValide(fichier("a.jpeg", QByteArray::fromHex("FFD8"))));
        QVERIFY(ImageValide(fichier("a.png", png)));
        QVERIFY(!ImageValide(fichier("b.jpg", png)));
        QVERIFY(!ImageValide(fichier("c.jpg", QByteArray::fromHex("FF"))));
        QVERIFY(!ImageValide(fichier("d.gif", QByteArray::fromHex("FFD8FFE0"))));
        QVERIFY(!ImageValide(fichier("e.png", QByteArray("xPN"))));
        QVERIFY(!ImageValide(m_dossier.filePath("absent.jpg")));
        QCOMPARE(TailleFichier(m_dossier.filePath("absent.jpg")), qint64(-1));
        QCOMPARE(TailleFichier(fichier("f.bin", QByteArray(7, 'x'))), qint64(7));
    }

    void normaliserDecimal()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(NormaliserDecimal(QStringLiteral("12,50 €")), QStringLiteral("12,50"));
        QCOMPARE(NormaliserDecimal(QStringLiteral("3.2")), QStringLiteral("3,2"));
        QCOMPARE(NormaliserDecimalOuZero(QStringLiteral("1.234,56")), QStringLiteral("0"));
        QCOMPARE(NormaliserDecimalOuZero(QString()), QStringLiteral("0"));
        QCOMPARE(NormaliserDecimalOuZero(QStringLiteral("7.5")), QStringLiteral("7,5"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(NormaliserDecimal(QStringLiteral("12,50")), QStringLiteral("12.50"));
    }

    void cheminsRelatifsALaCollection()
    {
        const QString dossier = QDir::toNativeSeparators(QStringLiteral("/data/Magie/")) ;
        const QString stocke = VersCheminStocke(dossier + QStringLiteral("docs/a.pdf"), dossier);
        QCOMPARE(stocke, QStringLiteral("%%DATABASE_PATH%%\\docs/a.pdf"));
        QCOMPARE(VersCheminStocke(QStringLiteral("/data/magie/docs/a.pdf"), dossier), QStringLiteral("/data/magie/docs/a.pdf"));
        QCOMPARE(VersCheminStocke(QStringLiteral("/x/a.pdf"), QString()), QStringLiteral("/x/a.pdf"));
        QCOMPARE(VersCheminReel(stocke, dossier), QDir::toNativeSeparators(dossier + QStringLiteral("docs/a.pdf")));
        // Written on another system, with the other separator.
        QCOMPARE(VersCheminReel(QStringLiteral("%%DATABASE_PATH%%\\docs\\sous\\b.pdf"), dossier),
                 QDir::toNativeSeparators(dossier + QStringLiteral("docs/sous/b.pdf")));
        QCOMPARE(VersCheminReel(QStringLiteral("%%database_path%%\\a"), dossier), QStringLiteral("%%database_path%%\\a"));
    }

    // Byte limits cut the UTF-8 form, moving back to a character's first byte.
    void couperOctetsUtf8_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("octets");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("court") << "abc" << 25 << "abc";
        QTest::newRow("exact") << "abcde" << 5 << "abcde";
        QTest::newRow("ascii") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123" << 25 << "ABCDEFGHIJKLMNOPQRSTUVWXY";
        QTest::newRow("é entier") << "aaaé" << 5 << "aaaé";
        QTest::newRow("é coupé") << "aaaaé" << 5 << "aaaa";
        QTest::newRow("euro coupé au 2e octet") << "a€b" << 2 << "a";
        QTest::newRow("euro coupé au 3e octet") << "a€b" << 3 << "a";
        QTest::newRow("euro entier") << "a€b" << 4 << "a€";
        QTest::newRow("hors BMP") << QString::fromUtf8("x\xF0\x9F\x8E\xA9y") << 4 << "x";
        QTest::newRow("zéro") << "abc" << 0 << "";
    }
    void couperOctetsUtf8()
    {
        QFETCH(QString, texte);
        QFETCH(int, octets);
        QFETCH(QString, attendu);
        const QString r = CouperOctetsUtf8(texte, octets);
        QCOMPARE(r, attendu);
        QVERIFY(r.toUtf8().size() <= octets || r == texte);
    }

    void compterEtDernierePosition()
    {
        QCOMPARE(DernierePosition(QStringLiteral("-"), QStringLiteral("a-b-c")), 4);
        QCOMPARE(DernierePosition(QStringLiteral("x"), QStringLiteral("abc")), 0);
        QCOMPARE(CompterCaractere(QStringLiteral("a\\b\\c"), u'\\'), 2);
        QCOMPARE(CompterCaractere(QStringLiteral("abc"), u'-'), 0);
    }

    void casseAsciiCommeNocase()
    {
        QVERIFY(EgalSansCasseAscii(QStringLiteral("Valise"), QStringLiteral("vALISE")));
        QVERIFY(!EgalSansCasseAscii(QStringLiteral("Épée"), QStringLiteral("épée")));
        QCOMPARE(MajusculesAscii(QStringLiteral("épée")), QStringLiteral("éPéE"));
    }

    void prochainId()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        QCOMPARE(CalculerProchainId(QStringLiteral("bookmarks")), qint64(1));
        ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id, nom) VALUES (41, 'a')"),
                           QStringLiteral("INSERT INTO bookmarks (id, nom) VALUES (3, 'b')")});
        QCOMPARE(CalculerProchainId(QStringLiteral("bookmarks")), qint64(42));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CalculerProchainId(QStringLiteral("bookmarks; DROP TABLE x")));
    }

    // An engine's name is shown as it is stored: an "&" in it is no keyboard shortcut.
    void menuDesMoteurs_nomTelQuel_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("legende");   // the action's text, "&" doubled
        QTest::newRow("au milieu") << QStringLiteral("Mots & Merveilles") << QStringLiteral("Mots && Merveilles");
        QTest::newRow("devant une lettre") << QStringLiteral("&Cartes") << QStringLiteral("&&Cartes");
        QTest::newRow("déjà double") << QStringLiteral("A&&B") << QStringLiteral("A&&&&B");
        QTest::newRow("à la fin") << QStringLiteral("Fin&") << QStringLiteral("Fin&&");
        QTest::newRow("sans") << QStringLiteral("Qwant") << QStringLiteral("Qwant");
    }

    void menuDesMoteurs_nomTelQuel()
    {
        QFETCH(QString, nom);
        QFETCH(QString, legende);
        if (BaseCollection->FichierCollection.isEmpty())
            NouvelleCollectionOuverte(m_dossier.path());
        ExecuterPrincipal({QStringLiteral("UPDATE moteurs SET actif=0"),
                           QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('%1','https://ex.fr/?q=[_SEARCH_]',1)")
                               .arg(nom)});
        QMenu menu;
        QString mots = QStringLiteral("Zig");
        RemplirMenuMoteurs(&menu, &mots);
        QCOMPARE(menu.actions().size(), 1);
        QAction* a = menu.actions().constFirst();
        QCOMPARE(a->text(), legende);
        QVERIFY(QKeySequence::mnemonic(a->text()).isEmpty());
        a->trigger();
        QCOMPARE(Scenario::Ouvertures(), QStringList{QStringLiteral("https://ex.fr/?q=Zig")});
    }

    void menuDesMoteurs()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        QMenu menu;
        QString mots = QStringLiteral("Zig Zag");
        RemplirMenuMoteurs(&menu, &mots);
        QStringList noms;
        for (QAction* a : menu.actions())
            noms << a->text();
        QCOMPARE(noms.size(), 4);
        QStringList tries = noms;
        tries.sort();
        QCOMPARE(noms, tries);

        // A template with the token in lower case.
        ExecuterPrincipal({QStringLiteral("UPDATE moteurs SET actif=0"),
                           QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Essai','  https://ex.fr/?q=[_search_]&r=[_SEARCH_]  ',1)")});
        RemplirMenuMoteurs(&menu, &mots);
        QCOMPARE(menu.actions().size(), 1);
        auto* item = qobject_cast<TMenuItemExtended*>(menu.actions().first());
        QVERIFY(item);
        QCOMPARE(item->UrlMoteur, QStringLiteral("https://ex.fr/?q=[_search_]&r=[_SEARCH_]"));
        QCOMPARE(item->Tag, qint64(11));
        item->trigger();
        QCOMPARE(Scenario::Ouvertures(), QStringList{QStringLiteral("https://ex.fr/?q=Zig%20Zag&r=Zig%20Zag")});
        QVERIFY(mots.isEmpty());
        item->trigger();   // nothing left to search for
        QCOMPARE(Scenario::Ouvertures().size(), 1);

        ExecuterPrincipal({QStringLiteral("UPDATE moteurs SET actif=0")});
        RemplirMenuMoteurs(&menu, &mots);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("** PAS DE MOTEURS ACTIFS **"));
        mots = QStringLiteral("x");
        menu.actions().first()->trigger();
        QCOMPARE(Scenario::Ouvertures().size(), 1);
    }

    void exportCSV_octets()
    {
        GrilleTexte g;
        g.SetColCount(3);
        g.SetRowCount(3);
        g.SetTitres({QStringLiteral("id"), QStringLiteral("Nom"), QStringLiteral("Ville")});
        g.SetCells(0, 1, QStringLiteral("1"));
        g.SetCells(1, 1, QStringLiteral("Zébulon;fils"));
        g.SetCells(2, 1, QStringLiteral("Lyon"));
        g.SetCells(1, 2, QStringLiteral("Ligne\ndeux"));
        const QString cible = m_dossier.filePath(QStringLiteral("export.csv"));
        QVERIFY(EcrireExportCSV(cible, QStringLiteral("Nom;Ville;"), &g, {1, 2}));
        QFile f(cible);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Nom;Ville;\r\nZ\xC3\xA9" "bulon,fils;Lyon;\r\nLigne\ndeux;;\r\n"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Export CSV effectué"));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));

        QVERIFY(!EcrireExportCSV(m_dossier.filePath(QStringLiteral("absent/x.csv")), QStringLiteral("Nom;"), &g, {1}));
        QVERIFY(AvecRaison(DernierDialogue().texte));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
    }

    // A small export on a disk that fills up (a file-size limit): the write only fails
    // when the file is flushed at its end. The failure message, never the success
    // note, and the previous export stays byte for byte.
    void exportCSV_disquePlein()
    {
        GrilleTexte g;
        g.SetColCount(2);
        g.SetRowCount(3);
        g.SetTitres({QStringLiteral("id"), QStringLiteral("Nom")});
        g.SetCells(1, 1, QStringLiteral("Anneaux chinois"));
        g.SetCells(1, 2, QStringLiteral("Zombie"));
        const QString cible = m_dossier.filePath(QStringLiteral("precedent.csv"));
        const QByteArray precedent("Nom;\r\nAncien;\r\n");
        QFile f(cible);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(precedent), precedent.size());
        f.close();

        Scenario::Activer();
        bool ok = true;
        {
            Soutien::LimiteTailleFichiers disque(10);
            ok = EcrireExportCSV(cible, QStringLiteral("Nom;"), &g, {1});
        }
        QVERIFY(!ok);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n")
                                              + TexteSysteme(EFBIG));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(LireOctets(cible), precedent);
        QCOMPARE(QDir(m_dossier.path()).entryList({QStringLiteral("precedent*")}, QDir::Files),
                 QStringList{QStringLiteral("precedent.csv")});
    }

    void filtresDeFichiers()
    {
        QCOMPARE(FiltreQt(QStringLiteral("Fichiers Ombrelis|*.omb")), QStringLiteral("Fichiers Ombrelis (*.omb *.OMB)"));
        QCOMPARE(FiltreQt(QStringLiteral("Fichier CSV|*.CSV")), QStringLiteral("Fichier CSV (*.CSV *.csv)"));
        QCOMPARE(FiltreQt(QStringLiteral("Images|*.PNG; *.JPG|Tous les fichiers|*.*")),
                 QStringLiteral("Images (*.PNG *.png *.JPG *.jpg);;Tous les fichiers (*)"));
    }

    // Closing the connection ends its transaction by a commit: nothing pending is lost.
    void fermerValideCeQuiEstEnCours()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("fermeture.db"));
        ConnexionSql c(QStringLiteral("test_fermeture"));
        c.SetDatabaseName(fichier);
        c.Open(ModeOuverture::Creation);
        c.ExecuteDirect(QStringLiteral("CREATE TABLE t (x TEXT)"));
        c.ExecuteDirect(QStringLiteral("INSERT INTO t VALUES ('gardé')"));
        QVERIFY(c.TransactionActive());
        c.Close();
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT x FROM t")).toString(), QStringLiteral("gardé"));
        // An explicit rollback still throws away what it must.
        c.Open();
        c.ExecuteDirect(QStringLiteral("INSERT INTO t VALUES ('annulé')"));
        c.Rollback();
        c.Close();
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    }

    void parametreNommeRepeteLieUneFois()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom, description) VALUES ('Valise', 'rouge')"),
                           QStringLiteral("INSERT INTO rangement (nom, description) VALUES ('Tiroir', 'valise bleue')"),
                           QStringLiteral("INSERT INTO rangement (nom, description) VALUES ('Malle', '100% d''or')")});
        RequeteSql q(BaseCollection->SQLite3Connection1);
        const auto compter = [&](const QString& texte) {
            q.SetSQL(QStringLiteral("SELECT nom, description from rangement WHERE (nom LIKE :clausewhere) OR "
                                    "(description LIKE :clausewhere) ORDER By nom"));
            q.ParamTexte(QStringLiteral("clausewhere"), u'%' + texte + u'%');
            q.Open();
            QStringList noms;
            while (!q.Eof()) {
                noms << q.ChampTexte(QStringLiteral("nom"));
                q.Next();
            }
            q.Close();
            return noms;
        };
        QCOMPARE(compter(QStringLiteral("valise")), (QStringList{QStringLiteral("Tiroir"), QStringLiteral("Valise")}));
        QCOMPARE(compter(QStringLiteral("d'or")), QStringList{QStringLiteral("Malle")});
        QCOMPARE(compter(QStringLiteral("')--")), QStringList());
        // Ids are bound as integers.
        q.SetSQL(QStringLiteral("SELECT nom FROM rangement WHERE id=:id"));
        q.ParamEntier(QStringLiteral(":id"), 2);
        q.Open();
        QCOMPARE(q.ChampTexte(QStringLiteral("nom")), QStringLiteral("Tiroir"));
        q.Close();
        // A failing statement reports the engine's own text.
        q.SetSQL(QStringLiteral("SELECT inconnu FROM rangement"));
        try {
            q.Open();
            QFAIL("no failure");
        } catch (const ErreurBase& e) {
            QVERIFY(e.Texte().contains(QStringLiteral("inconnu")));
        }
    }

    // The import's name set answers as the database's NOCASE duplicate test does.
    void nomsConnusCommeNocase()
    {
        NouvelleCollectionOuverte(m_dossier.path(), QStringLiteral("Noms"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie (nom) VALUES ('Épée'), ('Corde'), ('x''y')")});
        NomsConnus noms;
        noms.Charger(*BaseCollection->SQLQuery1, QStringLiteral("SELECT nom FROM categorie"));
        const QStringList essais = {QStringLiteral("Épée"), QStringLiteral("éPÉE"), QStringLiteral("épée"), QStringLiteral("CORDE"),
                                    QStringLiteral("corde "), QStringLiteral("X'Y"), QStringLiteral("Foulard")};
        for (const QString& nom : essais) {
            const qint64 nb = LireValeur(BaseCollection->SQLite3Connection1->DatabaseName(),
                                         QStringLiteral("SELECT COUNT(*) FROM categorie WHERE nom='%1' COLLATE NOCASE")
                                             .arg(QString(nom).replace(u'\'', QStringLiteral("''"))))
                                  .toLongLong();
            QCOMPARE(noms.Contient(nom), nb > 0);
        }
        noms.Ajouter(QStringLiteral("Foulard"));
        QVERIFY(noms.Contient(QStringLiteral("FOULARD")));
    }
};

OMBRELIS_TEST_MAIN(TestOutils)
#include "tst_outils.moc"
