/*
 * Tests the document and equipment CSV import windows by writing CSV bytes into a temporary folder
 * and driving each window through `importer`. `importer` queues the path for the next file choice,
 * clicks Button1 to choose the file and Button3 to import, then records Memo1's log lines and
 * which buttons are enabled. The window is shown by triggering a menu item inside DansDialogue.
 * Each test then checks the log, the dialogs Scenario recorded and the rows read back from the
 * collection opened in initTestCase. init clears documents, equipment and authors, so each test
 * sees only its own rows.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_importcsvmateriel.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// What the window shows after an import: its log lines, and whether the import (Button3), close
// (Button2) and choose (Button1) buttons are enabled.
struct Etat {
    QStringList journal;
    bool importActif = true;
    bool fermerActif = false;
    bool choisirActif = false;
};

// Chooses `fichier` in the window of menu item `item`, runs the import (after
// `avant`, which may change the window or the file), and gives back what the window shows.
Etat importer(const QString& item, FenetreImportCSV* w, const QString& fichier,
              const std::function<void()>& avant = {})
{
    Etat e;
    DansDialogue(
        w,
        [&] {
            // Queues the path that the next file choice returns; Button1 then puts it in Edit1 and
            // enables Button3 when the file can be imported, as choixAnnuleOuAbsent checks.
            Scenario::CheminSuivant(fichier);
            w->Button1->click();
            // Runs between choosing and importing, so a test can untick the box or delete a file
            // that was already accepted.
            if (avant)
                avant();
            w->Button3->click();
            // Blank lines are dropped, so the log compares as a plain list of messages.
            e.journal = w->Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
            e.importActif = w->Button3->isEnabled();
            e.fermerActif = w->Button2->isEnabled();
            e.choisirActif = w->Button1->isEnabled();
        },
        [&] { Declencher(item); });
    return e;
}

void ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    // A failed QVERIFY here returns only from this helper; the calling test goes on and fails
    // later on its own checks.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}
} // namespace

class TestImportCSV : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

    // The collection file lives in the same temporary folder, so a path built here counts as
    // inside the collection.
    QString chemin(const QString& nom) const { return QDir(m_dossier.path()).filePath(nom); }

private slots:
    void initTestCase()
    {
        // Decimal values are stored in this locale's form: in the materiels test, "7.25" is stored
        // as "7,25".
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // fichiersRefuses relies on this: it expects the three tables to hold no rows at all after
        // refused files.
        ExecuterPrincipal({QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM materiels"),
                           QStringLiteral("DELETE FROM auteurs")});
    }

    void documentsColonneParColonne()
    {
        // "Exemple Auteur" in the CSV joins the author seeded here as "Auteur Exemple", and "déjà
        // là" is refused because it matches the seeded document regardless of case.
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (5,'Auteur Exemple')"),
                           QStringLiteral("INSERT INTO medias (id,nom) VALUES (1,'Déjà là')")});
        const QString dansCollection = chemin(QStringLiteral("docs/a.pdf"));
        // The header line is imported like any other line, the blank line is skipped, and spaces
        // are trimmed. The quoted field keeps its ';' and its line break. The last line ends in LF
        // only, unlike the rest.
        ecrireFichier(chemin(QStringLiteral("docs.csv")),
                      "auteur;titre\r\n"
                      "Exemple Auteur;Les cartes;Une description;LIVRE\r\n"
                      "\r\n"
                      "  ;  Chapeau  ;;fichier;\r\n"
                      "Dupont;Mon fichier;\"avec ; et\r\nsaut\";Fichiers;" + dansCollection.toUtf8() + "\r\n"
                      "Dupont;Film;;videos;/ailleurs/x.mkv\r\n"
                      ";LES CARTES;doublon\r\n"
                      "Nouvel;déjà là\r\n"
                      "Zed;;sans titre\r\n"
                      "Zed;Mystère;;inconnu;/p\n");
        // MenuItem56 opens the document import window, and ImportCSV is that window.
        const Etat e = importer(QStringLiteral("MenuItem56"), ImportCSV, chemin(QStringLiteral("docs.csv")));

        // "Zed;;sans titre" has no title, so it gets no log line and no row.
        QCOMPARE(e.journal, QStringList({
            "Import de AUTEUR : auteur    TITRE : titre",
            "Import de AUTEUR : Exemple Auteur    TITRE : Les cartes",
            "Import de AUTEUR :     TITRE : Chapeau",
            "Import de AUTEUR : Dupont    TITRE : Mon fichier",
            "Import de AUTEUR : Dupont    TITRE : Film",
            "Import de AUTEUR :     TITRE : LES CARTES",
            "[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé",
            "Import de AUTEUR : Nouvel    TITRE : déjà là",
            "[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé",
            "Import de AUTEUR : Zed    TITRE : Mystère",
        }));
        // After a finished import, only Button3 is disabled; a fresh choice is needed before
        // importing again.
        QVERIFY(!e.importActif);
        QVERIFY(e.fermerActif && e.choisirActif);
        QVERIFY(Scenario::Dialogues().isEmpty());

        // Document 1 is the seeded one. The concatenated columns check that every field the CSV
        // does not fill stays 0 or empty, and iSimport is 1 because the box is ticked by default.
        const QList<QVariantList> lignes = Lire(m_fichier, QStringLiteral(
            "SELECT m.nom, IFNULL(a.nom,'-'), m.description, m.isLivre, m.isEbook, m.isVideo, m.isFichier, "
            "m.nom_fichier, m.iSimport, m.isDVD||m.isK7||m.isStreaming||m.isNotice||m.isNotes, "
            "m.url||m.date_achat||m.valeur_achat||m.annee_publication||m.contenu||m.commentaire, "
            "m.id_fournisseur+m.id_rangement+m.id_pret FROM medias m LEFT JOIN auteurs a ON a.id=m.id_auteur "
            "WHERE m.id<>1 ORDER BY m.id"));
        // "Mon fichier" lies under the collection folder, so its path is stored relative to it,
        // behind the %%DATABASE_PATH%% prefix. "Film" gets isVideo, but its path outside the
        // folder is not stored, and "Chapeau" with type "fichier" and no path gets no flags.
        const QList<QVariantList> attendu = {
            {"titre", "auteur", "", "0", "0", "0", "0", "", "1", "00000", "", 0},
            {"Les cartes", "Auteur Exemple", "Une description", "1", "0", "0", "0", "", "1", "00000", "", 0},
            {"Chapeau", "-", "", "0", "0", "0", "0", "", "1", "00000", "", 0},
            {"Mon fichier", "Dupont", "avec ; et\r\nsaut", "0", "1", "0", "1", "%%DATABASE_PATH%%\\docs/a.pdf", "1",
             "00000", "", 0},
            {"Film", "Dupont", "", "0", "0", "1", "0", "", "1", "00000", "", 0},
            {"Mystère", "Zed", "", "0", "0", "0", "0", "", "1", "00000", "", 0},
        };
        QCOMPARE(lignes, attendu);
        // The author of a refused line is still created; the swapped name joins the existing one.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom FROM auteurs ORDER BY nom")),
                 QList<QVariantList>({{"Auteur Exemple"}, {"Dupont"}, {"Nouvel"}, {"Zed"}, {"auteur"}}));
        // All six imported documents share one image, the "nophoto" one, checked on the next line.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM medias WHERE visuel=(SELECT visuel FROM "
                                                      "medias WHERE nom='Film') AND id<>1")).toInt(), 6);
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT visuel FROM medias WHERE nom='Film'")).toByteArray(),
                 OctetsImage(QStringLiteral("nophoto")));
    }

    void colonnesLuesSelonLaLigneLaPlusLarge()
    {
        // Three fields at most: the type is never read, the description is.
        ecrireFichier(chemin(QStringLiteral("trois.csv")), "A;Livre un;desc\nB;Livre deux;;livre\n");
        // Four at most: a path in a fifth place is never read.
        ecrireFichier(chemin(QStringLiteral("quatre.csv")), "C;Fiche;;fichier\n");
        importer(QStringLiteral("MenuItem56"), ImportCSV, chemin(QStringLiteral("trois.csv")));
        // "Livre un" has no type field, so isLivre stays 0; "Livre deux" takes "livre" from its
        // fourth field.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom,description,isLivre FROM medias ORDER BY id")),
                 QList<QVariantList>({{"Livre un", "desc", "0"}, {"Livre deux", "", "1"}}));
        importer(QStringLiteral("MenuItem56"), ImportCSV, chemin(QStringLiteral("quatre.csv")));
        // The "fichier" type without a path sets neither isEbook nor isFichier.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT isEbook,isFichier,nom_fichier FROM medias WHERE nom='Fiche'")),
                 QList<QVariantList>({{"0", "0", ""}}));
    }

    void marqueDecocheeEtFichierWindows1252()
    {
        // These bytes are not valid UTF-8; the expected text shows them read as Windows-1252.
        ecrireFichier(chemin(QStringLiteral("w.csv")), "\xC9lodie;L'\x9C" "uvre \x80;\r\n");
        const Etat e = importer(QStringLiteral("MenuItem56"), ImportCSV, chemin(QStringLiteral("w.csv")),
                                [] { ImportCSV->CheckBox1->setChecked(false); });
        QCOMPARE(e.journal.value(0), QStringLiteral("Import de AUTEUR : Élodie    TITRE : L'œuvre €"));
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT m.nom,a.nom,m.iSimport FROM medias m JOIN auteurs a ON "
                                                "a.id=m.id_auteur")),
                 QList<QVariantList>({{"L'œuvre €", "Élodie", "0"}}));
        // The next showing starts with the box ticked again and no file.
        DansDialogue(ImportCSV, [&] {
            QVERIFY(ImportCSV->CheckBox1->isChecked());
            QVERIFY(ImportCSV->Edit1->text().isEmpty());
            QVERIFY(!ImportCSV->Button3->isEnabled());
        }, [] { Declencher(QStringLiteral("MenuItem56")); });
    }

    void fichiersRefuses_data()
    {
        // Each row gives the file bytes, whether to delete the file after choosing it, and the
        // error text expected.
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("effacerAvant");
        QTest::addColumn<QString>("message");
        // The file exists when chosen and is removed by `avant`, so only the import step can
        // notice it.
        QTest::newRow("disparu") << QByteArray("a;b\n") << true << QStringLiteral("Fichier introuvable !");
        QTest::newRow("vide") << QByteArray() << false
                              << QStringLiteral("Le fichier ne contient pas suffisamment de colonnes ...");
        // Commas do not separate fields, so each line is a single column, too few to import.
        QTest::newRow("virgules") << QByteArray("a,b,c\r\nd,e,f\r\n") << false
                                  << QStringLiteral("Le fichier ne contient pas suffisamment de colonnes ...");
        // The quote opened in the second line is never closed.
        QTest::newRow("guillemet ouvert") << QByteArray("a;b\r\nc;\"d\r\ne;f\r\n") << false
                                          << QStringLiteral("Erreur d'importation du fichier CSV ...");
    }

    void fichiersRefuses()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, effacerAvant);
        QFETCH(QString, message);
        const QString f = chemin(QStringLiteral("refus.csv"));
        ecrireFichier(f, octets);
        // Both windows share FenetreImportCSV, and each must refuse the same bytes with the same
        // message.
        for (FenetreImportCSV* w : {static_cast<FenetreImportCSV*>(ImportCSV),
                                    static_cast<FenetreImportCSV*>(ImportCSVMateriel)}) {
            // Resets the recorded dialogs, so the count of 1 below belongs to this window alone.
            Scenario::Activer();
            // The "disparu" row deleted the file during the previous window's run, so it is
            // written again.
            ecrireFichier(f, octets);
            const Etat e = importer(w == ImportCSV ? QStringLiteral("MenuItem56") : QStringLiteral("MenuItem59"), w, f,
                                    [&] {
                                        if (effacerAvant)
                                            QFile::remove(f);
                                    });
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Erreur !"));
            QCOMPARE(Scenario::Dialogues().first().texte, message);
            QVERIFY(!e.importActif);
            QVERIFY(e.fermerActif);
        }
        // A refused file leaves no document, equipment or author behind.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT (SELECT COUNT(*) FROM medias)+(SELECT COUNT(*) FROM "
                                                      "materiels)+(SELECT COUNT(*) FROM auteurs)")).toInt(), 0);
    }

    void choixAnnuleOuAbsent()
    {
        DansDialogue(ImportCSVMateriel, [&] {
            ecrireFichier(chemin(QStringLiteral("ok.csv")), "a;b\n");
            Scenario::CheminSuivant(chemin(QStringLiteral("ok.csv")));
            ImportCSVMateriel->Button1->click();
            QVERIFY(ImportCSVMateriel->Button3->isEnabled());
            QCOMPARE(ImportCSVMateriel->Edit1->text(), chemin(QStringLiteral("ok.csv")));
            // An empty path acts as a cancelled choice: Edit1 keeps the earlier path, but Button3
            // is disabled.
            Scenario::CheminSuivant(QString());   // cancelled
            ImportCSVMateriel->Button1->click();
            QVERIFY(!ImportCSVMateriel->Button3->isEnabled());
            QCOMPARE(ImportCSVMateriel->Edit1->text(), chemin(QStringLiteral("ok.csv")));
        }, [] { Declencher(QStringLiteral("MenuItem59")); });
    }

    // A value a megabyte long, without a blank, is stored whole, while its log line
    // shows its first thousand characters; the import does not stall on it.
    void valeursLonguesCoupeesAuJournal()
    {
        const QString auteur(3000, u'a');
        const QString titre(1000000, u'T');
        const QString nom(1000000, u'N');
        // U+2026 is the ellipsis that ends a value cut short in the log.
        const QChar suite(0x2026);
        ecrireFichier(chemin(QStringLiteral("longs.csv")), (auteur + u';' + titre + "\r\nDupont;Court\r\n").toUtf8());
        ecrireFichier(chemin(QStringLiteral("long.csv")), (nom + ";haut\r\n").toUtf8());

        QElapsedTimer chrono;
        chrono.start();
        const Etat docs = importer(QStringLiteral("MenuItem56"), ImportCSV, chemin(QStringLiteral("longs.csv")));
        const Etat mat = importer(QStringLiteral("MenuItem59"), ImportCSVMateriel, chemin(QStringLiteral("long.csv")));
        // The whole run of both imports must stay under 20 seconds.
        OMBRELIS_VERIFIER_MESURE(chrono.elapsed() < 20000,
                                 qPrintable(QString::number(chrono.elapsed()) + QStringLiteral(" ms")));

        // The 3000-character author and the million-character title each show their first 1000
        // characters and the ellipsis; the short line after them is shown unchanged.
        QCOMPARE(docs.journal, QStringList({"Import de AUTEUR : " + auteur.left(1000) + suite + "    TITRE : "
                                                + titre.left(1000) + suite,
                                            "Import de AUTEUR : Dupont    TITRE : Court"}));
        QCOMPARE(mat.journal, QStringList({"Import de : " + nom.left(1000) + suite}));
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT a.nom, m.nom FROM medias m JOIN auteurs a ON a.id=m.id_auteur "
                                                "ORDER BY m.id")),
                 QList<QVariantList>({{auteur, titre}, {"Dupont", "Court"}}));
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom, designation FROM materiels")),
                 QList<QVariantList>({{nom, "haut"}}));
    }

    void materiels()
    {
        // Seeds "Foulard" so that "FOULARD" is refused despite the different case.
        ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Foulard')")});
        // "chapeau" is refused because "Chapeau", imported earlier from this same file, now
        // exists. ";sans nom;4" has no name, so it gets no log line and no row.
        ecrireFichier(chemin(QStringLiteral("mat.csv")),
                      "  Chapeau  ; haut de forme ;12,5\r\n"
                      "Baguette;;7.25\r\n"
                      "Cordes;rouges;n/a\r\n"
                      "FOULARD;soie;3\r\n"
                      "chapeau;encore;1\r\n"
                      ";sans nom;4\r\n"
                      "Épée;;\r\n"
                      "Carte;\"un;deux\"\r\n");
        const Etat e = importer(QStringLiteral("MenuItem59"), ImportCSVMateriel, chemin(QStringLiteral("mat.csv")));
        QCOMPARE(e.journal, QStringList({
            "Import de : Chapeau",
            "Import de : Baguette",
            "Import de : Cordes",
            "Import de : FOULARD",
            "[ ATTENTION ] Un materiel avec un nom similaire existe déjà, il ne sera pas importé",
            "Import de : chapeau",
            "[ ATTENTION ] Un materiel avec un nom similaire existe déjà, il ne sera pas importé",
            "Import de : Épée",
            "Import de : Carte",
        }));
        // A value that cannot be read as a number, or that is missing, is stored as "0" when the
        // file has a third column. Every row gets a non-empty image.
        QCOMPARE(Lire(m_fichier, QStringLiteral(
                     "SELECT nom,designation,valeur_achat,isImport,isAcommander||isHS||isMaintenance||isConsommable,"
                     "quantite||date_achat||url||description, id_fournisseur+id_rangement+id_pret, length(visuel)>0 "
                     "FROM materiels WHERE id<>1 ORDER BY id")),
                 QList<QVariantList>({
                     {"Chapeau", "haut de forme", "12,5", "1", "0000", "", 0, 1},
                     {"Baguette", "", "7,25", "1", "0000", "", 0, 1},
                     {"Cordes", "rouges", "0", "1", "0000", "", 0, 1},
                     {"Épée", "", "0", "1", "0000", "", 0, 1},
                     {"Carte", "un;deux", "0", "1", "0000", "", 0, 1},
                 }));

        // Two columns: the value stays empty.
        ecrireFichier(chemin(QStringLiteral("mat2.csv")), "Gobelet;cuivre\n");
        importer(QStringLiteral("MenuItem59"), ImportCSVMateriel, chemin(QStringLiteral("mat2.csv")));
        // With only two columns in the file, the value is stored as an empty string, not NULL.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT valeur_achat, valeur_achat IS NULL FROM materiels WHERE nom='Gobelet'")),
                 QList<QVariantList>({{"", 0}}));
    }
};

OMBRELIS_TEST_MAIN(TestImportCSV)
#include "tst_importcsv.moc"
