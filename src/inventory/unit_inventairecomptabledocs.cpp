/*
 * Lists every document sorted by title, with its author, storage place and purchase value, and
 * their total value under the list.
 */
#include "inventory/unit_inventairecomptabledocs.h"

TInventairecomptabledocs* Inventairecomptabledocs = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Inventairecomptabledocs");
    d.legende = QStringLiteral("Inventaire comptable des documents");
    // The outer joins keep a document that has no author or no storage place; those columns come
    // back null.
    d.instruction = QStringLiteral("SELECT medias.id as id,medias.nom as nom,medias.valeur_achat as valeur_achat,auteurs.nom as nom_auteur,rangement.nom as nom_rangement from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement ORDER By medias.nom");
    d.titres = {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Rangement"), QStringLiteral("Valeur d'achat")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"), QStringLiteral("nom_rangement"), QStringLiteral("valeur_achat")};
    d.enteteCSV = QStringLiteral("Titre;Auteur;Rangement;Valeur d achat;");
    // Column 0 holds the id and is left out of the export.
    d.colonnesCSV = {1, 2, 3, 4};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    d.trierColonne3 = false;
    d.avecTotal = true;
    return d;
}
} // namespace

TInventairecomptabledocs::TInventairecomptabledocs(QWidget* parent) : ListeDeDocuments(parent, definition()) {}

void TInventairecomptabledocs::Completer(int n)
{
    // The purchase value is column 4 here, after id, title, author and storage place.
    NormaliserEtTotaliser(4, n, QStringLiteral("Valeur totale des documentations : "));
}
