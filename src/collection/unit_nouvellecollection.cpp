/*
 * Builds the new-collection wizard and creates the collection file from it. The path field is
 * read-only and is filled only by the save dialog. "Valider" is enabled only while both the name
 * and the path are non-empty. Validation forces the ".omb" suffix, asks before replacing an
 * existing file, and connects the main connection in creation mode. It then writes the schema: the
 * identity table and its row as group 1, then each creation group, each committed on its own. On
 * success it signals the collection created and named, records the file and closes; any
 * std::exception is shown and the dialog stays open.
 */
#include "collection/unit_nouvellecollection.h"

#include "collection/basecollection.h"
#include "collection/schema.h"
#include "collection/unit_ouverture.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/vueimage.h"
#include "dialogs/omdialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// Starts null; FermerLaCollection calls Vider through it, so it must be set before a collection is
// closed.
TNouvelleCollection* NouvelleCollection = nullptr;

TNouvelleCollection::TNouvelleCollection()
{
    setObjectName(QStringLiteral("NouvelleCollection"));
    setWindowTitle(QStringLiteral("Nouvelle collection ..."));
    Image1 = FondBlancAvecImage(QStringLiteral("wizard"));

    Label3 = new QLabel(QStringLiteral("Assistant de création d'une nouvelle collection"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont gras = Label3->font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() * 1.2);
    Label3->setFont(gras);
    Label1 = new QLabel(QStringLiteral("Nom de la collection :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("Sauvegarder la collection dans :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Choisir l'emplacement sur le disque"));
    BitBtn1->setIcon(QIcon(ImageEnregistree(QStringLiteral("folder"))));
    BitBtn1->setIconSize(QSize(20, 20));
    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Stays disabled until MajValider sees both fields filled.
    Button1->setEnabled(false);
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto* droite = new QGridLayout;
    droite->addWidget(Label3, 0, 0, 1, 2);
    droite->setRowMinimumHeight(1, 20);
    droite->addWidget(Label1, 2, 0, 1, 2);
    droite->addWidget(Edit1, 3, 0, 1, 2);
    droite->setRowMinimumHeight(4, 10);
    droite->addWidget(Label2, 5, 0, 1, 2);
    droite->addWidget(Edit2, 6, 0);
    droite->addWidget(BitBtn1, 6, 1);
    droite->setRowStretch(7, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    droite->addLayout(boutons, 8, 0, 1, 2);
    auto* principal = new QHBoxLayout(this);
    principal->setContentsMargins(0, 0, 12, 12);
    principal->addWidget(Image1);
    principal->addSpacing(8);
    principal->addLayout(droite);
    setFixedSize(620, 300);

    // Edit2 is read-only, so it changes only through setText in BitBtn1Click and Button1Click,
    // which still re-run MajValider.
    Sur(Edit1, &QLineEdit::textChanged, this, [this] { MajValider(); });
    Sur(Edit2, &QLineEdit::textChanged, this, [this] { MajValider(); });
    Sur(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { reject(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The texts are not trimmed here; Button1Click trims the path and returns on one made only of
// blanks.
void TNouvelleCollection::MajValider() { Button1->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty()); }

// Clears both fields and disables "Valider", so the next collection starts from an empty form.
void TNouvelleCollection::Vider()
{
    Edit1->clear();
    Edit2->clear();
    Button1->setEnabled(false);
}

void TNouvelleCollection::BitBtn1Click()
{
    const QString choix = ChoisirFichierEnregistrer(this, QStringLiteral("Sauvegarder la collection"),
                                                    QStringLiteral("Fichiers Ombrlis|*.omb"), QStringLiteral(".omb"));
    // The dialog keeps its last file name: a cancelled dialog gives the previous choice back.
    if (!choix.isEmpty())
        m_nomFichierDialogue = choix;
    // On a first cancelled dialog m_nomFichierDialogue is still empty, so Edit2 stays empty and
    // "Valider" stays off.
    Edit2->setText(m_nomFichierDialogue);
}

// Works on the main connection, which must already be open on the new, empty file (Button1Click
// calls ConnecterFichier first).
void TNouvelleCollection::CreerSchema(const QString& nomCollection)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    ConnexionSql& c = *BaseCollection->SQLite3Connection1;

    if (AvantGroupe)
        AvantGroupe(1);
    c.ExecuteDirect(kCreationOmbredb);
    q.Close();
    q.ClearSQL();
    q.SetSQL(kInsertionOmbredb);
    q.ParamTexte(QStringLiteral(":nom"), nomCollection);
    // Written as text; it must stay equal to kVersionSchema, or OuvrirCollection would treat the
    // new file as an older or newer one.
    q.ParamTexte(QStringLiteral(":databaseversion"), QStringLiteral("8"));
    q.ExecSQL();
    // Commits the identity row before any table group, so a creation that stops later leaves a
    // versioned file with missing tables, which OuvrirCollection's table check refuses.
    BaseCollection->SQLTransaction1->Commit();

    // Incremented before each group, so the first entry of GroupesCreation is group 2; seventeen
    // entries give groups 2 to 18 for AvantGroupe.
    int groupe = 1;
    for (const QStringList& tables : GroupesCreation()) {
        ++groupe;
        if (AvantGroupe)
            AvantGroupe(groupe);
        for (const QString& nom : tables) {
            const TableSchema& t = TableDuSchema(nom);
            c.ExecuteDirect(t.creation);
            for (const QString& index : t.index)
                c.ExecuteDirect(index);
        }
        // The seed engines go in the same group as the "moteurs" table, so they are committed
        // together with it.
        if (tables.contains(QStringLiteral("moteurs")))
            for (const QString& insertion : InsertionsMoteurs())
                c.ExecuteDirect(insertion);
        // One commit per group: a failure in group n keeps groups 1 to n-1 in the file.
        BaseCollection->SQLTransaction1->Commit();
    }
}

void TNouvelleCollection::Button1Click()
{
    QString f = Edit2->text().trimmed();
    if (f.isEmpty())
        return;
    // The suffix check ignores case: "a.OMB" is kept, "a" becomes "a.omb" and "a.db" becomes
    // "a.db.omb".
    if (QFileInfo(f).suffix().toLower() != QLatin1String("omb"))
        f += QStringLiteral(".omb");
    Edit2->setText(f);

    const QString nomCourt = QFileInfo(f).fileName();
    // Checked on the final name, after the suffix was added.
    if (QFileInfo::exists(f)) {
        const int r = MyMessageDialog(QStringLiteral("Ombrelis"),
                                      QStringLiteral("Le fichier ") + nomCourt + QStringLiteral(" existe déjà.\r\n")
                                          + QStringLiteral("Voulez-vous le remplacer ? Son contenu actuel sera définitivement perdu."),
                                      dtConfirmation, {mbYes, mbNo},
                                      {QStringLiteral("Remplacer"), QStringLiteral("Annuler")}, mbNo, -1, -1);
        // "Non" is the default, and any answer but "Remplacer" stops here.
        if (r != mrYes)
            return;
        // The old file is removed first, so creation mode starts on an empty file; if it cannot be
        // removed, nothing is connected.
        if (!QFile::remove(f)) {
            MyShowError(QStringLiteral("Impossible de remplacer le fichier ") + nomCourt
                        + QStringLiteral(" : il est peut-être ouvert dans une autre application."));
            return;
        }
    }

    try {
        ConnecterFichier(f, ModeOuverture::Creation);
        // The name is used as typed, without trimming.
        CreerSchema(Edit1->text());
        BaseCollection->Signaler(TBaseCollection::Changement::Creee);
        BaseCollection->Signaler(TBaseCollection::Changement::Nommee, Edit1->text());
        // Set only after the schema is complete; the optimisation at closing works on this path.
        BaseCollection->FichierCollection = f;
        accept();
    } catch (const std::exception& e) {
        MyShowError(QStringLiteral("Impossibilité d'écrire dans le fichier Ombrelis choisi !!\r\n\r\nDétail : ")
                    + QString::fromUtf8(e.what()));
    }
}
