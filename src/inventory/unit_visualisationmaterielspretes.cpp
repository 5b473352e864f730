/*
 * Lists the items lent (id_pret>0) through a Definition handed to ListeDeMateriels. The query
 * yields the borrower's contact id, and Completer turns that column into contact names.
 */
#include "inventory/unit_visualisationmaterielspretes.h"

TVisualisationmaterielspretes* Visualisationmaterielspretes = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationmaterielspretes");
    d.legende = QStringLiteral("Liste des matériels prêtés");
    d.instruction = QStringLiteral("SELECT id,nom,designation,id_pret from materiels WHERE id_pret>0  ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Preté à :")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_pret")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Prete a;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationmaterielspretes::TVisualisationmaterielspretes(QWidget* parent) : ListeDeMateriels(parent, definition()) {}

// Column 3 holds id_pret, since champs give id, nom, designation and id_pret in that order.
void TVisualisationmaterielspretes::Completer(int n)
{
    // Borrowers are read once per fill, not once per row.
    RemplacerParNoms(3, n, QStringLiteral("contacts"));
}
