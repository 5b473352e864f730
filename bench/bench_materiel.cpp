// The equipment inventory on a generated collection: its fill and its two
// searches at 100,000 rows, and one arrow press in the equipment editor (the
// record saved, then the list refilled), each timed in turn with the in-process
// floor and the sqlite3 command-line tool running the same statement on the
// same file; medians and their ratios are printed. The target is 1.5 times the
// sqlite3 tool.
//   ombrelis_bench_materiel FILE [REPETITIONS]   (FILE from ombrelis_generer)
#include "mesures.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/unit_ouverture.h"
#include "common/grille.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_inventairemateriel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {
// The statement as the inventory runs it, with the search text in place of its parameter.
QString avecTexte(QString sql, const QString& texte)
{
    return sql.replace(QStringLiteral(":clausewhere"), QStringLiteral("'%") + texte + QStringLiteral("%'"));
}

const QString kDebut = QStringLiteral("SELECT id,nom,designation,isImport from materiels");
const QString kFiltre = QStringLiteral(" WHERE (nom LIKE :clausewhere) OR (designation LIKE :clausewhere) ");
const QString kFin = QStringLiteral("ORDER By nom LIMIT 100000");

void ligne(const char* nom, long lignes, const Banc::Resultat& r)
{
    const double rapportOutil = r.outil > 0 ? r.programme / r.outil : 0;
    Banc::Ligne(nom, lignes, r, 1.5 * (r.plancher > 0 ? r.outil / r.plancher : 0));
    std::printf("%-44s rapport au sqlite3 : %.2f (cible 1,50) %s\n", "", rapportOutil,
                rapportOutil <= 1.5 ? "tenu" : "DÉPASSÉ");
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrelis_bench_materiel FICHIER [REPETITIONS]\n");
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
    TInventairemateriel* inv = Inventairemateriel;
    inv->CheckBox2->setChecked(false);

    std::printf("Inventaire du matériel, médiane de %d passages alternés.\n", std::max(repetitions, 5));
    Banc::EnTete();
    const auto remplir = [&](const char* nom, const QString& texte, bool etendue, const QString& sql) {
        inv->TexteRecherche = texte;
        inv->RechercheEtendue = etendue;
        const Banc::Resultat r = Banc::Comparer(plancher, fichier, sql, [&] {
            inv->RemplirGrille();
            QApplication::processEvents();
        }, repetitions);
        ligne(nom, inv->StringGrid1->RowCount() - 1, r);
    };
    remplir("inventaire matériel : liste complète", QString(), false, kDebut + u' ' + kFin);
    const QString mot = QStringLiteral("1");
    remplir("inventaire matériel : recherche", mot, false, avecTexte(kDebut + kFiltre + u' ' + kFin, mot));
    remplir("inventaire matériel : recherche étendue", mot, true,
            avecTexte(kDebut + kFiltre + QStringLiteral("OR (description LIKE :clausewhere)  ") + kFin, mot));

    // One arrow press on the first row of the whole list: the editor loads the
    // record with its picture and tags, saves it and refills the list; the list's
    // own statement is the reference.
    inv->TexteRecherche.clear();
    inv->RechercheEtendue = false;
    inv->RemplirGrille();
    const Banc::Resultat r = Banc::Comparer(plancher, fichier, kDebut + u' ' + kFin, [&] {
        inv->StringGrid1->SetRow(1);
        Editionmateriel->DefinirModeEdition();
        Editionmateriel->IdMateriel = inv->StringGrid1->Cells(0, 1).toLongLong();
        Editionmateriel->APrecedent = false;
        Editionmateriel->ASuivant = true;
        QTimer::singleShot(0, Editionmateriel, [] { Editionmateriel->BitBtn3->click(); });
        Editionmateriel->ShowModal();
        QApplication::processEvents();
    }, repetitions);
    ligne("flèche : enregistrer puis relire la liste", inv->StringGrid1->RowCount() - 1, r);
    return 0;
}
