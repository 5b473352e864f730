/*
 * Lists every row of materiels sorted by name, with its designation and purchase value, and a
 * total value under the list.
 */
#include "inventory/unit_inventairecomptable.h"

TInventairecomptable* Inventairecomptable = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Inventairecomptable");
    d.legende = QStringLiteral("Inventaire comptable");
    d.instruction = QStringLiteral("SELECT id,nom,designation,valeur_achat from materiels ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Valeur d'achat")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("valeur_achat")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Valeur d achat;");
    // Column 0 holds the id, so only the three visible columns go into the CSV export.
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    d.trierColonne3 = false;
    d.avecTotal = true;
    return d;
}
} // namespace

TInventairecomptable::TInventairecomptable(QWidget* parent) : ListeDeMateriels(parent, definition()) {}

void TInventairecomptable::Completer(int n)
{
    // The purchase value sits in column 3, after id, name and designation.
    NormaliserEtTotaliser(3, n, QStringLiteral("Valeur totale du matériel : "));
}
