// The program's text grid: every list of the program is one of these.
// Row numbering is the one the windows speak: row 0 holds the column titles,
// records start at row 1; column 0 holds a hidden id where a window has one.
// The cells live in one model (a flat table of strings), so a list of 100,000
// rows fills at the speed of the query that reads it.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QVector>
#include <functional>

class ModeleGrille : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeleGrille(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid numbering (row 0 = titles).
    int Lignes() const { return m_lignes; }
    int Colonnes() const { return m_colonnes; }
    void SetLignes(int n);
    void SetColonnes(int n);
    const QString& Cellule(int col, int ligne) const;
    void SetCellule(int col, int ligne, const QString& texte);
    void SetCellule(int col, int ligne, QString&& texte);
    bool Grisee(int ligne) const;
    void SetGrisee(int ligne, bool grise);
    void SupprimerLigne(int ligne);
    void Vider();               // empties every record cell (the titles stay), keeps the size
    void Trier(int col, bool croissant);

    void DebutMiseAJour();
    void FinMiseAJour();
    bool EnMiseAJour() const { return m_miseAJour > 0; }

private:
    void Signaler();
    int m_lignes = 1;
    int m_colonnes = 1;
    QVector<QString> m_cellules;  // m_lignes * m_colonnes, row by row
    QVector<bool> m_grises;       // per row
    int m_miseAJour = 0;
    bool m_modifie = false;
};

class GrilleTexte : public QTableView {
    Q_OBJECT
public:
    explicit GrilleTexte(QWidget* parent = nullptr);

    // Size and cells
    int RowCount() const { return m_modele->Lignes(); }
    void SetRowCount(int n);
    int ColCount() const { return m_modele->Colonnes(); }
    void SetColCount(int n);
    const QString& Cells(int col, int ligne) const { return m_modele->Cellule(col, ligne); }
    void SetCells(int col, int ligne, const QString& texte) { m_modele->SetCellule(col, ligne, texte); }
    void SetCells(int col, int ligne, QString&& texte) { m_modele->SetCellule(col, ligne, std::move(texte)); }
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

    void SupprimerLigne(int ligne) { m_modele->SupprimerLigne(ligne); Reajuster(); }

    ModeleGrille* Modele() const { return m_modele; }

signals:
    void DoubleClic();          // double click on a data row
    void RowChanged(int ligne);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Reajuster();
    void SynchroniserVue();
    ModeleGrille* m_modele;
    int m_row = 0;
    bool m_triParTitre = false;
    int m_colonneTri = -1;
    bool m_triCroissant = true;
    bool m_synchro = false;
};
