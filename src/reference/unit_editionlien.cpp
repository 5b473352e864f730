/*
 * Edits one row of the bookmarks table (name, URL and description) in one of three modes:
 * creation, edition or read-only consultation. FormShow sets the fields read-only to match
 * ModeConsultation, then either clears them and reserves the next id through CalculerProchainId or
 * loads the stored row through ChargerLien. Button1Click saves through EnregistrerFiche with
 * kFiche. In consultation it only closes the shared BaseCollection query and accepts. The previous
 * and next arrows are shown only in consultation, and their callback is Button1Click.
 */
#include "reference/unit_editionlien.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/saisie.h"
#include "common/outils.h"
#include "common/textememo.h"
#include "reference/unit_gestionliens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditionlien* Editionlien = nullptr;

namespace {
// The INSERT lists :id itself, so a new link is stored under the IdLien that FormShow reserved
// with CalculerProchainId.
const FicheSql kFiche{
    .table = QStringLiteral("bookmarks"),
    .messageDoublon = QStringLiteral("Un lien portant ce nom existe déjà !"),
    .creation = QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (:id,:nom,:url,:description)"),
    .modification = QStringLiteral("UPDATE bookmarks SET nom=:nom,description=:description,url=:url WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};
} // namespace

TEditionlien::TEditionlien()
{
    setObjectName(QStringLiteral("Editionlien"));
    resize(620, 380);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    LimiterSaisie(Edit1, 255);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    LimiterSaisie(Edit2, 255);
    BitBtn12 = BoutonVisiterSite(this, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    Memo1 = MemoFiche(this, QStringLiteral("Memo1"));

    // Each arrow runs Button1Click, which in consultation closes the shared query and accepts the
    // dialog.
    CreerFleches(QStringLiteral("BitBtn14"), QStringLiteral("BitBtn3"), [this] { Button1Click(); });
    BitBtn14 = FlechePrecedente();
    BitBtn3 = FlecheSuivante();
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    // Stays disabled until Edit1Change finds both a name and a URL.
    Button1->setEnabled(false);

    auto* champs = new QGridLayout;
    champs->addWidget(new QLabel(QStringLiteral("Nom :"), this), 0, 0);
    champs->addWidget(Edit1, 0, 1, 1, 2);
    champs->addWidget(new QLabel(QStringLiteral("URL :"), this), 1, 0);
    champs->addWidget(Edit2, 1, 1);
    champs->addWidget(BitBtn12, 1, 2);
    champs->addWidget(new QLabel(QStringLiteral("Description :"), this), 2, 0, Qt::AlignTop);
    champs->addWidget(Memo1, 2, 1, 1, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BitBtn14);
    boutons->addWidget(BitBtn3);
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(champs, 1);
    l->addLayout(boutons);

    // Both fields feed the same check, so editing either one re-evaluates "Valider".
    Sur(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Sur(Edit2, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Sur(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

void TEditionlien::FormShow()
{
    PreparerFleches();
    // Set on every show in both directions, so a read-only consultation does not leave the fields
    // locked for a later edition.
    const bool lectureSeule = ModeConsultation;
    Edit1->setReadOnly(lectureSeule);
    Edit2->setReadOnly(lectureSeule);
    Memo1->setReadOnly(lectureSeule);
    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Création d'un nouveau lien internet"),
                          QStringLiteral("Edition d'un lien internet"),
                          QStringLiteral("Visualisation d'un lien internet")});
    // Consultation loads the record and returns early, so only this path keeps the arrows visible.
    if (ModeConsultation) {
        MontrerFleches();
        ChargerLien();
        return;
    }
    BitBtn14->hide();
    BitBtn3->hide();
    if (ModeCreation) {
        Edit1->clear();
        Edit2->clear();
        ViderMemo(Memo1);
        // The new id is taken before anything is saved. The shared query is closed right after so
        // the next user of SQLQuery1 starts clean.
        IdLien = CalculerProchainId(QStringLiteral("bookmarks"));
        BaseCollection->SQLQuery1->Close();
    } else {
        ChargerLien();
    }
}

void TEditionlien::ChargerLien()
{
    // A record that no longer exists must not show the description of the last one.
    ViderMemo(Memo1);
    ChargerFiche(QStringLiteral("bookmarks"), IdLien, [this](RequeteSql& q) {
        Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
        Edit2->setText(q.ChampTexte(QStringLiteral("url")));
        ChargerMemo(Memo1, q.ChampTexte(QStringLiteral("description")));
    });
}

void TEditionlien::Edit1Change()
{
    // Read-only viewing always keeps "Retour" usable, whatever the record holds.
    if (ModeConsultation)
        return;
    // For example, name "Doc" with an empty URL gives false, so "Valider" stays disabled until a
    // URL is typed.
    Button1->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty());
}

void TEditionlien::BitBtn12Click()
{
    // An empty URL does nothing, so the browser is never opened with blank text.
    if (!Edit2->text().isEmpty())
        OuvrirDansNavigateur(Edit2->text());
}

void TEditionlien::Button1Click()
{
    // In consultation nothing is written. The button only closes the query and leaves with accept.
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    // Edit1 supplies the name and the duplicate check, and Gestionliens is the list passed along
    // with the save. The lambda binds only the columns that kFiche needs beyond id and nom.
    EnregistrerFiche(kFiche, IdLien, Edit1, Button1, Gestionliens, [this](RequeteSql& q) {
        q.ParamTexte(QStringLiteral(":url"), Edit2->text());
        q.ParamTexte(QStringLiteral(":description"), TexteMemo(Memo1));
    });
}
