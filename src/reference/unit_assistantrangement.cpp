/*
 * Configures the creation dialog for storage places. It adds a description box to the fields
 * AssistantCreation lays out, and binds that box into an INSERT that stores both name and
 * description. It also clears the box with the name. Only the name takes part in the duplicate
 * count. ListeAccueil points to GestionRangements.
 */
#include "reference/unit_assistantrangement.h"

#include "common/basedonnees.h"
#include "common/garde.h"
#include "reference/unit_gestionrangements.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TAssistantRangement* AssistantRangement = nullptr;

namespace {
TextesAssistant textesRangement()
{
    TextesAssistant t;
    t.caption = QStringLiteral("Nouveau rangement");
    t.titre = QStringLiteral("Assistant de création d'un nouveau rangement");
    t.explication = QStringLiteral(
        "Dans Ombrelis, un rangement désigne un endroit ou  un objet dans lequel seront rangés du matériel, des livres, des vidéos.\n"
        "\n"
        "Quelques exemples : \n"
        "- Une étagére\n"
        "- Une valise\n"
        "- Un disque dur\n"
        "- Un tiroir\n"
        "\n"
        "Plus la désignation sera précise (par exemple Disque dur n°1, Etagére haut Bibliothéque Bureau) "
        "plus la localisation sera facile par la suite.");
    t.libelleNom = QStringLiteral("Nom du rangement :");
    t.image = QStringLiteral("rangement");
    // Only the name is checked, case-insensitively, so two places may share a description.
    t.comptage = QStringLiteral("SELECT COUNT(*) as nb from rangement WHERE nom=:nom COLLATE NOCASE");
    // :description is the one parameter this class binds, in ParametresInsertion.
    t.insertion = QStringLiteral("INSERT INTO rangement ( nom , description ) VALUES ( :nom , :description )");
    t.doublon = QStringLiteral("Ce rangement existe déjà !");
    return t;
}
} // namespace

TAssistantRangement::TAssistantRangement() : AssistantCreation(textesRangement())
{
    setObjectName(QStringLiteral("AssistantRangement"));
    Label2 = new QLabel(QStringLiteral("Description complémentaire :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Label and box go into rows 2 and 3 of m_champs, the grid AssistantCreation lays its fields
    // in.
    m_champs->addWidget(Label2, 2, 0);
    m_champs->addWidget(Edit2, 3, 0);
    // Typing in the description also calls MajValider, so the validate state is recomputed on
    // either box.
    Sur(Edit2, &QLineEdit::textChanged, this, [this] { MajValider(); });
}

FenetreListe* TAssistantRangement::ListeAccueil() const { return GestionRangements; }

void TAssistantRangement::ParametresInsertion(RequeteSql& q)
{
    q.ParamTexte(QStringLiteral(":description"), Edit2->text());
}

void TAssistantRangement::ViderSaisie()
{
    Edit1->clear();
    // Edit2 is this class's own box, so clearing it is added here beside the name.
    Edit2->clear();
}
