// The equipment and documentation lists, the CSV import and the mass import on a
// generated collection, each timed beside the sqlite3 command-line tool doing the
// same database work on the same file: a list's fill against its SELECT, an
// import against the same INSERT + COMMIT loop. Runs are interleaved and each
// figure is the median.
//   ombrelis_bench_listes FILE [REPETITIONS [listes|imports]]   (FILE from ombrelis_generer FILE 100000)
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/scenario.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_importdemassez.h"
#include "inventory/unit_inventairecomptable.h"
#include "inventory/unit_inventairecomptabledocs.h"
#include "inventory/unit_visualisationacommander.h"
#include "inventory/unit_visualisationconsommables.h"
#include "inventory/unit_visualisationdocsglobales.h"
#include "inventory/unit_visualisationdocspartype.h"
#include "inventory/unit_visualisationdocspretes.h"
#include "inventory/unit_visualisationmateriel.h"
#include "inventory/unit_visualisationmaterielhs.h"
#include "inventory/unit_visualisationmaterielmaintenance.h"
#include "inventory/unit_visualisationmaterielsansroutine.h"
#include "inventory/unit_visualisationmaterielspretes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// As on screen: what the operation left to the event loop is part of it.
double chrono(const std::function<void()>& f)
{
    return Banc::Chrono([&] {
        f();
        QApplication::processEvents();
    });
}

void outilSqlite3(const QString& fichier, const QByteArray& script)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {fichier});
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qFatal("sqlite3 a échoué : %s", p.readAllStandardError().constData());
}

// The same INSERT as the imports, one statement (and so one commit) per record.
QByteArray bouclesInsertion(const QStringList& noms, const QString& dossier)
{
    const QByteArray photo = "X'" + OctetsImage(QStringLiteral("nophoto")).toHex() + "'";
    QByteArray script;
    for (const QString& nom : noms) {
        QString n = nom;
        n.replace(u'\'', QStringLiteral("''"));
        script += "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
                  "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,"
                  "id_auteur,contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (NULL,'"
                  + n.toUtf8() + "','','','0','1','0','0','0','0','0','" + dossier.toUtf8() + n.toUtf8()
                  + ".pdf','','','','',0,0,1,'',0," + photo + ",'1','0','1');\n";
    }
    return script;
}

// The medians of one operation, ours and the tool's.
struct Mesure {
    const char* nom;
    int lignes = 0;
    double ombrelis = 0, reference = 0;
};

void copier(const QString& de, const QString& vers)
{
    if (!QFile::copy(de, vers))
        qFatal("copie impossible vers %s", qPrintable(vers));
}
} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_listes FICHIER [REPETITIONS]\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int repetitions = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);
    const QString partie = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool avecListes = partie != QLatin1String("imports");
    const bool avecImports = partie != QLatin1String("listes");
    QTemporaryDir tmp;
    const QString listes = tmp.filePath(QStringLiteral("listes.omb"));
    copier(source, listes);
    // Every record in every list: flags set, lent, stored, valued.
    outilSqlite3(listes, "UPDATE materiels SET isConsommable='1', isAcommander='1', isHS='1', isMaintenance='1', "
                    "id_pret=1+id%200, valeur_achat='19,99';\n"
                    "UPDATE medias SET id_pret=1+id%200, id_rangement=1+id%200, valeur_achat='9.5';\n");

    Banc::DemarrerSur(listes);
    Scenario::Activer();

    std::vector<Mesure> mesures;
    bool ok = true;
    const auto afficher = [&](const Mesure& m, double limite) {
        const double t = m.ombrelis, s = m.reference;
        std::printf("%-44s %8d %12.1f %12.1f %8.2f\n", m.nom, m.lignes, t, s, t / s);
        ok = ok && t <= limite * s;
    };
    std::printf("%-44s %8s %12s %12s %8s\n", "opération", "lignes", "Ombrelis (ms)", "sqlite3 (ms)", "rapport");

    struct Liste {
        const char* nom;
        ListeFiltree* fenetre;
        QString select;
    };
    Visualisationdocspartype->ComboBox1->setCurrentIndex(0);
    const QList<Liste> liste = {
        {"visualisation par rangement", VisualisationMateriel, QStringLiteral("SELECT id,nom,designation,id_rangement from materiels ORDER By nom")},
        {"consommables", Visualisationconsommables, QStringLiteral("SELECT id,nom,designation,quantite,valeur_achat from materiels WHERE IsConsommable='1' ORDER By nom")},
        {"matériels à commander", VisualisationAcommander, QStringLiteral("SELECT id,nom,designation,isConsommable,quantite from materiels WHERE IsACommander='1' ORDER By nom")},
        {"matériels prêtés", Visualisationmaterielspretes, QStringLiteral("SELECT id,nom,designation,id_pret from materiels WHERE id_pret>0  ORDER By nom")},
        {"matériels sans routine (10 000 au plus)", Visualisationmaterielsansroutine, QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE id NOT IN (SELECT id_materiel FROM lnk_materiels WHERE id_materiel IS NOT NULL) ORDER By nom LIMIT 10000")},
        {"matériels hors service", Visualisationmaterielhs, QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isHS='1' ORDER By nom")},
        {"matériels en maintenance", Visualisationmaterielmaintenance, QStringLiteral("SELECT id,nom,designation,id_rangement FROM materiels WHERE isMaintenance='1' ORDER By nom")},
        {"documentations prêtées", Visualisationdocspretes, QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,contacts.nom as nom_pret from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN contacts ON contacts.id=medias.id_pret WHERE medias.id_pret>0 ORDER By medias.nom")},
        {"liste globale des documents", Visualisationglobaledocs, QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,rangement.nom as nom_rangement,rangement.description as description from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement ORDER By medias.nom")},
        {"documents par type (livres)", Visualisationdocspartype, QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,rangement.nom as nom_rangement,rangement.description as description from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement WHERE medias.isLivre='1' ORDER By medias.nom")},
        {"inventaire comptable du matériel", Inventairecomptable, QStringLiteral("SELECT id,nom,designation,valeur_achat from materiels ORDER By nom")},
        {"inventaire comptable des documents", Inventairecomptabledocs, QStringLiteral("SELECT medias.id as id,medias.nom as nom,medias.valeur_achat as valeur_achat,auteurs.nom as nom_auteur,rangement.nom as nom_rangement from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement ORDER By medias.nom")},
    };
    for (const Liste& l : avecListes ? liste : QList<Liste>()) {
        const std::vector<double> t = Banc::Alterner(repetitions, {
            [&] { return chrono([&] { l.fenetre->RemplirGrille(); }); },
            [&] { return chrono([&] { outilSqlite3(listes, l.select.toUtf8() + ";\n"); }); },
        });
        const Mesure m{l.nom, l.fenetre->StringGrid1->RowCount() - 1, t[0], t[1]};
        afficher(m, 1.5);
    }
    BaseCollection->SQLite3Connection1->Close();

    // Imports: 10,000 records into a collection of 100,000, each run on a fresh
    // copy of the generated file, ours and the INSERT + COMMIT loop in turn.
    const int n = 10000;
    QStringList titres;
    QByteArray csv;
    for (int i = 1; i <= n; ++i) {
        titres << QStringLiteral("Import %1").arg(i);
        csv += QStringLiteral("Auteur %1;Import %2;;fichier;%3Import %2.pdf\r\n")
                   .arg(1 + i % 20).arg(i).arg(tmp.path() + u'/').toUtf8();
    }
    const QString fichierCSV = tmp.filePath(QStringLiteral("import.csv"));
    {
        QFile f(fichierCSV);
        f.open(QIODevice::WriteOnly);
        f.write(csv);
    }
    const QString dossierMasse = tmp.filePath(QStringLiteral("masse"));
    QDir().mkpath(dossierMasse);
    QStringList titresMasse;
    for (int i = 1; i <= n; ++i) {
        QFile f(QDir(dossierMasse).filePath(QStringLiteral("Auteur %1 - Masse %2.pdf").arg(1 + i % 20).arg(i)));
        f.open(QIODevice::WriteOnly);
        titresMasse << QStringLiteral("Masse %1").arg(i);
    }

    // Each run starts from the same 100,000 records: what a run created is deleted
    // before the next one (outside the timing).
    const QByteArray remise = "DELETE FROM medias WHERE iSimport=1; DELETE FROM auteurs WHERE id>200;\n";
    const auto ouvrir = [&] {
        BaseCollection->FichierCollection = listes;
        ConnecterFichier(listes);
    };
    // Checks that an import created every record, then closes the file.
    const auto fermer = [&](const char* quoi) {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS nb FROM medias WHERE iSimport=1"));
        q.Open();
        const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
        q.Close();
        if (nb < n)
            qFatal("%s : %lld enregistrements créés sur %d", quoi, nb, n);
        BaseCollection->SQLite3Connection1->Close();
        outilSqlite3(listes, remise);
    };

    // Each side in turn: our CSV import, the tool's loop, our mass import, the tool's loop.
    const std::vector<double> t = Banc::Alterner(avecImports ? repetitions : 0, {
        [&] {
            ouvrir();
            ImportCSV->Edit1->setText(fichierCSV);
            ImportCSV->CheckBox1->setChecked(true);
            const double d = chrono([&] { ImportCSV->Button3Click(); });
            fermer("import CSV");
            return d;
        },
        [&] {
            const double d = chrono([&] { outilSqlite3(listes, bouclesInsertion(titres, QString())); });
            outilSqlite3(listes, remise);
            return d;
        },
        [&] {
            ouvrir();
            Importdemasse->Edit1->setText(dossierMasse);
            const double d = chrono([&] { Importdemasse->Button3Click(); });
            fermer("import de masse");
            return d;
        },
        [&] {
            const double d = chrono([&] { outilSqlite3(listes, bouclesInsertion(titresMasse, QString())); });
            outilSqlite3(listes, remise);
            return d;
        },
    });
    const Mesure csvImport{"import CSV de 10 000 documents", n, t[0], t[1]};
    const Mesure masse{"import de masse de 10 000 fichiers", n, t[2], t[3]};
    if (avecImports) {
        afficher(csvImport, 1.2);
        afficher(masse, 1.2);
    }

    std::printf(ok ? "Les listes restent sous 1,5 fois et les imports sous 1,2 fois le temps de sqlite3.\n"
                   : "Au moins une opération dépasse sa limite.\n");
    return 0;
}
