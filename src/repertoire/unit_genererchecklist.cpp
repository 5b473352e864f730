/*
 * Builds a PDF checklist for a chosen sequence and runs the modal window that asks for it.
 * DocumentChecklist reads the sequence's routines with their creator, props and storage place
 * through the shared query BaseCollection->SQLQuery1. It shortens each field, then draws the rows
 * fourteen to a page under a header row, and always produces at least one page. In the window,
 * ReferencesFiche fills IdEnchainement from a click on Edit1, and Button2 is enabled only while
 * Edit1 shows a name. Generating asks for a file, writes the document, then forgets the choice and
 * accepts; Annuler or Escape forgets it and rejects.
 */
#include "repertoire/unit_genererchecklist.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/outils.h"
#include "common/ecriturefichier.h"
#include "common/rapportpdf.h"
#include "common/referencesfiche.h"
#include "dialogs/omdialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <exception>
#include <vector>

TGenererchecklist* Genererchecklist = nullptr;

namespace {

constexpr double kLargeurPage = 801;
constexpr double kHauteurPage = 1128;
constexpr double kGrilleGauche = 40;
constexpr double kGrilleHaut = 60;
// 1056 / 15 = 70.4 points per row, and 15 rows (the header plus kLignesParPage) run from 60 down
// to 1116.
constexpr double kHauteurLigne = 1056.0 / 15;
constexpr int kLignesParPage = 14;

// The cells of one row: left, width of each frame and the text's left within the row.
struct Cellule {
    double gauche;
    double largeur;
};
// Each frame starts one point before the previous one ends (0 + 152 = 152, next at 151), so
// neighbouring borders overlap. The grid's right edge is 40 + 616 + 95 = 751, inside the 801-point
// page. The fifth frame has no entry in kTextes, so it stays an empty cell.
constexpr Cellule kCadres[] = {{0, 152}, {151, 152}, {302, 156}, {457, 160}, {616, 95}};
constexpr double kTextes[] = {10, 161, 312, 467};

using Ligne = std::array<QString, 4>;

// Draws row `rang` (0 is the header): five 70-point frames, an extra 100 x 30 frame inside the
// first cell, and four labels at size 10, bold when `gras`.
void DessinerLigne(RapportPdf& r, int rang, const Ligne& textes, bool gras)
{
    // Row 3, for example, starts at 60 + 3 * 70.4 = 271.2.
    const double haut = kGrilleHaut + rang * kHauteurLigne;
    for (const Cellule& c : kCadres)
        r.Cadre(QRectF(kGrilleGauche + c.gauche, haut, c.largeur, 70), 0);
    r.Cadre(QRectF(kGrilleGauche + 33, haut + 23, 100, 30), 0);
    for (int i = 0; i < 4; ++i)
        r.Libelle(QRectF(kGrilleGauche + kTextes[i], haut + 16, 125, 30), textes[i], 10, gras);
}

} // namespace

QByteArray DocumentChecklist(qint64 idEnchainement, const QString& nom)
{
    // Left outer joins keep a routine that has no prop as one row with empty prop and storage
    // cells. A routine with several props gives one row per prop, in the order of the routines'
    // positions.
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "SELECT DISTINCT routines.nom as nom, auteurs.nom as auteur, materiels.nom AS materiel, rangement.nom as "
        "rangement FROM lnk_enchainements  LEFT OUTER JOIN routines ON routines.id=lnk_enchainements.id_routine LEFT "
        "OUTER JOIN auteurs ON routines.id_createur=auteurs.id LEFT OUTER JOIN lnk_materiels ON "
        "lnk_materiels.id_dest=routines.id LEFT OUTER JOIN materiels ON lnk_materiels.id_materiel=materiels.id  LEFT "
        "OUTER JOIN rangement ON materiels.id_rangement=rangement.id WHERE lnk_enchainements.id_enchainement=:id ORDER "
        "By lnk_enchainements.position ASC"));
    q.ParamEntier(QStringLiteral(":id"), idEnchainement);
    q.Open();
    std::vector<Ligne> lignes;
    for (; !q.Eof(); q.Next()) {
        Ligne l;
        const char* champs[] = {"nom", "auteur", "materiel", "rangement"};
        for (int i = 0; i < 4; ++i)
            l[i] = CouperOctetsUtf8(q.ChampTexte(QString::fromLatin1(champs[i])), 25);
        lignes.push_back(l);
    }
    // The shared query is closed before drawing. If Open throws, the catch in Button2Click closes
    // it instead.
    q.Close();

    // Every position from the page's corner: the last row ends 12 points above
    // the page's bottom, inside the page.
    RapportPdf r(QSizeF(kLargeurPage, kHauteurPage), 0, QStringLiteral("Ombrelis 2.0.0"),
                 QStringLiteral("Checklist - ") + nom);
    // `suivante` is the next record to draw. The do-while draws a first page even with no records.
    // Missing records are drawn as empty rows, so every page has a full grid. With 30 records,
    // pages 1 and 2 take 14 each and page 3 takes 2 plus 12 empty rows. With 28 records, the loop
    // stops after page 2.
    std::size_t suivante = 0;
    int page = 0;
    do {
        r.NouvellePage();
        ++page;
        r.Libelle(QRectF(40, 16 + 8, 712, 30), QStringLiteral("Checklist : ") + nom + QStringLiteral(" - Page ")
                      + QString::number(page), 16, true, Qt::AlignHCenter, true);
        DessinerLigne(r, 0, {QStringLiteral("Routine"), QStringLiteral("Auteur/Créateur"), QStringLiteral("Matériel"),
                             QStringLiteral("Rangement")}, true);
        for (int rang = 1; rang <= kLignesParPage; ++rang)
            DessinerLigne(r, rang, suivante < lignes.size() ? lignes[suivante++] : Ligne{}, false);
    } while (suivante < lignes.size());
    // Terminer returns the finished document as bytes.
    return r.Terminer();
}

TGenererchecklist::TGenererchecklist()
{
    // Escape takes the same path as Annuler, which clears the choice.
    SurEchap([this] { Button1Click(); });
    setObjectName(QStringLiteral("Genererchecklist"));
    setWindowTitle(QStringLiteral("Création de checklist"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Annuler"));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Générer la checklist"));
    // This stays disabled until AfficherSelection sees a name in Edit1.
    Button2->setEnabled(false);

    auto* tout = new QVBoxLayout(this);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(new QLabel(QStringLiteral("Sélectionner un enchainement :"), this));
    ligne->addWidget(Edit1);
    tout->addLayout(ligne);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    tout->addLayout(boutons);

    // Binds Edit1 to the enchainements table and to IdEnchainement; after each choice,
    // AfficherSelection refreshes the name and the button.
    m_choix = new ReferencesFiche(this, {{Edit1, "enchainements", 0, &IdEnchainement}}, [] { return false; },
                                  [this] { AfficherSelection(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TGenererchecklist::FormShow() { AfficherSelection(); }

void TGenererchecklist::AfficherSelection()
{
    m_choix->AfficherNomsOuOublier();
    Button2->setEnabled(!Edit1->text().isEmpty());
}

void TGenererchecklist::Button1Click()
{
    Edit1->clear();
    // The shared query is closed on cancel as well, so it is never left open for the next user.
    BaseCollection->SQLQuery1->Close();
    IdEnchainement = 0;
    reject();
}

void TGenererchecklist::Button2Click()
{
    // An empty name means the file dialog was left without a choice, and nothing changes.
    const QString fichier =
        ChoisirFichierEnregistrer(this, QString(), QStringLiteral("Document PDF|*.PDF"), QString());
    if (fichier.isEmpty())
        return;
    // Reading the sequence and writing the file fail alike: one message, with the
    // reason on its own line, and the window stays open with its choice.
    QString raison;
    bool ecrit = false;
    try {
        // The wait cursor lasts while the query runs and the file is written.
        const CurseurAttente attente;
        ecrit = EcrireFichier(fichier, DocumentChecklist(IdEnchainement, Edit1->text()), &raison);
    } catch (const std::exception& e) {
        // An exception can come after Open, so the shared query is closed here. `ecrit` stays
        // false, which leads to the single error message.
        BaseCollection->SQLQuery1->Close();
        raison = QString::fromUtf8(e.what());
    }
    if (!ecrit) {
        MyShowError(QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n") + raison);
        return;
    }
    BaseCollection->SQLQuery1->Close();
    MyShowWarning(QStringLiteral("Checklist générée !"));
    Edit1->clear();
    IdEnchainement = 0;
    accept();
}
