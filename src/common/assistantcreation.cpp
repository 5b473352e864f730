/*
 * Runs a modal wizard that adds one named record, with its captions, image, labels and SQL taken
 * from TextesAssistant. "Valider" trims the name and counts existing records with the comptage
 * query; a non-zero count shows the doublon message. Otherwise it runs the insertion with :nom and
 * whatever ParametresInsertion binds, commits and closes. It then clears the field and refreshes
 * the home list. The m_champs grid holds the name label and field in rows 0 and 1.
 */
#include "common/assistantcreation.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/fenetreliste.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/vueimage.h"
#include "dialogs/omdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AssistantCreation::AssistantCreation(const TextesAssistant& textes, QWidget* parent)
    : FenetreModale(parent), m_textes(textes)
{
    // Escape cancels just as "Annuler" does.
    SurEchap([this] { Button2Click(); });
    setWindowTitle(textes.caption);
    Image1 = FondBlancAvecImage(textes.image);

    LabelTitre = new QLabel(textes.titre, this);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    LabelTitre->setTextFormat(Qt::PlainText);
    QFont gras = LabelTitre->font();
    gras.setBold(true);
    LabelTitre->setFont(gras);
    LabelExplication = new QLabel(textes.explication, this);
    LabelExplication->setObjectName(QStringLiteral("LabelExplication"));
    LabelExplication->setTextFormat(Qt::PlainText);
    LabelExplication->setWordWrap(true);
    Label1 = new QLabel(textes.libelleNom, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));

    m_champs = new QGridLayout;
    m_champs->addWidget(Label1, 0, 0);
    m_champs->addWidget(Edit1, 1, 0);

    auto* droite = new QVBoxLayout;
    droite->addWidget(LabelTitre);
    droite->addSpacing(10);
    droite->addWidget(LabelExplication);
    droite->addSpacing(10);
    droite->addLayout(m_champs);
    droite->addStretch();
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    droite->addLayout(boutons);
    auto* principal = new QHBoxLayout(this);
    principal->setContentsMargins(0, 0, 12, 12);
    principal->addWidget(Image1);
    principal->addSpacing(8);
    principal->addLayout(droite);
    setMinimumWidth(640);
    // The window follows its layout's size hint and cannot be resized, at least 640 pixels wide.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Sur(Edit1, &QLineEdit::textChanged, this, [this] { MajValider(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// No trimming here: a name of blanks enables "Valider", which then refuses it.
void AssistantCreation::MajValider() { Button1->setEnabled(!Edit1->text().isEmpty()); }

void AssistantCreation::Button1Click()
{
    // The trimmed name is written back, so the field shows what is stored.
    Edit1->setText(Edit1->text().trimmed());
    const QString nom = Edit1->text();
    if (nom.isEmpty()) {
        // A name of blanks disables the button again until the text changes.
        Button1->setEnabled(false);
        return;
    }

    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    // The comptage query must return its count in a column named "nb", bound on :nom.
    q.SetSQL(m_textes.comptage);
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    q.Close();
    if (nb != 0) {
        MyShowError(m_textes.doublon);
        return;
    }

    q.ClearSQL();
    q.SetSQL(m_textes.insertion);
    q.ParamTexte(QStringLiteral(":nom"), nom);
    // Binds any further parameters of the insertion before it runs.
    ParametresInsertion(q);
    q.ExecSQL();
    BaseCollection->SQLTransaction1->Commit();
    q.Close();

    // The field is cleared and the button disabled after closing, so the next opening starts
    // empty.
    accept();
    ViderSaisie();
    Button1->setEnabled(false);

    // The home list is refreshed with its own search text, on screen or not.
    if (FenetreListe* liste = ListeAccueil())
        liste->RafraichirEnGardantLaLigne();
}

void AssistantCreation::Button2Click() { reject(); }

void AssistantCreation::ViderSaisie() { Edit1->clear(); }

