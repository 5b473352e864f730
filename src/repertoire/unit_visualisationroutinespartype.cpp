/*
 * Lists routines filtered by status, built on ListeFiltree. definition() supplies the titles,
 * fields and CSV layout, and ligneDuStatut() supplies the row with the drop-down of kStatuts
 * labels. Instruction turns the selected index into the query by using that same index in
 * kStatuts, and Editeur gives the routine editor for double clicks. Each change of the selection
 * refills the grid.
 */
#include "repertoire/unit_visualisationroutinespartype.h"

#include "common/garde.h"
#include "common/grille.h"
#include "repertoire/unit_editiontour.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

TVisualisationroutinespartype* Visualisationroutinespartype = nullptr;

namespace {
struct Statut {
    const char* libelle;
    const char* clause;
};
// Each clause ends with a space so that "ORDER By" can be appended. "Toutes" is only a space, so
// its query has no WHERE. The flags are compared as the text '1' or '0'.
const Statut kStatuts[] = {
    {"Maitrisées", "WHERE routines.isMaitrise='1' "},
    {"A travailler", "WHERE routines.isAtravailler='1' "},
    {"Idées à developper", "WHERE routines.isIdee='1' "},
    {"Abandonnées", "WHERE routines.isAbandon='1' "},
    {"Pour culture magique", "WHERE routines.isCulture='1' "},
    {"Aucun type affecté",
     "WHERE routines.isMaitrise='0' AND routines.isAtravailler='0' AND routines.isIdee='0' AND "
     "routines.isAbandon='0' AND routines.isCulture='0' "},
    {"Toutes", " "},
};

ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationroutinespartype");
    d.legende = QStringLiteral("Liste par type de routines");
    d.titres = {QStringLiteral("Nom"), QStringLiteral("Créateur"), QStringLiteral("Evaluation"),
                QStringLiteral("Difficulté")};
    // `champs` puts id ahead of the four titled fields, and colonnesCSV 1 to 4 leave id out of the
    // export.
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"),
                QStringLiteral("evaluation"), QStringLiteral("difficulte")};
    d.enteteCSV = QStringLiteral("Nom;Auteur;Evaluation;Difficulte;");
    d.colonnesCSV = {1, 2, 3, 4};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    d.trierColonne3 = false;
    return d;
}

QLayout* ligneDuStatut()
{
    QStringList choix;
    // The labels keep kStatuts order, so the drop-down index is also the kStatuts index.
    for (const auto& s : kStatuts)
        choix << QString::fromUtf8(s.libelle);
    return LigneDeChoix(QStringLiteral("Type de routines :"), choix);
}
} // namespace

TVisualisationroutinespartype::TVisualisationroutinespartype(QWidget* parent)
    : ListeFiltree(parent, definition(), ligneDuStatut())
{
    // Built before this window's own members were: found again among its children.
    Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    ComboBox1 = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    StringGrid1->SetLargeurColonne(2, 200);
    Sur(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RemplirGrille(); });
}

QString TVisualisationroutinespartype::Instruction() const
{
    const int i = ComboBox1->currentIndex();
    // An index outside kStatuts, such as -1 for an empty box, gives an empty instruction.
    if (i < 0 || i >= int(std::size(kStatuts)))
        return QString();
    // Index 1, for example, appends "WHERE routines.isAtravailler='1' " before the ordering by
    // name.
    return QStringLiteral("SELECT routines.id as id,routines.nom as nom,routines.evaluation as "
                          "evaluation,routines.difficulte as difficulte,auteurs.nom as nom_auteur from routines "
                          "LEFT OUTER JOIN auteurs ON auteurs.id=routines.id_createur ")
        + QString::fromUtf8(kStatuts[i].clause) + QStringLiteral("ORDER By routines.nom");
}

FenetreEdition* TVisualisationroutinespartype::Editeur() const { return editiontour; }
