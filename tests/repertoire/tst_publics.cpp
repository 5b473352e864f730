#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_affecterpublic.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_testerenchainement.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

QString fichier() { return FormPrincipal->FichierCollection; }

// A click in `boite` and, in the picker, the row named `nom` (the picker is left
// without a choice for an empty name).
void choisir(QLineEdit* boite, const QString& nom)
{
    Choisir([boite] { QTest::mouseClick(boite, Qt::LeftButton); }, nom);
}

void dansTesteur(const std::function<void()>& f)
{
    DansListe(QStringLiteral("MenuItem32"), Testerenchainement, f, Fermeture::Echap, {recherchesql, editiontour});
}

void affecter(const QString& enchainement, const QString& contact)
{
    DansDialogue(Affecterpublic, [&] {
        choisir(Affecterpublic->Edit1, enchainement);
        choisir(Affecterpublic->Edit2, contact);
        Affecterpublic->Button2->click();
    }, [] { Declencher(QStringLiteral("MenuItem30")); }, {recherchesql});
}

int paires() { return LireValeur(fichier(), QStringLiteral("SELECT COUNT(*) FROM lnk_spectateurs")).toInt(); }

} // namespace

class TestPublics : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }

    // "Spectacle" runs Chapeau, Anneaux (no creator), Cordes; Alice has seen Anneaux.
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM auteurs"),
            QStringLiteral("DELETE FROM contacts"), QStringLiteral("DELETE FROM enchainements"),
            QStringLiteral("DELETE FROM lnk_enchainements"), QStringLiteral("DELETE FROM lnk_spectateurs"),
            QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (1,'Robert')"),
            QStringLiteral("INSERT INTO contacts (id,nom) VALUES (1,'Alice'),(2,'Bob')"),
            QStringLiteral("INSERT INTO routines (id,nom,id_createur) VALUES (10,'Chapeau',1),(11,'Anneaux',NULL),"
                           "(12,'Cordes',1)"),
            QStringLiteral("INSERT INTO enchainements (id,nom) VALUES (1,'Spectacle'),(2,'Vide')"),
            QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                           "(12,1,3),(10,1,1),(11,1,2)"),
            QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (1,11)"),
        });
    }

    void testPuisAffectation()
    {
        QList<QStringList> avant, apres;
        bool griseSeul = false, actif = false;
        dansTesteur([&] {
            QVERIFY(!Testerenchainement->Button1->isEnabled());
            choisir(Testerenchainement->Edit1, QStringLiteral("Spectacle"));
            griseSeul = !Testerenchainement->Button1->isEnabled();
            choisir(Testerenchainement->Edit2, QStringLiteral("Alice"));
            actif = Testerenchainement->Button1->isEnabled();
            Testerenchainement->Button1->click();
            avant = Lignes(Testerenchainement->StringGrid1);
        });
        QVERIFY(griseSeul);
        QVERIFY(actif);
        QCOMPARE(avant, (QList<QStringList>{{"10", "Chapeau", "Robert", " [ OK ] "},
                                            {"11", "Anneaux", "", "*** DEJA VU ***"},
                                            {"12", "Cordes", "Robert", " [ OK ] "}}));

        // The window stays on screen under the note and goes once it is dismissed.
        bool visibleSousLaNote = false;
        Scenario::SurDialogue([&](const Scenario::AppelDialogue&) { visibleSousLaNote = Affecterpublic->isVisible(); });
        affecter(QStringLiteral("Spectacle"), QStringLiteral("Alice"));
        Scenario::SurDialogue(nullptr);
        QVERIFY(visibleSousLaNote);
        QVERIFY(!Affecterpublic->isVisible());
        const auto note = DernierDialogue();
        QCOMPARE(note.texte, QStringLiteral("Affectation effectuée !"));
        QCOMPARE(note.caption, QStringLiteral("Ombrelis"));
        QVERIFY(!note.bip);
        QCOMPARE(paires(), 3);
        // The same again adds nothing and says so all the same.
        Scenario::Dialogues().clear();
        affecter(QStringLiteral("Spectacle"), QStringLiteral("Alice"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Affectation effectuée !"));
        QCOMPARE(paires(), 3);
        // A sequence without routines adds nothing.
        affecter(QStringLiteral("Vide"), QStringLiteral("Bob"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Affectation effectuée !"));
        QCOMPARE(paires(), 3);

        dansTesteur([&] {
            // The rows of the last test are still there when the window shows again.
            QCOMPARE(Lignes(Testerenchainement->StringGrid1), avant);
            QVERIFY(Testerenchainement->Edit1->text().isEmpty());
            choisir(Testerenchainement->Edit1, QStringLiteral("Spectacle"));
            choisir(Testerenchainement->Edit2, QStringLiteral("Alice"));
            Testerenchainement->Button1->click();
            apres = Lignes(Testerenchainement->StringGrid1);
        });
        QCOMPARE(apres, (QList<QStringList>{{"10", "Chapeau", "Robert", "*** DEJA VU ***"},
                                            {"11", "Anneaux", "", "*** DEJA VU ***"},
                                            {"12", "Cordes", "Robert", "*** DEJA VU ***"}}));
    }

    void choixGardesEtRemiseAZero()
    {
        QString enchainement, contact;
        bool actif = false;
        QList<QStringList> lignes;
        dansTesteur([&] {
            choisir(Testerenchainement->Edit1, QStringLiteral("Spectacle"));
            choisir(Testerenchainement->Edit2, QStringLiteral("Bob"));
            // Leaving the picker keeps the previous choice.
            choisir(Testerenchainement->Edit1, QString());
            enchainement = Testerenchainement->Edit1->text();
            Testerenchainement->Button1->click();
            lignes = Lignes(Testerenchainement->StringGrid1);
            Testerenchainement->Button3->click();
            contact = Testerenchainement->Edit2->text();
            actif = Testerenchainement->Button1->isEnabled();
            QCOMPARE(Lignes(Testerenchainement->StringGrid1), lignes);
        });
        QCOMPARE(enchainement, QStringLiteral("Spectacle"));
        QCOMPARE(Colonne(Testerenchainement->StringGrid1, 3), (QStringList{" [ OK ] ", " [ OK ] ", " [ OK ] "}));
        QCOMPARE(contact, QString());
        QVERIFY(!actif);
        QCOMPARE(Testerenchainement->IdEnchainement, 0);
    }

    // A chosen sequence deleted meanwhile is forgotten: nothing can be assigned.
    void enchainementSupprime()
    {
        QString nom;
        bool actif = true;
        DansDialogue(Affecterpublic, [&] {
            choisir(Affecterpublic->Edit1, QStringLiteral("Spectacle"));
            ExecuterPrincipal({QStringLiteral("DELETE FROM enchainements WHERE id=1")});
            choisir(Affecterpublic->Edit2, QStringLiteral("Bob"));
            nom = Affecterpublic->Edit1->text();
            actif = Affecterpublic->Button2->isEnabled();
        }, [] { Declencher(QStringLiteral("MenuItem30")); }, {recherchesql});
        QCOMPARE(nom, QString());
        QVERIFY(!actif);
        QCOMPARE(Affecterpublic->IdEnchainement, 0);
    }

    void routineVueEnLectureSeule()
    {
        bool consultation = false;
        qint64 id = 0;
        dansTesteur([&] {
            choisir(Testerenchainement->Edit1, QStringLiteral("Spectacle"));
            choisir(Testerenchainement->Edit2, QStringLiteral("Bob"));
            Testerenchainement->Button1->click();
            DansProchainDialogue(editiontour, [&] {
                consultation = editiontour->ModeConsultation;
                id = editiontour->IdRoutine;
            });
            DoubleCliquer(Testerenchainement->StringGrid1, 3);
        });
        QVERIFY(consultation);
        QCOMPARE(id, 12);
    }
};

OMBRELIS_TEST_MAIN(TestPublics)
#include "tst_publics.moc"
