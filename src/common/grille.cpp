#include "common/grille.h"

#include "common/saisie.h"

#include <QBrush>
#include <QCollator>
#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <stdexcept>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#else
#include <cstdlib>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// ---------------------------------------------------------------- ZoneMemoire

namespace {
std::size_t taillePage()
{
#if defined(__linux__)
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
#else
    return 4096;
#endif
}

#if defined(__linux__)
#if defined(MADV_POPULATE_WRITE)
constexpr int kPeuplerEnEcriture = MADV_POPULATE_WRITE;
#else
constexpr int kPeuplerEnEcriture = 23;   // Linux 5.14 and later
#endif
#endif

std::size_t arrondiPage(std::size_t octets)
{
    const std::size_t page = taillePage();
    return (octets + page - 1) / page * page;
}
} // namespace

ZoneMemoire::ZoneMemoire(ZoneMemoire&& autre) noexcept
    : m_p(std::exchange(autre.m_p, nullptr)), m_capacite(std::exchange(autre.m_capacite, 0))
{
}

ZoneMemoire& ZoneMemoire::operator=(ZoneMemoire&& autre) noexcept
{
    if (this != &autre) {
        Liberer();
        m_p = std::exchange(autre.m_p, nullptr);
        m_capacite = std::exchange(autre.m_capacite, 0);
    }
    return *this;
}

void ZoneMemoire::Reserver(std::size_t octets)
{
    if (octets <= m_capacite)
        return;
    Redimensionner(arrondiPage(std::max({octets, 2 * m_capacite, taillePage()})));
}

void ZoneMemoire::Ajuster(std::size_t octets)
{
    const std::size_t capacite = arrondiPage(octets);
    if (capacite == 0)
        Liberer();
    else if (capacite < m_capacite)
        Redimensionner(capacite);
}

#if defined(__linux__)
namespace {
// Pages of released blocks, kept (already mapped and written once) for the next
// block to start from: a list that is shown again finds its first megabytes
// ready instead of mapping and clearing them anew. Beyond the limit, pages go
// back to the system at once.
class ReservePages {
public:
    static constexpr std::size_t kLimite = ZoneMemoire::kPagesGardees;

    static ReservePages& Instance()
    {
        static ReservePages r;
        return r;
    }
    // Keeps what fits of the block [p, p + taille) and unmaps the rest.
    void Rendre(void* p, std::size_t taille)
    {
        std::size_t garde = 0;
        {
            std::lock_guard<std::mutex> verrou(m_verrou);
            if (m_blocs.size() < kBlocs) {
                garde = std::min(taille, (kLimite - m_total) / taillePage() * taillePage());
                if (garde > 0) {
                    m_blocs.push_back({p, garde});
                    m_total += garde;
                }
            }
        }
        if (garde < taille)
            munmap(static_cast<char*>(p) + garde, taille - garde);
    }
    // The largest kept block, or none ({nullptr, 0}).
    std::pair<void*, std::size_t> Prendre()
    {
        std::lock_guard<std::mutex> verrou(m_verrou);
        if (m_blocs.empty())
            return {nullptr, 0};
        auto plusGrand = std::max_element(m_blocs.begin(), m_blocs.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto bloc = *plusGrand;
        m_blocs.erase(plusGrand);
        m_total -= bloc.second;
        return bloc;
    }

private:
    static constexpr std::size_t kBlocs = 16;
    std::mutex m_verrou;
    std::vector<std::pair<void*, std::size_t>> m_blocs;
    std::size_t m_total = 0;
};
} // namespace
#endif

void ZoneMemoire::Liberer()
{
    if (!m_p)
        return;
#if defined(__linux__)
    ReservePages::Instance().Rendre(m_p, m_capacite);
#else
    std::free(m_p);
#endif
    m_p = nullptr;
    m_capacite = 0;
}

// Pages mapped straight from the system: growing remaps them instead of copying,
// and unmapping returns them at once, whatever the allocator keeps for itself.
void ZoneMemoire::Redimensionner(std::size_t capacite)
{
#if defined(__linux__)
    if (!m_p) {
        // A released block first: its pages are mapped already.
        const auto [bloc, taille] = ReservePages::Instance().Prendre();
        if (bloc) {
            m_p = bloc;
            m_capacite = taille;
            if (taille >= capacite)
                return;
        }
    }
    void* p = m_p ? mremap(m_p, m_capacite, capacite, MREMAP_MAYMOVE)
                  : mmap(nullptr, capacite, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // The new pages are about to be written: map them in one call rather than by
    // one fault per page. Older kernels refuse the advice; the pages then come one
    // fault at a time.
    if (capacite > m_capacite)
        madvise(static_cast<char*>(p) + m_capacite, capacite - m_capacite, kPeuplerEnEcriture);
#else
    void* p = std::realloc(m_p, capacite);
    if (!p)
        throw std::bad_alloc();
#endif
    m_p = p;
    m_capacite = capacite;
}

// ---------------------------------------------------------------- ModeleGrille

ModeleGrille::ModeleGrille(QObject* parent) : QAbstractTableModel(parent)
{
    m_titres.resize(m_colonnes);
    m_grises.resize(m_lignes);
}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_lignes - 1);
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
    if (role == Qt::DisplayRole || role == Qt::EditRole)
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

Qt::ItemFlags ModeleGrille::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeleGrille::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || !index.isValid() || role != Qt::EditRole)
        return false;
    const int ligne = index.row() + 1;
    const QString texte = value.toString();
    if (texte == Cellule(index.column(), ligne))
        return true;
    SetCellule(index.column(), ligne, texte);
    emit CelluleEditee(index.column(), ligne);
    return true;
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

void ModeleGrille::SignalerCellule(int col, int ligne)
{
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

void ModeleGrille::SetLignes(int n)
{
    if (n < 0)
        n = 0;
    if (n == m_lignes)
        return;
    if (m_miseAJour == 0)
        beginResetModel();
    const std::size_t cellules = std::size_t(std::max(0, n - 1)) * std::size_t(m_colonnes);
    if (cellules == 0) {
        // Every record goes (a refill starts so): the text buffer starts again, keeping its pages.
        m_octets.resize(0);
        m_perdus = 0;
    } else {
        for (std::size_t i = cellules; i < m_cellules.size(); ++i)
            m_perdus += m_cellules[i].taille;
    }
    m_cellules.resize(cellules);
    m_lignes = n;
    m_grises.resize(std::size_t(m_lignes));
    if (m_miseAJour == 0) {
        AjusterMemoire();
        endResetModel();
    } else {
        m_modifie = true;
    }
}

void ModeleGrille::SetColonnes(int n)
{
    if (n < 1)
        n = 1;
    if (n == m_colonnes)
        return;
    const std::size_t lignes = std::size_t(std::max(0, m_lignes - 1));
    TableauBrut<Emplacement> nouvelles;
    nouvelles.resize(lignes * std::size_t(n));
    const int c = std::min(n, m_colonnes);
    for (std::size_t l = 0; l < lignes; ++l) {
        for (int k = 0; k < c; ++k)
            nouvelles[l * n + k] = m_cellules[l * m_colonnes + k];
        for (int k = c; k < m_colonnes; ++k)
            m_perdus += m_cellules[l * m_colonnes + k].taille;
    }
    if (m_miseAJour == 0)
        beginResetModel();
    m_colonnes = n;
    m_cellules.swap(nouvelles);
    m_titres.resize(n);
    if (m_miseAJour == 0)
        endResetModel();
    else
        m_modifie = true;
}

const ModeleGrille::Emplacement* ModeleGrille::Place(int col, int ligne) const
{
    if (col < 0 || col >= m_colonnes || ligne < 1 || ligne >= m_lignes)
        return nullptr;
    return &m_cellules[std::size_t(ligne - 1) * m_colonnes + col];
}

QByteArrayView ModeleGrille::CelluleUtf8(int col, int ligne) const
{
    const Emplacement* e = Place(col, ligne);
    if (!e || e->taille == 0)
        return {};
    return QByteArrayView(m_octets.data() + e->debut, qsizetype(e->taille));
}

QString ModeleGrille::Cellule(int col, int ligne) const
{
    if (ligne == 0)
        return col >= 0 && col < m_colonnes && m_lignes > 0 ? m_titres[col] : QString();
    return QString::fromUtf8(CelluleUtf8(col, ligne));
}

void ModeleGrille::SetCellule(int col, int ligne, const QString& texte)
{
    if (col < 0 || col >= m_colonnes || ligne < 0 || ligne >= m_lignes)
        return;
    if (ligne == 0) {
        m_titres[col] = texte;
    } else {
        const QByteArray octets = texte.toUtf8();
        Ecrire(col, ligne, octets.constData(), std::size_t(octets.size()));
    }
    SignalerCellule(col, ligne);
}

void ModeleGrille::SetCelluleUtf8(int col, int ligne, const char* octets, qsizetype taille)
{
    if (col < 0 || col >= m_colonnes || ligne < 0 || ligne >= m_lignes)
        return;
    if (ligne == 0)
        m_titres[col] = QString::fromUtf8(octets, taille);
    else
        Ecrire(col, ligne, octets, std::size_t(std::max<qsizetype>(0, taille)));
    SignalerCellule(col, ligne);
}

// A cell's new text goes at the end of the buffer; the old bytes are counted as
// lost and given back by the next compaction.
void ModeleGrille::Ecrire(int col, int ligne, const char* octets, std::size_t taille)
{
    Emplacement& e = m_cellules[std::size_t(ligne - 1) * m_colonnes + col];
    m_perdus += e.taille;
    if (taille == 0) {
        e = {0, 0};
    } else {
        constexpr std::size_t kMax = std::numeric_limits<quint32>::max();
        if (m_octets.size() + taille > kMax) {
            e = {0, 0};
            Compacter();
            if (m_octets.size() + taille > kMax)
                throw std::length_error("grille : texte trop volumineux");
        }
        e = {quint32(m_octets.size()), quint32(taille)};
        m_octets.append(octets, taille);
    }
    if (m_miseAJour == 0 && m_perdus > 64 * 1024 && m_perdus > m_octets.size() / 2)
        Compacter();
}

// Rewrites the text buffer with only the bytes that cells point at, in row order.
void ModeleGrille::Compacter()
{
    TableauBrut<char> octets;
    std::size_t total = 0;
    for (std::size_t i = 0; i < m_cellules.size(); ++i)
        total += m_cellules[i].taille;
    octets.resize(total);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < m_cellules.size(); ++i) {
        Emplacement& e = m_cellules[i];
        if (e.taille == 0)
            continue;
        std::memcpy(octets.data() + pos, m_octets.data() + e.debut, e.taille);
        e.debut = quint32(pos);
        pos += e.taille;
    }
    m_octets.swap(octets);
    m_perdus = 0;
}

void ModeleGrille::AjusterMemoire()
{
    if (m_perdus > 64 * 1024 && m_perdus > m_octets.size() / 2)
        Compacter();
    m_cellules.Ajuster();
    m_octets.Ajuster();
}

bool ModeleGrille::Grisee(int ligne) const
{
    return ligne >= 0 && std::size_t(ligne) < m_grises.size() && m_grises[std::size_t(ligne)];
}

void ModeleGrille::SetGrisee(int ligne, bool grise)
{
    if (ligne < 0 || ligne >= m_lignes || m_grises[std::size_t(ligne)] == grise)
        return;
    m_grises[std::size_t(ligne)] = grise;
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
    if (ligne == 0) {
        // The first record takes the titles' place, as in a grid where row 0 is a row like the others.
        for (int c = 0; c < m_colonnes; ++c)
            m_titres[c] = Cellule(c, 1);
        ligne = 1;
    }
    if (ligne < m_lignes) {
        const std::size_t debut = std::size_t(ligne - 1) * m_colonnes;
        for (int c = 0; c < m_colonnes; ++c)
            m_perdus += m_cellules[debut + c].taille;
        m_cellules.erase(debut, std::size_t(m_colonnes));
    }
    m_grises.erase(m_grises.begin() + std::min<std::size_t>(std::size_t(ligne), m_grises.size() - 1));
    --m_lignes;
    if (m_miseAJour == 0) {
        AjusterMemoire();
        endResetModel();
    } else {
        m_modifie = true;
    }
}

void ModeleGrille::Vider()
{
    // The column titles stay: a list emptied before a refill keeps its headings.
    m_cellules.resize(0);
    m_cellules.resize(std::size_t(std::max(0, m_lignes - 1)) * m_colonnes);
    m_octets.resize(0);
    m_perdus = 0;
    std::fill(m_grises.begin(), m_grises.end(), false);
    Signaler();
}

void ModeleGrille::Liberer()
{
    if (m_miseAJour == 0)
        beginResetModel();
    m_lignes = std::min(m_lignes, 1);
    m_cellules.Liberer();
    m_octets.Liberer();
    m_perdus = 0;
    std::vector<bool>(std::size_t(m_lignes)).swap(m_grises);
    if (m_miseAJour == 0)
        endResetModel();
    else
        m_modifie = true;
#if defined(__GLIBC__)
    // The view's own per-row bookkeeping went back to the allocator with the reset:
    // hand its free pages back to the system too.
    malloc_trim(0);
#endif
}

std::size_t ModeleGrille::OctetsOccupes() const
{
    return m_cellules.OctetsReserves() + m_octets.OctetsReserves();
}

namespace {
// The locale whose collation orders a list sorted by a click on a column title:
// the user's own.
QLocale CollationDesListes()
{
    // Without a language (the "C" locale) the system would compare character codes,
    // capitals before every small letter: the program's own language orders instead.
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::French, QLocale::France) : locale;
}
} // namespace

void ModeleGrille::Trier(int col, bool croissant)
{
    if (col < 0 || col >= m_colonnes || m_lignes <= 2)
        return;
    const int n = m_lignes - 1;
    // As a reader of the user's language orders words: letters first, then accents,
    // then letter case ("Eventail", "éventail", "Éventail", then "Valise"). Each
    // cell's collation key is made once, not at every comparison.
    const QCollator collation(CollationDesListes());
    std::vector<QCollatorSortKey> cles;
    cles.reserve(std::size_t(n));
    for (int l = 0; l < n; ++l)
        cles.push_back(collation.sortKey(Cellule(col, l + 1)));
    QVector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const int c = cles[std::size_t(a)].compare(cles[std::size_t(b)]);
        return croissant ? c < 0 : c > 0;
    });
    cles = {};
    TableauBrut<Emplacement> cellules;
    cellules.resize(m_cellules.size());
    std::vector<bool> grises(m_grises.size());
    grises[0] = m_grises[0];
    for (int l = 0; l < n; ++l) {
        const int source = ordre[l];
        std::memcpy(static_cast<void*>(cellules.data() + std::size_t(l) * m_colonnes),
                    m_cellules.data() + std::size_t(source) * m_colonnes, sizeof(Emplacement) * m_colonnes);
        grises[std::size_t(l) + 1] = m_grises[std::size_t(source) + 1];
    }
    m_cellules.swap(cellules);
    m_grises.swap(grises);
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
    if (--m_miseAJour == 0) {
        AjusterMemoire();
        endResetModel();
    }
}

// ---------------------------------------------------------------- DelegueCellules

// The grid's editors: its own text editor, or a widget that the window keeps for
// a column. The view deletes the editors it is given when an edit ends; a kept
// widget is only hidden and handed back for the next edit.
class DelegueCellules : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<QWidget*(int col, int ligne)> choix;
    QPointer<QWidget> ouvert;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = choix ? choix(index.column(), index.row() + 1) : nullptr;
        if (w) {
            w->setProperty(kGarde, true);
            if (w->parentWidget() != parent)
                w->setParent(parent);
        } else {
            w = QStyledItemDelegate::createEditor(parent, option, index);
            // A cell may hold a stored text of any length, which its editor must
            // not cut.
            if (auto* ligne = qobject_cast<QLineEdit*>(w))
                GarderTexteEntier(ligne);
        }
        const_cast<DelegueCellules*>(this)->ouvert = w;
        return w;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (ouvert == editor)
            const_cast<DelegueCellules*>(this)->ouvert = nullptr;
        if (editor->property(kGarde).toBool())
            editor->hide();
        else
            QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    static constexpr const char* kGarde = "editeurGardeParLaFenetre";
};

// ---------------------------------------------------------------- GrilleTexte

GrilleTexte::GrilleTexte(QWidget* parent)
    : QTableView(parent), m_modele(new ModeleGrille(this)), m_delegue(new DelegueCellules(this))
{
    setModel(m_modele);
    setItemDelegate(m_delegue);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Backtab leave the grid for the next control, as a desktop list does;
    // walking cell to cell would trap the keyboard in a list of many rows.
    setTabKeyNavigation(false);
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
    connect(m_modele, &ModeleGrille::CelluleEditee, this, &GrilleTexte::CelluleEditee);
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
        // A grid typed into keeps its current cell on a visible column.
        int col = 0;
        if (m_modele->flags(m_modele->index(m_row - 1, 0)) & Qt::ItemIsEditable) {
            col = currentIndex().isValid() ? currentIndex().column() : 0;
            while (col < ColCount() - 1 && isColumnHidden(col))
                ++col;
        }
        const QModelIndex i = m_modele->index(m_row - 1, col);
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

void GrilleTexte::LibererLignes()
{
    const int ligne = m_row;
    m_modele->Liberer();
    m_synchro = true;
    selectionModel()->clear();
    m_synchro = false;
    m_row = ligne;
}

void GrilleTexte::SetEditable(bool editable)
{
    m_modele->SetEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void GrilleTexte::SetChoixEditeur(std::function<QWidget*(int col, int ligne)> choix)
{
    m_delegue->choix = std::move(choix);
}

QWidget* GrilleTexte::EditeurOuvert() const { return m_delegue->ouvert; }

void GrilleTexte::ValiderSaisie()
{
    QWidget* editeur = m_delegue->ouvert;
    if (!editeur)
        return;
    commitData(editeur);
    closeEditor(editeur, QAbstractItemDelegate::NoHint);
}

void GrilleTexte::SetColonneCachee(int col, bool cachee) { setColumnHidden(col, cachee); }

void GrilleTexte::SetColonnesRemplissantLaLargeur(bool actif)
{
    horizontalHeader()->setSectionResizeMode(actif ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void GrilleTexte::TrierDansLeSensCourant(int col)
{
    m_colonneTri = col;
    m_modele->Trier(col, m_triCroissant);
    Reajuster();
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
