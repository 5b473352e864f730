#include "inventory/listesinventaire.h"

#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"

FenetreEdition* ListeDeMateriels::Editeur() const { return Editionmateriel; }
FenetreEdition* ListeDeDocuments::Editeur() const { return Editionmedia; }

namespace {
ListeFiltree::Definition parRangement(const QString& nom, const QString& legende, const QString& instruction)
{
    ListeFiltree::Definition d;
    d.nom = nom;
    d.legende = legende;
    d.instruction = instruction;
    d.titres = {QStringLiteral("Materiel"), QStringLiteral("Désignation"), QStringLiteral("Rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

ListeParRangement::ListeParRangement(QWidget* parent, const QString& nom, const QString& legende,
                                     const QString& instruction)
    : ListeDeMateriels(parent, parRangement(nom, legende, instruction))
{
}

void ListeParRangement::Completer(int n)
{
    // Storage places are read once per fill, not once per row.
    RemplacerParNoms(3, n, ChargerNoms(QStringLiteral("rangement")));
}
