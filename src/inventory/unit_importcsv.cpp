/*
 * Imports one documentation record per CSV line. PreparerImport runs first, loading every existing
 * title into m_titres and emptying m_auteurs; ImporterLigne then skips lines without a title,
 * resolves the author, skips titles already known, turns the type column into flags and inserts
 * the record, recording its title so a repeat later in the same file is skipped too.
 */
#include "inventory/unit_importcsv.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/outils.h"
#include "common/textelong.h"
#include "inventory/insertionimport.h"

TImportCSV* ImportCSV = nullptr;

namespace {
const QStringList kNotice = {
    QStringLiteral("Le fichier CSV est un fichier texte dont chaque ligne correspond à une ressource documentaire à "
                   "importer."),
    QStringLiteral("Chaque champ de la ligne doit être séparé par un point-virgule (;)."),
    QStringLiteral("La liste  des champs (dans l'ordre) est la suivante :"),
    QStringLiteral("auteur (optionnel); titre, description (optionnelle); type (optionnel); chemin vers le fichier "
                   "(optionnel);"),
    QString(),
    QStringLiteral("Le champ type peut prendre les valeurs suivantes : livre, video ou fichier."),
    QStringLiteral("Si le type vaut fichier, alors l'emplacement du fichier peut être renseigné dans le champ suivant."),
};
} // namespace

TImportCSV::TImportCSV(QWidget* parent)
    : FenetreImportCSV(parent, QStringLiteral("Importer en tant que média"), kNotice)
{
    setObjectName(QStringLiteral("ImportCSV"));
}

void TImportCSV::PreparerImport()
{
    // Every title and author answer is known once per import: no table scan per line.
    m_titres.Vider();
    m_auteurs.Vider();
    // One query reads every title up front; m_auteurs starts empty and is handed to AuteurImporte
    // on each line.
    m_titres.Charger(*BaseCollection->SQLQuery1, QStringLiteral("SELECT nom FROM medias"));
}

void TImportCSV::ImporterLigne(const DocumentCSV& doc, int ligne, const QString& marque)
{
    const QString auteur = doc.Champ(ligne, 0);
    const QString titre = doc.Champ(ligne, 1);
    // A line without a title is dropped before anything is logged.
    if (titre.isEmpty())
        return;
    RequeteSql& q = *BaseCollection->SQLQuery1;
    Journal(QStringLiteral("Import de AUTEUR : ") + ValeurJournal(auteur) + QStringLiteral("    TITRE : ")
            + ValeurJournal(titre));

    NouveauMedia m;
    // The author is looked up (and created) even when the title turns out to be taken.
    if (!auteur.isEmpty())
        m.idAuteur = AuteurImporte(m_auteurs, auteur, q);
    if (m_titres.Contient(titre)) {
        Journal(QStringLiteral("[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé"));
        return;
    }
    m.nom = titre;
    m.marque = marque;
    // Optional columns are read only when the document has them: with three columns a line has a
    // description but no type or path.
    if (doc.colonnes >= 3)
        m.description = doc.Champ(ligne, 2);
    const QString type = doc.colonnes >= 4 ? doc.Champ(ligne, 3).toLower() : QString();
    const QString chemin = doc.colonnes >= 5 ? doc.Champ(ligne, 4) : QString();
    // The type is lower-cased and singular or plural is accepted, so "Livres" marks a book;
    // "fichier" with an empty path sets no flag.
    if (type == QLatin1String("livre") || type == QLatin1String("livres")) {
        m.livre = true;
    } else if (type == QLatin1String("video") || type == QLatin1String("videos")) {
        m.video = true;
    } else if ((type == QLatin1String("fichier") || type == QLatin1String("fichiers")) && !chemin.isEmpty()) {
        m.ebook = true;
        m.fichier = true;
        m.nomFichier = VersCheminStocke(chemin);
    }
    InsererMediaImporte(q, m);
    // A second line with this title in the same file now hits the duplicate check.
    m_titres.Ajouter(titre);
}
