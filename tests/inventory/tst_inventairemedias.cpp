/*
 * Tests the documentation inventory window and its editor: list order, grey imported rows, search
 * with and without the extension box, deletion of a document together with its links, and walks
 * through the editor with its arrows. Walks use the shared Marche, built from plain callbacks by
 * dansLEditeur. Each Marche is kept alive in a braced block around the dansInventaire call that
 * opens the editor, so its steps are in place before BitBtn3 or BitBtn1 is clicked. Each showing
 * is summed up by vu, and the database is read back afterwards with Lire and LireValeur. init
 * empties every table the tests touch and resets the window's search state.
 */
#include "support/fenetres.h"
#include "support/marche.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemedias.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
void dansInventaire(const std::function<void()>& f)
{
    // Opens the inventory from the "MenuItem14" menu entry, runs f, and closes it in the Fermer
    // mode, with Editionmedia passed in the list of windows DansListe receives.
    DansListe(QStringLiteral("MenuItem14"), Inventairemedias, f, Fermeture::Fermer, {Editionmedia});
}

GrilleTexte* grille() { return Inventairemedias->StringGrid1; }

QString fichier() { return BaseCollection->FichierCollection; }

// Data rows start at 1, so index 0 gives row 1, and a missing title gives 0.
int ligneDe(const QString& titre) { return int(Colonne(grille(), 1).indexOf(titre)) + 1; }

// Steps of a walk (the shared Marche) that only ever runs in the documentation editor.
QList<Marche::Etape> dansLEditeur(const QList<std::function<void()>>& etapes)
{
    // Each step ignores the editor pointer it receives; the callbacks reach Editionmedia directly.
    QList<Marche::Etape> r;
    for (const std::function<void()>& f : etapes)
        r << [f](FenetreEdition*) { f(); };
    return r;
}

// What a showing of the editor shows: the title and which arrows are offered.
QString vu()
{
    // Example: in a list of five, B in the middle gives "B < >", the first row gives "A >" and the
    // last gives "E <".
    return Editionmedia->Edit1->text() + (Editionmedia->BitBtn14->isVisible() ? QStringLiteral(" <") : QString())
           + (Editionmedia->BitBtn3->isVisible() ? QStringLiteral(" >") : QString());
}
} // namespace

class TestInventaireMedias : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Four documents: one whose author was deleted, one without author, one
    // imported; words placed in each searchable column.
    void semer()
    {
        // Id 3 points at author 7, which does not exist, and id 4 at author 0; both show an empty
        // author cell. The search words sit in the description (classique), the contenu
        // (cartomagie) and the commentaire (kangourou).
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo Zèbre')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur,description,contenu,commentaire,isImport) VALUES "
                           "(1,'Expert at the card table',1,'classique','chapitre cartomagie','',0),"
                           "(2,'Revolutionary Card Technique',2,'','','note kangourou',1),"
                           "(3,'Érdnase',7,'','','',NULL),"
                           "(4,'100% Pièces',0,'l''apostrophe','','',0)"),
        });
    }

    // Five imported documents, A to E, for the walks.
    void cinqDocuments()
    {
        // All five are marked imported, so an arrow save shows up as isImport turning to 0.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,isImport) VALUES (1,'A',1),(2,'B',1),(3,'C',1),"
                                          "(4,'D',1),(5,'E',1)")});
    }

private slots:
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // Categories, techniques, routines and their link tables are emptied too, because several
        // tests count link rows.
        ExecuterPrincipal({QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM lnk_medias"), QStringLiteral("DELETE FROM lnk_categories"),
                           QStringLiteral("DELETE FROM lnk_techniques"), QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("DELETE FROM categorie"), QStringLiteral("DELETE FROM techniques")});
        // The search text, the extension flag and the date-order box survive the window's closing,
        // so they are reset here.
        Inventairemedias->TexteRecherche.clear();
        Inventairemedias->RechercheEtendue = false;
        Inventairemedias->CheckBox2->setChecked(false);
    }

    // Lists by title, then by date after CheckBox2 is ticked (ids 4, 3, 2, 1). Only grid row 3,
    // the imported id 2, is grey.
    void listeParTitreOuParDateDAjout()
    {
        semer();
        QList<QStringList> parTitre, parDate;
        QList<bool> grises;
        QString compte, titre;
        dansInventaire([&] {
            titre = Inventairemedias->windowTitle();
            parTitre = Lignes(grille());
            for (int r = 1; r < grille()->RowCount(); ++r)
                grises << grille()->Grisee(r);
            compte = Inventairemedias->Label1->text();
            Inventairemedias->CheckBox2->setChecked(true);
            parDate = Lignes(grille());
        });
        QCOMPARE(titre, QStringLiteral("Inventaire des ressources documentaires"));
        // The imported mark is "1" only for the integer 1; a missing author leaves the cell empty.
        QCOMPARE(parTitre, (QList<QStringList>{{"4", "100% Pièces", "", "0"},
                                               {"1", "Expert at the card table", "Vernon", "0"},
                                               {"2", "Revolutionary Card Technique", "Marlo Zèbre", "1"},
                                               {"3", "Érdnase", "", "0"}}));
        QCOMPARE(grises, (QList<bool>{false, false, true, false}));
        QCOMPARE(compte, QStringLiteral("4 documentation(s) enregistrée(s)  "));
        QStringList idsParDate;
        for (const QStringList& l : parDate)
            idsParDate << l.value(0);
        QCOMPARE(idsParDate, (QStringList{"4", "3", "2", "1"}));
    }

    void listeVide()
    {
        QString compte;
        int lignes = -1;
        dansInventaire([&] {
            compte = Inventairemedias->Label1->text();
            lignes = grille()->RowCount();
            Inventairemedias->BitBtn2->click();   // nothing to delete, nothing asked
            Inventairemedias->BitBtn3->click();   // nothing to open
        });
        QCOMPARE(compte, QStringLiteral("0 documentation(s) enregistrée(s)  "));
        // Only the header row remains.
        QCOMPARE(lignes, 1);
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void recherche_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("etendue");
        QTest::addColumn<QStringList>("attendus");
        // Title and description match without the box, while content, remarks and the author's
        // name need it. Matching ignores case ("card" finds both Card titles, "vernon" finds
        // Vernon), and % and the apostrophe are taken literally.
        QTest::newRow("titre") << "card" << false
                               << QStringList{"Expert at the card table", "Revolutionary Card Technique"};
        QTest::newRow("description") << "classique" << false << QStringList{"Expert at the card table"};
        QTest::newRow("contenu sans extension") << "cartomagie" << false << QStringList{};
        QTest::newRow("contenu étendu") << "cartomagie" << true << QStringList{"Expert at the card table"};
        QTest::newRow("remarque étendue") << "kangourou" << true << QStringList{"Revolutionary Card Technique"};
        QTest::newRow("auteur sans extension") << "vernon" << false << QStringList{};
        QTest::newRow("auteur étendu") << "vernon" << true << QStringList{"Expert at the card table"};
        QTest::newRow("pour cent") << "100%" << false << QStringList{"100% Pièces"};
        QTest::newRow("apostrophe") << "l'apo" << false << QStringList{"100% Pièces"};
    }
    void recherche()
    {
        QFETCH(QString, texte);
        QFETCH(bool, etendue);
        QFETCH(QStringList, attendus);
        semer();
        QStringList trouves;
        QString compte;
        QList<int> largeurs;
        int besoinCase = 0;
        QString libelle;
        // Runs on the search dialog's check box: it sets the box from the row, then measures the
        // box, the first line edit in its panel, and the panel.
        SurCaseDeSaisie([&](QCheckBox* c) {
            c->setChecked(etendue);
            libelle = c->text();
            besoinCase = c->sizeHint().width();
            largeurs = {c->parentWidget()->width(), c->parentWidget()->findChild<QLineEdit*>()->width(), c->width()};
        });
        dansInventaire([&] {
            // The answer and the text are queued before BitBtn4 opens the prompt.
            Scenario::RepondreAvecSaisie(mrOk, texte);
            Inventairemedias->BitBtn4->click();
            trouves = Colonne(grille(), 1);
            compte = Inventairemedias->Label1->text();
        });
        Scenario::SurDialogue(nullptr);
        QCOMPARE(trouves, attendus);
        QCOMPARE(compte, QStringLiteral("Résultat de la recherche : %1 documentation(s)  ").arg(attendus.size()));
        // value(0) returns an empty record if no dialog was shown, so a missing prompt fails on
        // its text instead of crashing.
        const Scenario::AppelDialogue prompt = Scenario::Dialogues().value(0);
        QCOMPARE(prompt.texte, QStringLiteral("Rechercher un document :"));
        QCOMPARE(libelle, QStringLiteral("Rechercher également dans la description et le nom de l'auteur"));
        // 440, 380 and 380 are minimums: the box is as wide as its caption needs in
        // the font in use, the panel keeps its margin beside it.
        QCOMPARE(largeurs[1], 380);
        QCOMPARE(largeurs[2], std::max(380, besoinCase));
        QCOMPARE(largeurs[0], largeurs[2] + 60);
        QCOMPARE(prompt.legendes, (QStringList{"Annuler", "Rechercher"}));
    }

    // "Fermer" forgets the search; the title bar keeps it for the next showing,
    // and the menu item does not clear it either.
    void fermerOublieLaRechercheBarreDeTitreLaGarde()
    {
        // After Fermer the next showing lists all four titles again. After a title-bar close, the
        // "card" search still applies and leaves the two matching titles.
        semer();
        dansInventaire([] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("card"));
            Inventairemedias->BitBtn4->click();
        });
        QStringList apresFermer;
        dansInventaire([&] { apresFermer = Colonne(grille(), 1); });
        QCOMPARE(apresFermer.size(), 4);

        // Same menu entry, but the window is closed through the title bar instead of Fermer.
        DansListe(QStringLiteral("MenuItem14"), Inventairemedias, [] {
            Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("card"));
            Inventairemedias->BitBtn4->click();
        }, Fermeture::BarreDeTitre);
        QStringList apresBarre;
        dansInventaire([&] { apresBarre = Colonne(grille(), 1); });
        QCOMPARE(apresBarre, (QStringList{"Expert at the card table", "Revolutionary Card Technique"}));
    }


    // The arrows save and walk the list; the first row offers only "next", the
    // last only "previous"; "Annuler" ends the walk on the row it was on.
    void marcheAvecAnnulerAuMilieu()
    {
        // Trace: opening row 1 shows A with only the next arrow, and two arrows save A and B.
        // Annuler on C then leaves the selection on row 3.
        cinqDocuments();
        QStringList vus;
        int selection = -1;
        {
            const auto suivant = [&] {
                vus << vu();
                Editionmedia->BitBtn3->click();
            };
            // The Marche lives only inside this block, so its steps are gone before the checks
            // run.
            Marche marche(dansLEditeur({suivant, suivant, [&] {
                               vus << vu();
                               Editionmedia->Button2->click();
                           }}));
            dansInventaire([&] {
                grille()->SetRow(1);
                Inventairemedias->BitBtn3->click();
                selection = grille()->Row();
            });
        }
        QCOMPARE(vus, (QStringList{"A >", "B < >", "C < >"}));
        QCOMPARE(selection, 3);
        // A and B were saved by their arrow (and lost their import mark); C was not.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT nom,isImport FROM medias ORDER BY id")),
                 (QList<QVariantList>{{"A", 0}, {"B", 0}, {"C", 1}, {"D", 1}, {"E", 1}}));
    }

    void marcheJusquAuBoutPuisRetour()
    {
        cinqDocuments();
        QStringList vus;
        {
            const auto suivant = [&] {
                vus << vu();
                Editionmedia->BitBtn3->click();
            };
            const auto precedent = [&] {
                vus << vu();
                Editionmedia->BitBtn14->click();
            };
            // Four arrows reach E, which offers only the previous arrow. One previous arrow
            // returns to D, and Button1 ends the walk there.
            Marche marche(dansLEditeur({suivant, suivant, suivant, suivant, precedent, [&] {
                               vus << vu();
                               Editionmedia->Button1->click();
                           }}));
            dansInventaire([&] {
                grille()->SetRow(1);
                Inventairemedias->BitBtn3->click();
            });
        }
        QCOMPARE(vus, (QStringList{"A >", "B < >", "C < >", "D < >", "E <", "D < >"}));
    }

    // A save refused for a duplicate title keeps the editor open; its arrow flag
    // stays set, so "Annuler" still moves the walk on to the next row.
    void sauvegardeRefuseeDansUneMarche()
    {
        // Row 2 is B. Renaming it "a" clashes with "A", so the duplicate check ignores case.
        cinqDocuments();
        QStringList vus;
        QString erreur;
        {
            Marche marche(dansLEditeur({[&] {
                               vus << vu();
                               Editionmedia->Edit1->setText(QStringLiteral("a"));
                               Editionmedia->BitBtn3->click();
                               // The refusal is the first dialog recorded, and the editor stays on
                               // the typed title "a".
                               erreur = Scenario::Dialogues().value(0).texte;
                               vus << vu();
                               // B keeps its name in the database, because the refused rename was
                               // never written.
                               Editionmedia->Button2->click();
                           },
                           [&] {
                               vus << vu();
                               Editionmedia->Button2->click();
                           }}));
            dansInventaire([&] {
                grille()->SetRow(2);
                Inventairemedias->BitBtn3->click();
            });
        }
        QCOMPARE(erreur, QStringLiteral("Un média portant ce nom existe déjà !"));
        QCOMPARE(vus, (QStringList{"B < >", "a < >", "C < >"}));
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT nom FROM medias WHERE id=2")).toString(),
                 QStringLiteral("B"));
    }

    // With a search in force, a record renamed out of it leaves the list: the walk
    // goes on from the same row number in the refilled list.
    void marcheAvecRechercheQuiPerdUneLigne()
    {
        // No import marks here; the test concerns only which row the walk lands on.
        ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom) VALUES (1,'Card 1'),(2,'Card 2'),(3,'Card 3'),"
                                          "(4,'Card 4')")});
        QStringList vus;
        {
            Marche marche(dansLEditeur({[&] {
                               vus << vu();
                               Editionmedia->Edit1->setText(QStringLiteral("Pièce"));
                               Editionmedia->BitBtn3->click();
                           },
                           [&] {
                               vus << vu();
                               Editionmedia->Button2->click();
                           }}));
            dansInventaire([&] {
                // The "card" search keeps all four titles, since matching ignores case; row 2 is
                // Card 2.
                Scenario::RepondreAvecSaisie(mrOk, QStringLiteral("card"));
                Inventairemedias->BitBtn4->click();
                grille()->SetRow(2);
                Inventairemedias->BitBtn3->click();
            });
        }
        // Worked trace: Card 2, renamed Pièce, leaves the list, and the refilled list is Card 1,
        // Card 3, Card 4. The walk shows row 3, Card 4, which is the last row, so only the
        // previous arrow is offered.
        QCOMPARE(vus, (QStringList{"Card 2 < >", "Card 4 <"}));
    }


    // The highest id is reused after its deletion: the new document must not
    // inherit the deleted one's tags or techniques.
    void nouveauDocumentApresSuppressionDuDernier()
    {
        // B (id 2) carries one tag link and one technique link, both with dest 2.
        ExecuterPrincipal({QStringLiteral("INSERT INTO categorie (id,nom) VALUES (1,'Cartes')"),
                           QStringLiteral("INSERT INTO techniques (id,nom) VALUES (1,'Forçage')"),
                           QStringLiteral("INSERT INTO medias (id,nom) VALUES (1,'A'),(2,'B')"),
                           QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (1,2,2)"),
                           QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (1,2,2)")});
        QStringList balises, techniques;
        {
            Marche marche(dansLEditeur({[&] {
                // Read when the new-document editor shows, before the document is named and saved
                // with Button1.
                balises = Colonne(Editionmedia->StringGrid1, 1);
                techniques = Colonne(Editionmedia->StringGrid5, 1);
                Editionmedia->Edit1->setText(QStringLiteral("C"));
                Editionmedia->Button1->click();
            }}));
            dansInventaire([&] {
                grille()->SetRow(ligneDe(QStringLiteral("B")));
                Scenario::Repondre(mrYes);
                Inventairemedias->BitBtn2->click();
                // BitBtn1 opens the editor on a new document right after B is deleted.
                Inventairemedias->BitBtn1->click();
            });
        }
        QVERIFY(balises.join(QString()).isEmpty());
        QVERIFY(techniques.join(QString()).isEmpty());
        // The new document C takes id 2, the id freed by B.
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id,nom FROM medias ORDER BY id")),
                 (QList<QVariantList>{{1, "A"}, {2, "C"}}));
        // Both link tables end up empty: B's links went with it and C gained none.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT (SELECT COUNT(*) FROM lnk_categories)+"
                                                      "(SELECT COUNT(*) FROM lnk_techniques)")).toInt(), 0);
    }

    void suppression_data()
    {
        QTest::addColumn<int>("routines");
        QTest::addColumn<QString>("question");
        QTest::newRow("libre") << 0 << "Voulez-vous supprimer le média Revolutionary Card Technique ?";
        QTest::newRow("utilisé") << 2
                                 << "Ce média est actuellement affecté à une ou plusieurs routines. Voulez-vous "
                                    "quand même le supprimer ?";
    }
    void suppression()
    {
        QFETCH(int, routines);
        QFETCH(QString, question);
        semer();
        // Category and technique rows with dest 2 and id 2 belong to the document. Rows with
        // another dest or with id 1 are controls that must stay.
        QStringList liens = {QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES "
                                            "(5,2,2),(5,1,2),(5,2,1)"),
                             QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES "
                                            "(6,2,2),(6,3,2)")};
        for (int i = 1; i <= routines; ++i)
            liens << QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (2,%1)").arg(i);
        // A routine link of document 1, which must survive the deletion.
        liens << QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (1,9)");
        ExecuterPrincipal(liens);

        int selection = -1;
        QStringList apresAnnuler, apres;
        dansInventaire([&] {
            grille()->SetRow(ligneDe(QStringLiteral("Revolutionary Card Technique")));
            // Annuler is answered first, then Supprimer; the first answer must leave all four
            // rows.
            Scenario::Repondre(mrNo);
            Inventairemedias->BitBtn2->click();
            apresAnnuler = Colonne(grille(), 1);
            Scenario::Repondre(mrYes);
            Inventairemedias->BitBtn2->click();
            apres = Colonne(grille(), 1);
            selection = grille()->Row();
        });
        QCOMPARE(apresAnnuler.size(), 4);
        const Scenario::AppelDialogue d = Scenario::Dialogues().value(0);
        QCOMPARE(d.texte, question);
        QCOMPARE(d.caption, QStringLiteral("Ombrelis"));
        QCOMPARE(d.legendes, (QStringList{"Supprimer", "Annuler"}));
        // The confirmation's default button is the No answer.
        QCOMPARE(d.defaut, int(mbNo));
        QVERIFY(!apres.contains(QStringLiteral("Revolutionary Card Technique")));
        QCOMPARE(selection, 2);   // the row above the deleted one
        // Exactly the document's own links are gone.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM medias WHERE id=2")).toInt(), 0);
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT id_media,id_dest FROM lnk_medias")),
                 (QList<QVariantList>{{1, 9}}));
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT dest,id_dest FROM lnk_categories ORDER BY dest,id_dest")),
                 (QList<QVariantList>{{1, 2}, {2, 1}}));
        QCOMPARE(Lire(fichier(), QStringLiteral("SELECT dest,id_dest FROM lnk_techniques")),
                 (QList<QVariantList>{{3, 2}}));
    }

    // Deleting grid row 1 leaves the selection on row 1, now the next title, since there is no
    // data row above it.
    void supprimerLaPremiereLigneSelectionneLaNouvellePremiere()
    {
        semer();
        int selection = -1;
        dansInventaire([&] {
            grille()->SetRow(1);
            Scenario::Repondre(mrYes);
            Inventairemedias->BitBtn2->click();
            selection = grille()->Row();
        });
        QCOMPARE(selection, 1);
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM medias")).toInt(), 3);
    }
};

OMBRELIS_TEST_MAIN(TestInventaireMedias)
#include "tst_inventairemedias.moc"
