/*
 * Edits one row of the moteurs table: a name, a URL template and an "actif" flag. There is no
 * read-only mode, so FormShow always makes the fields editable. It then reserves a new id in
 * creation or loads the row in edition. "Valider" is enabled only while the name is non-empty and
 * AdresseAcceptable passes on the URL as typed. Before saving, Button1Click trims the URL and
 * turns spaces into %20. Every way out without saving goes through the reject override, which
 * closes the shared BaseCollection query.
 */
#include "reference/unit_editionmoteurderecherche.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/saisie.h"
#include "common/outils.h"
#include "reference/unit_gestionmoteursderecherche.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditionmoteurderecherche* Editionmoteurderecherche = nullptr;

namespace {
// The INSERT names :id, so a new engine keeps the IdMoteur reserved in FormShow. The UPDATE
// rewrites the name, the flag and the URL together.
const FicheSql kFiche{
    .table = QStringLiteral("moteurs"),
    .messageDoublon = QStringLiteral("Un moteur portant ce nom existe déjà !"),
    .creation = QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (:id,:nom,:url,:actif)"),
    .modification = QStringLiteral("UPDATE moteurs SET nom=:nom,actif=:actif,url=:url WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};
} // namespace

TEditionmoteurderecherche::TEditionmoteurderecherche()
{
    setObjectName(QStringLiteral("Editionmoteurderecherche"));
    resize(560, 230);

    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameShape(QFrame::StyledPanel);
    Edit1 = new QLineEdit(panneau);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The name is capped at 50 characters, while the URL template keeps the 255 used elsewhere.
    LimiterSaisie(Edit1, 50);
    Edit2 = new QLineEdit(panneau);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    LimiterSaisie(Edit2, 255);
    Label3 = new QLabel(QStringLiteral("Remplacer le mot-clé de recherche dans l'URL par le mot clé [_SEARCH_]"), panneau);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: red;"));
    CheckBox1 = new QCheckBox(QStringLiteral("Activer ce moteur pour les recherches"), panneau);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // This warning sits outside the framed panel, under it, so the URL rule stays in view next to
    // the buttons.
    Label4 = new QLabel(QStringLiteral("L'URL doit commencer par http:// ou https://"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: red;"));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button1->setEnabled(false);

    auto* champs = new QGridLayout(panneau);
    champs->addWidget(new QLabel(QStringLiteral("Nom :"), panneau), 0, 0);
    champs->addWidget(Edit1, 0, 1);
    champs->addWidget(new QLabel(QStringLiteral("URL :"), panneau), 1, 0);
    champs->addWidget(Edit2, 1, 1);
    champs->addWidget(Label3, 2, 1);
    champs->addWidget(CheckBox1, 3, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(panneau);
    l->addWidget(Label4);
    l->addLayout(boutons);

    Sur(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Sur(Edit2, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TEditionmoteurderecherche::FormShow()
{
    Edit1->setReadOnly(false);
    Edit2->setReadOnly(false);
    CheckBox1->setEnabled(true);
    // The box is unchecked on every show, so a new engine starts inactive unless the user ticks
    // it.
    CheckBox1->setChecked(false);
    // The third title is empty because this editor has no consultation mode.
    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Création d'un nouveau moteur de recherche"),
                          QStringLiteral("Edition d'un moteur de recherche"), QString()});
    if (ModeCreation) {
        Edit1->clear();
        Edit2->clear();
        IdMoteur = CalculerProchainId(QStringLiteral("moteurs"));
        BaseCollection->SQLQuery1->Close();
    } else {
        ChargerFiche(QStringLiteral("moteurs"), IdMoteur, [this](RequeteSql& q) {
            Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
            Edit2->setText(q.ChampTexte(QStringLiteral("url")));
            // Only a stored value of exactly 1 checks the box. Any other value, 0 included, shows
            // the engine as inactive.
            CheckBox1->setChecked(q.ChampEntier(QStringLiteral("actif")) == 1);
        });
    }
}

bool TEditionmoteurderecherche::AdresseAcceptable(const QString& url)
{
    // The text as typed: a blank before the scheme keeps "Valider" disabled.
    if (url.toUtf8().size() < 8)
        return false;
    const QString majuscules = MajusculesAscii(url);
    return majuscules.startsWith(QLatin1String("HTTP://")) || majuscules.startsWith(QLatin1String("HTTPS://"));
}

void TEditionmoteurderecherche::Edit1Change()
{
    // Runs on every keystroke in either field, so the button follows the current text at all
    // times.
    Button1->setEnabled(!Edit1->text().isEmpty() && AdresseAcceptable(Edit2->text()));
}

void TEditionmoteurderecherche::Button2Click() { reject(); }

// Closing the shared query here covers "Annuler", Escape and the close box alike before the base
// class dismisses the dialog.
void TEditionmoteurderecherche::reject()
{
    BaseCollection->SQLQuery1->Close();
    FenetreEdition::reject();
}

void TEditionmoteurderecherche::Button1Click()
{
    Edit2->setText(Edit2->text().trimmed().replace(u' ', QStringLiteral("%20")));
    EnregistrerFiche(kFiche, IdMoteur, Edit1, Button1, Gestionmoteursderecherche, [this](RequeteSql& q) {
        q.ParamTexte(QStringLiteral(":url"), Edit2->text());
        // The checkbox is stored as 1 or 0, the same values that FormShow reads back.
        q.ParamEntier(QStringLiteral(":actif"), CheckBox1->isChecked() ? 1 : 0);
    });
}
