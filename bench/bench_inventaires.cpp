// The equipment and documentation inventories on a generated collection: their
// fill and their two searches at 100,000 rows, in the window shown and painted,
// and one arrow press in their editor (the record loaded and saved, then the
// list refilled), each timed in turn with the in-process floor (the statements
// the window sent, replayed in this process, every column read) and the sqlite3
// command-line tool running them on the same file; medians and their ratios are
// printed. The target is 1.5 times the floor; the resident memory the first
// show took is reported.
//   ombrelis_bench_inventaires FILE [REPETITIONS]   (FILE from ombrelis_generer;
//   the arrow press saves the first record of each list as it stands)
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "common/inventaire.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString kFin = QStringLiteral("ORDER By nom LIMIT 100000");

void ligne(const QString& nom, long lignes, const Banc::Resultat& r)
{
    Banc::Ligne(nom.toUtf8().constData(), lignes, r, 1.5);
}

// One inventory: its window, its editor and the statements of its fill, each
// written as the window writes it, before the sort and the limit.
struct Inventaire {
    QString nom;
    ListeInventaire* liste;
    FenetreEdition* editeur;
    QString tout;
    QString filtre;
    QString filtreEtendu;
};
} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    QString fichier;
    int repetitions = 0;
    Banc::Plancher plancher;
    if (!Banc::Demarrer(argc, argv, "ombrelis_bench_inventaires FICHIER [REPETITIONS]", 7, fichier, repetitions,
                        plancher))
        return 2;

    const QString materiels = QStringLiteral("SELECT id,nom,designation,isImport from materiels");
    const QString filtreMateriels = QStringLiteral(" WHERE (nom LIKE :clausewhere) OR (designation LIKE :clausewhere) ");
    const QString medias = QStringLiteral(
        "SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,medias.isImport as isImport from medias "
        "LEFT OUTER JOIN auteurs ON medias.id_auteur=auteurs.id");
    const Inventaire inventaires[] = {
        {QStringLiteral("inventaire matériel"), Inventairemateriel, Editionmateriel, materiels + u' ',
         materiels + filtreMateriels + u' ',
         materiels + filtreMateriels + QStringLiteral("OR (description LIKE :clausewhere)  ")},
        {QStringLiteral("inventaire documentaire"), Inventairemedias, Editionmedia, medias + u' ',
         medias + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE :clausewhere)  "),
         medias + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE :clausewhere) OR "
                                 "(medias.contenu LIKE :clausewhere) OR (medias.commentaire LIKE :clausewhere) OR "
                                 "(auteurs.nom LIKE :clausewhere) ")},
    };

    std::printf("Inventaires, médiane de %d passages alternés.\n", repetitions);
    Banc::EnTete();
    const QString mot = QStringLiteral("1");
    QTemporaryDir dossier;
    const QString script = dossier.filePath(QStringLiteral("envoyees.sql"));
    for (const Inventaire& i : inventaires) {
        ListeInventaire* inv = i.liste;
        inv->CheckBox2->setChecked(false);
        // The first show fills the list: the memory it takes, as the user meets it.
        inv->TexteRecherche.clear();
        inv->RechercheEtendue = false;
        const long avant = Banc::RssKo();
        inv->show();
        inv->repaint();
        QApplication::processEvents();
        std::printf("%-44s %+10.1f Mo\n", qPrintable(i.nom + QStringLiteral(" : mémoire au premier affichage")),
                    (Banc::RssKo() - avant) / 1024.0);
        const auto remplir = [&](const char* quoi, const QString& texte, bool etendue) {
            inv->TexteRecherche = texte;
            inv->RechercheEtendue = etendue;
            const Banc::Resultat r = Banc::ComparerEnvoyees(plancher, fichier, script, [&] {
                inv->RemplirGrille();
                inv->repaint();
                QApplication::processEvents();
            }, repetitions);
            ligne(i.nom + QStringLiteral(" : ") + QString::fromUtf8(quoi), inv->StringGrid1->RowCount() - 1, r);
        };
        remplir("liste complète", QString(), false);
        remplir("recherche", mot, false);
        remplir("recherche étendue", mot, true);

        // One arrow press on the first row of the whole list: the editor loads the
        // record with its picture and links, saves it and refills the list; the
        // list's own statement is the reference.
        inv->TexteRecherche.clear();
        inv->RechercheEtendue = false;
        inv->RemplirGrille();
        FenetreEdition* editeur = i.editeur;
        const Banc::Resultat r = Banc::Comparer(plancher, fichier, i.tout + kFin, [&] {
            inv->StringGrid1->SetRow(1);
            editeur->DefinirModeEdition();
            editeur->DefinirIdFiche(inv->StringGrid1->Cells(0, 1).toLongLong());
            editeur->APrecedent = false;
            editeur->ASuivant = true;
            QTimer::singleShot(0, editeur, [editeur] { editeur->FlecheSuivante()->click(); });
            editeur->ShowModal();
            inv->repaint();
            QApplication::processEvents();
        }, repetitions);
        ligne(i.nom + QStringLiteral(" : flèche, enregistrer puis relire"), inv->StringGrid1->RowCount() - 1, r);
        inv->hide();
        QApplication::processEvents();
    }
    return 0;
}
