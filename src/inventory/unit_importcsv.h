// Documentation records created from a CSV file: author; title; description;
// type; path. A title already present is skipped and noted in the log.
#pragma once

#include "common/fenetreimport.h"
#include "common/nomsconnus.h"

class TImportCSV : public FenetreImportCSV {
    Q_OBJECT
public:
    explicit TImportCSV(QWidget* parent = nullptr);

protected:
    void PreparerImport() override;
    void ImporterLigne(const DocumentCSV& doc, int ligne, const QString& marque) override;

private:
    NomsConnus m_titres;
    AuteursConnus m_auteurs;
};

extern TImportCSV* ImportCSV;
