/*
 * Lists the documents lent (medias.id_pret>0), with author and borrower names read by LEFT OUTER
 * JOIN. The whole window is a Definition handed to ListeDeDocuments.
 */
#include "inventory/unit_visualisationdocspretes.h"

TVisualisationdocspretes* Visualisationdocspretes = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationdocspretes");
    d.legende = QStringLiteral("Liste des documentations prêtées");
    // LEFT OUTER JOIN keeps a lent document whose author or borrower row is absent, with an empty
    // name. Id comes first in champs and is left out of both the titles and CSV columns 1 to 3.
    d.instruction = QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,contacts.nom as nom_pret from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN contacts ON contacts.id=medias.id_pret WHERE medias.id_pret>0 ORDER By medias.nom");
    d.titres = {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Prêté à :")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"), QStringLiteral("nom_pret")};
    d.enteteCSV = QStringLiteral("Titre;Auteur;Prete a;");
    d.colonnesCSV = {1, 2, 3};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationdocspretes::TVisualisationdocspretes(QWidget* parent) : ListeDeDocuments(parent, definition()) {}
