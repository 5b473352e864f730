#include "common/exportcsv.h"

#include "common/bureau.h"
#include "common/ecriturefichier.h"
#include "common/grille.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"


QByteArray ContenuCSV(const QString& entete, const GrilleTexte* grille, const QList<int>& colonnes)
{
    QByteArray octets = entete.toUtf8();
    octets.append("\r\n");
    for (int ligne = 1; ligne < grille->RowCount(); ++ligne) {
        for (int col : colonnes) {
            octets.append(NettoyerCSV(grille->Cells(col, ligne)).toUtf8());
            octets.append(';');
        }
        octets.append("\r\n");
    }
    return octets;
}

bool EcrireExportCSV(const QString& fichier, const QString& entete, const GrilleTexte* grille,
                     const QList<int>& colonnes)
{
    const QByteArray octets = ContenuCSV(entete, grille, colonnes);
    QString raison;
    if (!EcrireFichier(fichier, octets, &raison)) {
        // The system's reason follows, as for the other documents: a full disk or a
        // size limit is not an open file.
        MyShowError(QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.\n") + raison);
        return false;
    }
    MyShowWarning(QStringLiteral("Export CSV effectué"));
    return true;
}

void ExporterGrilleCSV(QWidget* parent, const QString& entete, const GrilleTexte* grille, const QList<int>& colonnes)
{
    // No default extension: a name typed without one is written as typed.
    const QString fichier = ChoisirFichierEnregistrer(parent, QStringLiteral("Exporter en CSV"),
                                                      QStringLiteral("Fichier CSV|*.CSV"), QString());
    if (!fichier.isEmpty())
        EcrireExportCSV(fichier, entete, grille, colonnes);
}
