// Equipment records created from a CSV file: name; designation; purchase value.
// A name already present is skipped and noted in the log.
#pragma once

#include "common/fenetreimport.h"
#include "common/nomsconnus.h"

class TImportCSVMateriel : public FenetreImportCSV {
    Q_OBJECT
public:
    explicit TImportCSVMateriel(QWidget* parent = nullptr);

protected:
    void PreparerImport() override;
    void ImporterLigne(const DocumentCSV& doc, int ligne, const QString& marque) override;

private:
    NomsConnus m_noms;
};

extern TImportCSVMateriel* ImportCSVMateriel;
