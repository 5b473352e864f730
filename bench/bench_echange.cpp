// The XML exchange file both ways on a generated collection, with and without
// pictures: the export through its window beside a floor that reads the same
// rows with SQLite's C API in this process, Base64-encodes the pictures, takes
// their MD5 and writes as many bytes; then the import of that file into an empty
// collection through the import window ("Choisir ..." then "Importer") beside
// the sqlite3 tool inserting the same rows from the collection into another
// empty one. Each side's peak memory above the idle program is measured too.
//   ombrelis_bench_echange COLLECTION [REPETITIONS [FOLDER [IMAGES]]]
// FOLDER receives the exchange files and the empty collections (a temporary
// folder by default) and is emptied afterwards; IMAGES is "avec", "sans" or
// "les deux" (the default). The collection itself is only read.
#include "collectionvide.h"
#include "mesures.h"
#include "programme.h"

#include "common/basedonnees.h"
#include "common/images.h"
#include "common/scenario.h"
#include "exchange/unit_export.h"
#include "exchange/unit_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The highest resident memory of this process since the last reset, in kB.
long PicKo() { return Banc::StatutMemoireKo("VmHWM:"); }

// The peak starts again from the memory in use now.
void RemettrePic()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// `f` timed, with the peak of resident memory it reached above what was in use before it.
struct Mesure {
    double ms = 0;
    long picKo = 0;
};
Mesure Mesurer(const std::function<void()>& f)
{
    RemettrePic();
    const long avant = Banc::RssKo();
    const double ms = Banc::Chrono(f);
    return {ms, PicKo() - avant};
}


// The floor of the export: the same rows read in this process, every column as
// text but the picture, which is read, Base64-encoded and its MD5 taken only when
// pictures are exported, all of it written, then as many more bytes as
// the program's file holds beyond it.
double PlancherExport(sqlite3* db, bool images, const QString& sortie, qint64 octetsFichier)
{
    return Banc::Chrono([&] {
        QFile f(sortie);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray tampon;
        qint64 ecrits = 0;
        const auto ecrire = [&](const char* d, qsizetype n) {
            tampon.append(d, n);
            if (tampon.size() >= kTamponExportXML) {
                ecrits += f.write(tampon);
                tampon.resize(0);
            }
        };
        for (const QString& instruction : InstructionsExportXML()) {
            const QByteArray sql = instruction.toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                return;
            const int colonnes = sqlite3_column_count(st);
            int visuel = -1;
            for (int c = 0; c < colonnes; ++c)
                if (std::strcmp(sqlite3_column_name(st, c), "visuel") == 0)
                    visuel = c;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < colonnes; ++c) {
                    if (c == visuel) {
                        // Without pictures, the picture is not read at all.
                        if (!images)
                            continue;
                        const void* blob = sqlite3_column_blob(st, c);
                        const int n = sqlite3_column_bytes(st, c);
                        if (n == 0)
                            continue;
                        const QByteArray base64 =
                            QByteArray::fromRawData(static_cast<const char*>(blob), n).toBase64();
                        const QByteArray somme = QCryptographicHash::hash(base64, QCryptographicHash::Md5).toHex();
                        ecrire(base64.constData(), base64.size());
                        ecrire(somme.constData(), somme.size());
                        continue;
                    }
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    if (t)
                        ecrire(t, sqlite3_column_bytes(st, c));
                }
            }
            sqlite3_finalize(st);
        }
        ecrits += f.write(tampon);
        const QByteArray zeros(kTamponExportXML, '\0');
        while (ecrits < octetsFichier)
            ecrits += f.write(zeros.constData(), std::min<qint64>(zeros.size(), octetsFichier - ecrits));
        f.close();
    });
}

// An empty collection as the program creates one.
bool CreerCollectionVide(const QString& fichier)
{
    QFile::remove(fichier);
    try {
        ConnexionSql c(QStringLiteral("banc-vide"));
        c.SetDatabaseName(fichier);
        c.Open(ModeOuverture::Creation);
        Banc::CreerSchema(c, QStringLiteral("Vide"));
        c.Commit();
        c.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "collection vide : %s\n", e.what());
        return false;
    }
    return true;
}

// The tool's inserts: the rows of the collection `source` into the open file, as
// the import writes them (the placeholder picture when pictures are not
// carried), authors created first, one commit per section.
QByteArray ScriptOutil(const QString& source, bool images)
{
    const QByteArray photo = images ? QByteArray() : OctetsImage(QStringLiteral("nophoto")).toHex();
    const QByteArray visuel = images ? "x.visuel" : "(SELECT b FROM temp.photo)";
    QByteArray s = "ATTACH '" + source.toUtf8().replace("'", "''") + "' AS s;\n";
    if (!images)
        s += "CREATE TEMP TABLE photo(b);\nINSERT INTO temp.photo VALUES (X'" + photo + "');\n";
    s += "BEGIN;\nINSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,"
         "date_achat,valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel,isImport) SELECT nom,"
         "designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,valeur_achat,0,0,"
         "description,0,url," + visuel + ",'1' FROM s.materiels x ORDER BY nom;\nCOMMIT;\n";
    s += "BEGIN;\nINSERT INTO auteurs (nom) SELECT DISTINCT a.nom FROM s.auteurs a WHERE a.id IN "
         "(SELECT id_auteur FROM s.medias);\n"
         "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo,isNotice,"
         "nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,contenu,"
         "id_pret,visuel,isFichier,isNotes,iSimport) SELECT NULL,x.nom,x.description,x.commentaire,x.isLivre,"
         "x.isEbook,x.isDVD,x.isStreaming,x.isK7,x.isVideo,x.isNotice,x.nom_fichier,x.url,x.date_achat,"
         "x.valeur_achat,x.annee_publication,0,0,COALESCE((SELECT id FROM main.auteurs m WHERE m.nom=a.nom),0),"
         "x.contenu,0," + visuel + ",x.isFichier,x.isNotes,'1' FROM s.medias x LEFT JOIN s.auteurs a ON "
         "a.id=x.id_auteur ORDER BY x.nom;\nCOMMIT;\n";
    s += "BEGIN;\nINSERT INTO auteurs (nom) SELECT DISTINCT a.nom FROM s.auteurs a WHERE a.id IN "
         "(SELECT id_createur FROM s.routines) AND a.nom NOT IN (SELECT nom FROM main.auteurs);\n"
         "INSERT INTO routines (id,nom,id_createur,visuel,isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,"
         "description,preparation,modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,evaluation,"
         "difficulte,isImport) SELECT NULL,x.nom,COALESCE((SELECT id FROM main.auteurs m WHERE m.nom=a.nom),0),"
         + visuel + ",x.isMaitrise,x.isAtravailler,x.isIdee,x.isAbandon,x.isCulture,x.description,x.preparation,"
         "x.modus,x.remarques,x.fiche_technique,x.bande_son,x.nom_fichier,x.url,x.duree,x.evaluation,x.difficulte,"
         "'1' FROM s.routines x LEFT JOIN s.auteurs a ON a.id=x.id_createur ORDER BY x.nom;\nCOMMIT;\n";
    return s;
}

qint64 Compter(const QString& fichier)
{
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT COUNT(*) FROM materiels)+(SELECT COUNT(*) FROM medias)"
                               "+(SELECT COUNT(*) FROM routines)",
                               -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

void Exporter(const QString& fichier, bool images)
{
    Scenario::Activer();
    Export->CheckBox1->setChecked(true);
    Export->CheckBox2->setChecked(true);
    Export->CheckBox3->setChecked(true);
    Export->CheckBox4->setChecked(images);
    Scenario::CheminSuivant(fichier);
    Export->Button3->click();
    Export->Button2->click();
}

bool Importer(const QString& fichier)
{
    Scenario::Activer();
    Import->CheckBox1->setChecked(true);
    Import->CheckBox2->setChecked(true);
    Import->CheckBox3->setChecked(true);
    Scenario::CheminSuivant(fichier);
    Import->Button3->click();
    Import->Button2->click();
    QApplication::processEvents();
    const bool ok = Scenario::Dialogues().isEmpty()
        && Import->Memo1->toPlainText().endsWith(QStringLiteral("--------- FIN DE L'IMPORTATION ---------"));
    Import->Memo1->clear();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_echange COLLECTION [REPETITIONS [DOSSIER [avec|sans]]]\n");
        return 0;
    }
    const QString collection = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int repetitions = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    QTemporaryDir temporaire;
    const QString dossier = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporaire.path();
    const QString choix = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    QDir().mkpath(dossier);
    const QString echange = QDir(dossier).filePath(QStringLiteral("banc-echange.xml"));
    const QString plancher = QDir(dossier).filePath(QStringLiteral("banc-plancher.bin"));
    const QString cibleProgramme = QDir(dossier).filePath(QStringLiteral("banc-import.omb"));
    const QString cibleOutil = QDir(dossier).filePath(QStringLiteral("banc-outil.omb"));
    const QString script = QDir(dossier).filePath(QStringLiteral("banc-outil.sql"));

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(collection.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "ouverture impossible : %s\n", qPrintable(collection));
        return 0;
    }
    const qint64 enregistrements = Compter(collection);
    Banc::DemarrerSur(collection);
    std::printf("Collection %s : %lld matériels, documents et routines ; %d passage(s)\n",
                qPrintable(QFileInfo(collection).fileName()), enregistrements, repetitions);
    std::printf("%-22s %10s %10s %10s %7s %11s %10s %10s %7s %11s\n", "", "fichier Mo", "export ms", "plancher",
                "rapport", "pic Mo", "import ms", "sqlite3", "rapport", "pic Mo");
    std::fflush(stdout);

    for (const bool images : {false, true}) {
        if ((choix == QLatin1String("avec") && !images) || (choix == QLatin1String("sans") && images))
            continue;
        // Export: program and floor in turn.
        std::vector<double> tExport, tPlancher;
        long picExport = 0;
        qint64 taille = 0;
        QElapsedTimer etape;
        etape.start();
        for (int r = 0; r < repetitions; ++r) {
            QFile::remove(echange);
            const Mesure m = Mesurer([&] { Exporter(echange, images); });
            tExport.push_back(m.ms);
            picExport = std::max(picExport, m.picKo);
            taille = QFileInfo(echange).size();
            tPlancher.push_back(PlancherExport(db, images, plancher, taille));
            QFile::remove(plancher);
        }
        const double dureeExport = etape.elapsed() / 1000.0;

        // Import of that file into an empty collection: program and tool in turn.
        BaseCollection->SQLTransaction1->Commit();
        BaseCollection->SQLite3Connection1->Close();
        {
            QFile f(script);
            f.open(QIODevice::WriteOnly);
            f.write(ScriptOutil(collection, images));
        }
        std::vector<double> tImport, tOutil;
        long picImport = 0;
        bool correct = true;
        etape.restart();
        for (int r = 0; r < repetitions; ++r) {
            CreerCollectionVide(cibleProgramme);
            ConnecterFichier(cibleProgramme);
            bool ok = false;
            const Mesure m = Mesurer([&] { ok = Importer(echange); });
            BaseCollection->SQLite3Connection1->Close();
            tImport.push_back(m.ms);
            picImport = std::max(picImport, m.picKo);
            correct = correct && ok && Compter(cibleProgramme) == enregistrements;
            QFile::remove(cibleProgramme);

            CreerCollectionVide(cibleOutil);
            tOutil.push_back(Banc::OutilSqlite3Script(cibleOutil, script));
            correct = correct && tOutil.back() >= 0 && Compter(cibleOutil) == enregistrements;
            QFile::remove(cibleOutil);
        }
        const double dureeImport = etape.elapsed() / 1000.0;
        QFile::remove(echange);
        QFile::remove(script);
        ConnecterFichier(collection);

        const double e = Banc::Mediane(tExport), p = Banc::Mediane(tPlancher);
        const double i = Banc::Mediane(tImport), o = Banc::Mediane(tOutil);
        std::printf("%-22s %10.1f %10.0f %10.0f %7.2f %+11.1f %10.0f %10.0f %7.2f %+11.1f\n",
                    images ? "avec images" : "sans images", taille / 1e6, e, p, e / p, picExport / 1024.0, i, o,
                    i / o, picImport / 1024.0);
        std::printf("  export %s 1,5 fois le plancher, import %s 1,5 fois sqlite3 ; mémoire %s 100 Mo ; "
                    "étapes : export %.0f s, import %.0f s%s\n",
                    e <= 1.5 * p ? "sous" : "AU-DELÀ DE", i <= 1.5 * o ? "sous" : "au-delà de",
                    picExport <= 100 * 1024 && picImport <= 100 * 1024 ? "sous" : "AU-DELÀ DE", dureeExport,
                    dureeImport, correct ? "" : " ; ATTENTION : un import n'a pas recréé tous les enregistrements");
        std::fflush(stdout);
    }
    BaseCollection->SQLite3Connection1->Close();
    sqlite3_close(db);
    return 0;
}
