#include "reference/gestionauteur.h"

#include "app/unit_principal.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantauteur.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TGestionauteurs* Gestionauteurs = nullptr;

namespace {
QToolButton* bouton(QWidget* parent, const char* nom, const QString& image, const QString& bulle)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setIcon(QIcon(ImageEnregistree(image)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(bulle);
    return b;
}

// The renaming prompt: a wider edit box than the search prompt's, showing the
// current name. Returns the new name trimmed, or an empty text when not confirmed.
QString DemanderNouveauNom(const QString& actuel)
{
    auto panneau = std::make_unique<QFrame>();
    panneau->setObjectName(QStringLiteral("PanelSaisie"));
    panneau->setFrameShape(QFrame::NoFrame);
    panneau->setLineWidth(0);
    panneau->resize(500, 60);
    auto* edit = new QLineEdit(panneau.get());
    edit->setObjectName(QStringLiteral("EditSaisie"));
    edit->setGeometry(0, 0, 480, edit->sizeHint().height());
    edit->setText(actuel);
    const int r = MyMessageDialog(QStringLiteral("Modification d'un nom"),
                                  QStringLiteral("Modifier le nom de l'auteur ou du créateur :"), dtCustom,
                                  {mbCancel, mbOK}, {QStringLiteral("Annuler"), QStringLiteral("Modifier")}, mbOK,
                                  -1, -1, panneau.get());
    return r == mrOk ? edit->text().trimmed() : QString();
}
} // namespace

TGestionauteurs::TGestionauteurs()
{
    setObjectName(QStringLiteral("Gestionauteurs"));
    setWindowTitle(QStringLiteral("Gestion des auteurs"));

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(2);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Auteur / Créateur")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetTriParTitre(true);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn4 = bouton(this, "BitBtn4", QStringLiteral("find"), QStringLiteral("Rechercher un auteur"));
    BitBtn1 = bouton(this, "BitBtn1", QStringLiteral("add"), QStringLiteral("Ajouter un auteur"));
    BitBtn3 = bouton(this, "BitBtn3", QStringLiteral("edit"), QStringLiteral("Editer un auteur"));
    BitBtn2 = bouton(this, "BitBtn2", QStringLiteral("delete"), QStringLiteral("Supprimer un auteur"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* barre = new QHBoxLayout;
    barre->addWidget(BitBtn4);
    barre->addWidget(BitBtn1);
    barre->addWidget(BitBtn3);
    barre->addWidget(BitBtn2);
    barre->addStretch();
    barre->addWidget(Button1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(StringGrid1);
    principal->addLayout(barre);
    resize(460, 450);

    Sur(BitBtn4, &QToolButton::clicked, this,
        [this] { DemanderRecherche(QStringLiteral("Rechercher un auteur ou créateur :")); });
    Sur(BitBtn1, &QToolButton::clicked, this, [] { Assistantauteur->ShowModal(); });
    Sur(BitBtn3, &QToolButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
    Sur(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    BrancherFermer(Button1);
}

void TGestionauteurs::RemplirGrille()
{
    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.Close();
    if (TexteRecherche.isEmpty()) {
        q.SetSQL(QStringLiteral("SELECT id,nom from auteurs ORDER By nom"));
    } else {
        q.SetSQL(QStringLiteral("SELECT id,nom from auteurs  WHERE (nom LIKE :clausewhere) ORDER By nom"));
        q.ParamTexte(QStringLiteral(":clausewhere"), u'%' + TexteRecherche + u'%');
    }
    q.Open();
    RemplirGrilleDepuisRequete(StringGrid1, q, {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestionauteurs::BitBtn3Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const int ligne = StringGrid1->Row();
    const QString actuel = StringGrid1->Cells(1, ligne);
    const qint64 id = StringGrid1->Cells(0, ligne).toLongLong();
    const QString nouveau = DemanderNouveauNom(actuel);

    // Changing only the letter case of the author's own name is allowed: the
    // duplicate count leaves the author out.
    if (!nouveau.isEmpty() && nouveau != actuel) {
        RequeteSql& q = *FormPrincipal->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE AND id<>:id"));
        q.ParamTexte(QStringLiteral(":nom"), nouveau);
        q.ParamEntier(QStringLiteral(":id"), id);
        q.Open();
        const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
        q.Close();
        if (nb != 0) {
            MyShowError(QStringLiteral("Cet auteur existe déjà !"));
        } else {
            q.ClearSQL();
            q.SetSQL(QStringLiteral("UPDATE auteurs SET nom=:nom WHERE id=:id"));
            q.ParamTexte(QStringLiteral(":nom"), nouveau);
            q.ParamEntier(QStringLiteral(":id"), id);
            q.ExecSQL();
            q.Close();
            FormPrincipal->SQLTransaction1->Commit();
        }
        q.Close();
    }
    RafraichirEnGardantLaLigne();
}

void TGestionauteurs::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const QString nom = StringGrid1->Cells(1, StringGrid1->Row());
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer ") + nom + QStringLiteral(" ?")))
        return;

    RequeteSql& q = *FormPrincipal->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT id FROM auteurs WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    // A stale name finds no row: id 0, and the statements below change nothing.
    const qint64 id = q.Eof() ? 0 : q.ChampEntier(QStringLiteral("id"));
    q.Close();

    for (const QString& sql : {QStringLiteral("UPDATE medias set id_auteur=0 WHERE id_auteur=:id_auteur"),
                               QStringLiteral("UPDATE routines set id_createur=0 WHERE id_createur=:id_auteur"),
                               QStringLiteral("UPDATE techniques set id_auteur=0 WHERE id_auteur=:id_auteur")}) {
        q.ClearSQL();
        q.SetSQL(sql);
        q.ParamEntier(QStringLiteral(":id_auteur"), id);
        q.ExecSQL();
        FormPrincipal->SQLTransaction1->Commit();
    }

    q.ClearSQL();
    q.SetSQL(QStringLiteral("DELETE FROM auteurs WHERE nom=:nom "));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ExecSQL();
    q.Close();
    FormPrincipal->SQLTransaction1->Commit();

    RafraichirApresSuppression();
}
