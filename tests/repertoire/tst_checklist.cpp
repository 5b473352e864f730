/*
 * Generates checklist PDFs from sequences of routines through the generation window, then checks
 * the files with PDF reading helpers: page count, size, metadata, extracted lines and word
 * positions. Before each test, init rebuilds the data. "Trois" has three routines whose position
 * rows are inserted out of order, "Quinze" and "Quatorze" hold routines R01 onward, and "Vide"
 * holds none. generer picks a sequence through the search picker, queues the output path and
 * clicks the generate button. The tests then read the written file or the dialogues that Scenario
 * recorded.
 */
#include "support/fenetres.h"
#include "support/lecturepdf.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "common/grille.h"
#include "repertoire/unit_genererchecklist.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

using namespace Soutien;

namespace {

void choisir(const QString& nom)
{
    // A click on the sequence box Edit1 opens the picker, where Choisir takes `nom`.
    Choisir([] { QTest::mouseClick(Genererchecklist->Edit1, Qt::LeftButton); }, nom);
}

// Chooses `nom` (unless empty) and generates into `pdf`; runs `ensuite` in the window afterwards if it is still open.
void generer(const QString& nom, const QString& pdf, const std::function<void()>& ensuite = {})
{
    DansDialogue(Genererchecklist, [&] {
        if (!nom.isEmpty())
            choisir(nom);
        // The output path is queued before the click, so the file chooser returns `pdf` without
        // being shown.
        Scenario::CheminSuivant(pdf);
        Genererchecklist->Button2->click();
        if (ensuite)
            ensuite();
    }, [] { Declencher(QStringLiteral("MenuItem31")); }, {recherchesql});
}

// Collects, in the order of `mots`, the text of each word on page `page`; the tests count pages
// from 1.
QStringList motsDePage(const QList<MotPdf>& mots, int page)
{
    QStringList l;
    for (const MotPdf& m : mots)
        if (m.page == page)
            l << m.texte;
    return l;
}

} // namespace

class TestChecklist : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString chemin(const QString& nom) const { return QDir(m_dossier.path()).filePath(nom); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // "Trois": Chapeau (2 props, the same prop linked twice), Anneaux (none, no
    // creator), Cordes (1 prop). "Quinze": 15 routines without props; "Quatorze": 14.
    void init()
    {
        Scenario::Activer();
        // The chosen sequence survives between openings of the window (see choixGardeOuOublie), so
        // it is reset before each test.
        Genererchecklist->IdEnchainement = 0;
        QStringList s = {
            QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
            QStringLiteral("DELETE FROM enchainements"), QStringLiteral("DELETE FROM lnk_enchainements"),
            QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM lnk_materiels"),
            QStringLiteral("DELETE FROM rangement"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Robert')"),
            QStringLiteral("INSERT INTO rangement (id,nom) VALUES (1,'Malle')"),
            QStringLiteral("INSERT INTO materiels (id,nom,id_rangement) VALUES (1,'Foulard',1),(2,'Baguette',1),"
                           "(3,'Foulard',1),(4,'Corde',0)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (10,'Chapeau',1),(11,'Anneaux',NULL),"
                           "(12,'Cordes',1)"),
            QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,10),(2,10),(3,10),(4,12)"),
            QStringLiteral("INSERT INTO enchainements (id,nom) VALUES (1,'Trois'),(2,'Quinze'),(3,'Quatorze'),(4,'Vide')"),
            QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                           "(12,1,3),(10,1,1),(11,1,2)"),
        };
        // Routine ids 101 to 115 get the names R01 to R15, padded to two digits so that they match
        // ^R\d\d$. The first fourteen also go into "Quatorze" at the same positions.
        for (int i = 1; i <= 15; ++i) {
            s << QStringLiteral("INSERT INTO routines (id,nom) VALUES (%1,'R%2')").arg(100 + i).arg(i, 2, 10, QLatin1Char('0'));
            s << QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (%1,2,%2)")
                     .arg(100 + i).arg(i);
            if (i <= 14)
                s << QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (%1,3,%2)")
                         .arg(100 + i).arg(i);
        }
        ExecuterPrincipal(s);
    }

    void troisRoutines()
    {
        const QString pdf = chemin(QStringLiteral("trois.pdf"));
        generer(QStringLiteral("Trois"), pdf);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Checklist générée !"));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Page size")), QStringLiteral("801 x 1128 pts"));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Creator")), QStringLiteral("Ombrelis 2.0.0"));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Title")), QStringLiteral("Checklist - Trois"));
        QStringList lignes;
        for (const QString& l : TextePdf(pdf).split(u'\n'))
            if (!l.trimmed().isEmpty())
                lignes << l.simplified();
        // Two heading lines plus four routine lines: two for Chapeau, then one each for Anneaux
        // and Cordes, in position order.
        QCOMPARE(lignes.size(), 6);
        QCOMPARE(lignes.mid(0, 2), (QStringList{"Checklist : Trois - Page 1", "Routine Auteur/Créateur Matériel Rangement"}));
        // The two props of the first routine come in the database's order; the
        // same prop linked twice prints once.
        QStringList chapeau = lignes.mid(2, 2);
        // Sorted so that the check does not depend on which of the two props comes first.
        chapeau.sort();
        QCOMPARE(chapeau, (QStringList{"Chapeau Robert Baguette Malle", "Chapeau Robert Foulard Malle"}));
        // Anneaux has no creator and no prop, so its line is the name alone. Corde has storage
        // place 0, so its line has no storage column.
        QCOMPARE(lignes.mid(4), (QStringList{"Anneaux", "Cordes Robert Corde"}));
        // The choice is forgotten after a document is written.
        QCOMPARE(Genererchecklist->IdEnchainement, 0);
        QVERIFY(Genererchecklist->Edit1->text().isEmpty());
    }

    // Fourteen routines fit on one page and a fifteenth starts a second page. An empty sequence
    // still gives one page, which carries the header.
    void pages_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("dernier");
        QTest::newRow("quatorze lignes") << "Quatorze" << 1 << "R14";
        QTest::newRow("quinze lignes") << "Quinze" << 2 << "R15";
        QTest::newRow("aucune routine") << "Vide" << 1 << "";
    }
    void pages()
    {
        QFETCH(QString, nom);
        QFETCH(int, pages);
        QFETCH(QString, dernier);
        const QString pdf = chemin(nom + QStringLiteral(".pdf"));
        generer(nom, pdf);
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Pages")), QString::number(pages));
        const QList<MotPdf> mots = MotsPdf(pdf);
        const QStringList derniere = motsDePage(mots, pages);
        // The lowest record row of the last page.
        QString plusBas;
        double bas = 0;
        // Only routine names match this pattern, so heading words are ignored when looking for the
        // lowest row.
        static const QRegularExpression routine(QStringLiteral("^R\\d\\d$"));
        for (const MotPdf& m : mots)
            if (m.page == pages && routine.match(m.texte).hasMatch() && m.boite.bottom() > bas) {
                bas = m.boite.bottom();
                plusBas = m.texte;
            }
        QCOMPARE(plusBas, dernier);
        QVERIFY(derniere.contains(QStringLiteral("Rangement")));
        QVERIFY(derniere.contains(QString::number(pages)));   // "... - Page n"
        // Every word, the fourteenth row's included, lies on its page.
        for (const MotPdf& m : mots)
            QVERIFY2(m.boite.bottom() < 1128 && m.boite.top() > 0, qPrintable(m.texte));
        if (nom == u"Quatorze") {
            const MotPdf& r14 = *std::find_if(mots.begin(), mots.end(), [](const MotPdf& m) { return m.texte == u"R14"; });
            // Row 14 of the grid starts 60 + 14 * 70.4 points down, its text 16 lower.
            QVERIFY(r14.boite.top() > 60 + 14 * 1056.0 / 15 + 10);
            // The text must end above the top of row 15, at 60 + 15 * 70.4 = 1116 points.
            QVERIFY(r14.boite.bottom() < 60 + 15 * 1056.0 / 15);
        }
    }

    // Names are cut at 25 bytes, not 25 characters. The 30 ASCII characters keep 25. The 30 É, two
    // UTF-8 bytes each, keep 12 whole characters (24 bytes), and the split half is dropped.
    void nomsCoupesA25Octets()
    {
        ExecuterPrincipal({QStringLiteral("UPDATE routines SET nom='ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ' WHERE id=10"),
                           QStringLiteral("UPDATE routines SET nom='abcdefghijklmnopqrstuvwxyz1234' WHERE id=11")});
        const QString pdf = chemin(QStringLiteral("coupe.pdf"));
        generer(QStringLiteral("Trois"), pdf);
        const QStringList mots = motsDePage(MotsPdf(pdf), 1);
        QVERIFY(mots.contains(QStringLiteral("abcdefghijklmnopqrstuvwxy")));
        QVERIFY(mots.contains(QString(12, QChar(0xC9))));
    }

    // A file that cannot be written, or a sequence that cannot be read: the error
    // with its reason, no note, the window still open with its choice.
    void ecritureImpossible_data()
    {
        QTest::addColumn<QString>("fichierPdf");
        QTest::addColumn<bool>("lectureEnEchec");
        QTest::newRow("dossier absent") << "absent/x.pdf" << false;
        QTest::newRow("lecture en échec") << "lecture.pdf" << true;
    }
    void ecritureImpossible()
    {
        QFETCH(QString, fichierPdf);
        QFETCH(bool, lectureEnEchec);
        const QString pdf = chemin(fichierPdf);
        // The sequence cannot be read while the storage places are away.
        std::optional<TableIllisible> rangements;
        if (lectureEnEchec)
            rangements.emplace(QStringLiteral("rangement"));
        bool ouverte = false;
        QString choix;
        generer(QStringLiteral("Trois"), pdf, [&] {
            ouverte = Genererchecklist->isVisible();
            choix = Genererchecklist->Edit1->text();
        });
        QVERIFY(ouverte);
        QCOMPARE(choix, QStringLiteral("Trois"));
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QCOMPARE(DernierDialogue().genre, QStringLiteral("dialogue"));
        // The message starts with the fixed text and a newline, followed by the reason; for the
        // failed read, the reason names the missing table.
        QVERIFY(DernierDialogue().texte.startsWith(
            QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n")));
        if (lectureEnEchec)
            QVERIFY(DernierDialogue().texte.contains(QStringLiteral("rangement")));
        for (const auto& d : Scenario::Dialogues())
            QVERIFY(d.texte != QStringLiteral("Checklist générée !"));
        // No file is left behind, not even a partial one.
        QVERIFY(!QFile::exists(pdf));
    }

    // The close box keeps the choice, "Annuler" forgets it; a deleted sequence is forgotten.
    void choixGardeOuOublie()
    {
        QString apresCroix, apresAnnuler, apresSuppression;
        // Each DansDialogue opens the window again from the menu; the search picker is named only
        // for the openings that make a choice.
        DansDialogue(Genererchecklist, [&] { choisir(QStringLiteral("Trois")); Genererchecklist->close(); },
                     [] { Declencher(QStringLiteral("MenuItem31")); }, {recherchesql});
        DansDialogue(Genererchecklist, [&] {
            apresCroix = Genererchecklist->Edit1->text();
            Genererchecklist->Button1->click();
        }, [] { Declencher(QStringLiteral("MenuItem31")); });
        DansDialogue(Genererchecklist, [&] {
            apresAnnuler = Genererchecklist->Edit1->text();
            choisir(QStringLiteral("Quinze"));
            Genererchecklist->close();
        }, [] { Declencher(QStringLiteral("MenuItem31")); }, {recherchesql});
        // Deleting sequence 2 ("Quinze") between openings must empty the kept choice and disable
        // the generate button.
        ExecuterPrincipal({QStringLiteral("DELETE FROM enchainements WHERE id=2")});
        bool actif = true;
        DansDialogue(Genererchecklist, [&] {
            apresSuppression = Genererchecklist->Edit1->text();
            actif = Genererchecklist->Button2->isEnabled();
        }, [] { Declencher(QStringLiteral("MenuItem31")); });
        QCOMPARE(apresCroix, QStringLiteral("Trois"));
        QCOMPARE(apresAnnuler, QString());
        QCOMPARE(apresSuppression, QString());
        QVERIFY(!actif);
    }
};

OMBRELIS_TEST_MAIN(TestChecklist)
#include "tst_checklist.moc"
