// The advanced search: documentation, routines and equipment found with rows of
// criteria (a field, a condition, a value), all joined by AND or all by OR. One
// search runs a pass per kind, documentation first, then routines, then
// equipment; each pass keeps the criteria whose field applies to its kind.
// The criteria grid takes the chosen list's place of the list searches, without
// their limit: any number of rows.
#pragma once

#include "search/rechercheparliste.h"

#include <QStringList>

class QComboBox;

// The columns that "N'importe quel champ" compares, per kind.
extern const QStringList ColonnesMedias;
extern const QStringList ColonnesRoutines;
extern const QStringList ColonnesMateriels;

// A condition ready to run: its SQL text, which names the placeholder and never
// holds the typed value, and the text to bind to that placeholder.
struct Clause {
    QString sql;
    QString valeur;
};

// The condition of "N'importe quel champ" over `colonnes`: every column read with
// NULL as the empty text, joined by OR (by AND for "Ne contient pas"), the whole
// in parentheses; "Est" compares the column's text, so numbers match too. The
// condition text counts whatever its letter case; one that is none of the three
// gives a condition that is always false. The value is trimmed; "Contient" and
// "Ne contient pas" bind it between two "%".
Clause ConstruireClause(const QStringList& colonnes, const QString& condition, const QString& valeur,
                        const QString& parametre);

class TRechercheavancee : public RechercheParListe {
    Q_OBJECT
public:
    TRechercheavancee();

    QComboBox* ComboBox1 = nullptr;   // the editor of the "Champ" cells
    QComboBox* ComboBox2 = nullptr;   // the editor of the "Condition" cells

    void BitBtn1Click() override;
    void BitBtn2Click() override;
    void Button1Click() override;
    void Button3Click() override;
    QWidget* StringGrid1SelectEditor(int col, int ligne);

    // One pass as the search would send it: the statement, the values bound to
    // its placeholders, and the "Type" of its hits.
    struct InstructionPasse {
        QString sql;
        QList<QPair<QString, QString>> valeurs;
        QString type;
    };
    // The passes that the criteria as they stand would run, in order.
    QList<InstructionPasse> Instructions() const;
    void ComboBox1EditingDone();
    void ComboBox2EditingDone();

protected:
    void FormShow() override;

private:
    struct Passe;
    struct Critere;
    QList<Critere> Criteres() const;
    // The statement of `passe` for `criteres`; false when the pass does not run.
    static bool Composer(const Passe& passe, const QList<Critere>& criteres, bool tous, InstructionPasse& instruction);
    void Executer(const InstructionPasse& instruction, AjoutLignesGrille& ajout);
    void EcrireCombo(QComboBox* combo, int colonne);
};

extern TRechercheavancee* Rechercheavancee;
