// The search windows on a generated collection: each search run from its
// window as the user runs it (results in the grid, painted), beside the sqlite3
// command-line tool running the same statements on the same file: the search's
// own statement(s), then the look-up of each hit's name and author, as the
// window sends them (runs interleaved, medians).
//   ombrelis_bench_recherches FILE [REPETITIONS] [FILTRE]
// FILTRE keeps only the searches whose name holds it.
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "common/grille.h"
#include "search/unit_rechercheavancee.h"
#include "search/unit_recherchemotscles.h"
#include "search/unit_rechercheparauteur.h"
#include "search/unit_rechercheparbalise.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Every row of `sql`, each column as text, on the bench's own connection.
QList<QStringList> Lire(sqlite3* db, const QString& sql)
{
    QList<QStringList> lignes;
    sqlite3_stmt* st = nullptr;
    const QByteArray texte = sql.toUtf8();
    // A statement that fails to prepare is reported on stderr and yields an empty list, so the
    // script built from it gets no rows and no look-ups.
    if (sqlite3_prepare_v2(db, texte.constData(), int(texte.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return lignes;
    }
    // The column count is read once, so every row holds that many entries; a NULL column comes
    // back as a null pointer and reads as an empty string, which callers turn into 0 with
    // toLongLong().
    const int colonnes = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList l;
        for (int c = 0; c < colonnes; ++c)
            l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        lignes << l;
    }
    sqlite3_finalize(st);
    return lignes;
}

// Quotes a value as an SQL literal, doubling each inner quote: N'importe becomes 'N''importe'.
QString Litteral(const QString& texte) { return QLatin1Char('\'') + QString(texte).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The look-up statements the window sends for one hit of kind `dest` (1
// equipment, 2 documentation, 3 routine): its name, then its author if it has one.
QString LookUps(sqlite3* db, const QString& id, int dest)
{
    // Indexed by `dest`; entry 0 is empty and never used because of the bound check below.
    static const char* const kSql[] = {"", "SELECT nom from materiels WHERE id=", "SELECT nom,id_auteur from medias WHERE id=",
                                       "SELECT nom,id_createur as id_auteur from routines WHERE id="};
    if (dest < 1 || dest > 3)
        return QString();
    const QString sql = QString::fromLatin1(kSql[dest]) + id;
    QString script = sql + QStringLiteral(";\n");
    // Only documentation and routines have an author column. Their name statement is run here, on
    // the read-only connection, to learn the author id, and the author look-up is added only when
    // that id is above 0. A document with id_auteur 0 adds one statement, not two.
    if (dest > 1) {
        const auto l = Lire(db, sql);
        if (!l.isEmpty() && l.first().value(1).toLongLong() > 0)
            script += QStringLiteral("SELECT nom FROM auteurs WHERE id=") + l.first().value(1) + QStringLiteral(";\n");
    }
    return script;
}

QString ScriptBalises(sqlite3* db)
{
    // Each row of the window's links statement gives a hit's id in column 0 and its kind in column
    // 1, and each row adds that hit's look-ups after the links statement itself.
    const QString liens = Rechercheparbalise->InstructionLiens();
    QString script = liens + QStringLiteral(";\n");
    for (const QStringList& l : Lire(db, liens))
        script += LookUps(db, l.value(0), l.value(1).toInt());
    return script;
}

QString ScriptMotsCles(sqlite3* db)
{
    QString script;
    // The window's four pass statements are used in order. Only the rows of passes 1 and 2 have
    // their third column looked up as an author id. Keyword rows start at 1 because row 0 of the
    // grid is its header.
    for (int passe = 0; passe < 4; ++passe) {
        QString sql = Recherchemotscles->InstructionPasse(passe);
        // The keywords in place of their parameters, the highest number first so
        // that ":clausewhere1" does not take the front of ":clausewhere12".
        for (int k = Recherchemotscles->StringGrid1->RowCount() - 1; k >= 1; --k)
            sql.replace(QStringLiteral(":clausewhere") + QString::number(k),
                        Litteral(QLatin1Char('%') + Recherchemotscles->StringGrid1->Cells(1, k) + QLatin1Char('%')));
        script += sql + QStringLiteral(";\n");
        if (passe == 1 || passe == 2)
            for (const QStringList& l : Lire(db, sql))
                if (l.value(2).toLongLong() > 0)
                    script += QStringLiteral("SELECT nom FROM auteurs WHERE id=") + l.value(2) + QStringLiteral(";\n");
    }
    return script;
}

QString ScriptAvancee(sqlite3*)
{
    QString script;
    // The advanced search sends only its own statements, so no look-up is added and the connection
    // goes unused.
    for (const auto& instruction : Rechercheavancee->Instructions()) {
        QString sql = instruction.sql;
        // Longest names first, so that ":valeur1" does not take the front of ":valeur12".
        auto valeurs = instruction.valeurs;
        std::sort(valeurs.begin(), valeurs.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        for (const auto& [nom, valeur] : valeurs)
            sql.replace(nom, Litteral(valeur));
        script += sql + QStringLiteral(";\n");
    }
    return script;
}

// The author search's two statements, as the window sends them.
QString ScriptAuteur(sqlite3*)
{
    // IdAuteur is set by the case's preparer, so this script is only right when it is built after
    // that preparer has run, as main does.
    const QString id = QString::number(Rechercheparauteur->IdAuteur);
    return QStringLiteral("SELECT id,nom from medias WHERE id_auteur=") + id
           + QStringLiteral(";\nSELECT id,nom from routines WHERE id_createur=") + id + QStringLiteral(";\n");
}

// Fills a window's criteria grid from row 1, keeping row 0 as the header. The row count is the
// number of rows plus one, and row 1 is selected.
void Choisir(GrilleTexte* g, const QList<QStringList>& lignes)
{
    g->Vider();
    g->SetRowCount(int(lignes.size()) + 1);
    for (int r = 0; r < lignes.size(); ++r)
        for (int c = 0; c < lignes[r].size(); ++c)
            g->SetCells(c, r + 1, lignes[r][c]);
    g->SetRow(1);
}

// One search to time. `script` reads its criteria back from the window, so `preparer` must run
// before it.
struct Cas {
    const char* nom;
    QWidget* fenetre;
    GrilleTexte* resultats;
    // Runs the search as its button would.
    std::function<void()> preparer;   // the criteria, as the user would have chosen them
    std::function<void()> chercher;
    // Builds, on the bench's connection, the statements the tool replays.
    std::function<QString(sqlite3*)> script;
};

} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    QString fichier;
    int repetitions = 0;
    if (!Banc::Arguments(argc, argv, "ombrelis_bench_recherches FICHIER [REPETITIONS] [FILTRE]", fichier, repetitions, 7))
        return 2;
    const QString filtre = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // The bench's own read-only connection. It picks the author and runs the look-ups that decide
    // what each script holds; it is separate from the program's connection.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 2;
    }
    Banc::DemarrerSur(fichier);
    QTemporaryDir dossier;

    // Builds a preparer that puts tags premiere..derniere in the tag grid as "Balise n";
    // balises(1, 20, false) gives 20 rows. `toutes` checks RadioButton2, otherwise RadioButton1 is
    // checked.
    const auto balises = [](int premiere, int derniere, bool toutes) {
        return [=] {
            QList<QStringList> l;
            for (int id = premiere; id <= derniere; ++id)
                l << QStringList{QString::number(id), QStringLiteral("Balise %1").arg(id)};
            Choisir(Rechercheparbalise->StringGrid1, l);
            (toutes ? Rechercheparbalise->RadioButton2 : Rechercheparbalise->RadioButton1)->setChecked(true);
        };
    };
    // The words are numbered from 1 in column 0 and placed in column 1, which is the column
    // ScriptMotsCles reads for each :clausewhereK.
    const auto motsCles = [](const QStringList& mots) {
        return [=] {
            QList<QStringList> l;
            for (int k = 0; k < mots.size(); ++k)
                l << QStringList{QString::number(k + 1), mots[k]};
            Choisir(Recherchemotscles->StringGrid1, l);
            Recherchemotscles->RadioButton1->setChecked(true);
        };
    };
    const QStringList vingtMots{"Anneaux", "Corde",   "Foulard", "Carte",   "Pièce",    "Boîte",   "Chapeau",
                                "Baguette", "Éventail", "Dé",     "Miroir",  "Valise",   "Tube",    "Gobelet",
                                "Balle",    "Colombe",  "public", "magicien", "Zanzibar", "ressource"};

    // The author of the most documents and routines.
    const auto auteur = [db] {
        // Picks the id that appears most often across medias.id_auteur and routines.id_createur
        // taken together. Ids of 0 or less are left out. With no author at all, IdAuteur is 0.
        const auto l = Lire(db, QStringLiteral("SELECT a FROM (SELECT id_auteur a FROM medias UNION ALL "
                                               "SELECT id_createur FROM routines) WHERE a>0 "
                                               "GROUP BY a ORDER BY COUNT(*) DESC LIMIT 1"));
        Rechercheparauteur->IdAuteur = l.isEmpty() ? 0 : l.first().value(0).toLongLong();
        Rechercheparauteur->AfficherAuteur();
    };

    const QList<Cas> cas{
        {"balise courante", Rechercheparbalise, Rechercheparbalise->StringGrid4, balises(1, 1, false),
         [] { Rechercheparbalise->Button1Click(); }, ScriptBalises},
        {"20 balises, l'une ou l'autre", Rechercheparbalise, Rechercheparbalise->StringGrid4, balises(1, 20, false),
         [] { Rechercheparbalise->Button1Click(); }, ScriptBalises},
        {"2 balises, l'ensemble", Rechercheparbalise, Rechercheparbalise->StringGrid4, balises(1, 2, true),
         [] { Rechercheparbalise->Button1Click(); }, ScriptBalises},
        {"1 mot-clé", Recherchemotscles, Recherchemotscles->StringGrid4, motsCles({QStringLiteral("Colombe")}),
         [] { Recherchemotscles->Button1Click(); }, ScriptMotsCles},
        {"20 mots-clés, l'un ou l'autre", Recherchemotscles, Recherchemotscles->StringGrid4, motsCles(vingtMots),
         [] { Recherchemotscles->Button1Click(); }, ScriptMotsCles},
        {"avancée : n'importe quel champ, mot rare", Rechercheavancee, Rechercheavancee->StringGrid4,
         [] {
             Choisir(Rechercheavancee->StringGrid1,
                     {{QStringLiteral("N'importe quel champ"), QStringLiteral("Contient"), QStringLiteral("Zanzibar")}});
             Rechercheavancee->RadioButton1->setChecked(true);
         },
         [] { Rechercheavancee->Button1Click(); }, ScriptAvancee},
        {"auteur le plus prolifique", Rechercheparauteur, Rechercheparauteur->StringGrid4, auteur,
         [] { Rechercheparauteur->Button1Click(); }, ScriptAuteur},
    };

    std::printf("%-44s %8s %11s %11s %8s %6s\n", "recherche", "lignes", "Ombrelis ms", "sqlite3 ms", "rapport", "cible");
    for (const Cas& c : cas) {
        // An empty filter is contained in every name, so without FILTRE every case runs.
        if (!QString::fromUtf8(c.nom).contains(filtre))
            continue;
        // The window is shown and its events handled before the criteria are set, as they would be
        // on screen.
        c.fenetre->show();
        QApplication::processEvents();
        c.preparer();
        // Every case writes to the same path. The file is closed at the end of the inner block, so
        // it is complete before the tool reads it.
        const QString chemin = dossier.filePath(QStringLiteral("script.sql"));
        {
            QFile f(chemin);
            if (!f.open(QIODevice::WriteOnly))
                return 2;
            f.write(c.script(db).toUtf8());
        }
        const auto programme = [&] {
            c.chercher();
            c.resultats->repaint();
        };
        programme();   // once unmeasured: the first run also warms the file's pages
        // m[0] is the program's median and m[1] the tool's, taken in alternating runs.
        const std::vector<double> m = Banc::Alterner(repetitions, {
            [&] { return Banc::Chrono(programme); },
            [&] { return Banc::OutilSqlite3Script(fichier, chemin); },
        });
        const double mp = m[0], mo = m[1];
        // A tool time of 0 or less prints a ratio of 0 instead of dividing by it. A search at 30
        // ms against a tool at 20 ms gives 1.50, which is still within the target.
        const double rapport = mo > 0 ? mp / mo : 0;
        // RowCount() - 1 leaves out the header row of the results grid.
        std::printf("%-44s %8d %11.1f %11.1f %8.2f %6.2f %s\n", c.nom, c.resultats->RowCount() - 1, mp, mo, rapport, 1.5,
                    rapport <= 1.5 ? "tenu" : "DÉPASSÉ");
        std::fflush(stdout);
        // The window is hidden before the next case, so only one search window is shown at a time.
        c.fenetre->hide();
        QApplication::processEvents();
    }
    sqlite3_close(db);
    return 0;
}
