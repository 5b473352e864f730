/*
 * Edits a sequence: its name and description, an optional linked technical sheet, and a grid of
 * routines whose hidden column 0 holds the routine id and column 4 the order number. FormShow
 * fills the grid from lnk_enchainements in position order. Adding, removing and moving a routine
 * set RoutinesModifiees, and adding or removing also recomputes the total in Edit3 through
 * SommeDurees. On "Valider" the sequence row is written through EnregistrerFiche, and only when
 * the list changed are its links deleted and rewritten from the grid. Most queries go through the
 * collection's shared SQLQuery1, which reject closes.
 */
#include "repertoire/unit_editionenchainement.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/exportcsv.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/groupe.h"
#include "common/outils.h"
#include "common/parcours.h"
#include "common/referencesfiche.h"
#include "common/remplissage.h"
#include "common/saisie.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/fichetechniquepdf.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionenchainements.h"
#include "repertoire/unit_gestionfichestechniques.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <stdexcept>

TEditionenchainement* Editionenchainement = nullptr;

namespace {

// One routine with its creator's name; the LEFT OUTER JOIN still finds a routine that has no
// matching author row.
const QString kRoutineParId = QStringLiteral(
    "SELECT routines.id as id,routines.nom as nom,routines.duree as duree,auteurs.nom as auteur from routines "
    "LEFT OUTER JOIN auteurs ON auteurs.id=routines.id_createur WHERE routines.id=:id");

} // namespace

// Each text is parsed into hours, minutes and seconds and added up as seconds, then split back;
// for example "1:30:00" and "0:45:30" give 5400 + 2730 = 8130 seconds, shown as "02:15:30".
QString SommeDurees(const QStringList& durees)
{
    // Whole numbers rather than times of day: a show may run past 24 hours and
    // imports store durations such as "25:00:00".
    static const QRegularExpression forme(QStringLiteral("^\\s*(\\d+):(\\d+):(\\d+)\\s*$"));
    qint64 secondes = 0;
    for (const QString& d : durees) {
        const QRegularExpressionMatch m = forme.match(d);
        // An empty text or "1:30" does not match, so a single routine stored without a full
        // duration makes the whole sum throw.
        if (!m.hasMatch())
            throw std::runtime_error(
                (QStringLiteral("'") + d + QStringLiteral("' n'est pas une durée valide")).toStdString());
        // Minutes and seconds are not bounded: "0:90:00" counts as 5400 seconds and comes out as
        // "01:30:00".
        secondes += m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong();
    }
    // The width of 2 is a minimum, so 100 hours prints "100:00:00"; an empty list gives
    // "00:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(secondes / 3600, 2, 10, QLatin1Char('0'))
        .arg((secondes / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

TEditionenchainement::TEditionenchainement()
{
    setObjectName(QStringLiteral("Editionenchainement"));
    auto* tout = new QVBoxLayout(this);

    auto nouvelleBoite = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(nom));
        return e;
    };
    Edit1 = nouvelleBoite("Edit1");
    LimiterSaisie(Edit1, 255);
    Edit2 = nouvelleBoite("Edit2");
    LimiterSaisie(Edit2, 255);
    Edit4 = nouvelleBoite("Edit4");
    Edit4->setReadOnly(true);
    // The filter turns a left click on this read-only box into the sheet picker, as eventFilter
    // shows.
    Edit4->installEventFilter(this);
    Edit3 = nouvelleBoite("Edit3");
    Edit3->setReadOnly(true);
    Edit3->setAlignment(Qt::AlignCenter);
    Edit3->setText(QStringLiteral("00:00:00"));

    BitBtn6 = BoutonPoussoirImage(this, QStringLiteral("BitBtn6"), QStringLiteral("delete"),
                                  QStringLiteral("Supprimer la fiche technique associée"));
    BitBtn5 = BoutonPoussoirImage(this, QStringLiteral("BitBtn5"), QStringLiteral("pdf"),
                                  QStringLiteral("Exporter au format PDF"));

    auto* formulaire = new QGridLayout;
    formulaire->addWidget(new QLabel(QStringLiteral("Nom de l'enchainement :"), this), 0, 0);
    formulaire->addWidget(Edit1, 0, 1, 1, 3);
    formulaire->addWidget(new QLabel(QStringLiteral("Description :"), this), 1, 0);
    formulaire->addWidget(Edit2, 1, 1, 1, 3);
    formulaire->addWidget(new QLabel(QStringLiteral("Fiche technique associée :"), this), 2, 0);
    formulaire->addWidget(Edit4, 2, 1);
    formulaire->addWidget(BitBtn6, 2, 2);
    formulaire->addWidget(BitBtn5, 2, 3);
    tout->addLayout(formulaire);

    StringGrid1 = new GrilleTexte(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(5);
    StringGrid1->SetTitres({QStringLiteral("id"), QStringLiteral("Nom de la routine"), QStringLiteral("Créateur"),
                            QStringLiteral("Durée"), QStringLiteral("Ordre")});
    // Column 0 keeps the routine id for saving, CSV export and duplicate checks without showing
    // it.
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->setMinimumSize(620, 300);

    BitBtn1 = BoutonPoussoirImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"),
                                  QStringLiteral("Ajouter une routine"));
    BitBtn2 = BoutonPoussoirImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"),
                                  QStringLiteral("Supprimer une routine"));
    BitBtn4 = BoutonPoussoirImage(this, QStringLiteral("BitBtn4"), QStringLiteral("up"),
                                  QStringLiteral("Déplacer vers le haut"));
    BitBtn3 = BoutonPoussoirImage(this, QStringLiteral("BitBtn3"), QStringLiteral("down"),
                                  QStringLiteral("Déplacer vers le bas"));
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(StringGrid1, 1);
    auto* colonne = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtn3})
        colonne->addWidget(b);
    colonne->addStretch();
    milieu->addLayout(colonne);
    tout->addLayout(milieu);

    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Exporter en CSV"));
    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel(QStringLiteral("Durée totale de l'enchainement :"), this));
    bas->addWidget(Edit3);
    bas->addStretch();
    bas->addWidget(Button3);
    tout->addLayout(bas);

    AjouterValiderAnnuler(tout, Edit1, Button1, Button2);

    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    Sur(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { StringGrid1DblClick(); });
}

void TEditionenchainement::StringGrid1DblClick()
{
    OuvrirLigneEnConsultation(StringGrid1, editiontour);
}

bool TEditionenchainement::ListeNonVide() const
{
    // An empty grid still holds the title row and one blank row, so a row count above 1 alone
    // proves nothing; the first data row must also have an id.
    return StringGrid1->RowCount() > 1 && !StringGrid1->Cells(0, 1).isEmpty();
}

void TEditionenchainement::FormShow()
{
    // Every showing starts from an unchanged list and an empty grid, so nothing from an earlier
    // showing is saved again.
    RoutinesModifiees = false;
    Edit3->setText(QStringLiteral("00:00:00"));
    StringGrid1->Vider();
    StringGrid1->SetRowCount(1);
    if (ModeCreation) {
        Edit1->clear();
        Edit2->clear();
        Edit4->clear();
        setWindowTitle(QStringLiteral("Création d'un nouvel enchainement"));
        IdFiche = 0;
        // In creation the id is taken before the row exists, so the links written after the row
        // can use it.
        IdEnchainement = CalculerProchainId(QStringLiteral("enchainements"));
    } else {
        setWindowTitle(QStringLiteral("Edition d'un enchainement"));
        ChargerFiche(QStringLiteral("enchainements"), IdEnchainement, [this](RequeteSql& q) {
            Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
            Edit2->setText(q.ChampTexte(QStringLiteral("description")));
            IdFiche = q.ChampEntier(QStringLiteral("fiche_technique_interne"));
        });
        AfficherNomFiche();
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(QStringLiteral(
            "SELECT routines.id as id_routine,routines.nom as nom,routines.duree as duree,auteurs.nom as auteur "
            "from lnk_enchainements JOIN routines ON routines.id=lnk_enchainements.id_routine LEFT OUTER JOIN "
            "auteurs ON auteurs.id=routines.id_createur WHERE lnk_enchainements.id_enchainement=:id ORDER By "
            "lnk_enchainements.position ASC"));
        q.ParamEntier(QStringLiteral(":id"), IdEnchainement);
        q.Open();
        // Column 4 receives the display row number, not the stored position; stored positions 2,
        // 5, 9 show as 1, 2, 3 and are saved that way.
        RemplirGrilleDepuisRequete(StringGrid1, q,
                                   {QStringLiteral("id_routine"), QStringLiteral("nom"), QStringLiteral("auteur"),
                                    QStringLiteral("duree"), QString()},
                                   [this](int ligne) { StringGrid1->SetCells(4, ligne, QString::number(ligne)); });
        q.Close();
        CalculerDureeTotale();
    }
    Edit1->setReadOnly(false);
    Edit2->setReadOnly(false);
    Button2->setVisible(true);
    // In consultation the same button only closes; otherwise it needs a name before it can save.
    Button1->setText(ModeConsultation ? QStringLiteral("Retour") : QStringLiteral("Valider"));
    Button1->setEnabled(ModeConsultation || !Edit1->text().isEmpty());
    Edit1->setFocus();
}

void TEditionenchainement::AfficherNomFiche()
{
    // Ids below 1 mean no linked sheet and show an empty box.
    Edit4->setText(IdFiche < 1 ? QString() : NomDeReference(QStringLiteral("fiches_techniques"), IdFiche));
}

bool TEditionenchainement::eventFilter(QObject* objet, QEvent* e)
{
    // Only a left press on Edit4 is taken; returning true stops the press from reaching the box,
    // and every other event goes on to the base class.
    if (objet == Edit4 && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Garder([this] { ChoisirFiche(); });
        return true;
    }
    return FenetreEdition::eventFilter(objet, e);
}

void TEditionenchainement::ChoisirFiche()
{
    if (ModeConsultation)
        return;
    // Leaving the picker without a choice removes the link, as stated for this window.
    IdFiche = ChoisirFicheTechnique();
    AfficherNomFiche();
}

// The link is cleared only in the window; the stored row changes on "Valider".
void TEditionenchainement::BitBtn6Click()
{
    Edit4->clear();
    IdFiche = 0;
}

void TEditionenchainement::BitBtn5Click()
{
    // With no linked sheet, or no file chosen, nothing is exported.
    if (IdFiche == 0)
        return;
    const QString fichier =
        ChoisirFichierEnregistrer(this, QString(), QStringLiteral("Document PDF|*.PDF"), QString());
    if (fichier.isEmpty())
        return;
    ExporterFicheTechniquePDF(fichier, IdFiche);
}

void TEditionenchainement::BitBtn1Click()
{
    if (ModeConsultation)
        return;
    const QString depuis = QStringLiteral(
        "select routines.id as id,routines.nom as nom,auteurs.nom as auteur from routines LEFT OUTER JOIN auteurs ON "
        "routines.id_createur=auteurs.id");
    // The picker searches routine names and author names with the same pattern; an id below 1
    // means nothing was chosen.
    const qint64 id = recherchesql->SelectionnerAffectation(
        depuis, depuis + QStringLiteral(" WHERE auteurs.nom LIKE :recherche OR routines.nom LIKE :recherche"),
        QStringLiteral("nom"), 0, 1);
    if (id < 1)
        return;
    // The flag is set even when the routine is already listed and nothing is added.
    RoutinesModifiees = true;
    const QString texteId = QString::number(id);
    bool present = false;
    // The scan stops at the first row whose hidden id matches, so a routine appears at most once
    // in the list.
    for (int ligne = 1; ligne < StringGrid1->RowCount() && !present; ++ligne)
        present = StringGrid1->Cells(0, ligne) == texteId;
    if (!present) {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(kRoutineParId);
        q.ParamEntier(QStringLiteral(":id"), id);
        q.Open();
        if (!q.Eof()) {
            // The grid keeps one empty row when it has no routine.
            int ligne = StringGrid1->RowCount();
            // With only the blank row left, the routine goes into row 1 instead of after it; with
            // three routines (row count 4) it goes into row 4 with order "4".
            if (ligne == 2 && StringGrid1->Cells(0, 1).isEmpty())
                ligne = 1;
            StringGrid1->SetRowCount(ligne + 1);
            StringGrid1->SetCells(0, ligne, q.ChampTexte(QStringLiteral("id")));
            StringGrid1->SetCells(1, ligne, q.ChampTexte(QStringLiteral("nom")));
            StringGrid1->SetCells(2, ligne, q.ChampTexte(QStringLiteral("auteur")));
            StringGrid1->SetCells(3, ligne, q.ChampTexte(QStringLiteral("duree")));
            StringGrid1->SetCells(4, ligne, QString::number(ligne));
        }
        q.Close();
    }
    CalculerDureeTotale();
}

void TEditionenchainement::BitBtn2Click()
{
    // Needs a selected data row; removal renumbers the rest so orders stay 1..n.
    if (ModeConsultation || !StringGrid1->EnregistrementSelectionne(1))
        return;
    RoutinesModifiees = true;
    SupprimerLigneGrille(StringGrid1, StringGrid1->Row());
    Renumeroter();
    CalculerDureeTotale();
}

void TEditionenchainement::Renumeroter()
{
    // Rows without an id, such as the blank row, keep an empty order.
    for (int ligne = 1; ligne < StringGrid1->RowCount(); ++ligne)
        if (!StringGrid1->Cells(0, ligne).isEmpty())
            StringGrid1->SetCells(4, ligne, QString::number(ligne));
}

void TEditionenchainement::Echanger(int ligne, int autre)
{
    RoutinesModifiees = true;
    // Only columns 0 to 3 swap; column 4 stays with the row position, so the order numbers still
    // read 1..n after a move, and the selection follows the moved routine.
    for (int col = 0; col < 4; ++col) {
        const QString texte = StringGrid1->Cells(col, ligne);
        StringGrid1->SetCells(col, ligne, StringGrid1->Cells(col, autre));
        StringGrid1->SetCells(col, autre, texte);
    }
    StringGrid1->SetRow(autre);
}

void TEditionenchainement::BitBtn4Click()
{
    // Row 1 is the first routine and cannot go higher.
    if (ModeConsultation || StringGrid1->Row() < 2)
        return;
    Echanger(StringGrid1->Row(), StringGrid1->Row() - 1);
}

void TEditionenchainement::BitBtn3Click()
{
    const int ligne = StringGrid1->Row();
    // The last row cannot go lower, and a row below 1 is the title.
    if (ModeConsultation || ligne < 1 || ligne >= StringGrid1->RowCount() - 1)
        return;
    Echanger(ligne, ligne + 1);
}

void TEditionenchainement::CalculerDureeTotale()
{
    QStringList durees;
    // The blank row of an empty grid is skipped, since its empty duration would make SommeDurees
    // throw; any other malformed duration throws out of this method.
    if (ListeNonVide())
        for (int ligne = 1; ligne < StringGrid1->RowCount(); ++ligne)
            durees << StringGrid1->Cells(3, ligne);
    Edit3->setText(SommeDurees(durees));
    Edit3->setReadOnly(true);
}

void TEditionenchainement::Button3Click()
{
    const QString fichier =
        ChoisirFichierEnregistrer(this, QString(), QStringLiteral("Fichier CSV|*.CSV"), QString());
    if (fichier.isEmpty())
        return;
    // Two header lines of five fields each and an empty line come before the column titles; the
    // grid's columns 1 to 4 follow, leaving out the hidden id.
    const QString entete = QStringLiteral("Enchainement;") + NettoyerCSV(Edit1->text())
                           + QStringLiteral(";;;\r\nDescription;") + NettoyerCSV(Edit2->text())
                           + QStringLiteral(";;;\r\n;;;;\r\nNom de la routine;Createur;Duree;Ordre;");
    EcrireExportCSV(fichier, entete, StringGrid1, {1, 2, 3, 4});
}

void TEditionenchainement::EnregistrerRoutines()
{
    // An unchanged list keeps its stored links as they are.
    if (!RoutinesModifiees)
        return;
    EcrireEnGroupe([this] {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        // The old links are all deleted and rewritten in the same group, so a failure leaves the
        // previous list; an emptied list ends with the delete alone.
        q.SetSQL(QStringLiteral("DELETE FROM lnk_enchainements WHERE id_enchainement=:id"));
        q.ParamEntier(QStringLiteral(":id"), IdEnchainement);
        q.ExecSQL();
        q.Close();
        if (!ListeNonVide())
            return;
        q.SetSQL(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                                "(:id_routine,:id_enchainement,:position)"));
        for (int ligne = 1; ligne < StringGrid1->RowCount(); ++ligne) {
            q.ParamEntier(QStringLiteral(":id_routine"), StringGrid1->Cells(0, ligne).toLongLong());
            q.ParamEntier(QStringLiteral(":id_enchainement"), IdEnchainement);
            // The position comes from column 4, which Renumeroter and Echanger keep at 1..n in
            // display order.
            q.ParamEntier(QStringLiteral(":position"), StringGrid1->Cells(4, ligne).toLongLong());
            q.ExecSQL();
        }
        q.Close();
    });
}

void TEditionenchainement::Button1Click()
{
    if (ModeConsultation) {
        accept();
        return;
    }
    // The id is given on creation, and the duplicate-name message names this table; the two
    // lambdas bind the description and sheet link, then save the routine list after the row.
    const FicheSql fiche{
        .table = QStringLiteral("enchainements"),
        .messageDoublon = QStringLiteral("Un enchainement portant ce nom existe déjà !"),
        .creation = QStringLiteral("INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES "
                                   "(:id,:nom,:description,:fiche_technique_interne)"),
        .modification = QStringLiteral("UPDATE enchainements SET nom=:nom,description=:description,"
                                       "fiche_technique_interne=:fiche_technique_interne WHERE id=:id  "),
        .idEnCreation = true,
        .listeComplete = true,
    };
    EnregistrerFiche(
        fiche, IdEnchainement, Edit1, Button1, Gestionenchainements,
        [this](RequeteSql& q) {
            q.ParamTexte(QStringLiteral(":description"), NonNul(Edit2->text()));
            // A sheet id of 0 is stored as 0, which AfficherNomFiche shows as no link.
            q.Param(QStringLiteral(":fiche_technique_interne"), QVariant(qint32(IdFiche)));
        },
        [this] { EnregistrerRoutines(); });
}

void TEditionenchainement::reject()
{
    // The shared query may still be open from a load, so it is closed before the window goes;
    // nothing is written.
    BaseCollection->SQLQuery1->Close();
    FenetreEdition::reject();
}
