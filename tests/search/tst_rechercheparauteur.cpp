#include "support/fenetres.h"
#include "support/marche.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editiontour.h"
#include "search/unit_rechercheparauteur.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

QString fichier() { return BaseCollection->FichierCollection; }

// Runs `f` inside the search window, opened from its menu item and closed by `fermeture`.
void dansRecherche(const std::function<void()>& f, Fermeture fermeture = Fermeture::Echap)
{
    DansListe(QStringLiteral("MenuItem54"), Rechercheparauteur, f, fermeture,
              {recherchesql, Editionmateriel, Editionmedia, editiontour});
}

// A click on the author box, then `dansSelecteur` inside the record picker it opens.
void cliquerAuteur(const std::function<void()>& dansSelecteur)
{
    DansDialogue(recherchesql, dansSelecteur,
                 [] { QTest::mouseClick(Rechercheparauteur->Edit6, Qt::LeftButton); });
}

// Chooses the author `nom` in the picker opened by a click on the author box.
void choisir(const QString& nom)
{
    cliquerAuteur([nom] { ChoisirDansSelecteur(nom); });
}

// The result rows as "id|Nom|Type", in the grid's order.
QStringList resultats()
{
    QStringList lignes;
    for (const QStringList& l : Lignes(Rechercheparauteur->StringGrid4))
        lignes << l.join(QLatin1Char('|'));
    return lignes;
}

QString compte() { return Rechercheparauteur->Label1->text(); }

} // namespace

class TestRechercheParAuteur : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Every table a search could touch, read from the file.
    QList<QVariantList> contenu()
    {
        return Lire(fichier(), QStringLiteral("SELECT 'a',id,nom FROM auteurs UNION ALL SELECT 'd',id,nom||id_auteur FROM medias "
                                              "UNION ALL SELECT 'r',id,nom||id_createur FROM routines UNION ALL "
                                              "SELECT 't',id,nom||id_auteur FROM techniques UNION ALL "
                                              "SELECT 'm',id,nom FROM materiels"));
    }

    const QStringList vernon{"3|Revue|Documentation", "5|Livre|Documentation", "2|Anneau|Routine"};

private slots:
    void initTestCase()
    {
        NouvelleCollectionOuverte(m_dossier.path());
        // Vernon wrote two documents, created a routine and a technique; Marlo only
        // created a routine; "Personne" has nothing; a document and a routine have
        // no author. The rows are not in name order, so a sort would show.
        ExecuterPrincipal({
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Vernon'),(2,'Marlo'),(3,'Personne'),(4,'Prolifique')"),
            QStringLiteral("INSERT INTO medias (id,nom,id_auteur) VALUES (3,'Revue',1),(4,'Carnet',0),(5,'Livre',1)"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (1,'Zèbre',2),(2,'Anneau',1),(3,'Tour',0)"),
            QStringLiteral("INSERT INTO techniques (id,nom,id_auteur) VALUES (1,'Forçage',1)"),
            QStringLiteral("INSERT INTO materiels (id,nom) VALUES (1,'Bague')"),
            // More routines than the other searches' 10000 rows.
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<10050) "
                           "INSERT INTO routines (id,nom,id_createur) SELECT 100+i,'R'||i,4 FROM n"),
        });
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void recherche_data()
    {
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("documents puis routines") << "Vernon" << vernon;
        QTest::newRow("routines seules") << "Marlo" << QStringList{"1|Zèbre|Routine"};
        QTest::newRow("rien") << "Personne" << QStringList();
    }
    void recherche()
    {
        QFETCH(QString, auteur);
        QFETCH(QStringList, attendus);
        const auto avant = contenu();
        QString nom, requete;
        QStringList trouves;
        QString n;
        int lignes = -1;
        dansRecherche([&] {
            cliquerAuteur([&] {
                requete = recherchesql->RequeteRecherche;
                // No add button in this picker.
                QVERIFY(!recherchesql->BitBtn1->isVisible());
                ChoisirDansSelecteur(auteur);
            });
            nom = Rechercheparauteur->Edit6->text();
            Rechercheparauteur->Button1->click();
            trouves = resultats();
            lignes = Rechercheparauteur->StringGrid4->RowCount();
            n = compte();
        });
        QCOMPARE(requete, QStringLiteral("select id,nom from auteurs WHERE nom LIKE :recherche"));
        QCOMPARE(nom, auteur);
        QCOMPARE(trouves, attendus);
        QCOMPARE(lignes, int(attendus.size()) + 1);
        QCOMPARE(n, QStringLiteral("%1 résultat(s) trouvé(s)").arg(attendus.size()));
        if (attendus.isEmpty()) {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(Scenario::Dialogues().first().caption, QStringLiteral("Attention !"));
            QCOMPARE(Scenario::Dialogues().first().texte, QStringLiteral("Aucun résultat trouvé !"));
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
        QCOMPARE(contenu(), avant);
    }

    // Every record is listed, well past the 10000 rows the other searches stop at.
    void sansLimite()
    {
        int lignes = -1;
        QString derniere, n;
        dansRecherche([&] {
            choisir(QStringLiteral("Prolifique"));
            Rechercheparauteur->Button1->click();
            lignes = Rechercheparauteur->StringGrid4->RowCount();
            derniere = Rechercheparauteur->StringGrid4->Cells(1, lignes - 1);
            n = compte();
        });
        QCOMPARE(lignes, 10051);
        QCOMPARE(derniere, QStringLiteral("R10050"));
        QCOMPARE(n, QStringLiteral("10050 résultat(s) trouvé(s)"));
    }

    // A statement that fails half-way (the routines cannot be read) is shown with
    // the engine's text; the documents found so far stay in a grid whose update
    // has ended, and the count of the search before stays as it was.
    void echecEnCoursDeRecherche()
    {
        const auto avant = contenu();
        QStringList trouves;
        QString n;
        bool enMiseAJour = true;
        dansRecherche([&] {
            choisir(QStringLiteral("Marlo"));
            Rechercheparauteur->Button1->click();
            ExecuterPrincipal({QStringLiteral("ALTER TABLE routines RENAME TO routines_cachees")});
            const auto remettre = qScopeGuard(
                [] { ExecuterPrincipal({QStringLiteral("ALTER TABLE routines_cachees RENAME TO routines")}); });
            choisir(QStringLiteral("Vernon"));
            Rechercheparauteur->Button1->click();
            trouves = resultats();
            n = compte();
            enMiseAJour = Rechercheparauteur->StringGrid4->Modele()->EnMiseAJour();
        });
        QCOMPARE(trouves, vernon.mid(0, 2));
        QCOMPARE(n, QStringLiteral("1 résultat(s) trouvé(s)"));
        QVERIFY(!enMiseAJour);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().genre, QStringLiteral("simple"));
        QVERIFY2(Scenario::Dialogues().first().texte.contains(QLatin1String("no such table")),
                 qPrintable(Scenario::Dialogues().first().texte));
        QCOMPARE(contenu(), avant);
    }

    // Leaving the picker without a choice keeps the author chosen before.
    void choixSansAuteurGardeLePrecedent_data()
    {
        QTest::addColumn<QString>("sortie");
        QTest::newRow("Annuler") << "annuler";
        QTest::newRow("Echap") << "echap";
        QTest::newRow("Sélectionner sans ligne") << "vide";
    }
    void choixSansAuteurGardeLePrecedent()
    {
        QFETCH(QString, sortie);
        QString nom;
        QStringList trouves;
        dansRecherche([&] {
            choisir(QStringLiteral("Vernon"));
            cliquerAuteur([&] {
                if (sortie == QLatin1String("annuler")) {
                    recherchesql->Button1->click();
                } else if (sortie == QLatin1String("echap")) {
                    QTest::keyClick(recherchesql, Qt::Key_Escape);
                } else {
                    Taper(recherchesql->Edit1, QStringLiteral("zzz"));
                    QTRY_VERIFY(!recherchesql->StringGrid1->EnregistrementSelectionne(0));
                    recherchesql->Button2->click();
                }
                QVERIFY(!recherchesql->isVisible());
            });
            nom = Rechercheparauteur->Edit6->text();
            Rechercheparauteur->Button1->click();
            trouves = resultats();
        });
        QCOMPARE(nom, QStringLiteral("Vernon"));
        QCOMPARE(trouves, vernon);
    }

    // Forgetting the author empties the box and the count but keeps the results;
    // "Rechercher" then empties the grid and says nothing.
    void oublierLAuteur()
    {
        QString nom = QStringLiteral("?"), nApresOubli = QStringLiteral("?"), nApresRecherche = QStringLiteral("?");
        QStringList apresOubli, apresRecherche{"?"};
        int lignes = -1;
        dansRecherche([&] {
            choisir(QStringLiteral("Vernon"));
            Rechercheparauteur->Button1->click();
            Rechercheparauteur->BitBtn5->click();
            nom = Rechercheparauteur->Edit6->text();
            nApresOubli = compte();
            apresOubli = resultats();
            Rechercheparauteur->Button1->click();
            apresRecherche = resultats();
            lignes = Rechercheparauteur->StringGrid4->RowCount();
            nApresRecherche = compte();
        });
        QCOMPARE(nom, QString());
        QCOMPARE(nApresOubli, QString());
        QCOMPARE(apresOubli, vernon);
        QCOMPARE(apresRecherche, QStringList());
        QCOMPARE(lignes, 1);
        QCOMPARE(nApresRecherche, QString());
        QVERIFY(Scenario::Dialogues().isEmpty());
    }

    void pasDeTriParTitre()
    {
        QStringList apres;
        dansRecherche([&] {
            choisir(QStringLiteral("Vernon"));
            Rechercheparauteur->Button1->click();
            QHeaderView* titres = Rechercheparauteur->StringGrid4->horizontalHeader();
            for (int col : {1, 2, 1})
                QTest::mouseClick(titres->viewport(), Qt::LeftButton, {},
                                  QPoint(titres->sectionViewportPosition(col) + 5, titres->height() / 2));
            apres = resultats();
        });
        QCOMPARE(apres, vernon);
    }

    // The arrows walk from a document to the routine below it and back, read-only,
    // the last row offering no next arrow.
    void marcheDuDocumentALaRoutine()
    {
        const auto avant = contenu();
        QStringList vus;
        int selection = -1;
        {
            const auto suivant = [&](FenetreEdition* e) { vus << Vu(e); e->FlecheSuivante()->click(); };
            Marche marche({suivant, suivant, [&](FenetreEdition* e) { vus << Vu(e); e->FlechePrecedente()->click(); },
                           [&](FenetreEdition* e) { vus << Vu(e); e->reject(); }});
            dansRecherche([&] {
                choisir(QStringLiteral("Vernon"));
                Rechercheparauteur->Button1->click();
                DoubleCliquer(Rechercheparauteur->StringGrid4, 1);
                selection = Rechercheparauteur->StringGrid4->Row();
            });
        }
        QCOMPARE(vus, (QStringList{"D Revue >", "D Livre < >", "R Anneau <", "D Livre < >"}));
        QCOMPARE(selection, 2);
        QCOMPARE(contenu(), avant);
    }

    // Each showing starts with no author and no results; only "Fermer" and Escape
    // clear the count, the close box leaves it.
    void rouvrirRepartSansAuteur_data()
    {
        QTest::addColumn<int>("fermeture");
        QTest::addColumn<QString>("compteRouvert");
        QTest::newRow("Fermer") << -1 << "";
        QTest::newRow("Echap") << int(Fermeture::Echap) << "";
        QTest::newRow("barre de titre") << int(Fermeture::BarreDeTitre) << "3 résultat(s) trouvé(s)";
    }
    void rouvrirRepartSansAuteur()
    {
        QFETCH(int, fermeture);
        QFETCH(QString, compteRouvert);
        dansRecherche(
            [&] {
                choisir(QStringLiteral("Vernon"));
                Rechercheparauteur->Button1->click();
                if (fermeture < 0)
                    Rechercheparauteur->Button2->click();
            },
            fermeture < 0 ? Fermeture::Rejet : Fermeture(fermeture));
        QString nom = QStringLiteral("?"), n;
        int lignes = -1, lignesApresRecherche = -1;
        qint64 id = -1;
        dansRecherche([&] {
            nom = Rechercheparauteur->Edit6->text();
            lignes = Rechercheparauteur->StringGrid4->RowCount();
            id = Rechercheparauteur->IdAuteur;
            n = compte();
            Rechercheparauteur->Button1->click();
            lignesApresRecherche = Rechercheparauteur->StringGrid4->RowCount();
        });
        QCOMPARE(nom, QString());
        QCOMPARE(lignes, 1);
        QCOMPARE(id, 0);
        QCOMPARE(n, compteRouvert);
        QCOMPARE(lignesApresRecherche, 1);
        QVERIFY(Scenario::Dialogues().isEmpty());
    }
};

OMBRELIS_TEST_MAIN(TestRechercheParAuteur)
#include "tst_rechercheparauteur.moc"
