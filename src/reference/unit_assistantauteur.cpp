/*
 * Configures the creation dialog for authors. AssistantCreation gets the texts, the
 * case-insensitive count that detects a duplicate, and the INSERT into auteurs. ListeAccueil names
 * Gestionauteurs as its list window. Button2Click replaces the cancel action so that the typed
 * name is cleared before the dialog is rejected.
 */
#include "reference/unit_assistantauteur.h"

#include "reference/gestionauteur.h"

#include <QLineEdit>

TAssistantauteur* Assistantauteur = nullptr;

namespace {
TextesAssistant textesAuteur()
{
    TextesAssistant t;
    t.caption = QStringLiteral("Nouvel auteur ");
    t.titre = QStringLiteral("Assistant de création d'un nouvel auteur / créateur :");
    t.explication = QStringLiteral(
        "Dans Ombrelis, un auteur peut-être :\n"
        "\n"
        "-l'auteur d'un livre ou d'un ebook\n"
        "-le créateur d'un tour, d'une vidéo, d'un DVD\n"
        "\n"
        "\n"
        "Il est conseillé, pour des raisons de facilité, de toujours employer le même format de saisie.\n"
        "\n"
        "Par exemple :\n"
        "- NOM Prénom ou PSEUDONYME\n"
        "\n"
        "ou :\n"
        "- nom prenom ou  pseudonyme\n"
        "\n"
        "ou :\n"
        "- Nom Prénom ou Pseudonyme");
    t.libelleNom = QStringLiteral("Identité ou pseudonyme de l'auteur /  créateur :");
    t.image = QStringLiteral("wizard");
    // With COLLATE NOCASE, "Dupont" counts as already existing when "DUPONT" is stored.
    t.comptage = QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE");
    t.insertion = QStringLiteral("INSERT INTO auteurs ( nom ) VALUES ( :nom )");
    t.doublon = QStringLiteral("Cet auteur existe déjà !");
    return t;
}
} // namespace

TAssistantauteur::TAssistantauteur() : AssistantCreation(textesAuteur())
{
    setObjectName(QStringLiteral("Assistantauteur"));
}

void TAssistantauteur::Button2Click()
{
    // The name is cleared before reject, so the next showing starts with an empty box.
    Edit1->clear();
    reject();
}

FenetreListe* TAssistantauteur::ListeAccueil() const { return Gestionauteurs; }
