/*
 * Lists consumable items (IsConsommable='1') with their remaining quantity and purchase price,
 * then the total of the prices. The window is a Definition handed to ListeDeMateriels at
 * construction. Its only code of its own is Completer, which hands column 4 to
 * NormaliserEtTotaliser.
 */
#include "inventory/unit_visualisationconsommables.h"

TVisualisationconsommables* Visualisationconsommables = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationconsommables");
    d.legende = QStringLiteral("Visualisation des consommables");
    d.instruction = QStringLiteral("SELECT id,nom,designation,quantite,valeur_achat from materiels WHERE IsConsommable='1' ORDER By nom");
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Quantité restante"), QStringLiteral("Prix d'achat")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("quantite"), QStringLiteral("valeur_achat")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Quantite restante;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::RemplirSeulement;
    d.avecTotal = true;
    d.centrerSurEcran = true;
    return d;
}
} // namespace

TVisualisationconsommables::TVisualisationconsommables(QWidget* parent) : ListeDeMateriels(parent, definition()) {}

void TVisualisationconsommables::Completer(int n)
{
    // Champs put id first, so grid column 4 is valeur_achat, the one column summed here. CSV
    // columns 1 to 3 export name, designation and quantity only.
    NormaliserEtTotaliser(4, n, QStringLiteral("Valeur totale des consommables : "));
}
