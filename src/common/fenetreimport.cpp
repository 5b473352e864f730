/*
 * Builds the dialog that the import windows share, and runs the CSV import on it. The base
 * constructor lays out the file choice, the optional mark box, the red notice, the log and the
 * buttons. FenetreImportCSV connects the three buttons and drives the import. Button1 picks an
 * existing file and enables Button3. Button3 reads the whole file, calls PreparerImport once and
 * then ImporterLigne for each line, and finally re-enables the controls and closes the shared
 * query. While an Importation object lives, Journal sends lines through its live log instead of
 * straight into Memo1.
 */
#include "common/fenetreimport.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/textelong.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FenetreImport::FenetreImport(QWidget* parent, const QString& libelleChoix, const QString& legendeImport,
                             const QStringList& notice, bool avecMarque)
    : FenetreModale(parent)
{
    // No cancel button: Escape leaves the window open, as "Fermer" alone empties
    // the log and closes the shared query.
    SansBoutonAnnuler();
    resize(640, 560);

    auto* libelle = new QLabel(libelleChoix, this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    libelle->setBuddy(Edit1);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Choisir ..."));

    // CheckBox1 stays null without avecMarque, which is why the layout below tests it.
    if (avecMarque) {
        CheckBox1 = new QCheckBox(
            QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"), this);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    }

    // The notice lines are joined by newlines and shown as plain text, so no markup is
    // interpreted; they wrap and are drawn red through the WindowText palette role.
    Label2 = new QLabel(notice.join(u'\n'), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    QPalette rouge = Label2->palette();
    rouge.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(rouge);

    auto* libelleJournal = new QLabel(QStringLiteral("Journal d'importation :"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AdapterRetourALaLigne(Memo1);
    libelleJournal->setBuddy(Memo1);

    // Import stays off until Button1 has found an existing file.
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), legendeImport);
    Button3->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Fermer"));

    auto* choix = new QHBoxLayout;
    choix->addWidget(libelle);
    choix->addWidget(Edit1, 1);
    choix->addWidget(Button1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(Button3);
    bas->addStretch();
    bas->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(choix);
    if (CheckBox1)
        tout->addWidget(CheckBox1);
    tout->addWidget(Label2);
    tout->addWidget(libelleJournal);
    tout->addWidget(Memo1, 1);
    tout->addLayout(bas);
}

// While an Importation is alive, m_direct points at its live log and every line goes there;
// otherwise the line is appended to Memo1 at once.
void FenetreImport::Journal(const QString& ligne)
{
    if (m_direct)
        m_direct->Ajouter(ligne);
    else
        Memo1->appendPlainText(ligne);
}

// Members are built in declaration order, the wait cursor first and then the live log on Memo1;
// registering the log last means Journal uses it only once it exists.
FenetreImport::Importation::Importation(FenetreImport* fenetre) : m_fenetre(fenetre), m_journal(fenetre->Memo1)
{
    m_fenetre->m_direct = &m_journal;
}

// Journal falls back to Memo1 from here on; the live log and then the wait cursor are destroyed
// after this body.
FenetreImport::Importation::~Importation() { m_fenetre->m_direct = nullptr; }

// ---------------------------------------------------------------- CSV imports

namespace {
// The shared warning comes first, then the window's own lines; each empty QString becomes a blank
// line once the notice is joined.
QStringList noticeCSV(const QStringList& suite)
{
    return QStringList{
               QStringLiteral("ATTENTION : L'import depuis un fichier CSV va importer dans la base de données tous les "
                              "données présentes dans votre fichier CSV."),
               QStringLiteral("Cela peut créer bon nombre d'entrées éronnées ou malformées."),
               QString(),
               QStringLiteral("Il est préférable de référencer manuellement Ombrelis afin d'avoir une base cohérente "
                              "et correctement renseignée."),
               QString(),
           }
        + suite;
}
} // namespace

FenetreImportCSV::FenetreImportCSV(QWidget* parent, const QString& legendeImport, const QStringList& notice)
    : FenetreImport(parent, QStringLiteral("Fichier à importer :"), legendeImport, noticeCSV(notice), true)
{
    setWindowTitle(QStringLiteral("Import depuis CSV"));
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void FenetreImportCSV::FormShow()
{
    Edit1->clear();
    // CheckBox1 exists here because the base constructor is always given avecMarque true for CSV.
    CheckBox1->setChecked(true);
    Button3->setEnabled(false);
}

// Import is enabled only when the path names an existing regular file; a cancelled chooser (empty
// path) turns it off, while Edit1 keeps its previous text.
void FenetreImportCSV::Button1Click()
{
    const QString fichier = ChoisirFichierOuvrir(this, QStringLiteral("Choisir ..."), QStringLiteral("Fichiers CSV|*.csv"));
    if (!fichier.isEmpty() && QFileInfo(fichier).isFile()) {
        Edit1->setText(fichier);
        Button3->setEnabled(true);
    } else {
        Button3->setEnabled(false);
    }
}

void FenetreImportCSV::Button2Click()
{
    Memo1->clear();
    BaseCollection->SQLQuery1->Close();
    reject();
}

// Button3 is left out: its state follows the file choice, and it stays off after an import until a
// file is chosen again.
void FenetreImportCSV::ActiverControles(bool actifs)
{
    Button2->setEnabled(actifs);
    CheckBox1->setEnabled(actifs);
    Button1->setEnabled(actifs);
}

void FenetreImportCSV::Button3Click()
{
    Memo1->clear();
    Button3->setEnabled(false);
    ActiverControles(false);
    const QString fichier = Edit1->text();
    // Lives to the end of the function, so the wait cursor and the live log cover the import, the
    // re-enabling and the query close.
    const Importation importation(this);
    if (!QFileInfo(fichier).isFile()) {
        MyShowError(QStringLiteral("Fichier introuvable !"));
    } else {
        try {
            // The whole file is read (and a quote left open found) before anything is written.
            const DocumentCSV doc = ChargerFichierCSV(fichier);
            // A file with fewer than two columns is refused before PreparerImport runs, so none of
            // its lines are imported.
            if (doc.colonnes < 2) {
                MyShowError(QStringLiteral("Le fichier ne contient pas suffisamment de colonnes ..."));
            } else {
                const QString marque = CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
                PreparerImport();
                // A std::exception from any line ends the loop; the lines after it are not
                // imported, and one error message is shown.
                for (int ligne = 0; ligne < doc.lignes.size(); ++ligne)
                    ImporterLigne(doc, ligne, marque);
            }
        } catch (const std::exception&) {
            MyShowError(QStringLiteral("Erreur d'importation du fichier CSV ..."));
        }
    }
    ActiverControles(true);
    BaseCollection->SQLQuery1->Close();
}
