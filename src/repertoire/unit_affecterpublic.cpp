/*
 * Lets the user pick a sequence and a contact, then records the contact as audience of each
 * routine in that sequence, adding only the pairs not already in lnk_spectateurs. Both choices go
 * through a ReferencesFiche that fills IdEnchainement and IdPublic, and AfficherSelection enables
 * "Valider" only when both boxes show a name. Button2Click reads the routines with the
 * collection's shared query, writes through the window's own query inside one EcrireEnGroupe
 * group, then shows a note and accepts. Cancelling closes the shared query before the dialog goes.
 */
#include "repertoire/unit_affecterpublic.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/groupe.h"
#include "common/referencesfiche.h"
#include "dialogs/omdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

TAffecterpublic* Affecterpublic = nullptr;

// The window's own query, bound to the collection's SQLite connection, does the counts and
// inserts, while the shared query reads the routine list.
TAffecterpublic::TAffecterpublic()
    : SQLQuery1(std::make_unique<RequeteSql>(BaseCollection->SQLite3Connection1))
{
    setObjectName(QStringLiteral("Affecterpublic"));
    setWindowTitle(QStringLiteral("Affecter un public à un enchainement ..."));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Annuler"));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Valider"));
    Button2->setEnabled(false);

    auto* tout = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Selectionnez un enchainement :"), this), 0, 0);
    grille->addWidget(Edit1, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Selectionnez un public :"), this), 1, 0);
    grille->addWidget(Edit2, 1, 1);
    tout->addLayout(grille);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    tout->addLayout(boutons);

    // Each box is tied to a table and to the id it fills; the first callback always answers false,
    // and the second refreshes the names and the button after each choice.
    m_choix = new ReferencesFiche(this, {{Edit1, "enchainements", 0, &IdEnchainement}, {Edit2, "contacts", 0, &IdPublic}},
                                  [] { return false; }, [this] { AfficherSelection(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { reject(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TAffecterpublic::~TAffecterpublic() = default;

void TAffecterpublic::FormShow()
{
    // Both ids go back to 0 on every showing, so a choice from an earlier showing never carries
    // over.
    IdPublic = 0;
    IdEnchainement = 0;
    AfficherSelection();
}

void TAffecterpublic::AfficherSelection()
{
    m_choix->AfficherNomsOuOublier();
    Button2->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty());
}

void TAffecterpublic::Button2Click()
{
    // Every routine id is read into memory and the shared query closed before any write starts; a
    // sequence with no routine gives an empty list and nothing is inserted.
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT id_routine FROM lnk_enchainements WHERE id_enchainement=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdEnchainement);
    q.Open();
    std::vector<qint64> routines;
    for (; !q.Eof(); q.Next())
        routines.push_back(q.ChampEntier(QStringLiteral("id_routine")));
    q.Close();
    // Every missing pair once, all committed together.
    const bool ecrit = EcrireEnGroupe([this, &routines] {
        RequeteSql& r = *SQLQuery1;
        for (const qint64 routine : routines) {
            r.ClearSQL();
            // Looked up through the contact's pairs: the "+" keeps SQLite from
            // walking the routine's whole audience, which grows with every
            // assignment while one contact sees few routines.
            r.SetSQL(QStringLiteral("SELECT COUNT(id) as nb from lnk_spectateurs WHERE +id_dest=:id_routine AND "
                                    "id_spectateur=:id_spectateur"));
            r.ParamEntier(QStringLiteral(":id_routine"), routine);
            r.ParamEntier(QStringLiteral(":id_spectateur"), IdPublic);
            // A count above 0 means the pair already exists and is skipped; a routine listed twice
            // in the sequence is inserted once, since the second count runs on the same connection
            // after the first insert.
            r.Open();
            const qint64 nb = r.ChampEntier(QStringLiteral("nb"));
            r.Close();
            if (nb != 0)
                continue;
            r.SetSQL(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (:idcat,:iddest)"));
            r.ParamEntier(QStringLiteral(":idcat"), IdPublic);
            r.ParamEntier(QStringLiteral(":iddest"), routine);
            r.ExecSQL();
            r.Close();
        }
    });
    // When the group reports failure the window stays open with its choices.
    if (!ecrit)
        return;
    q.Close();
    // The window stays on screen under the note and goes once it is dismissed.
    MyShowMessage(QStringLiteral("Affectation effectuée !"));
    accept();
}

void TAffecterpublic::reject()
{
    // The shared query is closed on every way out that is not a successful save.
    BaseCollection->SQLQuery1->Close();
    FenetreModale::reject();
}
