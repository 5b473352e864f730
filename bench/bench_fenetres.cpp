// The program's own windows on a generated collection, each shown and painted as
// the user sees it: the contact list, its search, the documentation inventory and
// the record picker narrowing 100,000 candidates, each timed beside the
// in-process floor and the sqlite3 tool running the same statement on the same
// file; then the memory the large lists take at their first show in a fresh
// program (as the user meets it, nothing handed back to the system first), and
// the memory they hold while shown and after they close, above the idle program
// with the allocator's free pages handed back (malloc_trim).
//   ombrelis_bench_fenetres FILE [REPETITIONS] [FILTRE]
// FILTRE keeps only the operations whose name holds it (for profiling one window).
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "common/fenetreliste.h"
#include "common/grille.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_recherchesql.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <malloc.h>

namespace {
// Set to a large list's name, this program only shows that list once on FILE
// and prints the resident memory the show took (kB) and its rows.
const char* const kPremierAffichage = "OMBRELIS_BANC_PREMIER_AFFICHAGE";

FenetreListe* grandeListe(const QString& nom)
{
    for (FenetreListe* w : {static_cast<FenetreListe*>(Gestioncontacts), static_cast<FenetreListe*>(Inventairemedias)})
        if (w->objectName() == nom)
            return w;
    return nullptr;
}

// The first show of a large list in a program started for it alone.
int premierAffichage(const QString& fichier, const QString& nom)
{
    Banc::DemarrerSur(fichier);
    FormPrincipal->show();
    QApplication::processEvents();
    FenetreListe* w = grandeListe(nom);
    if (!w)
        return 2;
    w->TexteRecherche.clear();
    const long avant = Banc::RssKo();
    Banc::Montrer(w);
    const long apres = Banc::RssKo();
    std::printf("%ld %d\n", apres - avant, w->StringGrid1->RowCount() - 1);
    return 0;
}

struct Premier {
    long ko = 0;
    int lignes = -1;   // -1: the run failed
};

// Runs this program again on `fichier` for the first show of the list `nom`.
Premier mesurerPremierAffichage(const QString& fichier, const QString& nom)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kPremierAffichage), nom);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {fichier});
    Premier r;
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0)
        return r;
    const QList<QByteArray> lignes = p.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> champs = lignes.last().split(' ');
    bool ok = champs.size() == 2;
    const long ko = ok ? champs[0].toLong(&ok) : 0;
    const int n = ok ? champs[1].toInt(&ok) : 0;
    if (ok)
        r = {ko, n};
    return r;
}

const QString kDocuments = QStringLiteral(
    "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
    "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id ORDER By nom LIMIT 100000");
} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    const QString premier = qEnvironmentVariable(kPremierAffichage);
    if (!premier.isEmpty())
        return argc > 1 ? premierAffichage(QString::fromLocal8Bit(argv[1]), premier) : 2;
    QString fichier;
    int repetitions = 0;
    Banc::Plancher plancher;
    if (!Banc::Demarrer(argc, argv, "ombrelis_bench_fenetres FICHIER [REPETITIONS [FILTRE]]", 7, fichier, repetitions,
                        plancher))
        return 2;
    const QString filtre = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    FormPrincipal->show();
    QApplication::processEvents();

    // The first show of each large list, each in a program of its own.
    const Premier premierContacts = mesurerPremierAffichage(fichier, Gestioncontacts->objectName());
    const Premier premierDocuments = mesurerPremierAffichage(fichier, Inventairemedias->objectName());

    // Then memory in this program, which has not yet shown a large list, with the
    // allocator's free pages handed back before each figure. Each window is shown
    // once empty (a search that finds nothing) so that what a window
    // keeps for its whole run (its polish, its fonts, its drawing buffer) is in
    // the idle figure and the rows alone are measured.
    malloc_trim(0);
    const long avantFenetres = Banc::RssKo();
    for (FenetreListe* w : {static_cast<FenetreListe*>(Gestioncontacts), static_cast<FenetreListe*>(Inventairemedias)}) {
        w->TexteRecherche = QStringLiteral("aucun enregistrement ne contient ce texte");
        Banc::Montrer(w);
        Banc::Cacher(w);
        w->TexteRecherche.clear();
    }
    malloc_trim(0);
    const long repos = Banc::RssKo();
    long contactsAffiches = 0, contactsFermes = 0, documentsAffiches = 0, documentsFermes = 0;
    int nContacts = 0, nDocuments = 0;
    Gestioncontacts->TexteRecherche.clear();
    Banc::Montrer(Gestioncontacts);
    contactsAffiches = Banc::RssKo() - repos;
    nContacts = Gestioncontacts->StringGrid1->RowCount() - 1;
    Banc::Cacher(Gestioncontacts);
    contactsFermes = Banc::RssKo() - repos;
    Inventairemedias->TexteRecherche.clear();
    Banc::Montrer(Inventairemedias);
    documentsAffiches = Banc::RssKo() - repos;
    nDocuments = Inventairemedias->StringGrid1->RowCount() - 1;
    Banc::Cacher(Inventairemedias);
    documentsFermes = Banc::RssKo() - repos;

    std::printf("Fenêtres affichées et peintes, médiane de %d passages alternés.\n", repetitions);
    Banc::EnTete();
    long n = 0;
    // Times one operation whose rows end in `n`, unless the filter leaves it out.
    const auto operation = [&](const char* nom, const QString& sql, const std::function<void()>& programme,
                               const std::function<void()>& apres = {}) {
        if (!QString::fromUtf8(nom).contains(filtre))
            return;
        const Banc::Resultat r = Banc::Comparer(plancher, fichier, sql, programme, repetitions, apres);
        Banc::Ligne(nom, n, r, 1.3);
    };
    const auto liste = [&](FenetreListe* w) {
        Banc::Montrer(w);
        n = w->StringGrid1->RowCount() - 1;
    };

    Gestioncontacts->TexteRecherche.clear();
    operation("liste des contacts", QStringLiteral("SELECT id,nom from contacts ORDER By nom"),
              [&] { liste(Gestioncontacts); }, [] { Banc::Cacher(Gestioncontacts); });
    Gestioncontacts->TexteRecherche = QStringLiteral("Contact 12");
    operation("recherche dans les contacts",
              QStringLiteral("SELECT id,nom from contacts WHERE nom LIKE '%Contact 12%' ORDER By nom"),
              [&] { liste(Gestioncontacts); }, [] { Banc::Cacher(Gestioncontacts); });
    Gestioncontacts->TexteRecherche.clear();
    operation("inventaire des documents (4 colonnes)", kDocuments, [&] { liste(Inventairemedias); },
              [] { Banc::Cacher(Inventairemedias); });

    recherchesql->RequeteTout = QStringLiteral("SELECT id, nom FROM materiels");
    recherchesql->RequeteRecherche = QStringLiteral("SELECT id, nom FROM materiels WHERE nom LIKE :recherche");
    recherchesql->ChampTri = QStringLiteral("nom");
    recherchesql->resize(600, 500);
    recherchesql->Edit1->setText(QStringLiteral("Corde"));
    recherchesql->show();
    const auto selecteur = [&](const QString& requete, bool filtrer) {
        recherchesql->RemplirListe(requete, filtrer);
        QApplication::processEvents();
        recherchesql->repaint();
        n = recherchesql->StringGrid1->RowCount() - 1;
    };
    operation("sélecteur : filtre sur les matériels",
              QStringLiteral("SELECT id, nom FROM materiels WHERE nom LIKE '%Corde%'  ORDER BY  nom LIMIT 10000"),
              [&] { selecteur(recherchesql->RequeteRecherche, true); });
    operation("sélecteur : liste complète", QStringLiteral("SELECT id, nom FROM materiels  ORDER BY  nom LIMIT 10000"),
              [&] { selecteur(recherchesql->RequeteTout, false); });
    recherchesql->hide();

    std::printf("\nMémoire prise par le premier affichage, dans un programme démarré pour lui (rien de rendu au"
                " système avant la mesure) :\n");
    for (const auto& [nom, p] : {std::pair{"liste des contacts", premierContacts},
                                 std::pair{"inventaire des documents", premierDocuments}}) {
        if (p.lignes < 0)
            std::printf("%-44s %s\n", nom, "échec de la mesure");
        else
            std::printf("%-44s %+10.1f Mo  (%d lignes)\n", nom, p.ko / 1024.0, p.lignes);
    }
    std::printf("\nAprès malloc_trim, mémoire au-dessus du programme au repos (collection ouverte, listes montrées"
                " vides une fois, ce qui a pris %+.1f Mo) :\n",
                (repos - avantFenetres) / 1024.0);
    std::printf("liste des contacts : %d lignes, inventaire des documents : %d lignes\n", nContacts, nDocuments);
    // A closed list may leave the pages its grid kept for the next list to show, up
    // to their limit for the whole program, besides what the target allows.
    const int gardees = int(ZoneMemoire::kPagesGardees >> 20);
    Banc::Memoire("liste des contacts affichée", contactsAffiches, 25);
    Banc::Memoire("liste des contacts fermée", contactsFermes, 2 + gardees);
    Banc::Memoire("inventaire des documents affiché", documentsAffiches, 25);
    Banc::Memoire("inventaire des documents fermé", documentsFermes, 2 + gardees);
    std::printf("(une liste fermée peut garder jusqu'à %d Mo de pages pour la liste suivante)\n", gardees);
    std::printf("(octets lus par le plancher : %zu)\n", plancher.Octets());
    return 0;
}
