/*
 * Ties the inventory lists to their editors and builds the lists shown by storage place. Each
 * list's columns come from a Definition: `titres` are the captions shown and `champs` the fields
 * read. `champs` starts with id, which has no caption. `colonnesCSV` picks the field indices
 * exported after the CSV header.
 */
#include "inventory/listesinventaire.h"

#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"

// The editor pointers are globals read at call time, so the editors can be created after the
// lists.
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
    // Field 3, id_rangement, holds an id until Completer replaces it with the storage place's
    // name.
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("designation"), QStringLiteral("id_rangement")};
    d.enteteCSV = QStringLiteral("Materiel;Designation;Rangement;");
    // Indices count from the field list, so exporting from 1 leaves the id out.
    d.colonnesCSV = {1, 2, 3};
    // After the editor closes, the list keeps the edited row rather than being refilled.
    d.apres = ListeFiltree::ApresEditeur::GarderLigne;
    return d;
}

ListeFiltree::Definition documentsParRangement(const QString& nom, const QString& legende,
                                              const QString& instruction)
{
    ListeFiltree::Definition d;
    d.nom = nom;
    d.legende = legende;
    d.instruction = instruction;
    d.titres = {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Rangement"),
                QStringLiteral("Description du rangement")};
    d.champs = {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("nom_auteur"),
                QStringLiteral("nom_rangement"), QStringLiteral("description")};
    d.enteteCSV = QStringLiteral("Titre;Auteur;Rangement;Description rangement;");
    // Exports title, author, storage place and its description, leaving the id at index 0 out.
    d.colonnesCSV = {1, 2, 3, 4};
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
    RemplacerParNoms(3, n, QStringLiteral("rangement"));
}

ListeDocumentsParRangement::ListeDocumentsParRangement(QWidget* parent, const QString& nom, const QString& legende,
                                                       const QString& fin, QLayout* enHaut)
    : ListeDeDocuments(parent, documentsParRangement(nom, legende, fin.isEmpty() ? QString() : InstructionPour(fin)), enHaut)
{
}

QString ListeDocumentsParRangement::InstructionPour(const QString& fin)
{
    // LEFT OUTER JOIN keeps media with no author or no storage place, whose names come back NULL.
    // `fin` follows the trailing space, so "ORDER BY nom" yields "...
    // rangement.id=medias.id_rangement ORDER BY nom".
    return QStringLiteral("SELECT medias.id as id,medias.nom as nom,auteurs.nom as nom_auteur,rangement.nom as "
                          "nom_rangement,rangement.description as description from medias LEFT OUTER JOIN auteurs "
                          "ON auteurs.id=medias.id_auteur LEFT OUTER JOIN rangement ON "
                          "rangement.id=medias.id_rangement ")
        + fin;
}
