/*
 * Searches for the records linked to entries picked from one table, the table and the link
 * sub-select coming from the window's TextesRechercheLien. The picked entries sit in StringGrid1
 * with their id hidden in column 0. BitBtn1Click adds one through the record picker, refusing it
 * past the list limit and skipping duplicates. Button1Click builds a single statement of one
 * sub-select per entry, joined by UNION or INTERSECT, reads each (dest, id_dest) pair on the
 * shared query and appends the matching record through AjouterFiche.
 */
#include "search/recherchelien.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/grilleliens.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_recherchesql.h"

#include <QLabel>

RechercheParLien::RechercheParLien(const TextesRechercheLien& textes)
    : RechercheParListe(textes.liste, false), m_textes(textes)
{
}

void RechercheParLien::FormShow()
{
    ViderGrilles();
    if (m_textes.compteEffaceALAffichage)
        Label1->clear();
}

void RechercheParLien::Button3Click()
{
    ViderGrilles();
    Label1->clear();
}

void RechercheParLien::BitBtn1Click()
{
    if (ListePleine(m_textes.messageLimite))
        return;
    // The picker receives the full list statement and a filtered one whose :recherche parameter
    // takes the typed text.
    const QString tous = QStringLiteral("select id,nom from ") + m_textes.table;
    const qint64 id = recherchesql->SelectionnerAffectation(
        tous, tous + QStringLiteral(" WHERE nom LIKE :recherche"), QStringLiteral("nom"), 0, 0);
    // Zero or less means nothing was picked.
    if (id <= 0)
        return;
    // An entry already in the list is not added twice; column 0 is compared with the id written as
    // a number.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(0, r) == QString::number(id))
            return;

    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(QStringLiteral("SELECT id,nom from ") + m_textes.table + QStringLiteral(" WHERE id=:id"));
    q->ParamEntier(QStringLiteral("id"), id);
    q->Open();
    if (!q->Eof()) {
        // The current row is saved before the entry is added and set back afterwards when it was a
        // data row, so adding does not move the selection.
        const int selection = StringGrid1->Row();
        const int ligne = NouvelleLigne();
        StringGrid1->SetCells(0, ligne, QString::number(q->ChampEntier(QStringLiteral("id"))));
        StringGrid1->SetCells(1, ligne, q->ChampTexte(QStringLiteral("nom")));
        if (selection >= 1)
            StringGrid1->SetRow(selection);
    }
    q->Close();
}

void RechercheParLien::BitBtn2Click()
{
    RetirerLien(StringGrid1);
}

QString RechercheParLien::InstructionLiens() const
{
    QString sql;
    // With entries 12 and 7 in all-mode the statement is the sub-select with 12, "  INTERSECT ",
    // the sub-select with 7, then "  ORDER by dest LIMIT 10000".
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (r > 1)
            sql += Liaison();
        // The ids are the program's own, read back as integers.
        sql += m_textes.sousSelection + QString::number(StringGrid1->Cells(0, r).toLongLong());
    }
    return sql + QStringLiteral("  ORDER by dest LIMIT ") + QString::number(10000);
}

void RechercheParLien::Button1Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    ViderResultats();

    RequeteSql* q = BaseCollection->SQLQuery1;
    int n = 0;
    {
        const CurseurAttente attente;
        q->Close();
        q->SetSQL(InstructionLiens());
        q->Open();
        AjoutLignesGrille ajout(StringGrid4);
        for (; !q->Eof(); q->Next())
            if (AjouterFiche(ajout, q->ChampEntier(QStringLiteral("id_dest")), int(q->ChampEntier(QStringLiteral("dest")))))
                ++n;
    }
    AfficherCompte(n);
    q->Close();
    SQLQuery1->Close();
    // Only the title row left means no linked record was found.
    if (StringGrid4->RowCount() <= 1)
        MyShowWarning(QStringLiteral("Aucun résultat trouvé !"));
}
