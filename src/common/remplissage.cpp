#include "common/remplissage.h"

#include "common/basedonnees.h"
#include "common/grille.h"

#include <QSqlQuery>
#include <QVector>

int RemplirGrilleDepuisRequete(GrilleTexte* grille, RequeteSql& q, const QStringList& champs,
                               const std::function<void(int ligne)>& parLigne)
{
    QVector<int> index(champs.size(), -1);
    for (int c = 0; c < champs.size(); ++c)
        if (!champs[c].isEmpty()) {
            index[c] = q.IndexChamp(champs[c]);
            if (index[c] < 0)
                throw ErreurBase(QStringLiteral("Champ introuvable : %1").arg(champs[c]));
        }

    int n = 0;
    grille->BeginUpdate();
    grille->SetRowCount(1);
    try {
        while (!q.Eof()) {
            ++n;
            if (n >= grille->RowCount())
                grille->SetRowCount(2 * n);
            for (int c = 0; c < index.size(); ++c)
                grille->SetCells(c, n, index[c] >= 0 ? q.ChampIndex(index[c]).toString() : QString());
            if (parLigne)
                parLigne(n);
            q.Next();
        }
    } catch (...) {
        grille->SetRowCount(n + 1);
        grille->EndUpdate();
        throw;
    }
    grille->SetRowCount(n + 1);
    grille->EndUpdate();
    return n;
}
