// What the import windows share: the choice of a file or folder shown in a
// read-only box, an optional "grey the imports" box, a red notice, the import log
// and the import and "Fermer" buttons.
#pragma once

#include "common/attente.h"
#include "common/fenetre.h"
#include "common/journaldirect.h"
#include "common/lecteurcsv.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FenetreImport : public FenetreModale {
    Q_OBJECT
public:
    QLineEdit* Edit1 = nullptr;        // the chosen file or folder
    QPushButton* Button1 = nullptr;    // "Choisir ..."
    QPushButton* Button2 = nullptr;    // "Fermer"
    QPushButton* Button3 = nullptr;    // the import
    QCheckBox* CheckBox1 = nullptr;    // the import mark (CSV imports only)
    QLabel* Label2 = nullptr;          // the notice
    QPlainTextEdit* Memo1 = nullptr;   // the log

protected:
    FenetreImport(QWidget* parent, const QString& libelleChoix, const QString& legendeImport,
                  const QStringList& notice, bool avecMarque);
    // One line added to the log, as plain text; during an import it reaches the
    // box as the import goes.
    void Journal(const QString& ligne);

    // The time of one import: the wait cursor shows and the log is written as
    // the import goes, until the object ends.
    class Importation {
    public:
        explicit Importation(FenetreImport* fenetre);
        ~Importation();
        Importation(const Importation&) = delete;
        Importation& operator=(const Importation&) = delete;

    private:
        CurseurAttente m_attente;
        FenetreImport* m_fenetre;
        JournalEnDirect m_journal;
    };

private:
    JournalEnDirect* m_direct = nullptr;
};

// The two CSV imports: choosing the file, reading it, and the loop over its lines
// with its errors; each window brings its own handling of one line.
class FenetreImportCSV : public FenetreImport {
    Q_OBJECT
public:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    // `notice`: the lines of the notice that follow the warning both windows share.
    FenetreImportCSV(QWidget* parent, const QString& legendeImport, const QStringList& notice);
    void FormShow() override;

    // Before the first line: loads what the duplicate tests need.
    virtual void PreparerImport() = 0;
    // One line of the file, with the import mark ("1" or "0").
    virtual void ImporterLigne(const DocumentCSV& doc, int ligne, const QString& marque) = 0;

private:
    void ActiverControles(bool actifs);
};
