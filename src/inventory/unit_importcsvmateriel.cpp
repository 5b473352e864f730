/*
 * Creates equipment records from the rows of a semicolon-separated file, one row at a time.
 * PreparerImport must run before the rows: it loads every name in the materiels table.
 * ImporterLigne checks each row's name against that set and adds each name it inserts, so a name
 * repeated later in the same file is skipped too.
 */
#include "inventory/unit_importcsvmateriel.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/outils.h"
#include "common/textelong.h"
#include "inventory/insertionimport.h"

TImportCSVMateriel* ImportCSVMateriel = nullptr;

namespace {
// Shown by the base window, these lines give the field order: name in column 0, designation in
// column 1, purchase value in column 2.
const QStringList kNotice = {
    QStringLiteral("Chaque champ de la ligne doit être séparé par un point-virgule (;)."),
    QStringLiteral("La liste  des champs (dans l'ordre) est la suivante :"),
    QStringLiteral("nom_du_materiel; designation (optionnelle);  valeur d'achat (optionnel);"),
};
} // namespace

TImportCSVMateriel::TImportCSVMateriel(QWidget* parent)
    : FenetreImportCSV(parent, QStringLiteral("Importer en tant que matériel"), kNotice)
{
    setObjectName(QStringLiteral("ImportCSVMateriel"));
}

void TImportCSVMateriel::PreparerImport()
{
    // Emptied first, so a new run starts from what the table holds now.
    m_noms.Vider();
    m_noms.Charger(*BaseCollection->SQLQuery1, QStringLiteral("SELECT nom FROM materiels"));
}

void TImportCSVMateriel::ImporterLigne(const DocumentCSV& doc, int ligne, const QString& marque)
{
    const QString nom = doc.Champ(ligne, 0);
    // A row with no name is skipped without any log entry.
    if (nom.isEmpty())
        return;
    Journal(QStringLiteral("Import de : ") + ValeurJournal(nom));
    if (m_noms.Contient(nom)) {
        Journal(QStringLiteral("[ ATTENTION ] Un materiel avec un nom similaire existe déjà, il ne sera pas importé"));
        return;
    }
    // A file of two columns leaves the value empty; from three on it is normalised
    // ("n/a" and the like become "0").
    const QString valeur = doc.colonnes >= 3 ? NormaliserDecimalOuZero(doc.Champ(ligne, 2)) : QStringLiteral("");
    InsererMaterielImporte(*BaseCollection->SQLQuery1, nom, doc.Champ(ligne, 1), valeur, marque);
    // Added only after the insertion, so a later row with the same name hits the check above.
    m_noms.Ajouter(nom);
}
