// What the inventories and the routine list share around their grid.
//
// The equipment and documentation inventories are a ListeInventaire: the sort by
// name or by date of addition (CheckBox2), the extended search prompt, the count
// line (Label1), grey imported rows, and "Editer"/double click walking the list
// through the editor's arrows. Each gives its texts, its statements and its editor:
//
//   void RemplirGrille() override {
//       RemplirInventaire("SELECT id,nom,designation,isImport from materiels",
//                         "SELECT ... WHERE (nom LIKE :clausewhere) OR (designation LIKE :clausewhere) ",
//                         "SELECT ... OR (description LIKE :clausewhere) ",
//                         {"id", "nom", "designation", "isImport"});
//   }
//   FenetreEdition* Editeur() override { return Editionmateriel; }
//
// Lower-level pieces for other lists:
//
//   const int n = RemplirGrilleDepuisRequete(StringGrid1, q, {"id", "nom", "designation", "isImport"});
//   MarquerImports(StringGrid1, 3);   // column 3 becomes "1"/"0", its "1" rows grey
//   Label1->setText(LigneDeCompte(n, !TexteRecherche.isEmpty(),
//                                 " matériel(s) enregistré(s)  ", " matériel(s)  "));
#pragma once

#include "common/listeavecediteur.h"

#include <QString>

class FenetreEdition;
class GrilleTexte;
class QCheckBox;
class QLabel;

// The rows a list reads at most ("LIMIT 100000").
inline constexpr int kLignesMaxListe = 100000;

// The count line under a list: n + `enregistres` without a search,
// "Résultat de la recherche : " + n + `trouves` with one; a list cut at
// kLignesMaxListe rows adds "- liste tronquée, affinez la recherche  ".
QString LigneDeCompte(int n, bool recherche, const QString& enregistres, const QString& trouves);

// The import mark of column `colonne`, as read from the database, becomes "1"
// when it reads as the integer 1, else "0" (NULL included), and the rows marked
// "1" are drawn in grey. One pass after the fill, in one grid update.
void MarquerImports(GrilleTexte* grille, int colonne);

struct TextesInventaire {
    TextesListeEditeur liste;   // the import mark is the last column, hidden
    QString enregistres;        // count line without a search: n + this
    QString trouves;            // with a search: "Résultat de la recherche : " + n + this
    QString question;           // the search prompt's question
    QString libelleCase;        // its check box
    int largeurPanneau = 300;
    int largeurEdit = 280;
    int largeurCase = 250;
};

class ListeInventaire : public ListeAvecEditeur {
    Q_OBJECT
public:
    explicit ListeInventaire(const TextesInventaire& textes, QWidget* parent = nullptr);

    QCheckBox* CheckBox2 = nullptr;   // "Trier par date d'ajout"
    QLabel* Label1 = nullptr;         // the count line
    bool RechercheEtendue = false;    // the search also covers the columns of the extended statement

    void BitBtn4Click() override;     // the search prompt with its check box
    void BitBtn3Click() override;     // the walk through the list from the selected row

protected:
    virtual FenetreEdition* Editeur() = 0;
    // The fill: `tout` without a search text, else `filtre` or (with
    // RechercheEtendue) `filtreEtendu`, each followed by the sort ("id DESC"
    // with CheckBox2 ticked, else "nom") and the row limit; then the import mark
    // of the last column, and the count line.
    void RemplirInventaire(const QString& tout, const QString& filtre, const QString& filtreEtendu,
                           const QStringList& champs);
    void Editer(const QString& id) override;
    // The deletion of record `id`: `compte` counts the routines that use it (the
    // id bound as `parametre`, the count read from "nb"); the question is
    // `enUsage` when some do, else `libre`. On "Supprimer" each of `liens` (the same
    // parameter) and then `suppression` (the id bound as ":id") run, each
    // committed at once. False when the record was kept.
    bool SupprimerAvecLiens(qint64 id, const QString& compte, const QString& parametre, const QString& libre,
                            const QString& enUsage, const QStringList& liens, const QString& suppression);

private:
    TextesInventaire m_textes;
};
