#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "collection/schema.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_optimizedatabase.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "common/basedonnees.h"
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/fsuid.h>

using namespace Soutien;

namespace {
QByteArray empreinte(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Removes the named columns from a CREATE TABLE statement.
QString sansColonnes(const QString& creation, const QStringList& colonnes)
{
    const int debut = creation.indexOf(u'(');
    const int fin = creation.lastIndexOf(u')');
    QStringList gardees;
    for (const QString& def : creation.mid(debut + 1, fin - debut - 1).split(u',')) {
        const QString premier = def.trimmed().section(u' ', 0, 0);
        if (!colonnes.contains(premier, Qt::CaseInsensitive))
            gardees << def;
    }
    return creation.left(debut + 1) + gardees.join(u',') + creation.mid(fin);
}

// A collection file as an older version of the program left it: the tables and
// columns that the upgrade adds are not there yet.
QStringList schemaVersion(int v)
{
    QStringList l;
    l << kCreationOmbredb;
    for (const TableSchema& t : TablesSchema()) {
        if (v < 5 && (t.nom == "fiches_techniques" || t.nom == "cues" || t.nom == "musiques"))
            continue;
        if (v < 7 && t.nom == "moteurs")
            continue;
        QStringList retirees;
        if (t.nom == "routines") {
            if (v < 2)
                retirees << "evaluation" << "difficulte";
            if (v < 4)
                retirees << "iSimport";
            if (v < 6)
                retirees << "fiche_technique_interne";
            retirees << "demo";
        }
        if (t.nom == "materiels" && v < 3)
            retirees << "iSimport";
        if (t.nom == "enchainements" && v < 6)
            retirees << "fiche_technique_interne";
        l << sansColonnes(t.creation, retirees);
        for (const QString& index : t.index) {
            const QString colonne = index.section(u'(', 1).remove(u')').trimmed();
            if (retirees.contains(colonne, Qt::CaseInsensitive))
                continue;
            if (v < 5 && index.contains("idx_routines_id "))
                continue;
            l << index;
        }
    }
    return l;
}

void creerFichierVersion(const QString& fichier, int v, const QString& nom = QStringLiteral("Ancienne"))
{
    QStringList l = schemaVersion(v);
    l << QStringLiteral("INSERT INTO ombredb (nomdb, databaseversion) VALUES ('%1', %2)").arg(nom).arg(v);
    l << QStringLiteral("INSERT INTO routines (nom) VALUES ('Anneaux chinois')")
      << QStringLiteral("INSERT INTO routines (nom) VALUES ('Corde coupée')");
    if (v >= 7)
        l.append(InsertionsMoteurs());
    Ecrire(fichier, l);
}

QStringList colonnes(const QString& fichier, const QString& table)
{
    QStringList c;
    for (const QVariantList& l : Lire(fichier, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        c << l[1].toString();
    return c;
}

// While it lives, this thread reaches files as a user without privileges: the
// tests run as root, whom no permission refuses.
class SansPrivilege {
public:
    SansPrivilege() : m_groupe(setfsgid(65534)), m_utilisateur(setfsuid(65534)) {}
    ~SansPrivilege()
    {
        setfsuid(uid_t(m_utilisateur));
        setfsgid(gid_t(m_groupe));
    }
    SansPrivilege(const SansPrivilege&) = delete;
    SansPrivilege& operator=(const SansPrivilege&) = delete;

private:
    int m_groupe;
    int m_utilisateur;
};

bool etatSansCollection()
{
    return BaseCollection->FichierCollection.isEmpty() && FormPrincipal->windowTitle() == QStringLiteral("Ombrelis")
        && !FormPrincipal->Menu(QStringLiteral("MenuItem5"))->menuAction()->isEnabled()
        && !FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled()
        && FormPrincipal->Item(QStringLiteral("MenuItem3"))->isEnabled();
}
} // namespace

class TestOuverture : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;

    void ouvrir(const QString& fichier)
    {
        Scenario::CheminSuivant(fichier);
        Declencher(QStringLiteral("MenuItem3"));
    }

private slots:
    void init() { Scenario::Activer(); }
    void cleanup()
    {
        Optimizedatabase->ApresVacuum = nullptr;
        FermerCollectionOuverte();
    }

    void ouvrirPuisFermer_uneOptimisationChacun()
    {
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path(), QStringLiteral("Spectacle"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise')")});
        FermerCollectionOuverte();

        const int avant = TOptimizedatabase::NombreVacuum;
        Scenario::Dialogues().clear();
        ouvrir(fichier);
        QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(DernierDialogue().texte));   // a sound file, no warning
        QCOMPARE(TOptimizedatabase::NombreVacuum, avant + 1);
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis - Spectacle"));
        QCOMPARE(BaseCollection->FichierCollection, fichier);
        QCOMPARE(BaseCollection->DossierCollection, QDir::toNativeSeparators(m_dossier.path()) + QDir::separator());
        QCOMPARE(Optimizedatabase->windowTitle(), QStringLiteral("Ouverture de la base Ombrelis"));
        QCOMPARE(Optimizedatabase->findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("Ouverture et optimisation de la base de données en cours ..."));
        for (const char* m : {"MenuItem40", "MenuItem5", "MenuItem8", "MenuItem13", "MenuItem15"})
            QVERIFY(FormPrincipal->Menu(QString::fromUtf8(m))->menuAction()->isEnabled());
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem3"))->isEnabled());
        // The connection works after the optimisation.
        QVERIFY(BaseCollection->SQLite3Connection1->Connected());

        NouvelleCollection->Edit1->setText(QStringLiteral("reste"));
        Declencher(QStringLiteral("MenuItem38"));
        QCOMPARE(TOptimizedatabase::NombreVacuum, avant + 2);
        QCOMPARE(Optimizedatabase->windowTitle(), QStringLiteral("Fermeture de la base Ombrelis"));
        QVERIFY(etatSansCollection());
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem60"))->isEnabled());
        QVERIFY(!FormPrincipal->Item(QStringLiteral("MenuItem61"))->isEnabled());
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem2"))->isEnabled());
        QVERIFY(NouvelleCollection->Edit1->text().isEmpty());
        QVERIFY(NouvelleCollection->Edit2->text().isEmpty());
        QVERIFY(!NouvelleCollection->Button1->isEnabled());
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT nom FROM rangement")).toString(), QStringLiteral("Valise"));
    }

    void annulerLOuverture()
    {
        ouvrir(QString());
        QCOMPARE(Scenario::DemandesFichier().last(), QStringLiteral("ouvrir|Ouvrir collection|Fichiers Ombrelis|*.omb"));
        const auto d = DernierDialogue();
        QCOMPARE(d.caption, QStringLiteral("Attention !"));
        QCOMPARE(d.texte, QStringLiteral("Ouverture de collection annulée"));
        QCOMPARE(d.dlgType, int(dtWarning));
        QVERIFY(etatSansCollection());
    }

    void miseANiveau_data()
    {
        QTest::addColumn<int>("version");
        for (int v = 1; v <= 7; ++v)
            QTest::newRow(qPrintable(QStringLiteral("version %1").arg(v))) << v;
    }
    void miseANiveau()
    {
        QFETCH(int, version);
        const QString fichier = m_dossier.filePath(QStringLiteral("v%1.omb").arg(version));
        creerFichierVersion(fichier, version);
        const int avant = TOptimizedatabase::NombreVacuum;
        ouvrir(fichier);
        QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(DernierDialogue().texte));
        QCOMPARE(TOptimizedatabase::NombreVacuum, avant + 1);
        QCOMPARE(Optimizedatabase->findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("Mise à niveau de la base de données en cours ..."));
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis - Ancienne"));
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled());
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT databaseversion FROM ombredb")).toInt(), 8);

        const QStringList routines = colonnes(fichier, QStringLiteral("routines"));
        for (const char* c : {"evaluation", "difficulte", "fiche_technique_interne", "demo"})
            QVERIFY2(routines.contains(QString::fromUtf8(c), Qt::CaseInsensitive), c);
        QVERIFY(routines.contains(QStringLiteral("isImport"), Qt::CaseInsensitive));
        QVERIFY(colonnes(fichier, QStringLiteral("materiels")).contains(QStringLiteral("isImport"), Qt::CaseInsensitive));
        QVERIFY(colonnes(fichier, QStringLiteral("enchainements")).contains(QStringLiteral("fiche_technique_interne")));
        for (const char* t : {"fiches_techniques", "cues", "musiques", "moteurs"})
            QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='%1'").arg(t)).toInt(), 1);
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM moteurs")).toInt(), 10);
        // Queries written for either spelling of the import mark work on the upgraded file.
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM routines WHERE isImport IS NULL")).toInt(), 2);
        if (version < 2)
            QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT group_concat(evaluation || '/' || difficulte) FROM routines")).toString(),
                     QStringLiteral("5/5,5/5"));
        if (version < 5)
            QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='fiches_techniques'")).toString(),
                     kCreationFichesTechniquesMiseANiveau);
        // The upgraded columns stand at the end of their table, in the order added.
        QCOMPARE(routines.last(), QStringLiteral("demo"));
        // The indexes the upgrade creates.
        QStringList index;
        for (const QVariantList& l : Lire(fichier, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'")))
            index << l[0].toString();
        for (const char* i : {"idx_routines_evaluation", "idx_routines_difficulte", "idx_materiels_isImport",
                              "idx_routines_isImport", "idx_routines_id", "idx_fiches_techniques_nom", "idx_cues_ordre",
                              "idx_musiques_id_fiche_technique", "idx_moteurs_actif"})
            QVERIFY2(index.contains(QString::fromUtf8(i)), i);
        // The whole upgrade is committed: it is all there after closing.
        FermerCollectionOuverte();
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT databaseversion FROM ombredb")).toInt(), 8);
        QVERIFY(colonnes(fichier, QStringLiteral("routines")).contains(QStringLiteral("demo")));
    }

    void miseANiveauEnEchec_laisseLeFichierASaVersion()
    {
        // A version-6 file that already has the engines table: the upgrade's CREATE fails.
        const QString fichier = m_dossier.filePath(QStringLiteral("casse.omb"));
        creerFichierVersion(fichier, 6);
        Ecrire(fichier, {TableDuSchema(QStringLiteral("moteurs")).creation});
        ouvrir(fichier);
        const auto d = DernierDialogue();
        QCOMPARE(d.caption, QStringLiteral("Erreur !"));
        QVERIFY(d.texte.startsWith(QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : ")));
        QVERIFY(d.texte.contains(QStringLiteral("moteurs")));
        QVERIFY(etatSansCollection());
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT databaseversion FROM ombredb")).toInt(), 6);
        QVERIFY(!colonnes(fichier, QStringLiteral("routines")).contains(QStringLiteral("demo")));
        QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM moteurs")).toInt(), 0);
    }

    void fichiersRefuses_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("message");
        const QString invalide = QStringLiteral("Ce fichier n'est pas un fichier Ombrelis valide !");
        const QString ouverture = QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : ");
        QTest::newRow("texte") << "texte" << ouverture;
        QTest::newRow("vide") << "vide" << ouverture;
        QTest::newRow("tronque") << "tronque" << ouverture;
        QTest::newRow("autre programme") << "autre" << ouverture;
        QTest::newRow("version 9") << "v9" << QStringLiteral("Vous devez mettre à jour votre version de Ombrelis pour pouvoir ouvrir ce fichier");
        QTest::newRow("deux lignes") << "deux" << invalide;
        QTest::newRow("aucune ligne") << "aucune" << invalide;
        QTest::newRow("version 0") << "v0" << invalide;
        QTest::newRow("version texte") << "vtexte" << invalide;
        // Creation commits the identity row first, then the tables group by group:
        // a creation stopped half-way leaves a version-8 file with some tables only.
        QTest::newRow("création arrêtée après l'identité") << "groupes1" << invalide;
        QTest::newRow("création arrêtée après le groupe 8") << "groupes8" << invalide;
        QTest::newRow("création arrêtée avant le dernier groupe") << "groupes17" << invalide;
        QTest::newRow("une table du milieu manque") << "sans lnk_medias" << invalide;
    }
    void fichiersRefuses()
    {
        QFETCH(QString, genre);
        QFETCH(QString, message);
        const QString fichier = m_dossier.filePath(genre + QStringLiteral(".omb"));
        const QString identite = QStringLiteral("INSERT INTO ombredb (nomdb, databaseversion) VALUES ('x', %1)");
        QFile f(fichier);
        if (genre == "texte") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, 'a'));
            f.close();
        } else if (genre == "vide") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
        } else if (genre == "tronque") {
            creerFichierVersion(fichier, 8);
            QVERIFY(f.resize(1000));
        } else if (genre == "autre") {
            Ecrire(fichier, {QStringLiteral("CREATE TABLE clients (id INTEGER, nom TEXT)")});
        } else if (genre.startsWith(QStringLiteral("groupes"))) {
            const int commits = genre.mid(7).toInt();
            QStringList l{kCreationOmbredb, identite.arg(8)};
            for (int g = 0; g + 2 <= commits; ++g)
                for (const QString& table : GroupesCreation().at(g)) {
                    l << TableDuSchema(table).creation;
                    l << TableDuSchema(table).index;
                }
            Ecrire(fichier, l);
        } else if (genre == "sans lnk_medias") {
            QStringList l = schemaVersion(8);
            l << identite.arg(8) << QStringLiteral("DROP TABLE lnk_medias");
            Ecrire(fichier, l);
        } else {
            QStringList l = schemaVersion(8);
            if (genre == "v9")
                l << identite.arg(9);
            else if (genre == "deux")
                l << identite.arg(8) << identite.arg(8);
            else if (genre == "v0")
                l << identite.arg(0);
            else if (genre == "vtexte")
                l << identite.arg(QStringLiteral("'huit'"));
            Ecrire(fichier, l);
        }
        const QByteArray avant = empreinte(fichier);
        const int vacuums = TOptimizedatabase::NombreVacuum;
        ouvrir(fichier);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Erreur !"));
        if (message.endsWith(QStringLiteral("Détail : "))) {
            QVERIFY2(DernierDialogue().texte.startsWith(message), qPrintable(DernierDialogue().texte));
            QVERIFY(DernierDialogue().texte.size() > message.size());
        } else {
            QCOMPARE(DernierDialogue().texte, message);
        }
        QVERIFY(etatSansCollection());
        QVERIFY(BaseCollection->DossierCollection.isEmpty());
        QCOMPARE(TOptimizedatabase::NombreVacuum, vacuums);
        QCOMPARE(empreinte(fichier), avant);
    }

    // The optimisation at open fails: a damaged file is reported with SQLite's text
    // and opens all the same, so that what can be read can be saved; a file that
    // another program holds is not optimised, silently. Closing stays silent.
    void optimisationEnEchec_data()
    {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("avertissement");
        QTest::newRow("page endommagée")
            << "page" << QStringLiteral("La base de données est endommagée : faites-en une copie avant de continuer."
                                        "\r\n\r\nDétail : database disk image is malformed");
        QTest::newRow("fichier tenu par un autre programme") << "verrou" << QString();
    }
    void optimisationEnEchec()
    {
        QFETCH(QString, panne);
        QFETCH(QString, avertissement);
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path(), QStringLiteral("Abîmée"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise')"),
                           QStringLiteral("INSERT INTO routines (nom) VALUES ('Anneaux chinois')")});
        FermerCollectionOuverte();
        VerrouLecture verrou(fichier);
        if (panne == "page") {
            // The page of the routines table gets a header no b-tree page has.
            const qint64 page = LireValeur(fichier, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='routines'")).toLongLong();
            const qint64 taille = LireValeur(fichier, QStringLiteral("PRAGMA page_size")).toLongLong();
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((page - 1) * taille));
            QCOMPARE(f.write(QByteArray(16, '\xff')), qint64(16));
            f.close();
        } else {
            verrou.Poser();
        }

        const int vacuums = TOptimizedatabase::NombreVacuum;
        ouvrir(fichier);
        QCOMPARE(TOptimizedatabase::NombreVacuum, vacuums);
        if (avertissement.isEmpty()) {
            QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(DernierDialogue().texte));
        } else {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));
            QCOMPARE(DernierDialogue().dlgType, int(dtWarning));
            QCOMPARE(DernierDialogue().texte, avertissement);
        }
        // Opened as usual, and what is sound still reads.
        QCOMPARE(BaseCollection->FichierCollection, fichier);
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis - Abîmée"));
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled());
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.SetSQL(QStringLiteral("SELECT nom FROM rangement"));
        q.Open();
        QCOMPARE(q.ChampTexte(QStringLiteral("nom")), QStringLiteral("Valise"));
        q.Close();

        verrou.Lever();
        Scenario::Dialogues().clear();
        Declencher(QStringLiteral("MenuItem38"));
        QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(DernierDialogue().texte));
        QVERIFY(etatSansCollection());
    }

    // Damage that the VACUUM copies as it is, in a file whose pages are sound. The
    // check after the optimisation reports the first of its lines, and the
    // collection opens as usual.
    void dommageQuiSurvitALOptimisation_data()
    {
        QTest::addColumn<QString>("dommage");
        QTest::addColumn<QString>("detail");
        // Two records whose header bytes were swapped, so that their name reads NULL
        // against the table's NOT NULL.
        QTest::newRow("nom NULL") << "null" << QStringLiteral("NULL value in rangement.nom");
        // A contact that the name index does not hold: a search by name through the
        // index misses it. The file's structure is whole, so only a check that
        // compares each index with its table sees it.
        QTest::newRow("index des noms sans une ligne") << "index" << QStringLiteral("row 3 missing from index idx_contacts_nom");
    }
    void dommageQuiSurvitALOptimisation()
    {
        QFETCH(QString, dommage);
        QFETCH(QString, detail);
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path(), QStringLiteral("Abîmée"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise')"),
                           QStringLiteral("INSERT INTO rangement (nom) VALUES ('Q')"),
                           QStringLiteral("INSERT INTO rangement (nom) VALUES ('R')"),
                           QStringLiteral("INSERT INTO contacts (nom) VALUES ('Robert-Houdin')"),
                           QStringLiteral("INSERT INTO contacts (nom) VALUES ('Maskelyne')")});
        FermerCollectionOuverte();
        if (dommage == "null") {
            QByteArray octets = LireOctets(fichier);
            for (const char lettre : {'Q', 'R'}) {
                // Header size, id (the rowid: NULL), nom (a text of one byte), description (NULL).
                const QByteArray sain = QByteArray("\x04\x00\x0f\x00", 4) + lettre;
                QCOMPARE(octets.count(sain), 1);
                octets.replace(sain, QByteArray("\x04\x00\x00\x0f", 4) + lettre);
            }
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(octets), octets.size());
            f.close();
            QCOMPARE(Lire(fichier, QStringLiteral("PRAGMA quick_check")).size(), 2);
        } else {
            // The name index is taken out of the schema (its pages stay as they are)
            // while a third contact is added, then put back.
            const QVariantList index = Lire(fichier, QStringLiteral("SELECT rootpage, sql FROM sqlite_master "
                                                                    "WHERE name='idx_contacts_nom'")).value(0);
            QCOMPARE(index.size(), 2);
            Ecrire(fichier, {QStringLiteral("PRAGMA writable_schema=ON"),
                             QStringLiteral("DELETE FROM sqlite_master WHERE name='idx_contacts_nom'")});
            Ecrire(fichier, {QStringLiteral("INSERT INTO contacts (nom) VALUES ('Houdini')")});
            Ecrire(fichier, {QStringLiteral("PRAGMA writable_schema=ON"),
                             QStringLiteral("INSERT INTO sqlite_master VALUES ('index', 'idx_contacts_nom', 'contacts', %1, '%2')")
                                 .arg(index[0].toLongLong())
                                 .arg(index[1].toString().replace(u'\'', QStringLiteral("''")))});
            QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT count(*) FROM contacts WHERE nom='Houdini'")).toInt(), 0);
            QCOMPARE(LireValeur(fichier, QStringLiteral("SELECT id FROM contacts NOT INDEXED WHERE nom='Houdini'")).toInt(), 3);
            QCOMPARE(LireValeur(fichier, QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        }

        const int vacuums = TOptimizedatabase::NombreVacuum;
        ouvrir(fichier);
        QCOMPARE(TOptimizedatabase::NombreVacuum, vacuums + 1);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));
        QCOMPARE(DernierDialogue().dlgType, int(dtWarning));
        QCOMPARE(DernierDialogue().texte, QStringLiteral("La base de données est endommagée : faites-en une copie avant "
                                                         "de continuer.\r\n\r\nDétail : ")
                                              + detail);
        QCOMPARE(BaseCollection->FichierCollection, fichier);
        QCOMPARE(FormPrincipal->windowTitle(), QStringLiteral("Ombrelis - Abîmée"));
        QVERIFY(FormPrincipal->Item(QStringLiteral("MenuItem38"))->isEnabled());
        QVERIFY(BaseCollection->SQLite3Connection1->Connected());
    }

    // Opening and closing never leave a file where there was none: a path that
    // does not exist fails to open, and a collection whose file went away while it
    // was open closes without making a new one at the old path.
    void ouvrirUnFichierAbsent_rienNestCree()
    {
        const QString fichier = m_dossier.filePath(QStringLiteral("absente.omb"));
        ouvrir(fichier);
        QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : ")));
        QVERIFY(etatSansCollection());
        QCOMPARE(QDir(m_dossier.path()).entryList({QStringLiteral("absente*")}, QDir::Files), QStringList());
    }

    // A file that cannot be opened at all: the engine's text is followed by the
    // system's reason, as for every other failure on a file.
    void ouvertureImpossible_raisonDuSysteme_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("numero");
        QTest::newRow("sans permission") << "permission" << EACCES;
        QTest::newRow("sous un fichier") << "sous un fichier" << ENOTDIR;
        QTest::newRow("un dossier") << "dossier" << EISDIR;
        QTest::newRow("absente") << "absente" << ENOENT;
    }
    void ouvertureImpossible_raisonDuSysteme()
    {
        QFETCH(QString, cas);
        QFETCH(int, numero);
        QTemporaryDir dossier;
        // Open to everyone: only the collection's own permissions refuse it.
        QVERIFY(QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
        QString fichier = dossier.filePath(QStringLiteral("collection.omb"));
        if (cas == "permission") {
            fichier = NouvelleCollectionOuverte(dossier.path());
            FermerCollectionOuverte();
            QVERIFY(QFile::setPermissions(fichier, {}));
        } else if (cas == "sous un fichier") {
            Ecrire(fichier, {QStringLiteral("CREATE TABLE t (a)")});
            fichier = dossier.filePath(QStringLiteral("collection.omb/dedans.omb"));
        } else if (cas == "dossier") {
            QVERIFY(QDir().mkdir(fichier));
        }
        Scenario::Dialogues().clear();
        {
            const SansPrivilege utilisateur;
            ouvrir(fichier);
        }
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : "
                                                         "unable to open database file : ")
                                              + TexteSysteme(numero));
        QVERIFY(etatSansCollection());
    }

    void fermerApresDisparitionDuFichier_data()
    {
        QTest::addColumn<bool>("deplace");
        QTest::newRow("supprimé") << false;
        QTest::newRow("déplacé") << true;
    }
    void fermerApresDisparitionDuFichier()
    {
        QFETCH(bool, deplace);
        QTemporaryDir dossier;
        const QString fichier = NouvelleCollectionOuverte(dossier.path(), QStringLiteral("Partie"));
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise')")});
        const QString ailleurs = dossier.filePath(QStringLiteral("ailleurs.omb"));
        if (deplace)
            QVERIFY(QFile::rename(fichier, ailleurs));
        else
            QVERIFY(QFile::remove(fichier));

        Declencher(QStringLiteral("MenuItem38"));
        QVERIFY(etatSansCollection());
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files),
                 deplace ? QStringList{QStringLiteral("ailleurs.omb")} : QStringList());
        if (deplace)
            QCOMPARE(LireValeur(ailleurs, QStringLiteral("SELECT nom FROM rangement")).toString(), QStringLiteral("Valise"));
    }

    void connexionPerdueApresOptimisation_echecDOuverture()
    {
        const QString fichier = NouvelleCollectionOuverte(m_dossier.path());
        FermerCollectionOuverte();
        Optimizedatabase->ApresVacuum = [fichier] {
            QFile::remove(fichier);
            QDir().mkpath(fichier);   // the name now stands for a folder
        };
        ouvrir(fichier);
        Optimizedatabase->ApresVacuum = nullptr;
        QVERIFY(DernierDialogue().texte.startsWith(QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : ")));
        QVERIFY(etatSansCollection());
        QDir(fichier).removeRecursively();
    }
};

OMBRELIS_TEST_MAIN(TestOuverture)
#include "tst_ouverture.moc"
