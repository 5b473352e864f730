// The read-only lists of the equipment and documentation with their CSV export:
// the lists by state or kind and the accounting inventories. Each fills itself
// when shown from one statement, may complete its rows (names looked up once per
// fill, amounts normalised and totalled), sorts on its column 3 where asked,
// writes its rows to a CSV file, and opens the double-clicked record in its editor.
#pragma once

#include "common/fenetreliste.h"

#include <QHash>
#include <QStringList>
#include <exception>
#include <memory>

class FenetreEdition;
class QLabel;
class QLayout;
class QPushButton;
class RequeteSql;

// The row above a list whose contents follow a choice: the label "Label1" then the
// drop-down "ComboBox1" holding `choix` (no typed text), the first one chosen.
QLayout* LigneDeChoix(const QString& libelle, const QStringList& choix);

class ListeFiltree : public FenetreListe {
    Q_OBJECT
public:
    // What the list does once the editor opened from it has closed.
    enum class ApresEditeur { GarderLigne, RemplirSeulement, Rien };

    struct Definition {
        QString nom;                 // objectName (the global instance's name)
        QString legende;             // window caption
        QString instruction;         // the list's statement (may be left to Instruction())
        QStringList titres;          // visible column titles (after the hidden "ID")
        QStringList champs;          // the result column of each grid column, "id" first
        QString enteteCSV;
        QList<int> colonnesCSV;
        ApresEditeur apres = ApresEditeur::GarderLigne;
        bool trierColonne3 = true;
        bool avecTotal = false;      // Label1 under the grid
        bool centrerSurEcran = false;
    };

    QPushButton* Button1 = nullptr;   // "Fermer"
    QPushButton* Button2 = nullptr;   // "Exporter en CSV"
    QLabel* Label1 = nullptr;         // the total line, for the lists that show one

    ~ListeFiltree() override;

    void RemplirGrille() override;
    void Button2Click();
    void StringGrid1DblClick();

protected:
    // `enHaut`: controls above the grid (the kind of documents), or null.
    ListeFiltree(QWidget* parent, const Definition& d, QLayout* enHaut = nullptr);
    void FormShow() override;

    // The statement of the next fill; an empty one leaves the grid empty.
    virtual QString Instruction() const { return m_def.instruction; }
    // Called after the fill with rows 1..n written, inside the grid's update.
    virtual void Completer(int n) { Q_UNUSED(n); }
    // The editor that a double click opens the selected record in (edition mode,
    // no arrows).
    virtual FenetreEdition* Editeur() const = 0;

    // Column `col` of rows 1..n holds a reference to `table`: each becomes the name
    // it refers to, or empty when below 1 or gone. The names are read once, on the
    // window's own query. When that read fails, the grid keeps the rows before the
    // first one whose name is not known, each with its name, never a raw id; the
    // failure then goes on to be shown.
    void RemplacerParNoms(int col, int n, const QString& table);
    // Column `col` of rows 1..n normalised as amounts (NormaliserDecimalOuZero);
    // Label1 then shows `libelle` + their exact total + " €  ".
    void NormaliserEtTotaliser(int col, int n, const QString& libelle);

    // The window's own query, for look-ups while the shared one is in use.
    std::unique_ptr<RequeteSql> SQLQuery1;

private:
    // The names of `table` by id; a read that fails leaves `echec` set and the
    // names read before it.
    QHash<qint64, QString> ChargerNoms(const QString& table, std::exception_ptr& echec);

    Definition m_def;
};
