#include "common/remplissage.h"

#include "common/basedonnees.h"
#include "common/grille.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVector>
#include <sqlite3.h>

namespace {
// Reads the rows straight from the SQLite statement, which stands on the query's
// current row, and hands the grid each cell's UTF-8 bytes as SQLite gives them:
// the driver's per-row copy of every value, and a conversion of every cell to
// UTF-16, are what make large lists slow; a cell is decoded only when it is read.
int remplirDirectement(ModeleGrille* grille, RequeteSql& q, sqlite3_stmt* st, const QVector<int>& index)
{
    int n = 0;
    for (;;) {
        ++n;
        if (n >= grille->Lignes())
            grille->SetLignes(2 * n);
        for (int c = 0; c < index.size(); ++c) {
            if (index[c] < 0)
                continue;   // the row is new: its cells are empty already
            // Numbers read as text the same way the driver's values would be.
            if (sqlite3_column_type(st, index[c]) == SQLITE_FLOAT) {
                const QByteArray texte = QVariant(sqlite3_column_double(st, index[c])).toString().toUtf8();
                grille->SetCelluleUtf8(c, n, texte.constData(), texte.size());
                continue;
            }
            const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(st, index[c]));
            if (texte)
                grille->SetCelluleUtf8(c, n, texte, sqlite3_column_bytes(st, index[c]));
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            continue;
        q.MarquerFin();
        if (rc != SQLITE_DONE)
            throw ErreurBase(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))));
        return n;
    }
}
} // namespace

int RemplirGrilleDepuisRequete(GrilleTexte* grille, RequeteSql& q, const QStringList& champs,
                               const std::function<void(int ligne)>& parLigne)
{
    QVector<int> index(champs.size(), -1);
    for (int c = 0; c < champs.size(); ++c)
        if (!champs[c].isEmpty()) {
            index[c] = q.IndexChamp(champs[c]);
            if (index[c] < 0)
                throw ErreurBase(QStringLiteral("Champ introuvable : %1").arg(champs[c]));
        }

    int n = 0;
    grille->BeginUpdate();
    grille->SetRowCount(1);
    try {
        sqlite3_stmt* st = parLigne ? nullptr : q.InstructionMoteur();
        if (st && !q.Eof())
            n = remplirDirectement(grille->Modele(), q, st, index);
        while (!q.Eof()) {
            ++n;
            if (n >= grille->RowCount())
                grille->SetRowCount(2 * n);
            for (int c = 0; c < index.size(); ++c)
                grille->SetCells(c, n, index[c] >= 0 ? q.ChampIndex(index[c]).toString() : QString());
            if (parLigne)
                parLigne(n);
            q.Next();
        }
    } catch (...) {
        grille->SetRowCount(n + 1);
        grille->EndUpdate();
        throw;
    }
    grille->SetRowCount(n + 1);
    grille->EndUpdate();
    return n;
}

AjoutLignesGrille::AjoutLignesGrille(GrilleTexte* grille) : m_grille(grille), m_derniere(grille->RowCount() - 1)
{
    m_grille->BeginUpdate();
}

AjoutLignesGrille::~AjoutLignesGrille()
{
    m_grille->SetRowCount(m_derniere + 1);
    m_grille->EndUpdate();
}

int AjoutLignesGrille::Ajouter()
{
    ++m_derniere;
    ++m_ajoutees;
    if (m_derniere >= m_grille->RowCount())
        m_grille->SetRowCount(2 * m_derniere);
    return m_derniere;
}
