// What the five search windows share: the result grid with its count line, the
// look-up of one found record (its name, its author) on the window's own
// queries, the "Fermer"/Escape closing, the emptying of the grids, and the walk
// through the results that opens each hit read-only in the editor of its kind
// ("Type" cell), the editors' arrows passing from one kind to the next.
#pragma once

#include "common/fenetre.h"

#include <QList>
#include <QString>
#include <memory>

class AjoutLignesGrille;
class FenetreEdition;
class GrilleTexte;
class QLabel;
class QPushButton;
class RequeteSql;

class FenetreRecherche : public FenetreModale {
    Q_OBJECT
public:
    ~FenetreRecherche() override;

    GrilleTexte* StringGrid4 = nullptr;   // the results
    QLabel* Label1 = nullptr;             // the count
    QPushButton* Button2 = nullptr;       // "Fermer"
    // The window's own queries on the main connection, for the look-ups made
    // while the shared query is being read.
    RequeteSql* SQLQuery1 = nullptr;
    RequeteSql* SQLQuery2 = nullptr;

    // The "Type" text of a link's destination code (1, 2, 3); empty for any other.
    static QString TexteType(int dest);

    void Button2Click();
    void StringGrid4DblClick();

protected:
    // `titres`: the result grid's titles (column 0 the hidden id); `colonneType`:
    // the column of the "Type" text; `avecLiens`: whether web links are among the
    // hits (their editor is then one of the walk's).
    FenetreRecherche(const QString& nomObjet, const QString& legende, const QStringList& titres, int colonneType,
                     bool avecLiens);

    // Every string grid of the window emptied (cells cleared, title row only).
    void ViderGrilles();
    // The result grid alone emptied the same way, before a new search fills it.
    void ViderResultats();

    // Appends the record `id` of kind `dest` (1 equipment, 2 documentation,
    // 3 routine) with its name, its author (documents and routines) and its type
    // text; a record that no longer exists, or an unknown kind, appends nothing.
    // Returns whether a row was appended.
    bool AjouterFiche(AjoutLignesGrille& ajout, qint64 id, int dest);

    // Appends one result row: the id, the name, the author (written only when
    // not empty, and only in a grid that has the "Auteur" column) and the type.
    void AjouterResultat(AjoutLignesGrille& ajout, qint64 id, const QString& nom, const QString& auteur,
                         const QString& type);

    // The author's name of `idAuteur`, empty for 0 or a deleted author.
    QString NomAuteur(qint64 idAuteur);

    // "n résultat(s) trouvé(s)"
    void AfficherCompte(int n);


private:
    QList<FenetreEdition*> Editeurs() const;
    FenetreEdition* EditeurDuType(const QString& type) const;

    int m_colonneType;
    bool m_avecLiens;
    std::unique_ptr<RequeteSql> m_requete1;
    std::unique_ptr<RequeteSql> m_requete2;
};
