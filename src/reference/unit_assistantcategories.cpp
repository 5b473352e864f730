/*
 * Configures the creation dialog for tags, which are stored in the categorie table.
 * AssistantCreation gets the explanatory texts, a case-insensitive count that detects a name
 * already taken, and the INSERT of the name alone. ListeAccueil points to Gestioncategories. The
 * cancel button keeps the base behaviour.
 */
#include "reference/unit_assistantcategories.h"

#include "reference/unit_gestioncategories.h"

TAssistantcategories* Assistantcategories = nullptr;

namespace {
TextesAssistant textesBalise()
{
    TextesAssistant t;
    t.caption = QStringLiteral("Nouvelle balise");
    t.titre = QStringLiteral("Assistant de création d'une nouvelle balise :");
    t.explication = QStringLiteral(
        "Dans Ombrelis, une balise permet de catégoriser et de  regrouper les entrées de la base de données pour faciliter les recherches.\n"
        "\n"
        "Quelques exemples : \n"
        "- Close-up\n"
        "- Grande Illusion\n"
        "- Routine de gobelets\n"
        "- Mentalisme\n"
        "- Materiel sono\n"
        "- A travailler\n"
        "- Avec chapelet\n"
        "\n"
        "Une ou plusieurs balises pourront par la suite être affectée à un tour, un matériel, un livre ...");
    t.libelleNom = QStringLiteral("Nom de la balise :");
    t.image = QStringLiteral("wizard");
    // With COLLATE NOCASE, "mentalisme" counts as already existing once "Mentalisme" is stored.
    t.comptage = QStringLiteral("SELECT COUNT(*) as nb from categorie WHERE nom=:nom COLLATE NOCASE");
    t.insertion = QStringLiteral("INSERT INTO categorie ( nom ) VALUES ( :nom )");
    t.doublon = QStringLiteral("Cette catégorie existe déjà !");
    return t;
}
} // namespace

TAssistantcategories::TAssistantcategories() : AssistantCreation(textesBalise())
{
    setObjectName(QStringLiteral("Assistantcategories"));
}

// The tag list window is the one handed to AssistantCreation.
FenetreListe* TAssistantcategories::ListeAccueil() const { return Gestioncategories; }
