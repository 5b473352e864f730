#include "common/inventaire.h"

#include "common/grille.h"

QString LigneDeCompte(int n, bool recherche, const QString& enregistres, const QString& trouves)
{
    QString texte = recherche ? QStringLiteral("Résultat de la recherche : ") + QString::number(n) + trouves
                              : QString::number(n) + enregistres;
    if (n > kLignesMaxListe - 1)
        texte += QStringLiteral("- liste tronquée, affinez la recherche  ");
    return texte;
}

void MarquerImports(GrilleTexte* grille, int colonne)
{
    static const QString un = QStringLiteral("1");
    static const QString zero = QStringLiteral("0");
    grille->BeginUpdate();
    for (int r = 1; r < grille->RowCount(); ++r) {
        const QString& marque = grille->Cells(colonne, r);
        bool importe = marque == un;
        if (!importe && marque != zero) {
            bool ok = false;
            importe = marque.toDouble(&ok) == 1.0 && ok;
            grille->SetCells(colonne, r, importe ? un : zero);
        }
        grille->SetGrisee(r, importe);
    }
    grille->EndUpdate();
}
