// The documents written by one author and the routines created by that same
// person, the author chosen with the record picker.
#pragma once

#include "search/fenetrerecherche.h"

class QLineEdit;
class ReferencesFiche;

class TRechercheparauteur : public FenetreRecherche {
    Q_OBJECT
public:
    TRechercheparauteur();

    QLabel* Label6 = nullptr;         // "Auteur :"
    QLineEdit* Edit6 = nullptr;       // the chosen author's name; a click opens the picker
    QPushButton* BitBtn5 = nullptr;   // forgets the author
    QPushButton* Button1 = nullptr;   // "Rechercher"

    qint64 IdAuteur = 0;   // the chosen author, 0 = none

    void Edit6Click();
    void BitBtn5Click();
    void Button1Click();
    // Shows the name of IdAuteur in Edit6 (empty for none or a deleted author).
    void AfficherAuteur();

protected:
    void FormShow() override;

private:
    // Runs `sql` (":id_auteur" bound to IdAuteur) on the shared query and appends
    // one row per record with the type `type`; returns the number appended.
    int AjouterTrouves(AjoutLignesGrille& ajout, const QString& sql, const QString& type);

    ReferencesFiche* m_auteur = nullptr;
};

extern TRechercheparauteur* Rechercheparauteur;
