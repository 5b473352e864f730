// The program's text grid: every list of the program is one of these.
// Row numbering is the one the windows speak: row 0 holds the column titles,
// records start at row 1; column 0 holds a hidden id where a window has one.
// The cells live in one model that keeps them compactly: the UTF-8 bytes of
// every record cell in one buffer, each cell an offset and a length into it, and
// a QString made only when a cell is read or painted. A list of 100,000 rows thus
// fills at the speed of the query that reads it and costs little more memory
// than its text.
#pragma once

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QTableView>
#include <QVector>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

// A block of memory that grows without copying and gives its pages back to the
// system as soon as it shrinks or is freed (large lists come and go with their
// windows, and the program must return to its size when they close), but for a
// few megabytes of freed pages kept for the next block.
class ZoneMemoire {
public:
    ZoneMemoire() = default;
    ~ZoneMemoire() { Liberer(); }
    ZoneMemoire(const ZoneMemoire&) = delete;
    ZoneMemoire& operator=(const ZoneMemoire&) = delete;
    ZoneMemoire(ZoneMemoire&& autre) noexcept;
    ZoneMemoire& operator=(ZoneMemoire&& autre) noexcept;

    // At most this many bytes of the pages of released blocks are kept, for the whole
    // program, for the next block to start from (a list shown again finds them mapped).
    static constexpr std::size_t kPagesGardees = std::size_t(8) << 20;

    void* Donnees() const { return m_p; }
    std::size_t Capacite() const { return m_capacite; }
    // At least `octets` bytes, keeping the content (grows geometrically).
    void Reserver(std::size_t octets);
    // Exactly enough pages for `octets` bytes, keeping the content up to there.
    void Ajuster(std::size_t octets);
    void Liberer();

private:
    void Redimensionner(std::size_t capacite);
    void* m_p = nullptr;
    std::size_t m_capacite = 0;
};

// An array of plain values in a ZoneMemoire.
template <typename T>
class TableauBrut {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    T* data() { return static_cast<T*>(m_zone.Donnees()); }
    const T* data() const { return static_cast<const T*>(m_zone.Donnees()); }
    std::size_t size() const { return m_taille; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    // New elements are zero bytes.
    void resize(std::size_t n);
    void append(const T* valeurs, std::size_t n)
    {
        m_zone.Reserver((m_taille + n) * sizeof(T));
        std::memcpy(data() + m_taille, valeurs, n * sizeof(T));
        m_taille += n;
    }
    void erase(std::size_t debut, std::size_t n);
    // Gives back what is reserved beyond the size when that is worth it.
    void Ajuster();
    void Liberer() { m_zone.Liberer(); m_taille = 0; }
    void swap(TableauBrut& autre) { std::swap(m_zone, autre.m_zone); std::swap(m_taille, autre.m_taille); }
    std::size_t OctetsReserves() const { return m_zone.Capacite(); }

private:
    ZoneMemoire m_zone;
    std::size_t m_taille = 0;
};

template <typename T>
void TableauBrut<T>::resize(std::size_t n)
{
    if (n > m_taille) {
        m_zone.Reserver(n * sizeof(T));
        std::memset(static_cast<void*>(data() + m_taille), 0, (n - m_taille) * sizeof(T));
    }
    m_taille = n;
}

template <typename T>
void TableauBrut<T>::erase(std::size_t debut, std::size_t n)
{
    if (debut >= m_taille)
        return;
    n = std::min(n, m_taille - debut);
    std::memmove(static_cast<void*>(data() + debut), data() + debut + n, (m_taille - debut - n) * sizeof(T));
    m_taille -= n;
}

template <typename T>
void TableauBrut<T>::Ajuster()
{
    const std::size_t utiles = m_taille * sizeof(T);
    if (m_zone.Capacite() > utiles + std::max<std::size_t>(utiles / 4, 64 * 1024))
        m_zone.Ajuster(utiles);
}

class ModeleGrille : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeleGrille(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void SetEditable(bool editable) { m_editable = editable; }

    // Grid numbering (row 0 = titles).
    int Lignes() const { return m_lignes; }
    int Colonnes() const { return m_colonnes; }
    void SetLignes(int n);
    void SetColonnes(int n);
    QString Cellule(int col, int ligne) const;
    // The cell's UTF-8 bytes, valid until the grid next changes.
    QByteArrayView CelluleUtf8(int col, int ligne) const;
    void SetCellule(int col, int ligne, const QString& texte);
    void SetCelluleUtf8(int col, int ligne, const char* octets, qsizetype taille);
    bool Grisee(int ligne) const;
    void SetGrisee(int ligne, bool grise);
    void SupprimerLigne(int ligne);
    void Vider();               // empties every record cell (the titles stay), keeps the size
    void Trier(int col, bool croissant);
    // Drops every record row and gives their memory back; the titles stay.
    void Liberer();
    // The memory the record cells hold now, in bytes (their places and their text).
    std::size_t OctetsOccupes() const;

    void DebutMiseAJour();
    void FinMiseAJour();
    bool EnMiseAJour() const { return m_miseAJour > 0; }

private:
    // Where a record cell's bytes are in m_octets.
    struct Emplacement {
        quint32 debut;
        quint32 taille;
    };
    const Emplacement* Place(int col, int ligne) const;
    void Ecrire(int col, int ligne, const char* octets, std::size_t taille);
    void Signaler();
    void SignalerCellule(int col, int ligne);
    void Compacter();
    void AjusterMemoire();
    int m_lignes = 1;
    int m_colonnes = 1;
    QVector<QString> m_titres;                // row 0
    TableauBrut<Emplacement> m_cellules;      // rows 1.., row by row
    TableauBrut<char> m_octets;               // the text of every record cell
    std::size_t m_perdus = 0;                 // bytes no cell points at any more
    std::vector<bool> m_grises;               // per row
    int m_miseAJour = 0;
    bool m_modifie = false;
    bool m_editable = false;

signals:
    void CelluleEditee(int col, int ligne);
};

class DelegueCellules;

class GrilleTexte : public QTableView {
    Q_OBJECT
public:
    explicit GrilleTexte(QWidget* parent = nullptr);

    // Size and cells
    int RowCount() const { return m_modele->Lignes(); }
    void SetRowCount(int n);
    int ColCount() const { return m_modele->Colonnes(); }
    void SetColCount(int n);
    QString Cells(int col, int ligne) const { return m_modele->Cellule(col, ligne); }
    void SetCells(int col, int ligne, const QString& texte) { m_modele->SetCellule(col, ligne, texte); }
    void SetTitres(const QStringList& titres);   // row 0, from column 0
    void Vider() { m_modele->Vider(); }

    // Selection: the selected row in grid numbering; 0 when the grid has no data row.
    int Row() const { return m_row; }
    void SetRow(int ligne);
    // True when the grid holds a selected record: selected row 2 or more, or row 1
    // with a non-empty cell in the key column.
    bool EnregistrementSelectionne(int colonneCle = 0) const;

    void BeginUpdate() { m_modele->DebutMiseAJour(); }
    void EndUpdate();

    // Presentation
    void SetColonneCachee(int col, bool cachee);
    void SetTriParTitre(bool actif) { m_triParTitre = actif; }
    void SetLargeurColonne(int col, int largeur) { setColumnWidth(col, largeur); }
    void SetColonnesRemplissantLaLargeur(bool actif);
    void SetGrisee(int ligne, bool grise) { m_modele->SetGrisee(ligne, grise); }
    bool Grisee(int ligne) const { return m_modele->Grisee(ligne); }
    void TrierColonne(int col);   // as a click on that column's title
    // Sorts on `col` in the direction the titles' clicks left (ascending at first),
    // without turning it round.
    void TrierDansLeSensCourant(int col);

    void SupprimerLigne(int ligne) { m_modele->SupprimerLigne(ligne); Reajuster(); }

    // Drops the records and gives their memory back, keeping the titles, the
    // columns and the selected row number, which the next fill puts back (within
    // its rows). For a list whose window is hidden and refills when shown.
    void LibererLignes();
    // Cells typed into in place (a double click or a key starts); CelluleEditee
    // follows each change the user makes.
    void SetEditable(bool editable);
    // The editor of a cell about to be edited: `choix` gives a widget that the
    // caller keeps (a drop-down list), or nullptr for the grid's own text editor.
    // A widget given this way is only hidden when its edit ends, never deleted, so
    // one widget serves every cell of its column.
    void SetChoixEditeur(std::function<QWidget*(int col, int ligne)> choix);
    // The editor open on a cell, nullptr when none is.
    QWidget* EditeurOuvert() const;
    // Writes what the open editor holds into its cell and closes it: a cell still
    // being typed into counts before the grid is read.
    void ValiderSaisie();

    ModeleGrille* Modele() const { return m_modele; }

signals:
    void DoubleClic();          // double click on a data row
    void RowChanged(int ligne);
    void CelluleEditee(int col, int ligne);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Reajuster();
    void SynchroniserVue();
    ModeleGrille* m_modele;
    DelegueCellules* m_delegue;
    int m_row = 0;
    bool m_triParTitre = false;
    int m_colonneTri = -1;
    bool m_triCroissant = true;
    bool m_synchro = false;
};
