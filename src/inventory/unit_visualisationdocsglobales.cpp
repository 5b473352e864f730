#include "inventory/unit_visualisationdocsglobales.h"

TVisualisationglobaledocs* Visualisationglobaledocs = nullptr;

namespace {
ListeFiltree::Definition definition()
{
    ListeFiltree::Definition d;
    d.nom = QStringLiteral("Visualisationglobaledocs");
    d.legende = QStringLiteral("Liste globale des documents");
    d.instruction = QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,rangement.nom as nom_rangement,rangement.description as description from medias LEFT OUTER JOIN auteurs ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement ORDER By medias.nom");
    d.titres = {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Rangement"), QStringLiteral("Description du rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"), QStringLiteral("nom_rangement"), QStringLiteral("description")};
    d.enteteCSV = QStringLiteral("Titre;Auteur;Rangement;Description rangement;");
    d.colonnesCSV = {1, 2, 3, 4};
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}
} // namespace

TVisualisationglobaledocs::TVisualisationglobaledocs(QWidget* parent) : ListeDeDocuments(parent, definition()) {}
