/*
 * Tests the contact export window: filtering contacts by category through ComboBox1, writing the
 * shown rows to a semicolon-separated file, and editing a contact by double click. init resets the
 * contacts to six seeded rows that cover each flag combination, one of them with NULL flags, and
 * puts the combo back on its first entry. Tests act inside dansLExport, capture grid contents into
 * locals, and compare them and the written bytes afterwards. File paths are supplied through
 * Scenario::CheminSuivant, and messages are read back with DernierDialogue.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_exportationcontacts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// Column 1 of the export grid holds the contact names, in display order.
QStringList noms() { return Colonne(Exportationcontacts->StringGrid1, 1); }

// Shows the export window from the menu, runs `f`, then presses "Fermer".
void dansLExport(const std::function<void()>& f) { DansListe(QStringLiteral("MenuItem48"), Exportationcontacts, f); }

// Returns the marker "<absent>" when the file cannot be opened, so a missing file never compares
// equal to expected content, not even an empty one.
QByteArray contenu(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll();
}

} // namespace

class TestExportContacts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

private slots:
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        // Flags as (artiste, prospection, client, administration).
        ExecuterPrincipal({
            QStringLiteral("DELETE FROM contacts"),
            QStringLiteral("INSERT INTO contacts (id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays,"
                           "isArtiste,isProspection,isClient,isAdministration) VALUES "
                           "(1,'Dai Vernon','dv@x.org','01','1 rue A','','75001','Paris','France','1','0','0','0'),"
                           "(2,'Mairie','m@x.fr','02','Place;Centrale','bât. B','69000','Lyon','France','0','0','1','1'),"
                           "(3,'Sans Type','','','','','','','','0','0','0','0'),"
                           "(4,'Prospect','p@x.fr','','','','','','','0','1','0','0'),"
                           "(5,'Ancien','','','','','','','',NULL,NULL,NULL,NULL),"
                           "(6,'Ami Client','a@x.fr','06','','','','Nice','','1','0','1','0')")});
        // Each test starts on index 0 (Artiste); listeParType checks that the list shown on
        // opening matches that filter.
        Exportationcontacts->ComboBox1->setCurrentIndex(0);
    }

    void listeParType_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("artiste") << 0 << "Artiste" << QStringList{"Ami Client", "Dai Vernon"};
        QTest::newRow("prospection") << 1 << "Prospection commerciale" << QStringList{"Prospect"};
        QTest::newRow("client") << 2 << "Client" << QStringList{"Ami Client", "Mairie"};
        QTest::newRow("administration") << 3 << "Administration" << QStringList{"Mairie"};
        // Only contacts whose four flags are "0": no flag set is not enough.
        QTest::newRow("non catégorisé") << 4 << "Non catégorisé" << QStringList{"Sans Type"};
        // Ancien, whose flags are NULL, appears only under "Tous les contacts": it is neither
        // uncategorised nor in any category.
        QTest::newRow("tous") << 5 << "Tous les contacts"
                              << QStringList{"Ami Client", "Ancien", "Dai Vernon", "Mairie", "Prospect", "Sans Type"};
    }
    void listeParType()
    {
        QFETCH(int, index);
        QFETCH(QString, entree);
        QFETCH(QStringList, attendus);
        QStringList auDepart, lus, titres;
        QString texte;
        dansLExport([&] {
            auDepart = noms();
            Exportationcontacts->ComboBox1->setCurrentIndex(index);
            texte = Exportationcontacts->ComboBox1->currentText();
            lus = noms();
            // Reads row 0 of all nine columns: ID, the name and seven contact fields.
            for (int c = 0; c < 9; ++c)
                titres << Exportationcontacts->StringGrid1->Cells(c, 0);
        });
        QCOMPARE(auDepart, QStringList({"Ami Client", "Dai Vernon"}));
        // Every refill keeps the column titles.
        QCOMPARE(titres, (QStringList{"ID", "Nom", "Email", "Téléphone", "Adresse", "Adresse (complement)",
                                      "Code Postal", "Ville", "Pays"}));
        QCOMPARE(texte, entree);
        QCOMPARE(lus, attendus);
        // Exactly six filter entries, the last being all contacts.
        QCOMPARE(Exportationcontacts->ComboBox1->count(), 6);
    }

    // Exports every contact and compares the written file byte for byte.
    void exportOctetParOctet()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("tous.csv"));
        QList<int> cachees;
        dansLExport([&] {
            Exportationcontacts->ComboBox1->setCurrentIndex(5);
            for (int c = 0; c < 9; ++c)
                if (Exportationcontacts->StringGrid1->isColumnHidden(c))
                    cachees << c;
            Scenario::CheminSuivant(fichier);
            Exportationcontacts->Button2->click();
        });
        // Only the Nom, Email and Téléphone columns stay visible, yet the file still contains the
        // hidden address fields.
        QCOMPARE(cachees, QList<int>({0, 4, 5, 6, 7, 8}));
        // Every line ends with ';' and CRLF and rows follow display order; NULL fields become
        // empty, the ';' inside 'Place;Centrale' is written as ',' so it cannot split a field, and
        // accented text keeps its UTF-8 bytes.
        const QByteArray attendu =
            "Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;\r\n"
            "Ami Client;a@x.fr;06;;;;Nice;;\r\n"
            "Ancien;;;;;;;;\r\n"
            "Dai Vernon;dv@x.org;01;1 rue A;;75001;Paris;France;\r\n"
            "Mairie;m@x.fr;02;Place,Centrale;b\xC3\xA2t. B;69000;Lyon;France;\r\n"
            "Prospect;p@x.fr;;;;;;;\r\n"
            "Sans Type;;;;;;;;\r\n";
        QCOMPARE(contenu(fichier), attendu);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Export CSV effectué"));
        // The file request string must end with the CSV filter.
        QVERIFY(Scenario::DemandesFichier().constLast().endsWith(QStringLiteral("|Fichier CSV|*.CSV")));
    }

    // Sorting the grid by phone before exporting makes the file follow the displayed order, which
    // here is the reverse of name order: Mairie (02) is written before Ami Client (06).
    void exportSuitLOrdreAffiche()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("tri.csv"));
        dansLExport([&] {
            Exportationcontacts->ComboBox1->setCurrentIndex(2);
            Exportationcontacts->StringGrid1->TrierColonne(3);   // "Téléphone": 02 before 06
            Scenario::CheminSuivant(fichier);
            Exportationcontacts->Button2->click();
        });
        QCOMPARE(contenu(fichier), QByteArray("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;\r\n"
                                              "Mairie;m@x.fr;02;Place,Centrale;b\xC3\xA2t. B;69000;Lyon;France;\r\n"
                                              "Ami Client;a@x.fr;06;;;;Nice;;\r\n"));
    }

    // Removes the only prospect, so the Prospection filter leaves a grid with just its header row.
    // A double click must then do nothing, the export must write the header line alone, and an
    // empty path must write no file.
    void listeVide_entetSeule_etAnnulationSansFichier()
    {
        ExecuterPrincipal({QStringLiteral("DELETE FROM contacts WHERE isProspection='1'")});
        const QString vide = m_dossier.filePath(QStringLiteral("vide.csv"));
        const QString annule = m_dossier.filePath(QStringLiteral("annule.csv"));
        int lignes = -1;
        dansLExport([&] {
            Exportationcontacts->ComboBox1->setCurrentIndex(1);
            lignes = Exportationcontacts->StringGrid1->RowCount();
            DoubleCliquer(Exportationcontacts->StringGrid1, 1);   // nothing to edit
            Scenario::CheminSuivant(vide);
            Exportationcontacts->Button2->click();
            // An empty next path is treated as a cancelled save prompt; the count of one dialog
            // below shows that this second export adds no message.
            Scenario::CheminSuivant(QString());
            Exportationcontacts->Button2->click();
        });
        QCOMPARE(lignes, 1);
        QCOMPARE(contenu(vide), QByteArray("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;\r\n"));
        QVERIFY(!QFile::exists(annule));
        QCOMPARE(Scenario::Dialogues().size(), 1);
    }

    // The path lies inside directories that do not exist, so the export must report an error and
    // leave no file.
    void fichierImpossibleAEcrire()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("pas/de/dossier.csv"));
        dansLExport([&] {
            Scenario::CheminSuivant(fichier);
            Exportationcontacts->Button2->click();
        });
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        QVERIFY(!QFile::exists(fichier));
    }

    // Under the Client filter, a double click on row 2 (Mairie, id 2) opens the editor in edition
    // mode; unticking client and saving refreshes the list, so Mairie leaves it and the selection
    // moves to row 1.
    void doubleClicEditeEtRafraichit()
    {
        QString mode, id;
        QStringList avant, apres;
        int ligneApres = -1;
        dansLExport([&] {
            Exportationcontacts->ComboBox1->setCurrentIndex(2);   // Client: Ami Client, Mairie
            avant = noms();
            DansDialogue(
                editioncontact,
                [&] {
                    mode = editioncontact->ModeEdition && !editioncontact->ModeCreation
                                   && !editioncontact->ModeConsultation
                               ? QStringLiteral("edition")
                               : QStringLiteral("autre");
                    id = editioncontact->IdContact;
                    editioncontact->CheckBox2->setChecked(false);   // no longer a client
                    editioncontact->Button1->click();
                },
                [] { DoubleCliquer(Exportationcontacts->StringGrid1, 2); });
            apres = noms();
            ligneApres = Exportationcontacts->StringGrid1->Row();
        });
        QCOMPARE(avant, QStringList({"Ami Client", "Mairie"}));
        QCOMPARE(mode, QStringLiteral("edition"));
        QCOMPARE(id, QStringLiteral("2"));
        QCOMPARE(apres, QStringList({"Ami Client"}));
        QCOMPARE(ligneApres, 1);
        // Only isClient changes, while isAdministration stays '1'.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT isClient,isAdministration FROM contacts WHERE id=2")).value(0),
                 QVariantList({"0", "1"}));
    }
};

OMBRELIS_TEST_MAIN(TestExportContacts)
#include "tst_exportcontacts.moc"
