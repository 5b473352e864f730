// Authors and creators: the hidden id column, renaming from the list (with its
// duplicate rule), the references cleared by a deletion, and the creation dialog
// whose "Annuler" forgets the name typed.
#include "support/soutien.h"
#include "support/fenetres.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/gestionauteur.h"
#include "reference/unit_assistantauteur.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Soutien;

// Before each test, init opens a new collection under the temporary folder, and cleanup closes it
// after. Gestionauteurs and Assistantauteur are global windows that every test reuses, so their
// leftover search text and name box are cleared in init as well.
class TestAuteurs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Set in init from NouvelleCollectionOuverte. The tests write rows through ExecuterPrincipal,
    // but every check of the table reads this file directly with LireValeur or Lire.
    QString m_fichier;

    static GrilleTexte* grille() { return Gestionauteurs->StringGrid1; }
    static QString item() { return QStringLiteral("MenuItem10"); }

    // Joins the table as id=name pairs in id order, separated by '|'. After semer the result is
    // "10=Dai Vernon|20=Tamariz|30=Ascanio". Ordering by id keeps the string stable when a rename
    // changes the alphabetical order.
    QString auteursEnBase()
    {
        return LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id || '=' || nom, '|') FROM "
                                                    "(SELECT id, nom FROM auteurs ORDER BY id)")).toString();
    }
    // The ids 10, 20 and 30 are not in name order. This lets a test tell the list's alphabetical
    // rows (Ascanio, Dai Vernon, Tamariz) apart from the id order.
    void semer()
    {
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs(id,nom) VALUES (10,'Dai Vernon')"),
                           QStringLiteral("INSERT INTO auteurs(id,nom) VALUES (20,'Tamariz')"),
                           QStringLiteral("INSERT INTO auteurs(id,nom) VALUES (30,'Ascanio')")});
    }

private slots:
    // A search text left from an earlier test would filter the list here, and a leftover name
    // would prefill the creation box.
    void init()
    {
        Scenario::Activer();
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
        Gestionauteurs->TexteRecherche.clear();
        Assistantauteur->Edit1->clear();
    }
    void cleanup() { FermerCollectionOuverte(); }

    // The ids read 30, 10, 20 because the rows follow the names alphabetically. Column 0 still
    // carries each row's id while it is hidden.
    void listeAvecIdCache()
    {
        semer();
        QStringList ids, noms;
        bool cachee = false;
        DansListe(item(), Gestionauteurs, [&] {
            ids = Colonne(grille(), 0);
            noms = Colonne(grille(), 1);
            cachee = grille()->isColumnHidden(0);
        });
        QVERIFY(cachee);
        QCOMPARE(grille()->Cells(1, 0), QStringLiteral("Auteur / Créateur"));
        QCOMPARE(ids, (QStringList{"30", "10", "20"}));
        QCOMPARE(noms, (QStringList{"Ascanio", "Dai Vernon", "Tamariz"}));
    }

    // Only "Dai Vernon" contains "ver", and there it is written "Ver". So the search matches part
    // of the name and ignores case.
    void recherche()
    {
        semer();
        QStringList noms;
        DansListe(item(), Gestionauteurs, [&] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("ver"));
            Gestionauteurs->BitBtn4->click();
            noms = Colonne(grille(), 1);
        });
        QCOMPARE(noms, QStringList{QStringLiteral("Dai Vernon")});
        QCOMPARE(Scenario::Dialogues().value(0).texte, QStringLiteral("Rechercher un auteur ou créateur :"));
    }

    // Every row renames Tamariz (id 20). "  Juan Tamariz " is stored trimmed. "TAMARIZ" is
    // accepted because the only name equal to it ignoring case is the row being renamed. "Ascanio"
    // and "dai VERNON" match other authors ignoring case, so they raise the error. Blanks, the
    // same text and a cancelled prompt leave the table as it was and show no error.
    void renommer_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("attendu");   // the table afterwards
        QTest::addColumn<bool>("erreur");
        const QString avant = QStringLiteral("10=Dai Vernon|20=Tamariz|30=Ascanio");
        QTest::newRow("nouveau nom rogné") << int(mrOk) << "  Juan Tamariz " << "10=Dai Vernon|20=Juan Tamariz|30=Ascanio" << false;
        QTest::newRow("sa propre casse") << int(mrOk) << "TAMARIZ" << "10=Dai Vernon|20=TAMARIZ|30=Ascanio" << false;
        QTest::newRow("nom d'un autre") << int(mrOk) << "Ascanio" << avant << true;
        QTest::newRow("nom d'un autre, autre casse") << int(mrOk) << "dai VERNON" << avant << true;
        QTest::newRow("même texte") << int(mrOk) << "Tamariz" << avant << false;
        QTest::newRow("blancs") << int(mrOk) << "   " << avant << false;
        QTest::newRow("annulé") << int(mrCancel) << "Autre" << avant << false;
    }
    // In the sorted list, row 1 is Ascanio, row 2 is Dai Vernon and row 3 is Tamariz.
    void renommer()
    {
        QFETCH(int, reponse);
        QFETCH(QString, saisi);
        QFETCH(QString, attendu);
        QFETCH(bool, erreur);
        semer();
        int ligne = -1;
        QStringList noms;
        DansListe(item(), Gestionauteurs, [&] {
            grille()->SetRow(3);   // Tamariz
            // The answer and the typed text are set before the click, because the click is what
            // shows the prompt.
            Scenario::RepondreAvecSaisie(reponse, saisi);
            Gestionauteurs->BitBtn3->click();
            ligne = grille()->Row();
            noms = Colonne(grille(), 1);
        });
        QCOMPARE(auteursEnBase(), attendu);
        const Scenario::AppelDialogue prompt = Scenario::Dialogues().value(0);
        QCOMPARE(prompt.caption, QStringLiteral("Modification d'un nom"));
        QCOMPARE(prompt.texte, QStringLiteral("Modifier le nom de l'auteur ou du créateur :"));
        QCOMPARE(prompt.legendes, (QStringList{"Annuler", "Modifier"}));
        QCOMPARE(prompt.defaut, int(mbOK));
        // A duplicate adds a second dialog after the prompt, which is the error message. All the
        // other rows record only the prompt.
        QCOMPARE(Scenario::Dialogues().size(), erreur ? 2 : 1);
        if (erreur)
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Cet auteur existe déjà !"));
        // The list is refilled from the table in every case, on the same row.
        QStringList enBase;
        // Taking the expected list from the table itself lets one check cover every row. For
        // example, after "Juan Tamariz" the list must read Ascanio, Dai Vernon, Juan Tamariz.
        for (const QVariantList& r : Lire(m_fichier, QStringLiteral("SELECT nom FROM auteurs ORDER BY nom")))
            enBase << r[0].toString();
        QCOMPARE(noms, enBase);
        QCOMPARE(ligne, 3);
    }

    // The renaming prompt shows a stored name longer than a line box holds by
    // default (an import stores such names whole) whole: "Modifier" on the name
    // untouched changes nothing, and a letter typed at its end is added to the
    // whole name.
    void renommerNomTresLong_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::newRow("intact") << QString();
        QTest::newRow("lettre tapée à la fin") << QStringLiteral("x");
    }
    void renommerNomTresLong()
    {
        QFETCH(QString, tape);
        // The repeated name holds no apostrophe, so it can go straight inside the quoted SQL
        // literal through arg.
        const QString nom = QStringLiteral("Dai Vernon ").repeated(3636) + QStringLiteral("fin");   // 40,000
        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs(id,nom) VALUES (10,'%1')").arg(nom)});
        QString montre;
        DansListe(item(), Gestionauteurs, [&] {
            grille()->SetRow(1);
            // The hook runs when the prompt form appears. It records the box's text before any
            // typing, then presses End so that the typed letter lands after the whole name rather
            // than inside it.
            SurMessage([&](TMyMessageForm* form) {
                auto* boite = form->findChild<QLineEdit*>(QStringLiteral("EditSaisie"));
                QVERIFY(boite);
                montre = boite->text();
                QTest::keyClick(boite, Qt::Key_End);
                QTest::keyClicks(boite, tape);
            });
            Scenario::Repondre(mrOk);
            Gestionauteurs->BitBtn3->click();
            Scenario::SurDialogue(nullptr);
        });
        const QString stocke = LireValeur(m_fichier, QStringLiteral("SELECT nom FROM auteurs WHERE id=10")).toString();
        // Comparing the sizes first shows how the two strings differ. The strings themselves are
        // checked with QVERIFY rather than QCOMPARE, so a failure does not print two names of this
        // length.
        QCOMPARE(stocke.size(), nom.size() + tape.size());
        QCOMPARE(montre.size(), nom.size());
        QVERIFY(stocke == nom + tape);
    }

    void renommerParDoubleClic()
    {
        semer();
        DansListe(item(), Gestionauteurs, [] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("Arturo de Ascanio"));
            const QRect r = grille()->visualRect(grille()->model()->index(0, 1));   // row 1: Ascanio
            // A double click on the name cell renames that row through the same prompt. Here the
            // prompt is answered with the longer name, which is stored under id 30.
            QTest::mouseDClick(grille()->viewport(), Qt::LeftButton, {}, r.center());
        });
        QCOMPARE(auteursEnBase(), QStringLiteral("10=Dai Vernon|20=Tamariz|30=Arturo de Ascanio"));
    }

    // With no authors seeded, rename and delete both do nothing. Not even a confirmation dialog is
    // recorded.
    void listeVide_renommerEtSupprimerSansEffet()
    {
        DansListe(item(), Gestionauteurs, [] {
            Gestionauteurs->BitBtn3->click();
            Gestionauteurs->BitBtn2->click();
        });
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    // The records that point at Ascanio (id 30) in routines, techniques and medias get 0 in place
    // of the id. Those pointing at 10 or 20 keep their ids. No record is removed.
    void suppressionLaisseLesFichesSansAuteur()
    {
        semer();
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines(nom,id_createur) VALUES ('r1',30)"),
                           QStringLiteral("INSERT INTO routines(nom,id_createur) VALUES ('r2',30)"),
                           QStringLiteral("INSERT INTO routines(nom,id_createur) VALUES ('r3',20)"),
                           QStringLiteral("INSERT INTO techniques(nom,id_auteur) VALUES ('t1',30)"),
                           QStringLiteral("INSERT INTO techniques(nom,id_auteur) VALUES ('t2',10)"),
                           QStringLiteral("INSERT INTO medias(nom,id_auteur) VALUES ('d1',30)"),
                           QStringLiteral("INSERT INTO medias(nom,id_auteur) VALUES ('d2',20)")});
        int ligne = -1;
        DansListe(item(), Gestionauteurs, [&] {
            grille()->SetRow(1);   // Ascanio
            Scenario::Repondre(mrYes);
            Gestionauteurs->BitBtn2->click();
            ligne = grille()->Row();
        });
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Voulez-vous supprimer Ascanio ?"));
        QCOMPARE(auteursEnBase(), QStringLiteral("10=Dai Vernon|20=Tamariz"));
        // The grid stays on row 1, which now holds Dai Vernon.
        QCOMPARE(ligne, 1);
        // This reads one joined string per table, ordered by record name, as name=author id pairs.
        const auto refs = [&](const char* sql) { return LireValeur(m_fichier, QString::fromUtf8(sql)).toString(); };
        QCOMPARE(refs("SELECT group_concat(nom || '=' || id_createur) FROM (SELECT * FROM routines ORDER BY nom)"),
                 QStringLiteral("r1=0,r2=0,r3=20"));
        QCOMPARE(refs("SELECT group_concat(nom || '=' || id_auteur) FROM (SELECT * FROM techniques ORDER BY nom)"),
                 QStringLiteral("t1=0,t2=10"));
        QCOMPARE(refs("SELECT group_concat(nom || '=' || id_auteur) FROM (SELECT * FROM medias ORDER BY nom)"),
                 QStringLiteral("d1=0,d2=20"));
    }

    // "ASCANIO" differs from an existing name only in case, so it is refused. The dialog then
    // stays open with an error.
    void creation_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("nouveau, rogné") << " Fred Kaps  " << false;
        QTest::newRow("casse seule") << "ASCANIO" << true;
    }
    // DansListe opens the list, and DansDialogue then opens the creation dialog through BitBtn1.
    // The names are read only after the dialog has closed or been rejected, so they show the list
    // as refilled.
    void creation()
    {
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        semer();
        bool ouvert = false;
        QStringList noms;
        DansListe(item(), Gestionauteurs, [&] {
            DansDialogue(Assistantauteur, [&] {
                QTest::keyClicks(Assistantauteur->Edit1, saisi);
                Assistantauteur->Button1->click();
                // This is read right after OK. An accepted name closes the dialog, while a refused
                // one leaves it on screen.
                ouvert = Assistantauteur->isVisible();
            }, [] { Gestionauteurs->BitBtn1->click(); });
            noms = Colonne(grille(), 1);
        });
        QCOMPARE(ouvert, refuse);
        if (refuse) {
            QCOMPARE(auteursEnBase(), QStringLiteral("10=Dai Vernon|20=Tamariz|30=Ascanio"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Cet auteur existe déjà !"));
        } else {
            QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM auteurs WHERE nom='Fred Kaps'")).toInt(), 1);
            // "Fred Kaps" is stored trimmed and sorts between Dai Vernon and Tamariz.
            QCOMPARE(noms, (QStringList{"Ascanio", "Dai Vernon", "Fred Kaps", "Tamariz"}));
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    void annulerOublieLeNom_data()
    {
        QTest::addColumn<bool>("parEchap");
        QTest::newRow("Annuler") << false;
        QTest::newRow("Echap") << true;
    }
    // The dialog is opened with ShowModal, not from the list. Both ways of cancelling must close
    // it, empty the box and leave Button1 disabled, and write nothing to the table.
    void annulerOublieLeNom()
    {
        QFETCH(bool, parEchap);
        bool ferme = false;
        DansDialogue(Assistantauteur, [&] {
            QTest::keyClicks(Assistantauteur->Edit1, QStringLiteral("Fred"));
            if (parEchap)
                QTest::keyClick(Assistantauteur, Qt::Key_Escape);
            else
                Assistantauteur->Button2->click();
            ferme = !Assistantauteur->isVisible();
        }, [] { Assistantauteur->ShowModal(); });
        QVERIFY(ferme);
        QVERIFY(Assistantauteur->Edit1->text().isEmpty());
        QVERIFY(!Assistantauteur->Button1->isEnabled());
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM auteurs")).toInt(), 0);
    }
};

OMBRELIS_TEST_MAIN(TestAuteurs)
#include "tst_auteurs.moc"
