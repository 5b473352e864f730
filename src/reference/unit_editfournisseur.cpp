/*
 * Runs the supplier form in three modes. Creation clears the boxes. Edition and consultation load
 * the record IdFournisseur, and consultation also makes every box read-only and turns validation
 * into a plain close. The boxes are built from kChamps in one go and kept in m_edits in kChamps
 * order, and as Edit1 to Edit10. Loading and saving walk kChamps and m_edits side by side, so
 * their orders must match. VoirFournisseur opens the form read-only from elsewhere.
 */
#include "reference/unit_editfournisseur.h"

#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "reference/unit_gestionfournisseurs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Teditfournisseur* editfournisseur = nullptr;

namespace {
// Box, caption, column, longest value.
const ChampFiche kChamps[] = {
    {"Edit1", "Nom du fournisseur :", "nom", 255},
    {"Edit2", "Nom du contact :", "nom_contact", 255},
    {"Edit3", "Adresse :", "adresse", 255},
    {"Edit4", "Complément adresse :", "adresse_suite", 255},
    {"Edit5", "Code postal :", "codepostal", 15},
    {"Edit6", "Ville :", "ville", 255},
    {"Edit7", "Pays :", "pays", 100},
    {"Edit8", "Tél :", "tel", 100},
    {"Edit9", "Email :", "email", 255},
    {"Edit10", "Site internet :", "site", 255},
};

// Each kChamps column name is also a parameter name in both statements; the UPDATE adds :id.
const FicheSql kFiche{
    .table = QStringLiteral("fournisseurs"),
    .messageDoublon = QStringLiteral("Ce fournisseur existe déjà !"),
    .creation = QStringLiteral("INSERT INTO fournisseurs (nom,nom_contact,adresse,adresse_suite,codepostal,ville,pays,tel,email,site) VALUES (:nom,:nom_contact,:adresse,:adresse_suite,:codepostal,:ville,:pays,:tel,:email,:site)"),
    .modification = QStringLiteral("UPDATE fournisseurs SET nom = :nom,nom_contact = :nom_contact,adresse = :adresse,adresse_suite = :adresse_suite,codepostal = :codepostal,ville= :ville,pays = :pays,tel = :tel,email = :email,site = :site WHERE id=:id  "),
};
} // namespace

Teditfournisseur::Teditfournisseur(QWidget* parent) : FenetreEdition(parent)
{
    setObjectName(QStringLiteral("editfournisseur"));

    // FormulaireDeChamps fills m_edits in kChamps order and creates BitBtn15, so m_edits[9] is the
    // site box, Edit10.
    QFormLayout* formulaire = FormulaireDeChamps(this, kChamps, m_edits, BitBtn15);
    Edit1 = m_edits[0];
    Edit2 = m_edits[1];
    Edit3 = m_edits[2];
    Edit4 = m_edits[3];
    Edit5 = m_edits[4];
    Edit6 = m_edits[5];
    Edit7 = m_edits[6];
    Edit8 = m_edits[7];
    Edit9 = m_edits[8];
    Edit10 = m_edits[9];

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(formulaire);
    AjouterValiderAnnuler(tout, Edit1, Button1, Button2);
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(BitBtn15, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
}

void Teditfournisseur::FormShow()
{
    // Set on every showing, since the one window serves all three modes in turn.
    for (QLineEdit* e : m_edits)
        e->setReadOnly(ModeConsultation);
    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Nouveau fournisseur"), QStringLiteral("Edition d'un fournisseur"),
                          QStringLiteral("Visualisation d'un fournisseur")});
    // Creation starts from empty boxes; the other modes load the record, inside Garder.
    if (ModeCreation) {
        for (QLineEdit* e : m_edits)
            e->clear();
    } else {
        Garder([this] { Charger(); });
    }
    Edit1->setFocus();
}

void Teditfournisseur::Charger()
{
    // IdFournisseur is decimal text, so text that is not a number reads as 0.
    ChargerFiche(QStringLiteral("fournisseurs"), IdFournisseur.toLongLong(),
                 [this](RequeteSql& q) { RemplirChamps(q, kChamps, m_edits); });
}

void Teditfournisseur::Button1Click()
{
    // In read-only mode, Valider only closes the dialog.
    if (ModeConsultation) {
        accept();
        return;
    }
    // kFiche provides the INSERT and the UPDATE. Each box is bound by its kChamps column name, and
    // Edit1, Button1 and Gestionfournisseurs are passed along.
    EnregistrerFiche(kFiche, IdFournisseur.toLongLong(), Edit1, Button1, Gestionfournisseurs,
                     [this](RequeteSql& q) { LierChamps(q, kChamps, m_edits); });
}

void Teditfournisseur::BitBtn15Click()
{
    // An empty site opens nothing; any other text goes to the browser as typed.
    if (!Edit10->text().isEmpty())
        OuvrirDansNavigateur(Edit10->text());
}

void VoirFournisseur(qint64 id)
{
    // An id of 0 or below opens nothing.
    if (id < 1 || editfournisseur->isVisible())
        return;
    editfournisseur->DefinirModeConsultation();
    // Mode and id are set before ShowModal, since FormShow reads ModeConsultation and Charger
    // reads IdFournisseur.
    editfournisseur->IdFournisseur = QString::number(id);
    editfournisseur->ShowModal();
}
