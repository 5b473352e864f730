/*
 * Serves lists whose records are created through an assistant and deleted, never edited. The
 * constructor builds the grid, hiding the id column or not as the texts say, plus search, add and
 * delete buttons; add simply calls the given assistant function. Deletion works from the name
 * shown in the grid: it looks the id up by name, runs each detaching statement with that id, then
 * deletes by name, each through ExecuterEtValider, and refreshes the grid.
 */
#include "common/listecreationseule.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

ListeCreationSeule::ListeCreationSeule(const TextesListeCreationSeule& textes, std::function<void()> ouvrirAssistant,
                                       QWidget* parent)
    : FenetreListe(parent), m_textes(textes)
{
    setObjectName(textes.nom);
    setWindowTitle(textes.caption);
    CreerGrille(textes.titres, textes.idCache);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn4 = BoutonImage(this, QStringLiteral("BitBtn4"), QStringLiteral("find"), textes.bulleRecherche);
    BitBtn1 = BoutonImage(this, QStringLiteral("BitBtn1"), QStringLiteral("add"), textes.bulleAjout);
    BitBtn2 = BoutonImage(this, QStringLiteral("BitBtn2"), QStringLiteral("delete"), textes.bulleSuppression);
    Button1 = CreerFermer();

    Sur(BitBtn4, &QToolButton::clicked, this, [this] { DemanderRecherche(m_textes.questionRecherche); });
    Sur(BitBtn1, &QToolButton::clicked, this, [ouvrirAssistant] { ouvrirAssistant(); });
    Sur(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
}

void ListeCreationSeule::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(ColonneNom()))
        return;
    const QString nom = StringGrid1->Cells(ColonneNom(), StringGrid1->Row());
    if (!ConfirmerSuppression(m_textes.questionSuppression + nom + QStringLiteral(" ?")))
        return;

    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.SetSQL(m_textes.lectureId);
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    // A stale name finds no row: id 0, which nothing uses, so the statements
    // below change nothing.
    const qint64 id = q.Eof() ? 0 : q.ChampEntier(QStringLiteral("id"));
    q.Close();

    for (const QString& sql : m_textes.detachements)
        ExecuterEtValider(sql, m_textes.parametreId, id);
    // The record itself is removed by its name, not by the id read above.
    ExecuterEtValider(m_textes.effacement, QStringLiteral(":nom"), nom);

    RafraichirApresSuppression();
}
