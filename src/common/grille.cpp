#include "common/grille.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <numeric>

namespace {
const QString kVide;
}

// ---------------------------------------------------------------- ModeleGrille

ModeleGrille::ModeleGrille(QObject* parent) : QAbstractTableModel(parent)
{
    m_cellules.resize(m_lignes * m_colonnes);
    m_grises.resize(m_lignes);
}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_lignes - 1;
}

int ModeleGrille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colonnes;
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int ligne = index.row() + 1;
    if (role == Qt::DisplayRole)
        return Cellule(index.column(), ligne);
    if (role == Qt::ForegroundRole && Grisee(ligne))
        return QBrush(QColor(0x80, 0x80, 0x80));
    return {};
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return Cellule(section, 0);
    return {};
}

void ModeleGrille::Signaler()
{
    if (m_miseAJour > 0) {
        m_modifie = true;
        return;
    }
    beginResetModel();
    endResetModel();
}

void ModeleGrille::SetLignes(int n)
{
    if (n < 0)
        n = 0;
    if (n == m_lignes)
        return;
    if (m_miseAJour == 0)
        beginResetModel();
    m_lignes = n;
    m_cellules.resize(qsizetype(m_lignes) * m_colonnes);
    m_grises.resize(m_lignes);
    if (m_miseAJour == 0)
        endResetModel();
    else
        m_modifie = true;
}

void ModeleGrille::SetColonnes(int n)
{
    if (n < 1)
        n = 1;
    if (n == m_colonnes)
        return;
    QVector<QString> nouvelles(qsizetype(m_lignes) * n);
    const int c = std::min(n, m_colonnes);
    for (int l = 0; l < m_lignes; ++l)
        for (int k = 0; k < c; ++k)
            nouvelles[qsizetype(l) * n + k] = std::move(m_cellules[qsizetype(l) * m_colonnes + k]);
    if (m_miseAJour == 0)
        beginResetModel();
    m_colonnes = n;
    m_cellules = std::move(nouvelles);
    if (m_miseAJour == 0)
        endResetModel();
    else
        m_modifie = true;
}

const QString& ModeleGrille::Cellule(int col, int ligne) const
{
    if (col < 0 || col >= m_colonnes || ligne < 0 || ligne >= m_lignes)
        return kVide;
    return m_cellules[qsizetype(ligne) * m_colonnes + col];
}

void ModeleGrille::SetCellule(int col, int ligne, const QString& texte)
{
    SetCellule(col, ligne, QString(texte));
}

void ModeleGrille::SetCellule(int col, int ligne, QString&& texte)
{
    if (col < 0 || col >= m_colonnes || ligne < 0 || ligne >= m_lignes)
        return;
    m_cellules[qsizetype(ligne) * m_colonnes + col] = std::move(texte);
    if (m_miseAJour > 0) {
        m_modifie = true;
        return;
    }
    if (ligne == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(ligne - 1, col);
        emit dataChanged(i, i);
    }
}

bool ModeleGrille::Grisee(int ligne) const
{
    return ligne >= 0 && ligne < m_grises.size() && m_grises[ligne];
}

void ModeleGrille::SetGrisee(int ligne, bool grise)
{
    if (ligne < 0 || ligne >= m_lignes || m_grises[ligne] == grise)
        return;
    m_grises[ligne] = grise;
    if (m_miseAJour > 0) {
        m_modifie = true;
        return;
    }
    if (ligne > 0)
        emit dataChanged(index(ligne - 1, 0), index(ligne - 1, m_colonnes - 1));
}

void ModeleGrille::SupprimerLigne(int ligne)
{
    if (ligne < 0 || ligne >= m_lignes)
        return;
    if (m_miseAJour == 0)
        beginResetModel();
    m_cellules.remove(qsizetype(ligne) * m_colonnes, m_colonnes);
    m_grises.remove(ligne);
    --m_lignes;
    if (m_miseAJour == 0)
        endResetModel();
    else
        m_modifie = true;
}

void ModeleGrille::Vider()
{
    // The column titles stay: a list emptied before a refill keeps its headings.
    for (qsizetype i = m_colonnes; i < m_cellules.size(); ++i)
        m_cellules[i].clear();
    std::fill(m_grises.begin(), m_grises.end(), false);
    Signaler();
}

void ModeleGrille::Trier(int col, bool croissant)
{
    if (col < 0 || col >= m_colonnes || m_lignes <= 2)
        return;
    QVector<int> ordre(m_lignes - 1);
    std::iota(ordre.begin(), ordre.end(), 1);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const int c = QString::compare(Cellule(col, a), Cellule(col, b), Qt::CaseInsensitive);
        return croissant ? c < 0 : c > 0;
    });
    QVector<QString> cellules(m_cellules.size());
    QVector<bool> grises(m_grises.size());
    for (int k = 0; k < m_colonnes; ++k)
        cellules[k] = std::move(m_cellules[k]);
    grises[0] = m_grises[0];
    for (int l = 1; l < m_lignes; ++l) {
        const int source = ordre[l - 1];
        for (int k = 0; k < m_colonnes; ++k)
            cellules[qsizetype(l) * m_colonnes + k] = std::move(m_cellules[qsizetype(source) * m_colonnes + k]);
        grises[l] = m_grises[source];
    }
    m_cellules = std::move(cellules);
    m_grises = std::move(grises);
    Signaler();
}

void ModeleGrille::DebutMiseAJour()
{
    if (m_miseAJour++ == 0) {
        m_modifie = false;
        beginResetModel();
    }
}

void ModeleGrille::FinMiseAJour()
{
    if (m_miseAJour == 0)
        return;
    if (--m_miseAJour == 0)
        endResetModel();
}

// ---------------------------------------------------------------- GrilleTexte

GrilleTexte::GrilleTexte(QWidget* parent) : QTableView(parent), m_modele(new ModeleGrille(this))
{
    setModel(m_modele);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The last visible column takes the width that is left, so no grey band stays on the right.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    setWordWrap(false);
    setAlternatingRowColors(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_triParTitre)
            TrierColonne(col);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant, const QModelIndex&) {
                if (m_synchro || !courant.isValid())
                    return;
                m_row = courant.row() + 1;
                emit RowChanged(m_row);
            });
    // A model reset replaces the selection model's state: put the current row back.
    connect(m_modele, &QAbstractItemModel::modelReset, this, [this] { Reajuster(); });
}

void GrilleTexte::SetRowCount(int n)
{
    m_modele->SetLignes(n);
    if (!m_modele->EnMiseAJour())
        Reajuster();
}

void GrilleTexte::SetColCount(int n)
{
    m_modele->SetColonnes(n);
}

void GrilleTexte::SetTitres(const QStringList& titres)
{
    if (titres.size() > ColCount())
        SetColCount(titres.size());
    for (int c = 0; c < titres.size(); ++c)
        SetCells(c, 0, titres[c]);
}

void GrilleTexte::EndUpdate()
{
    m_modele->FinMiseAJour();
    Reajuster();
}

// Keeps the selected row inside the data rows, as a grid with a title row does:
// a selection past the end moves to the last row, a grid that gains rows selects row 1.
void GrilleTexte::Reajuster()
{
    const int n = RowCount();
    if (n <= 1)
        m_row = 0;
    else if (m_row >= n)
        m_row = n - 1;
    else if (m_row < 1)
        m_row = 1;
    SynchroniserVue();
}

void GrilleTexte::SynchroniserVue()
{
    m_synchro = true;
    if (m_row >= 1) {
        const QModelIndex i = m_modele->index(m_row - 1, 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clear();
    }
    m_synchro = false;
}

void GrilleTexte::SetRow(int ligne)
{
    if (ligne < 1 || ligne >= RowCount())
        return;
    m_row = ligne;
    SynchroniserVue();
    scrollTo(m_modele->index(m_row - 1, 0));
    emit RowChanged(m_row);
}

bool GrilleTexte::EnregistrementSelectionne(int colonneCle) const
{
    if (m_row >= 2 && m_row < RowCount())
        return true;
    return m_row == 1 && RowCount() > 1 && !Cells(colonneCle, 1).isEmpty();
}

void GrilleTexte::SetColonneCachee(int col, bool cachee) { setColumnHidden(col, cachee); }

void GrilleTexte::SetColonnesRemplissantLaLargeur(bool actif)
{
    horizontalHeader()->setSectionResizeMode(actif ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void GrilleTexte::TrierColonne(int col)
{
    if (m_colonneTri == col)
        m_triCroissant = !m_triCroissant;
    else {
        m_colonneTri = col;
        m_triCroissant = true;
    }
    m_modele->Trier(col, m_triCroissant);
    Reajuster();
}

void GrilleTexte::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) {
        m_row = i.row() + 1;
        SynchroniserVue();
    }
    QTableView::mouseDoubleClickEvent(e);
    if (i.isValid())
        emit DoubleClic();
}
