#include "reference/unit_editfournisseur.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_gestionfournisseurs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Teditfournisseur* editfournisseur = nullptr;

namespace {
// Box, caption, column, longest value.
struct ChampFournisseur {
    const char* composant;
    const char* legende;
    const char* colonne;
    int longueur;
};
const ChampFournisseur kChamps[] = {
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
} // namespace

Teditfournisseur::Teditfournisseur(QWidget* parent) : FenetreEdition(parent)
{
    setObjectName(QStringLiteral("editfournisseur"));

    auto* formulaire = new QFormLayout;
    for (const ChampFournisseur& c : kChamps) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(c.composant));
        e->setMaxLength(c.longueur);
        e->setMinimumWidth(320);
        m_edits.append(e);
        if (QByteArray(c.composant) == "Edit10") {
            BitBtn15 = new QPushButton(this);
            BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
            BitBtn15->setIcon(QIcon(ImageEnregistree(QStringLiteral("search"))));
            BitBtn15->setToolTip(QStringLiteral("Visiter le site internet"));
            BitBtn15->setAutoDefault(false);
            auto* ligne = new QHBoxLayout;
            ligne->addWidget(e);
            ligne->addWidget(BitBtn15);
            formulaire->addRow(QString::fromUtf8(c.legende), ligne);
        } else {
            formulaire->addRow(QString::fromUtf8(c.legende), e);
        }
    }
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

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(formulaire);
    tout->addLayout(boutons);
    tout->setSizeConstraint(QLayout::SetFixedSize);

    Sur(Edit1, &QLineEdit::textChanged, this, [this] {
        // A read-only record keeps its "Retour" button usable whatever its name.
        if (!ModeConsultation)
            Button1->setEnabled(!Edit1->text().isEmpty());
    });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
    Sur(BitBtn15, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
}

void Teditfournisseur::FormShow()
{
    for (QLineEdit* e : m_edits)
        e->setReadOnly(ModeConsultation);
    Button2->setVisible(!ModeConsultation);
    if (ModeCreation) {
        for (QLineEdit* e : m_edits)
            e->clear();
        Button1->setText(QStringLiteral("Valider"));
        Button1->setEnabled(false);
        setWindowTitle(QStringLiteral("Nouveau fournisseur"));
    } else if (ModeConsultation) {
        Button1->setText(QStringLiteral("Retour"));
        Button1->setEnabled(true);
        setWindowTitle(QStringLiteral("Visualisation d'un fournisseur"));
        Garder([this] { Charger(); });
    } else {
        Button1->setText(QStringLiteral("Valider"));
        Button1->setEnabled(true);
        setWindowTitle(QStringLiteral("Edition d'un fournisseur"));
        Garder([this] { Charger(); });
    }
    Edit1->setFocus();
}

void Teditfournisseur::Charger()
{
    RequeteSql* q = FormPrincipal->SQLQuery1;
    q->ClearSQL();
    q->SetSQL(QStringLiteral("SELECT * from fournisseurs WHERE id=:id"));
    q->ParamEntier(QStringLiteral(":id"), IdFournisseur.toLongLong());
    q->Open();
    while (!q->Eof()) {
        for (int i = 0; i < m_edits.size(); ++i)
            m_edits[i]->setText(q->ChampTexte(QString::fromUtf8(kChamps[i].colonne)));
        q->Next();
    }
    q->Close();
}

void Teditfournisseur::LierChamps(RequeteSql* q)
{
    for (int i = 0; i < m_edits.size(); ++i)
        q->ParamTexte(u':' + QString::fromUtf8(kChamps[i].colonne), m_edits[i]->text());
}

void Teditfournisseur::Button1Click()
{
    if (ModeConsultation) {
        accept();
        return;
    }
    Edit1->setText(Edit1->text().trimmed());
    if (Edit1->text().isEmpty()) {
        Button1->setEnabled(false);
        return;
    }

    RequeteSql* q = FormPrincipal->SQLQuery1;
    q->ClearSQL();
    if (ModeCreation) {
        q->SetSQL(QStringLiteral("SELECT COUNT(*) as nb from fournisseurs WHERE nom=:nom COLLATE NOCASE"));
    } else {
        q->SetSQL(QStringLiteral("SELECT COUNT(*) as nb from fournisseurs WHERE nom=:nom COLLATE NOCASE AND id<>:id"));
        q->ParamEntier(QStringLiteral(":id"), IdFournisseur.toLongLong());
    }
    q->ParamTexte(QStringLiteral(":nom"), Edit1->text());
    q->Open();
    const qint64 nb = q->ChampEntier(QStringLiteral("nb"));
    q->Close();
    if (nb != 0) {
        MyShowError(QStringLiteral("Ce fournisseur existe déjà !"));
        return;
    }

    q->ClearSQL();
    if (ModeCreation) {
        q->SetSQL(QStringLiteral("INSERT INTO fournisseurs (nom,nom_contact,adresse,adresse_suite,codepostal,ville,pays,tel,email,site) VALUES (:nom,:nom_contact,:adresse,:adresse_suite,:codepostal,:ville,:pays,:tel,:email,:site)"));
    } else {
        q->SetSQL(QStringLiteral("UPDATE fournisseurs SET nom = :nom,nom_contact = :nom_contact,adresse = :adresse,adresse_suite = :adresse_suite,codepostal = :codepostal,ville= :ville,pays = :pays,tel = :tel,email = :email,site = :site WHERE id=:id  "));
        q->ParamEntier(QStringLiteral(":id"), IdFournisseur.toLongLong());
    }
    LierChamps(q);
    q->ExecSQL();
    FormPrincipal->SQLTransaction1->Commit();
    q->Close();
    accept();

    Gestionfournisseurs->RafraichirEnGardantLaLigne();
}

void Teditfournisseur::BitBtn15Click()
{
    if (!Edit10->text().isEmpty())
        OuvrirDansNavigateur(Edit10->text());
}
