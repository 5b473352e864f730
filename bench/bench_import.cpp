// The XML import of N records (a third of each kind, half of the documents and
// routines naming authors already present, the other half new ones) into a large
// generated collection, through the import window ("Choisir ..." then "Importer",
// log included), beside the sqlite3 command-line tool running the same inserts
// and the same three commits on the same file. Runs alternate; each one starts
// from the collection as generated (the rows added by the run before are deleted).
//   ombrelis_bench_import COLLECTION [N] [REPETITIONS]
// COLLECTION is made by `ombrelis_generer COLLECTION 100000` when it does not exist.
#include "mesures.h"
#include "programme.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/images.h"
#include "common/scenario.h"
#include "exchange/unit_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Escapes the markup characters of a field with toHtmlEscaped, so the description's "&" and
// "<chevrons>" reach the exchange file as entities, and encodes it as UTF-8.
QByteArray echapperXml(const QString& t) { return t.toHtmlEscaped().toUtf8(); }
// Quotes a value as an SQL string literal, doubling every embedded quote: l'épée becomes
// 'l''épée'.
QByteArray sqlTexte(const QString& t) { return "'" + QString(t).replace(u'\'', QStringLiteral("''")).toUtf8() + "'"; }

struct Champ {
    const char* element;
    QString valeur;
};

struct Donnees {
    QByteArray xml;
    QByteArray script;
};

// The exchange file and the sqlite3 script holding the same rows.
Donnees Construire(int n)
{
    // The XML and the script are built side by side, record after record, so both hold the same
    // rows in the same order.
    Donnees d;
    d.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis version=\"2.0.0\">\r\n";
    // The script keeps the picture's bytes once, as a hex blob in a temporary table, and every
    // insert copies it through a subquery instead of repeating the literal.
    d.script = "CREATE TEMP TABLE photo(b);\nINSERT INTO temp.photo VALUES (X'"
               + OctetsImage(QStringLiteral("nophoto")).toHex() + "');\n";
    // Documents and routines get n / 3 each and equipment takes the remainder, so the total is
    // exactly n: with n = 50000, 16666 + 16666 + 16668.
    const int parSorte = n / 3;
    // Every record carries the same id="1" attribute.
    const auto record = [&](const char* element, const QList<Champ>& champs) {
        d.xml += "    <" + QByteArray(element) + " id=\"1\">\r\n";
        for (const Champ& c : champs)
            d.xml += "      <" + QByteArray(c.element) + ">" + echapperXml(c.valeur) + "</" + c.element + ">\r\n";
        d.xml += "    </" + QByteArray(element) + ">\r\n";
    };
    // Authors 1 to 200 exist in a generated collection; 201 to 400 are created once each.
    QSet<int> crees;
    const auto auteur = [&](int i) {
        // Since 7 and 400 share no factor, i from 0 to 399 reaches each k from 1 to 400 once: i =
        // 0 gives 1, i = 30 gives 211.
        const int k = 1 + (i * 7) % 400;
        const QString nom = QStringLiteral("Auteur %1").arg(k);
        // Only the first use of an author above 200 adds an INSERT to the script, so it creates
        // each new author once even though later records name it again.
        if (k > 200 && !crees.contains(k)) {
            crees.insert(k);
            d.script += "INSERT INTO auteurs ( nom ) VALUES ( " + sqlTexte(nom) + " );\n";
        }
        return nom;
    };
    const QString texte = QStringLiteral("Une description de quelques lignes, avec des accents : éàç & <chevrons>.");

    d.xml += "  <materiels>\r\n";
    // One transaction per kind, opened here and at the two later BEGINs, gives the script its
    // three commits.
    d.script += "BEGIN;\n";
    for (int i = 0; i < n - 2 * parSorte; ++i) {
        const QString nom = QStringLiteral("Importé matériel %1").arg(i);
        record("materiel", {{"nom", nom}, {"designation", QStringLiteral("Désignation %1").arg(i)},
                            {"description", texte}, {"consommable", "0"}, {"a_commander", "1"},
                            {"en_maintenance", "0"}, {"hors_service", "0"}, {"quantite", "3"},
                            {"url", "http://exemple.org/materiel"}, {"valeur_achat", "12,5"},
                            {"date_achat", "2020-01-01"}});
        d.script += "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,"
                    "date_achat,valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) "
                    "VALUES (" + sqlTexte(nom) + "," + sqlTexte(QStringLiteral("Désignation %1").arg(i))
                    + ",'1','0','0','0','3','2020-01-01','12,5',0,0," + sqlTexte(texte)
                    + ",0,'http://exemple.org/materiel',(SELECT b FROM temp.photo),'1');\n";
    }
    d.xml += "  </materiels>\r\n  <medias>\r\n";
    d.script += "COMMIT;\nBEGIN;\n";
    for (int i = 0; i < parSorte; ++i) {
        const QString nom = QStringLiteral("Importé document %1").arg(i);
        // The author's INSERT, if any, is appended before the document's own INSERT, so the
        // id_auteur subquery finds the row.
        const QString a = auteur(i);
        record("media", {{"nom", nom}, {"nom_auteur", a}, {"description", texte}, {"contenu", "Chapitres"},
                         {"valeur_achat", "7.5"}, {"annee_publication", "1999"}, {"commentaire", "Rare"},
                         {"date_achat", ""}, {"dvd", "0"}, {"ebook", "0"}, {"fichier", "0"}, {"k7", "0"},
                         {"livre", "1"}, {"notes_de_conf", "0"}, {"notice", "0"}, {"streaming", "0"}, {"video", "0"},
                         {"nom_fichier", ""}, {"url", ""}});
        d.script += "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
                    "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,"
                    "id_auteur,contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (NULL," + sqlTexte(nom) + ","
                    + sqlTexte(texte) + ",'Rare','1','0','0','0','0','0','0','','','','7,5','1999',0,0,"
                    "(SELECT id FROM auteurs WHERE nom=" + sqlTexte(a) + "),'Chapitres',0,(SELECT b FROM temp.photo),"
                    "'0','0','1');\n";
    }
    d.xml += "  </medias>\r\n  <routines>\r\n";
    d.script += "COMMIT;\nBEGIN;\n";
    for (int i = 0; i < parSorte; ++i) {
        const QString nom = QStringLiteral("Importé routine %1").arg(i);
        // The shift by one makes routines walk the author sequence one step ahead of the
        // documents.
        const QString a = auteur(i + 1);
        record("routine", {{"nom", nom}, {"nom_auteur", a}, {"description", texte}, {"preparation", "Charger"},
                           {"modus", "Passes"}, {"remarques", "Final"}, {"maitrise", "1"}, {"idee", "0"},
                           {"culture", "0"}, {"a_travailler", "0"}, {"abandon", "0"}, {"url", ""},
                           {"evaluation", "7"}, {"difficulte", "3"}, {"duree", "00:05:00"}, {"nom_fichier", ""},
                           {"fiche_technique", ""}, {"bande_son", ""}});
        d.script += "INSERT INTO routines (id,nom,id_createur,visuel, isMaitrise,isAtravailler,isIdee,isAbandon,"
                    "isCulture,description,preparation,modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,"
                    "evaluation,difficulte,isImport) VALUES (NULL," + sqlTexte(nom)
                    + ",(SELECT id FROM auteurs WHERE nom=" + sqlTexte(a) + "),(SELECT b FROM temp.photo),'1','0','0',"
                    "'0','0'," + sqlTexte(texte) + ",'Charger','Passes','Final','','','','','00:05:00','7','3','1');\n";
    }
    d.xml += "  </routines>\r\n</ombrelis>\r\n";
    d.script += "COMMIT;\n";
    return d;
}

// The highest id of each table the import writes, as generated.
struct Bornes {
    // Each bound starts at 0 and is set in main to the table's highest id before any import.
    qint64 materiels = 0, medias = 0, routines = 0, auteurs = 0;
};

// COALESCE turns the NULL of MAX on an empty table into 0.
qint64 MaxId(const QString& table) { return Banc::Entier(QStringLiteral("SELECT COALESCE(MAX(id),0) FROM ") + table); }

qint64 Compter(const QString& table) { return Banc::Entier(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

// The records an import adds to: equipment, documentation and routines.
qint64 Enregistrements()
{
    // The difference of this sum before and after a run is the number of records the run added.
    return Compter(QStringLiteral("materiels")) + Compter(QStringLiteral("medias")) + Compter(QStringLiteral("routines"));
}

// Undoes a run by deleting every row whose id is above its bound, authors included, so the next
// run creates authors 201 to 400 again. It relies on the added rows getting ids above the bounds.
void Restaurer(const Bornes& b)
{
    ConnexionSql& c = *BaseCollection->SQLite3Connection1;
    c.ExecuteDirect(QStringLiteral("DELETE FROM materiels WHERE id>%1").arg(b.materiels));
    c.ExecuteDirect(QStringLiteral("DELETE FROM medias WHERE id>%1").arg(b.medias));
    c.ExecuteDirect(QStringLiteral("DELETE FROM routines WHERE id>%1").arg(b.routines));
    c.ExecuteDirect(QStringLiteral("DELETE FROM auteurs WHERE id>%1").arg(b.auteurs));
    c.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Called before the QApplication is built.
    Banc::SansEcran();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_import COLLECTION [N] [REPETITIONS]\n");
        return 0;
    }
    // Made absolute because the path is handed to the generator process, the sqlite3 tool and
    // ConnecterFichier.
    const QString fichier = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int n = argc > 2 ? std::atoi(argv[2]) : 50000;
    // At least five runs whatever the argument says.
    const int repetitions = std::max(5, argc > 3 ? std::atoi(argv[3]) : 5);
    if (!QFileInfo::exists(fichier)) {
        std::printf("Génération de %s (100 000 enregistrements de chaque sorte)...\n", qPrintable(fichier));
        std::fflush(stdout);
        // QProcess::execute waits for the generator to finish before the collection is opened.
        QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/ombrelis_generer"),
                          {fichier, QStringLiteral("100000")});
    }

    // The folder and both files are deleted when it goes out of scope at the end of main.
    QTemporaryDir dossier;
    const QString echange = dossier.filePath(QStringLiteral("echange.xml"));
    const QString script = dossier.filePath(QStringLiteral("memes-insertions.sql"));
    const Donnees donnees = Construire(n);
    for (const auto& [chemin, octets] : {std::pair{echange, donnees.xml}, std::pair{script, donnees.script}}) {
        QFile f(chemin);
        // A short write counts as a failure just as a failed open does.
        if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size()) {
            std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(chemin));
            return 0;
        }
    }

    Banc::DemarrerSur(fichier);
    Scenario::Activer();
    // The bounds are read once, before the first run; Restaurer brings every run back to them.
    Bornes bornes{MaxId(QStringLiteral("materiels")), MaxId(QStringLiteral("medias")),
                  MaxId(QStringLiteral("routines")), MaxId(QStringLiteral("auteurs"))};
    const qint64 avant = Enregistrements();
    // The counts ran on the collection's transaction; it is committed before the import or the
    // tool writes.
    BaseCollection->SQLTransaction1->Commit();
    std::printf("Collection : %lld matériels, documents et routines ; fichier d'échange : %d enregistrements, %.1f Mo\n",
                avant, n, donnees.xml.size() / 1e6);

    Import->show();
    std::vector<double> tImport, tLecture, tSqlite;
    bool correct = true;
    for (int r = 0; r < repetitions; ++r) {
        // Re-activated at each run so the run starts with the scenario's state fresh.
        Scenario::Activer();
        QElapsedTimer c;
        c.start();
        // Queues the path that the file dialog opened by Button3 will answer with, so "Choisir
        // ..." reads the exchange file without a user.
        Scenario::CheminSuivant(echange);
        Import->Button3->click();
        // The reading time is taken from the same clock as the import, so tImport includes it.
        const double lecture = c.nsecsElapsed() / 1e6;
        Import->Button2->click();
        // Lets the window handle the events the import posted before the time is taken.
        QApplication::processEvents();
        tImport.push_back(c.nsecsElapsed() / 1e6);
        tLecture.push_back(lecture);
        const qint64 ajoutes = Enregistrements() - avant;
        BaseCollection->SQLTransaction1->Commit();
        // A run counts as correct only when exactly n records were added and the scenario recorded
        // no dialog.
        correct = correct && ajoutes == n && Scenario::Dialogues().isEmpty();
        // The log is cleared so it does not grow from run to run.
        Import->Memo1->clear();
        Restaurer(bornes);
        // The collection's connection is closed so the sqlite3 tool works on the file alone.
        BaseCollection->SQLite3Connection1->Close();

        const double outil = Banc::OutilSqlite3Script(fichier, script);
        tSqlite.push_back(outil);
        // Reopens the collection to count what the tool added and to delete it.
        ConnecterFichier(fichier);
        const qint64 ajoutesSqlite = Enregistrements() - avant;
        correct = correct && ajoutesSqlite == n && outil >= 0;
        Restaurer(bornes);
        std::printf("  passage %d : import %.0f ms (dont lecture %.0f ms), sqlite3 %.0f ms\n", r + 1, tImport.back(),
                    lecture, tSqlite.back());
        std::fflush(stdout);
    }
    // Medians of the runs; with 900 ms for the import and 700 ms for sqlite3 the ratio is 1.29,
    // under the 1.5 target.
    const double i = Banc::Mediane(tImport), s = Banc::Mediane(tSqlite);
    std::printf("%-48s %12s %12s %8s\n", "opération (médiane)", "Ombrelis (ms)", "sqlite3 (ms)", "rapport");
    std::printf("%-48s %12.0f %12.0f %8.2f\n", "import XML de N enregistrements", i, s, i / s);
    std::printf("  dont lecture du fichier : %.0f ms\n", Banc::Mediane(tLecture));
    if (!correct)
        std::printf("Attention : un passage n'a pas ajouté les %d enregistrements attendus.\n", n);
    std::printf(i <= 1.5 * s ? "L'import reste sous 1,5 fois le temps de sqlite3.\n"
                             : "L'import dépasse 1,5 fois le temps de sqlite3.\n");
    // The connection ConnecterFichier opened at the last run is closed before exit.
    BaseCollection->SQLite3Connection1->Close();
    return 0;
}
