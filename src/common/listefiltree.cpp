/*
 * Builds the read-only list windows from a Definition: the constructor stacks the optional
 * controls above, the grid, the optional total line and the export and close row. Each fill runs
 * Instruction() on the collection's shared query, writes the rows through the definition's field
 * list, then lets the subclass's Completer rework rows 1..n inside a grid update before the
 * optional sort on column 3. Name look-ups run on the window's own query. A double click opens the
 * row in the subclass's editor, then refreshes as the definition asks.
 */
#include "common/listefiltree.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/exportcsv.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/parcours.h"
#include "common/remplissage.h"
#include "common/sommedecimale.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The definition is copied into m_def, so later changes to the caller's Definition do not reach
// the list.
ListeFiltree::ListeFiltree(QWidget* parent, const Definition& d, QLayout* enHaut)
    : FenetreListe(parent), SQLQuery1(std::make_unique<RequeteSql>(BaseCollection->SQLite3Connection1)), m_def(d)
{
    setObjectName(d.nom);
    setWindowTitle(d.legende);
    setMinimumSize(500, 500);
    resize(760, 560);

    // Column 0 holds the record id and the definition's titles start at column 1, which is why
    // champs begins with "id".
    CreerGrille(QStringList{QStringLiteral("ID")} + d.titres, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Exporter en CSV"));
    Button1 = CreerFermer();

    // The grid gets stretch 1, so it takes all spare height; export sits left and close right in
    // the bottom row.
    auto* tout = new QVBoxLayout(this);
    if (enHaut)
        tout->addLayout(enHaut);
    tout->addWidget(StringGrid1, 1);
    // Label1 exists only for lists with avecTotal, and NormaliserEtTotaliser writes to it, so only
    // those lists may call it.
    if (d.avecTotal) {
        Label1 = new QLabel(QStringLiteral(" "), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setTextFormat(Qt::PlainText);
        Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont gras = Label1->font();
        gras.setBold(true);
        Label1->setFont(gras);
        tout->addWidget(Label1);
    }
    auto* bas = new QHBoxLayout;
    bas->addWidget(Button2);
    bas->addStretch();
    bas->addWidget(Button1);
    tout->addLayout(bas);

    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { StringGrid1DblClick(); });
}

ListeFiltree::~ListeFiltree() = default;

void ListeFiltree::FormShow()
{
    // Centred on the primary screen's free area using the current size; nothing moves when there
    // is no primary screen.
    if (m_def.centrerSurEcran) {
        if (const QScreen* ecran = QGuiApplication::primaryScreen())
            move(ecran->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    RemplirGrille();
}

void ListeFiltree::RemplirGrille()
{
    // The grid is cut to its title row before the statement is asked for, so an empty statement
    // leaves an empty list.
    StringGrid1->Vider();
    StringGrid1->SetRowCount(1);
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    const QString sql = Instruction();
    if (sql.isEmpty())
        return;
    q.SetSQL(sql);
    q.Open();
    int n = 0;
    // On a failure while filling, the shared query is closed before the exception goes on, so it
    // is not left open for its next user.
    try {
        n = RemplirGrilleDepuisRequete(StringGrid1, q, m_def.champs);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    // Completer runs between BeginUpdate and EndUpdate; the catch keeps the two paired when
    // Completer throws.
    StringGrid1->BeginUpdate();
    try {
        Completer(n);
    } catch (...) {
        StringGrid1->EndUpdate();
        throw;
    }
    StringGrid1->EndUpdate();
    // Every list of the family ends sorted on its column 3, in the grid's current direction.
    if (m_def.trierColonne3)
        StringGrid1->TrierDansLeSensCourant(3);
}

QHash<qint64, QString> ListeFiltree::ChargerNoms(const QString& table, std::exception_ptr& echec)
{
    QHash<qint64, QString> noms;
    RequeteSql& q = *SQLQuery1;
    try {
        q.ClearSQL();
        // Rows go into the hash in turn, so a later duplicate id replaces the earlier name.
        q.SetSQL(QStringLiteral("SELECT id,nom from ") + table);
        q.Open();
        while (!q.Eof()) {
            noms.insert(q.ChampIndex(0).toLongLong(), q.ChampIndex(1).toString());
            q.Next();
        }
    } catch (...) {
        // The failure is kept rather than thrown so the caller can still use the names read before
        // it; the query is closed in every case.
        echec = std::current_exception();
    }
    q.Close();
    return noms;
}

void ListeFiltree::RemplacerParNoms(int col, int n, const QString& table)
{
    std::exception_ptr echec;
    const QHash<qint64, QString> noms = ChargerNoms(table, echec);
    // Example: names read for ids 4 and 7 before a failure, column holding 4, 9, 7: row 1 gets its
    // name, row 2 is unknown, so SetRowCount(2) keeps only the title row and row 1, and the
    // failure is rethrown.
    for (int ligne = 1; ligne <= n; ++ligne) {
        const qint64 ref = StringGrid1->Cells(col, ligne).toLongLong();
        const auto nom = noms.constFind(ref);
        if (ref >= 1 && nom == noms.constEnd() && echec) {
            // This name may be there but was not read: the rows from here go.
            StringGrid1->SetRowCount(ligne);
            std::rethrow_exception(echec);
        }
        // Empty or non-numeric cells read as 0, so they fall under ref < 1 and become empty.
        StringGrid1->SetCells(col, ligne, ref < 1 || nom == noms.constEnd() ? QString() : *nom);
    }
    // Every row found its name although the read failed: the grid stays whole and the failure is
    // still raised.
    if (echec)
        std::rethrow_exception(echec);
}

void ListeFiltree::NormaliserEtTotaliser(int col, int n, const QString& libelle)
{
    // Each cell is rewritten in its normalised form ("0" when it does not read as a number) and
    // that same text is what SommeDecimale adds up.
    SommeDecimale somme;
    for (int ligne = 1; ligne <= n; ++ligne) {
        QString v = NormaliserDecimalOuZero(StringGrid1->Cells(col, ligne));
        somme.Ajouter(v);
        StringGrid1->SetCells(col, ligne, std::move(v));
    }
    Label1->setText(libelle + somme.Texte() + QStringLiteral(" €  "));
}

void ListeFiltree::Button2Click()
{
    ExporterGrilleCSV(this, m_def.enteteCSV, StringGrid1, m_def.colonnesCSV);
}

void ListeFiltree::StringGrid1DblClick()
{
    // Nothing opened means no refresh.
    if (!OuvrirLigneSelectionnee(StringGrid1, Editeur()))
        return;
    // A save in the editor refreshes its own home list, not this one.
    switch (m_def.apres) {
    case ApresEditeur::GarderLigne:
        RafraichirEnGardantLaLigneOuLaDerniere();
        break;
    case ApresEditeur::RemplirSeulement:
        RemplirGrille();
        break;
    case ApresEditeur::Rien:
        break;
    }
}

// The widgets are made without a parent; they get one when the returned layout is placed in a
// widget's layout.
QLayout* LigneDeChoix(const QString& libelle, const QStringList& choix)
{
    auto* etiquette = new QLabel(libelle);
    etiquette->setObjectName(QStringLiteral("Label1"));
    auto* boite = new QComboBox;
    boite->setObjectName(QStringLiteral("ComboBox1"));
    boite->setEditable(false);
    boite->addItems(choix);
    boite->setCurrentIndex(0);
    etiquette->setBuddy(boite);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(etiquette);
    ligne->addWidget(boite);
    ligne->addStretch();
    return ligne;
}
