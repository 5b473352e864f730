// Storage places: the list window (fill, search, deletion, selected row, closing)
// and the create-only dialog. The list-window behaviour every management list
// shares is exercised here on storage places.
#include "support/soutien.h"
#include "support/fenetres.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_gestionrangements.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Soutien;

// Unlike the engine tests, each test gets a fresh collection in init, closed in cleanup, so no
// table needs emptying. Lists are opened through the menu item given by item().
class TestRangements : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    // Path returned by NouvelleCollectionOuverte, used to read the table straight from the file.
    QString m_fichier;

    static GrilleTexte* grille() { return GestionRangements->StringGrid1; }
    static QString item() { return QStringLiteral("MenuItem7"); }

    // Each name gets a description made from it: "A" is stored as ('A','d-A').
    void semer(const QStringList& noms)
    {
        QStringList sql;
        for (const QString& n : noms)
            sql << QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('%1','d-%1')").arg(n);
        ExecuterPrincipal(sql);
    }
    // Reads the names from the file in name order, independently of the grid.
    QStringList nomsEnBase()
    {
        QStringList l;
        for (const QVariantList& r : Lire(m_fichier, QStringLiteral("SELECT nom FROM rangement ORDER BY nom")))
            l << r[0].toString();
        return l;
    }

private slots:
    void init()
    {
        Scenario::Activer();
        m_fichier = NouvelleCollectionOuverte(m_dossier.path());
        GestionRangements->TexteRecherche.clear();
        // The dialog keeps its text after Annuler, as annulerGardeLaSaisie shows, so both fields
        // are cleared to keep one test's input out of the next.
        AssistantRangement->Edit1->clear();
        AssistantRangement->Edit2->clear();
    }
    void cleanup() { FermerCollectionOuverte(); }

    void fenetreEtTextes()
    {
        QCOMPARE(GestionRangements->windowTitle(), QStringLiteral("Gestion des rangements"));
        // Row 0 of the grid holds the column titles: column 0 for names and column 1 for
        // descriptions.
        QCOMPARE(grille()->Cells(0, 0), QStringLiteral("Nom"));
        QCOMPARE(grille()->Cells(1, 0), QStringLiteral("Description"));
        QCOMPARE(GestionRangements->BitBtn2->toolTip(), QStringLiteral("Supprimer le rangement"));
        QCOMPARE(AssistantRangement->windowTitle(), QStringLiteral("Nouveau rangement"));
        QCOMPARE(AssistantRangement->Button1->text(), QStringLiteral("Valider"));
    }

    void tableVide_seulLesTitres_etSuppressionSansEffet()
    {
        int lignes = -1, ligne = -1;
        DansListe(item(), GestionRangements, [&] {
            lignes = grille()->RowCount();
            ligne = grille()->Row();
            GestionRangements->BitBtn2->click();
        });
        // The empty table leaves only the title row, and selection sits on row 0.
        QCOMPARE(lignes, 1);
        QCOMPARE(ligne, 0);
        // Deleting with no data row selected shows no confirmation.
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void milleLignesRempliesEtAjustees()
    {
        // The recursive query makes 1000 rows named R0001 to R1000. The zero padding makes name
        // order match number order, so row 1000 holds R1000.
        ExecuterPrincipal({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
                                          "INSERT INTO rangement(nom,description) SELECT printf('R%04d',i), 'x' FROM n")});
        // Read while the list shows: a closed list gives its rows back.
        int lignes = 0;
        QStringList lus;
        DansListe(item(), GestionRangements, [&] {
            lignes = grille()->RowCount();
            lus = {grille()->Cells(0, 1), grille()->Cells(0, 1000), grille()->Cells(1, 1000)};
        });
        // 1000 data rows plus the title row.
        QCOMPARE(lignes, 1001);
        QCOMPARE(lus, (QStringList{QStringLiteral("R0001"), QStringLiteral("R1000"), QStringLiteral("x")}));
    }

    void recherche_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("attendus");
        // Both occurrences of the one placeholder are bound: a text found only in a
        // description lists its storage place.
        QTest::newRow("dans la description seule") << int(mrOk) << "grenier" << QStringList{"Malle"};
        QTest::newRow("dans le nom") << int(mrOk) << "tag" << QStringList{"Etagère haut"};
        // The text "MALLE" still finds Malle.
        QTest::newRow("casse ASCII ignorée") << int(mrOk) << "MALLE" << QStringList{"Malle"};
        // The quote is bound as data, so "l'atelier" matches Valise's description.
        QTest::newRow("apostrophe liée") << int(mrOk) << "l'atelier" << QStringList{"Valise"};
        // The '%' is searched as part of the text and finds "plein à 50%".
        QTest::newRow("pourcent lié") << int(mrOk) << "50%" << QStringList{"Tiroir"};
        // An empty search text lists every row, in name order.
        QTest::newRow("texte vide") << int(mrOk) << "" << QStringList{"Etagère haut", "Malle", "Tiroir", "Valise"};
        QTest::newRow("annulée") << int(mrCancel) << "grenier"
                                 << QStringList{"Etagère haut", "Malle", "Tiroir", "Valise"};
        QTest::newRow("rien") << int(mrOk) << "zzz" << QStringList{};
    }
    void recherche()
    {
        QFETCH(int, reponse);
        QFETCH(QString, texte);
        QFETCH(QStringList, attendus);
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Malle','au grenier')"),
                           QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Valise','dans l''atelier')"),
                           QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Tiroir','plein à 50%')"),
                           QStringLiteral("INSERT INTO rangement(nom,description) VALUES ('Etagère haut','')")});
        QStringList lus;
        DansListe(item(), GestionRangements, [&] {
            Scenario::RepondreAvecSaisie(reponse, texte);
            GestionRangements->BitBtn4->click();
            // Column 0 holds names here; this grid has no hidden id column.
            lus = Colonne(grille(), 0);
        });
        QCOMPARE(lus, attendus);
        // value(0) gives a default record if no dialog was recorded, so the checks fail instead of
        // reading past the end.
        const Scenario::AppelDialogue d = Scenario::Dialogues().value(0);
        QCOMPARE(d.caption, QStringLiteral("Recherche ..."));
        QCOMPARE(d.texte, QStringLiteral("Rechercher un rangement :"));
        QCOMPARE(d.legendes, (QStringList{"Annuler", "Rechercher"}));
    }

    void ligneGardeeApresRecherche_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("ligneAttendue");
        // Row 5 is selected. The search "b" leaves two rows, so the selection drops to the last
        // one, 2.
        QTest::newRow("liste raccourcie sous la ligne") << "b" << 2;   // Ab, Bb
        // Six rows remain, so row 5 stays selected.
        QTest::newRow("liste assez longue") << "" << 5;
    }
    void ligneGardeeApresRecherche()
    {
        QFETCH(QString, texte);
        QFETCH(int, ligneAttendue);
        semer({"Ab", "Bb", "Cc", "Dd", "Ee", "Ff"});
        int ligne = -1;
        DansListe(item(), GestionRangements, [&] {
            grille()->SetRow(5);
            Scenario::RepondreAvecSaisie(mrOk, texte);
            GestionRangements->BitBtn4->click();
            ligne = grille()->Row();
        });
        QCOMPARE(ligne, ligneAttendue);
    }

    void suppressionEtLigneSelectionnee_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QStringList>("restants");
        QTest::addColumn<int>("ligneAttendue");
        // Deleting the only row leaves selection on the title row, 0.
        QTest::newRow("le seul") << QStringList{"A"} << 1 << QStringList{} << 0;
        // Deleting E on row 5 selects D on row 4, not the F that moved up.
        QTest::newRow("ligne 5") << QStringList{"A", "B", "C", "D", "E", "F"} << 5
                                 << QStringList{"A", "B", "C", "D", "F"} << 4;
        // Deleting row 1 keeps row 1 selected, now B.
        QTest::newRow("ligne 1") << QStringList{"A", "B", "C"} << 1 << QStringList{"B", "C"} << 1;
    }
    void suppressionEtLigneSelectionnee()
    {
        QFETCH(QStringList, noms);
        QFETCH(int, ligne);
        QFETCH(QStringList, restants);
        QFETCH(int, ligneAttendue);
        semer(noms);
        int ligneLue = -1;
        QStringList affiches;
        DansListe(item(), GestionRangements, [&] {
            grille()->SetRow(ligne);
            Scenario::Repondre(mrYes);
            GestionRangements->BitBtn2->click();
            ligneLue = grille()->Row();
            affiches = Colonne(grille(), 0);
        });
        QCOMPARE(affiches, restants);
        QCOMPARE(nomsEnBase(), restants);
        QCOMPARE(ligneLue, ligneAttendue);
        const Scenario::AppelDialogue d = Scenario::Dialogues().value(0);
        QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
        // Grid rows count from 1 after the title row, so the deleted name is noms[ligne - 1].
        QCOMPARE(d.texte, QStringLiteral("Voulez-vous supprimer le rangement %1 ?").arg(noms[ligne - 1]));
        QCOMPARE(d.legendes, (QStringList{"Supprimer", "Annuler"}));
        // The confirmation's default button is No.
        QCOMPARE(d.defaut, int(mbNo));
    }

    void suppressionRefuseeNeChangeRien()
    {
        semer({"A", "B"});
        QStringList affiches;
        DansListe(item(), GestionRangements, [&] {
            grille()->SetRow(2);
            GestionRangements->BitBtn2->click();   // answered by the default button, "Annuler"
            affiches = Colonne(grille(), 0);
        });
        // The single dialog is the unanswered confirmation.
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(affiches, (QStringList{"A", "B"}));
        QCOMPARE(nomsEnBase(), (QStringList{"A", "B"}));
    }

    void suppressionEffaceLesReferences()
    {
        // "valise" and "Valise" cannot be made through the program; seeded here they
        // show that only the exact name is deleted.
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement(id,nom) VALUES (7,'Valise')"),
                           QStringLiteral("INSERT INTO rangement(id,nom) VALUES (8,'valise')"),
                           QStringLiteral("INSERT INTO materiels(nom,id_rangement) VALUES ('m1',7)"),
                           QStringLiteral("INSERT INTO materiels(nom,id_rangement) VALUES ('m2',8)"),
                           QStringLiteral("INSERT INTO materiels(nom,id_rangement) VALUES ('m3',7)"),
                           QStringLiteral("INSERT INTO medias(nom,id_rangement) VALUES ('d1',7)"),
                           QStringLiteral("INSERT INTO medias(nom,id_rangement) VALUES ('d2',8)")});
        DansListe(item(), GestionRangements, [&] {
            // Picks the row holding "Valise" exactly, since the grid order of "Valise" and
            // "valise" is not fixed by this test.
            grille()->SetRow(grille()->Cells(0, 1) == QLatin1String("Valise") ? 1 : 2);
            Scenario::Repondre(mrYes);
            GestionRangements->BitBtn2->click();
        });
        // Items that pointed at id 7 are set to 0, while m2, on id 8, keeps its storage place.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(nom || '=' || id_rangement) FROM "
                                                      "(SELECT nom, id_rangement FROM materiels ORDER BY nom)")).toString(),
                 QStringLiteral("m1=0,m2=8,m3=0"));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(nom || '=' || id_rangement) FROM "
                                                      "(SELECT nom, id_rangement FROM medias ORDER BY nom)")).toString(),
                 QStringLiteral("d1=0,d2=8"));
        // Only "valise", id 8, remains.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT group_concat(id) FROM rangement")).toString(),
                 QStringLiteral("8"));
    }

    void fermeture_data()
    {
        QTest::addColumn<int>("fermeture");
        QTest::addColumn<bool>("rechercheGardee");
        // Fermer and Escape both forget the search text.
        QTest::newRow("Fermer") << int(Fermeture::Fermer) << false;
        QTest::newRow("Echap") << int(Fermeture::Echap) << false;
        // Closing from the title bar keeps "mal".
        QTest::newRow("barre de titre") << int(Fermeture::BarreDeTitre) << true;
    }
    void fermeture()
    {
        QFETCH(int, fermeture);
        QFETCH(bool, rechercheGardee);
        semer({"Malle", "Valise"});
        DansListe(item(), GestionRangements, [] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("mal"));
            GestionRangements->BitBtn4->click();
        }, Fermeture(fermeture));
        QVERIFY(!GestionRangements->isVisible());
        QCOMPARE(GestionRangements->TexteRecherche, rechercheGardee ? QStringLiteral("mal") : QString());
        // The next showing lists what the kept search text lets through.
        QStringList affiches;
        DansListe(item(), GestionRangements, [&] { affiches = Colonne(grille(), 0); });
        // With "mal" kept, only Malle shows; otherwise both rows do.
        const QStringList attendus = rechercheGardee ? QStringList{QStringLiteral("Malle")}
                                                     : QStringList{QStringLiteral("Malle"), QStringLiteral("Valise")};
        QCOMPARE(affiches, attendus);
    }

    // ---------------------------------------------------------------- the dialog

    void creationDepuisLaListe_nomRogne()
    {
        // Row 2 is selected before creating, to check that creation does not move the selection.
        semer({"A", "B", "C"});
        bool ouvertApres = true;
        int ligne = -1;
        QStringList affiches;
        DansListe(item(), GestionRangements, [&] {
            grille()->SetRow(2);
            DansDialogue(AssistantRangement, [&] {
                QTest::keyClicks(AssistantRangement->Edit1, QStringLiteral("  Disque dur n°1  "));
                QTest::keyClicks(AssistantRangement->Edit2, QStringLiteral(" sous le bureau "));
                AssistantRangement->Button1->click();
                ouvertApres = AssistantRangement->isVisible();
            }, [] { GestionRangements->BitBtn1->click(); });
            ligne = grille()->Row();
            affiches = Colonne(grille(), 0);
        });
        QVERIFY(!ouvertApres);
        // The name is trimmed, but the description is saved exactly as typed, blanks included.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom, description FROM rangement WHERE nom LIKE 'D%'")),
                 (QList<QVariantList>{{QStringLiteral("Disque dur n°1"), QStringLiteral(" sous le bureau ")}}));
        // The new row is placed by name order, after C.
        QCOMPARE(affiches, (QStringList{"A", "B", "C", "Disque dur n°1"}));
        QCOMPARE(ligne, 2);
        // A successful creation empties both fields and disables Valider for the next use.
        QVERIFY(AssistantRangement->Edit1->text().isEmpty());
        QVERIFY(AssistantRangement->Edit2->text().isEmpty());
        QVERIFY(!AssistantRangement->Button1->isEnabled());
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void doublon_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("même nom") << "Valise" << true;
        QTest::newRow("casse seule") << "vALISE" << true;
        // The input is trimmed before comparing, so "  VALISE " matches "Valise".
        QTest::newRow("blancs et casse") << "  VALISE " << true;
        // NOCASE folds only A-Z: accented letters of another case make another name.
        QTest::newRow("accent en majuscule") << "ÉPÉE" << false;
    }
    void doublon()
    {
        QFETCH(QString, saisi);
        QFETCH(bool, refuse);
        // "épée" gives the accented row something to differ from only by case.
        semer({"Valise", "épée"});
        bool ouvert = false;
        QString garde;
        DansDialogue(AssistantRangement, [&] {
            QTest::keyClicks(AssistantRangement->Edit1, saisi);
            AssistantRangement->Button1->click();
            ouvert = AssistantRangement->isVisible();
            garde = AssistantRangement->Edit1->text();
        }, [] { AssistantRangement->ShowModal(); });
        QCOMPARE(ouvert, refuse);
        // A refusal leaves the two seeded rows; an accepted name makes three.
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM rangement")).toInt(), refuse ? 2 : 3);
        if (refuse) {
            // After a refusal the field shows the trimmed text.
            QCOMPARE(garde, saisi.trimmed());
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
            QCOMPARE(DernierDialogue().texte, QStringLiteral("Ce rangement existe déjà !"));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    void nomBlanc_rienNEstEnregistre()
    {
        bool actifAvant = false, ouvert = false;
        DansDialogue(AssistantRangement, [&] {
            QVERIFY(!AssistantRangement->Button1->isEnabled());
            QTest::keyClicks(AssistantRangement->Edit1, QStringLiteral("   "));
            actifAvant = AssistantRangement->Button1->isEnabled();   // no trimming while typing
            // On Valider, the blank-only name is emptied and nothing is saved; the dialog stays
            // open with no error box.
            AssistantRangement->Button1->click();
            ouvert = AssistantRangement->isVisible();
        }, [] { AssistantRangement->ShowModal(); });
        QVERIFY(actifAvant);
        QVERIFY(ouvert);
        QVERIFY(AssistantRangement->Edit1->text().isEmpty());
        // With the field emptied, Valider is disabled again.
        QVERIFY(!AssistantRangement->Button1->isEnabled());
        QVERIFY(Scenario::Dialogues().isEmpty());
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM rangement")).toInt(), 0);
    }

    void annulerGardeLaSaisie()
    {
        DansDialogue(AssistantRangement, [] {
            QTest::keyClicks(AssistantRangement->Edit1, QStringLiteral("Malle"));
            QTest::keyClicks(AssistantRangement->Edit2, QStringLiteral("rouge"));
            // Annuler closes the dialog but leaves both fields as typed.
            AssistantRangement->Button2->click();
        }, [] { AssistantRangement->ShowModal(); });
        QCOMPARE(AssistantRangement->Edit1->text(), QStringLiteral("Malle"));
        QCOMPARE(AssistantRangement->Edit2->text(), QStringLiteral("rouge"));
        // Edit1 still holds text, so Valider stays enabled.
        QVERIFY(AssistantRangement->Button1->isEnabled());
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT count(*) FROM rangement")).toInt(), 0);
    }

    // Opened without its list on screen (as from the record picker), the dialog
    // still refreshes the list, through the list's own search text.
    void creationHorsListe_rafraichitLaListeFiltree()
    {
        semer({"Malle", "Valise"});
        GestionRangements->TexteRecherche = QStringLiteral("al");
        // Filling with "al" lists both Malle and Valise.
        GestionRangements->RemplirGrille();
        QCOMPARE(Colonne(grille(), 0), (QStringList{"Malle", "Valise"}));
        // The search text changes to "ise" without refilling the grid.
        GestionRangements->TexteRecherche = QStringLiteral("ise");
        DansDialogue(AssistantRangement, [] {
            QTest::keyClicks(AssistantRangement->Edit1, QStringLiteral("Valise bleue"));
            AssistantRangement->Button1->click();
        }, [] { AssistantRangement->ShowModal(); });
        // The refresh after creation applies "ise": Malle drops out, and Valise bleue joins
        // Valise.
        QCOMPARE(Colonne(grille(), 0), (QStringList{"Valise", "Valise bleue"}));
    }
};

OMBRELIS_TEST_MAIN(TestRangements)
#include "tst_rangements.moc"
