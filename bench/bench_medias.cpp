// The documentation inventory on a generated collection: its fill, its two
// searches and one arrow press in the documentation editor (the record loaded,
// saved, and the list refilled), each timed beside the in-process floor and the
// sqlite3 tool running the list's statement on the same file.
//   ombrelis_bench_medias FILE [REPETITIONS]   (FILE from ombrelis_generer; the
//   arrow press saves the first document of the list as it stands)
#include "mesures.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"
#include "common/grille.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemedias.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {
const QString kSelection = QStringLiteral(
    "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
    "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id");
const QString kFin = QStringLiteral("ORDER By nom LIMIT 100000");

// The statement as the inventory runs it, the search text in place of its parameter.
QString avecTexte(QString sql, const QString& texte)
{
    return sql.replace(QStringLiteral(":clausewhere"), QStringLiteral("'%") + texte + QStringLiteral("%'"));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_medias FICHIER [REPETITIONS]\n");
        return 2;
    }
    const QString fichier = QString::fromLocal8Bit(argv[1]);
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 7;
    Banc::Plancher plancher(fichier);
    if (!plancher.Ouvert())
        return 2;
    CreerFenetres();
    FormPrincipal->FichierCollection = fichier;
    ConnecterFichier(fichier);
    TInventairemedias* inventaire = Inventairemedias;
    inventaire->CheckBox2->setChecked(false);

    std::printf("Inventaire documentaire, médiane de %d passages alternés.\n", std::max(repetitions, 5));
    Banc::EnTete();
    const auto remplir = [&](const char* nom, const QString& texte, bool etendue, const QString& sql) {
        inventaire->TexteRecherche = texte;
        inventaire->RechercheEtendue = etendue;
        const Banc::Resultat r = Banc::Comparer(plancher, fichier, sql, [&] { inventaire->RemplirGrille(); },
                                                repetitions);
        Banc::Ligne(nom, inventaire->StringGrid1->RowCount() - 1, r, 1.5);
    };
    const QString mot = QStringLiteral("1");
    remplir("liste complète", QString(), false, kSelection + u' ' + kFin);
    remplir("recherche", mot, false,
            avecTexte(kSelection + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description "
                                                  "LIKE :clausewhere)  ") + kFin, mot));
    remplir("recherche étendue", mot, true,
            avecTexte(kSelection + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description "
                                                  "LIKE :clausewhere) OR (medias.contenu LIKE :clausewhere) OR "
                                                  "(medias.commentaire LIKE :clausewhere) OR (auteurs.nom LIKE "
                                                  ":clausewhere) ") + kFin, mot));

    // One arrow press on the first row of the whole list: the editor opens on
    // it, the arrow saves it and the list is read again.
    inventaire->TexteRecherche.clear();
    inventaire->RemplirGrille();
    const auto fleche = [&] {
        inventaire->StringGrid1->SetRow(1);
        Editionmedia->DefinirModeEdition();
        Editionmedia->IdMedia = inventaire->StringGrid1->Cells(0, 1).toLongLong();
        Editionmedia->APrecedent = false;
        Editionmedia->ASuivant = true;
        QTimer::singleShot(0, Editionmedia, [] { Editionmedia->BitBtn3->click(); });
        Editionmedia->ShowModal();
    };
    const Banc::Resultat r = Banc::Comparer(plancher, fichier, kSelection + u' ' + kFin, fleche, repetitions);
    Banc::Ligne("flèche : enregistrer puis relire la liste", inventaire->StringGrid1->RowCount() - 1, r, 1.5);
    std::printf("(octets lus par le plancher : %zu)\n", plancher.Octets());
    return 0;
}
