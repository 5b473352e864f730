// Writes a large collection through the program's own schema, for the benchmarks:
//   ombrelis_generer FILE [N]   (N records of each kind, 100000 by default)
#include "collection/schema.h"
#include "common/basedonnees.h"
#include "common/images.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_generer FICHIER [N]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    const int n = argc > 2 ? std::atoi(argv[2]) : 100000;
    QFile::remove(fichier);
    QElapsedTimer chrono;
    chrono.start();

    ConnexionSql c(QStringLiteral("generation"));
    c.SetDatabaseName(fichier);
    c.Open();
    c.ExecuteDirect(kCreationOmbredb);
    c.ExecuteDirect(QStringLiteral("INSERT INTO ombredb (nomdb, databaseversion) VALUES ('Banc d''essai', 8)"));
    for (const TableSchema& t : TablesSchema()) {
        c.ExecuteDirect(t.creation);
        for (const QString& i : t.index)
            c.ExecuteDirect(i);
    }
    for (const QString& m : InsertionsMoteurs())
        c.ExecuteDirect(m);
    c.Commit();

    const QByteArray photo = OctetsImage(QStringLiteral("nophoto"));
    QRandomGenerator rng(1234);
    static const char* const mots[] = {"Anneaux", "Corde", "Foulard", "Carte", "Pièce", "Boîte", "Chapeau",
                                       "Baguette", "Éventail", "Dé", "Miroir", "Valise", "Tube", "Gobelet"};
    const auto nom = [&](int i) {
        return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(mots[rng.bounded(14)]),
                                              QString::fromUtf8(mots[rng.bounded(14)]))
            .arg(i);
    };

    RequeteSql q(&c);
    for (int i = 1; i <= 200; ++i) {
        q.SetSQL(QStringLiteral("INSERT INTO categorie (nom) VALUES (:nom)"));
        q.ParamTexte(QStringLiteral(":nom"), QStringLiteral("Balise %1").arg(i));
        q.ExecSQL();
        q.SetSQL(QStringLiteral("INSERT INTO auteurs (nom) VALUES (:nom)"));
        q.ParamTexte(QStringLiteral(":nom"), QStringLiteral("Auteur %1").arg(i));
        q.ExecSQL();
        q.SetSQL(QStringLiteral("INSERT INTO rangement (nom, description) VALUES (:nom, '')"));
        q.ParamTexte(QStringLiteral(":nom"), QStringLiteral("Rangement %1").arg(i));
        q.ExecSQL();
    }
    for (int i = 1; i <= n; ++i) {
        q.SetSQL(QStringLiteral("INSERT INTO materiels (nom, visuel, designation, isAcommander, isHS, isMaintenance, "
                                "isConsommable, quantite, url, date_achat, valeur_achat, id_fournisseur, id_rangement, "
                                "description, id_pret, iSimport) VALUES (:nom, :visuel, :designation, '0', '0', '0', "
                                "'0', :quantite, '', '', '12,50', 0, :rangement, :description, 0, 0)"));
        q.ParamTexte(QStringLiteral(":nom"), nom(i));
        q.ParamBlob(QStringLiteral(":visuel"), photo);
        q.ParamTexte(QStringLiteral(":designation"), QStringLiteral("Désignation %1").arg(i));
        q.ParamTexte(QStringLiteral(":quantite"), QString::number(rng.bounded(50)));
        q.ParamEntier(QStringLiteral(":rangement"), 1 + rng.bounded(200));
        q.ParamTexte(QStringLiteral(":description"), QStringLiteral("Description du matériel %1").arg(i));
        q.ExecSQL();
        q.SetSQL(QStringLiteral("INSERT INTO medias (nom, visuel, description, isLivre, id_auteur, iSimport) "
                                "VALUES (:nom, :visuel, :description, '1', :auteur, 0)"));
        q.ParamTexte(QStringLiteral(":nom"), nom(i));
        q.ParamBlob(QStringLiteral(":visuel"), photo);
        q.ParamTexte(QStringLiteral(":description"), QStringLiteral("Livre %1").arg(i));
        q.ParamEntier(QStringLiteral(":auteur"), 1 + rng.bounded(200));
        q.ExecSQL();
        q.SetSQL(QStringLiteral("INSERT INTO routines (nom, id_createur, visuel, isMaitrise, duree, evaluation, "
                                "difficulte, iSimport) VALUES (:nom, :createur, :visuel, '1', '00:05:00', 5, 5, 0)"));
        q.ParamTexte(QStringLiteral(":nom"), nom(i));
        q.ParamEntier(QStringLiteral(":createur"), 1 + rng.bounded(200));
        q.ParamBlob(QStringLiteral(":visuel"), photo);
        q.ExecSQL();
        q.SetSQL(QStringLiteral("INSERT INTO contacts (nom, ville, pays, email, isArtiste, isProspection, isClient, "
                                "isAdministration) VALUES (:nom, 'Lyon', 'France', :email, '0', '1', '0', '0')"));
        q.ParamTexte(QStringLiteral(":nom"), QStringLiteral("Contact %1").arg(i));
        q.ParamTexte(QStringLiteral(":email"), QStringLiteral("contact%1@exemple.fr").arg(i));
        q.ExecSQL();
        for (int dest = 1; dest <= 3; ++dest) {
            q.SetSQL(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (:c, :d, :i)"));
            q.ParamEntier(QStringLiteral(":c"), 1 + rng.bounded(200));
            q.ParamEntier(QStringLiteral(":d"), dest);
            q.ParamEntier(QStringLiteral(":i"), i);
            q.ExecSQL();
        }
        if (i % 10000 == 0)
            c.Commit();
    }
    c.Commit();
    q.Close();
    c.Close();
    std::printf("%s : %d enregistrements de chaque sorte en %.1f s\n", qPrintable(fichier), n,
                chrono.elapsed() / 1000.0);
    return 0;
}
