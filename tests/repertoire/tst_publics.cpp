#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_affecterpublic.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_testerenchainement.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

QString fichier() { return BaseCollection->FichierCollection; }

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

    // The names chosen in the picker show whole, also longer than a line box holds
    // by default (an import stores such names whole).
    void nomsTresLongsMontresEntiers_data()
    {
        QTest::addColumn<bool>("testeur");
        QTest::newRow("tester un enchaînement") << true;
        QTest::newRow("affecter un public") << false;
    }
    void nomsTresLongsMontresEntiers()
    {
        QFETCH(bool, testeur);
        const QString enchainement = QStringLiteral("Gala-").repeated(8000);   // 40,000
        const QString contact = QStringLiteral("Alice-").repeated(7000);       // 42,000
        ExecuterPrincipal({QStringLiteral("INSERT INTO enchainements (id,nom) VALUES (3,'%1')").arg(enchainement),
                           QStringLiteral("INSERT INTO contacts (id,nom) VALUES (3,'%1')").arg(contact)});
        QString montreEnchainement, montreContact;
        const auto choisirLesDeux = [&](QLineEdit* boiteEnchainement, QLineEdit* boiteContact) {
            choisir(boiteEnchainement, enchainement);
            choisir(boiteContact, contact);
            montreEnchainement = boiteEnchainement->text();
            montreContact = boiteContact->text();
        };
        if (testeur)
            dansTesteur([&] { choisirLesDeux(Testerenchainement->Edit1, Testerenchainement->Edit2); });
        else
            DansDialogue(Affecterpublic, [&] { choisirLesDeux(Affecterpublic->Edit1, Affecterpublic->Edit2); },
                         [] { Declencher(QStringLiteral("MenuItem30")); }, {recherchesql});
        QCOMPARE(montreEnchainement.size(), enchainement.size());
        QCOMPARE(montreContact.size(), contact.size());
        QVERIFY(montreEnchainement == enchainement);
        QVERIFY(montreContact == contact);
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
    // Before each insertion the window checks whether the contact has seen the
    // routine. Against an audience of 2,000 that has seen every routine of the
    // sequence, that check reads a handful of rows (it goes through the
    // contact's own pairs, not the routine's audience), and for every pair its
    // answer is that of the count by routine and contact.
    void verificationParLeContact()
    {
        ExecuterPrincipal({
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 100 UNION ALL SELECT x+1 FROM n WHERE x<2099) "
                           "INSERT INTO contacts (id,nom) SELECT x,'Public '||x FROM n"),
            QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) SELECT c.id,r.id FROM contacts c, "
                           "routines r WHERE c.id>=100"),
            QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (2,99)"),
            // Elsewhere, 30 regulars who have each seen 300 routines nobody else
            // saw: on average a routine then has fewer viewers than a contact has
            // seen routines.
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM n WHERE x<8999) "
                           "INSERT INTO lnk_spectateurs (id_spectateur,id_dest) SELECT 3000+x/300,1000+x FROM n"),
            QStringLiteral("ANALYZE"),
        });
        QSqlDatabase db = BaseCollection->SQLite3Connection1->Db();
        // The check as the window prepared it, with the steps it has run so far.
        const auto verification = [&db] {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT sql,nstep,run FROM sqlite_stmt WHERE sql LIKE 'SELECT COUNT(id)%' "
                                       "AND sql LIKE '%lnk_spectateurs%' AND sql LIKE '%:id_spectateur%'")))
                qFatal("%s", qPrintable(q.lastError().text()));
            struct { QString sql; qint64 pas = 0, executions = 0; } v;
            if (q.next())
                v = {q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()};
            return v;
        };
        const auto avant = verification();
        affecter(QStringLiteral("Spectacle"), QStringLiteral("Bob"));
        QCOMPARE(paires(), 3 * 2000 + 1 + 1 + 9000 + 3);
        const auto apres = verification();
        QVERIFY2(!apres.sql.isEmpty(), "la vérification n'est plus préparée sur la connexion");
        QCOMPARE(apres.executions - avant.executions, 3);
        const qint64 pasParRoutine = (apres.pas - avant.pas) / 3;
        QVERIFY2(pasParRoutine < 100, qPrintable(QString::number(pasParRoutine)));

        const auto compter = [&db](const QString& sql, qint64 routine, qint64 contact) {
            QSqlQuery q(db);
            q.prepare(sql);
            q.bindValue(QStringLiteral(":id_routine"), routine);
            q.bindValue(QStringLiteral(":id_spectateur"), contact);
            if (!q.exec() || !q.next())
                qFatal("%s : %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return q.value(0).toLongLong();
        };
        const QString parRoutine = QStringLiteral(
            "SELECT COUNT(id) as nb from lnk_spectateurs WHERE id_dest=:id_routine AND id_spectateur=:id_spectateur");
        // (routine, contact): just assigned, seen before, seen by others only, by
        // one of the audience, a routine or a contact that does not exist, seen
        // by a regular and not by the next one.
        const QList<std::pair<qint64, qint64>> cas{{10, 2}, {11, 1}, {10, 1}, {12, 1500}, {99, 2}, {99, 1},
                                                   {11, 5000}, {0, 0}, {1299, 3000}, {1299, 3001}};
        for (const auto& [routine, contact] : cas)
            QCOMPARE(compter(apres.sql, routine, contact), compter(parRoutine, routine, contact));
        ExecuterPrincipal({QStringLiteral("DELETE FROM sqlite_stat1")});
    }
};

OMBRELIS_TEST_MAIN(TestPublics)
#include "tst_publics.moc"
