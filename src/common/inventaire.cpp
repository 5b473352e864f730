/*
 * Holds what the equipment and documentation inventories share. LigneDeCompte and MarquerImports
 * are free helpers. ListeInventaire extends ListeAvecEditeur with a sort check box and a count
 * label laid out in a right-hand column. RemplirInventaire appends the sort and row limit to the
 * chosen statement, lets RemplirSelonRecherche fill the grid, then normalises the hidden import
 * column and rewrites the count. SupprimerAvecLiens reads a usage count, asks, then removes the
 * links before the record.
 */
#include "common/inventaire.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/fenetreedition.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/parcours.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

QString LigneDeCompte(int n, bool recherche, const QString& enregistres, const QString& trouves)
{
    QString texte = recherche ? QStringLiteral("Résultat de la recherche : ") + QString::number(n) + trouves
                              : QString::number(n) + enregistres;
    // A list that reached the limit may have been cut: with kLignesMaxListe at 100000, n = 100000
    // adds the note while n = 99999 does not.
    if (n > kLignesMaxListe - 1)
        texte += QStringLiteral("- liste tronquée, affinez la recherche  ");
    return texte;
}

void MarquerImports(GrilleTexte* grille, int colonne)
{
    static const QString un = QStringLiteral("1");
    static const QString zero = QStringLiteral("0");
    grille->BeginUpdate();
    // Row 0 is the title row.
    for (int r = 1; r < grille->RowCount(); ++r) {
        const QString& marque = grille->Cells(colonne, r);
        bool importe = marque == un;
        // Any text other than exactly "1" or "0" is read as a number and rewritten: "1.0" becomes
        // "1", while an empty cell or "2" becomes "0".
        if (!importe && marque != zero) {
            bool ok = false;
            importe = marque.toDouble(&ok) == 1.0 && ok;
            grille->SetCells(colonne, r, importe ? un : zero);
        }
        grille->SetGrisee(r, importe);
    }
    grille->EndUpdate();
}

ListeInventaire::ListeInventaire(const TextesInventaire& textes, QWidget* parent)
    : ListeAvecEditeur(textes.liste, parent), m_textes(textes)
{
    setMinimumSize(550, 410);
    resize(760, 520);
    StringGrid1->SetColonneCachee(StringGrid1->ColCount() - 1, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Trier par date d'ajout"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Sur(CheckBox2, &QCheckBox::toggled, this, [this] { RemplirGrille(); });
    DisposerColonneADroite({BitBtn4, BitBtn3, BitBtn1, BitBtn2}, Button1, Label1, CheckBox2);
}

void ListeInventaire::RemplirInventaire(const QString& tout, const QString& filtre, const QString& filtreEtendu,
                                        const QStringList& champs)
{
    // The sort and limit end every statement. Only the unfiltered one gets a separating space
    // here, so the filtered statements must end with their own space.
    const QString fin = QStringLiteral("ORDER By ")
                        + (CheckBox2->isChecked() ? QStringLiteral("id DESC") : QStringLiteral("nom"))
                        + QStringLiteral(" LIMIT ") + QString::number(kLignesMaxListe);
    BaseCollection->SQLQuery1->Close();
    // RechercheEtendue picks which filtered statement is used; the returned count feeds the count
    // line.
    const int n = RemplirSelonRecherche(tout + QStringLiteral(" ") + fin,
                                        (RechercheEtendue ? filtreEtendu : filtre) + fin, champs);
    MarquerImports(StringGrid1, StringGrid1->ColCount() - 1);
    Label1->setText(LigneDeCompte(n, !TexteRecherche.isEmpty(), m_textes.enregistres, m_textes.trouves));
}

void ListeInventaire::BitBtn4Click()
{
    DemanderRechercheEtendue(m_textes.question, m_textes.libelleCase, RechercheEtendue, m_textes.largeurPanneau,
                             m_textes.largeurEdit, m_textes.largeurCase);
}

void ListeInventaire::BitBtn3Click() { ParcourirListe(StringGrid1, Editeur()); }

// The id is not used: editing always walks the list from the grid's selected row.
void ListeInventaire::Editer(const QString&) { BitBtn3Click(); }

bool ListeInventaire::SupprimerAvecLiens(qint64 id, const QString& compte, const QString& parametre,
                                         const QString& libre, const QString& enUsage, const QStringList& liens,
                                         const QString& suppression)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(compte);
    q.ParamEntier(parametre, id);
    q.Open();
    // Any positive "nb" picks the warning text.
    if (!ConfirmerSuppression(q.ChampEntier(QStringLiteral("nb")) > 0 ? enUsage : libre))
        return false;
    q.Close();
    // The link statements run before the record's own deletion. They are bound through
    // `parametre`, while the final statement always binds ":id".
    for (const QString& sql : liens) {
        q.ClearSQL();
        ExecuterEtValider(sql, parametre, id);
    }
    q.ClearSQL();
    ExecuterEtValider(suppression, QStringLiteral(":id"), id);
    return true;
}
