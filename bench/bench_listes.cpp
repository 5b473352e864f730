// The equipment and documentation lists, the CSV import and the mass import on a
// generated collection. Each list is opened as from the menu (its show fills it)
// and painted, timed beside the in-process floor (the statements it sent,
// replayed in this process, every column read) and the sqlite3 command-line tool
// running them on the same file; each import beside the tool running the same
// INSERT + COMMIT loop. Runs are interleaved and each figure is the median.
//   ombrelis_bench_listes FILE [REPETITIONS [listes|imports]]   (FILE from ombrelis_generer;
//   the lists and imports work on a copy of it)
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
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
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

void ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        qFatal("écriture impossible : %s", qPrintable(fichier));
}

// The tool running the script file `script` on `fichier`: its time in ms. A tool
// missing or failing leaves no figure to compare with: the bench stops.
double outil(const QString& fichier, const QString& script)
{
    const double ms = Banc::OutilSqlite3Script(fichier, script);
    if (ms < 0)
        qFatal("sqlite3 a échoué sur %s", qPrintable(script));
    return ms;
}

// The same INSERT as the imports, one statement (and so one commit) per record.
QByteArray bouclesInsertion(const QStringList& noms, const QString& dossier)
{
    const QByteArray photo = "X'" + OctetsImage(QStringLiteral("nophoto")).toHex() + "'";
    QByteArray script = ".bail on\n";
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
    QString source;
    int repetitions = 0;
    if (!Banc::Arguments(argc, argv, "ombrelis_bench_listes FICHIER [REPETITIONS [listes|imports]]", source,
                         repetitions, 5))
        return 2;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString partie = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool avecListes = partie != QLatin1String("imports");
    const bool avecImports = partie != QLatin1String("listes");
    QTemporaryDir tmp;
    const QString listes = tmp.filePath(QStringLiteral("listes.omb"));
    copier(source, listes);
    // Every record in every list: flags set, lent, stored, valued.
    const QString remplissage = tmp.filePath(QStringLiteral("remplissage.sql"));
    ecrire(remplissage, ".bail on\n"
                        "UPDATE materiels SET isConsommable='1', isAcommander='1', isHS='1', isMaintenance='1', "
                        "id_pret=1+id%200, valeur_achat='19,99';\n"
                        "UPDATE medias SET id_pret=1+id%200, id_rangement=1+id%200, valeur_achat='9.5';\n");
    outil(listes, remplissage);

    Banc::DemarrerSur(listes);
    Scenario::Activer();

    bool ok = true;
    std::printf("Listes ouvertes et peintes, imports ; médiane de %d passages alternés.\n", repetitions);
    Banc::EnTete();

    struct Liste {
        const char* nom;
        ListeFiltree* fenetre;
    };
    Visualisationdocspartype->ComboBox1->setCurrentIndex(0);
    const QList<Liste> liste = {
        {"visualisation par rangement", VisualisationMateriel},
        {"consommables", Visualisationconsommables},
        {"matériels à commander", VisualisationAcommander},
        {"matériels prêtés", Visualisationmaterielspretes},
        {"matériels sans routine (10 000 au plus)", Visualisationmaterielsansroutine},
        {"matériels hors service", Visualisationmaterielhs},
        {"matériels en maintenance", Visualisationmaterielmaintenance},
        {"documentations prêtées", Visualisationdocspretes},
        {"liste globale des documents", Visualisationglobaledocs},
        {"documents par type (livres)", Visualisationdocspartype},
        {"inventaire comptable du matériel", Inventairecomptable},
        {"inventaire comptable des documents", Inventairecomptabledocs},
    };
    if (avecListes) {
        Banc::Plancher plancher;
        if (!plancher.Ouvrir(listes))
            return 2;
        const QString script = tmp.filePath(QStringLiteral("envoyees.sql"));
        for (const Liste& l : liste) {
            long n = 0;
            const Banc::Resultat r = Banc::ComparerEnvoyees(plancher, listes, script, [&] {
                Banc::Montrer(l.fenetre);
                n = l.fenetre->StringGrid1->RowCount() - 1;
            }, repetitions, [&] { Banc::Cacher(l.fenetre); });
            Banc::Ligne(l.nom, n, r, 1.5);
            ok = ok && r.programme <= 1.5 * r.plancher;
        }
    }
    BaseCollection->SQLite3Connection1->Close();

    // Imports: 10,000 records into the generated collection, ours and the tool's
    // INSERT + COMMIT loop in turn.
    const int n = 10000;
    QStringList titres;
    QByteArray csv;
    for (int i = 1; i <= n; ++i) {
        titres << QStringLiteral("Import %1").arg(i);
        csv += QStringLiteral("Auteur %1;Import %2;;fichier;%3Import %2.pdf\r\n")
                   .arg(1 + i % 20).arg(i).arg(tmp.path() + u'/').toUtf8();
    }
    const QString fichierCSV = tmp.filePath(QStringLiteral("import.csv"));
    ecrire(fichierCSV, csv);
    const QString dossierMasse = tmp.filePath(QStringLiteral("masse"));
    QDir().mkpath(dossierMasse);
    QStringList titresMasse;
    for (int i = 1; i <= n; ++i) {
        ecrire(QDir(dossierMasse).filePath(QStringLiteral("Auteur %1 - Masse %2.pdf").arg(1 + i % 20).arg(i)), {});
        titresMasse << QStringLiteral("Masse %1").arg(i);
    }
    const QString boucleCSV = tmp.filePath(QStringLiteral("boucle_csv.sql"));
    const QString boucleMasse = tmp.filePath(QStringLiteral("boucle_masse.sql"));
    if (avecImports) {
        ecrire(boucleCSV, bouclesInsertion(titres, QString()));
        ecrire(boucleMasse, bouclesInsertion(titresMasse, QString()));
    }

    // Each run starts from the same records: what a run created is deleted
    // before the next one (outside the timing).
    const QString remise = tmp.filePath(QStringLiteral("remise.sql"));
    ecrire(remise, ".bail on\nDELETE FROM medias WHERE iSimport=1; DELETE FROM auteurs WHERE id>200;\n");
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
        outil(listes, remise);
    };
    const auto boucle = [&](const QString& script) {
        const double d = outil(listes, script);
        outil(listes, remise);
        return d;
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
        [&] { return boucle(boucleCSV); },
        [&] {
            ouvrir();
            Importdemasse->Edit1->setText(dossierMasse);
            const double d = chrono([&] { Importdemasse->Button3Click(); });
            fermer("import de masse");
            return d;
        },
        [&] { return boucle(boucleMasse); },
    });
    if (avecImports) {
        const Banc::Resultat csvImport{t[0], 0, t[1]};
        const Banc::Resultat masse{t[2], 0, t[3]};
        Banc::LigneEcriture("import CSV de 10 000 documents", n, csvImport, 1.2);
        Banc::LigneEcriture("import de masse de 10 000 fichiers", n, masse, 1.2);
        ok = ok && csvImport.programme <= 1.2 * csvImport.outil && masse.programme <= 1.2 * masse.outil;
    }

    std::printf(ok ? "Les listes restent sous 1,5 fois leur plancher et les imports sous 1,2 fois le temps de "
                     "sqlite3.\n"
                   : "Au moins une opération dépasse sa limite.\n");
    return 0;
}
