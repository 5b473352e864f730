/*
 * Runs the advanced search: each data row of StringGrid1 is a criterion (field, condition, value)
 * edited in place, with combo boxes as the editors of the first two columns. A search turns the
 * criteria into at most three statements, one each for documents, routines and equipment, each a
 * fixed join ending in "WHERE " followed by the criteria's conditions joined by AND in all-mode or
 * OR in any-mode, the values bound as text parameters. Instructions composes the statements
 * through Composer, Executer runs each on the shared BaseCollection->SQLQuery1, and Button1Click
 * drives both under a single AjoutLignesGrille, so all kinds land in one result grid with their
 * type texts.
 */
#include "search/unit_rechercheavancee.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/remplissage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

TRechercheavancee* Rechercheavancee = nullptr;

// The columns searched for "N'importe quel champ" on documents; each of them is read through
// IFNULL, so a NULL column counts as empty text.
const QStringList ColonnesMedias{
    QStringLiteral("medias.nom"),         QStringLiteral("medias.description"), QStringLiteral("medias.commentaire"),
    QStringLiteral("medias.contenu"),     QStringLiteral("medias.nom_fichier"), QStringLiteral("medias.url"),
    QStringLiteral("medias.date_achat"),  QStringLiteral("medias.valeur_achat"),
    QStringLiteral("medias.annee_publication"), QStringLiteral("auteurs.nom"),  QStringLiteral("categorie.nom"),
    QStringLiteral("techniques.nom"),     QStringLiteral("rangement.nom"),      QStringLiteral("rangement.description")};

const QStringList ColonnesRoutines{
    QStringLiteral("routines.nom"),        QStringLiteral("routines.description"), QStringLiteral("routines.preparation"),
    QStringLiteral("routines.modus"),      QStringLiteral("routines.remarques"),
    QStringLiteral("routines.fiche_technique"), QStringLiteral("routines.bande_son"),
    QStringLiteral("routines.nom_fichier"), QStringLiteral("routines.url"),       QStringLiteral("routines.duree"),
    QStringLiteral("routines.demo"),       QStringLiteral("routines.evaluation"),  QStringLiteral("routines.difficulte"),
    QStringLiteral("auteurs.nom"),         QStringLiteral("categorie.nom"),        QStringLiteral("techniques.nom"),
    QStringLiteral("materiels.nom")};

const QStringList ColonnesMateriels{
    QStringLiteral("materiels.nom"),      QStringLiteral("materiels.designation"), QStringLiteral("materiels.description"),
    QStringLiteral("materiels.quantite"), QStringLiteral("materiels.url"),         QStringLiteral("materiels.date_achat"),
    QStringLiteral("materiels.valeur_achat"), QStringLiteral("categorie.nom"),     QStringLiteral("rangement.nom"),
    QStringLiteral("rangement.description")};

namespace {

// The fields of a criterion, in the order of the "Champ" list.
enum Champ { Titre, Contenu, Auteur, Balise, Technique, Rangement, MaterielNecessaire, NimporteQuelChamp, kChamps };

// The order matches the Champ enumeration, and ComboBox1 is filled from this array, so a field's
// index, its enumerator and its combo text agree.
const std::array<QString, kChamps> kTextesChamps{
    QStringLiteral("Titre"),     QStringLiteral("Contenu"),   QStringLiteral("Auteur"),
    QStringLiteral("Balise"),    QStringLiteral("Technique"), QStringLiteral("Rangement"),
    QStringLiteral("Matériel nécessaire"), QStringLiteral("N'importe quel champ")};

// Index 1, "Contient", is the condition new criterion rows start with.
const QStringList kConditions{QStringLiteral("Est"), QStringLiteral("Contient"), QStringLiteral("Ne contient pas")};

// The field of a "Champ" text, compared as ASCII lower case; kChamps for none.
int ChampDuTexte(const QString& texte)
{
    // The texts are compared as ASCII lower case, so a cell typed as "titre" still selects Titre;
    // text matching no field gives kChamps.
    for (int c = 0; c < kChamps; ++c)
        if (EgalSansCasseAscii(texte, kTextesChamps[c]))
            return c;
    return kChamps;
}

// Blanks and control characters removed at both ends (characters up to the space).
QString Rogner(const QString& texte)
{
    // Example: "  cartes\t" gives "cartes"; a value of blanks only gives the empty text.
    qsizetype debut = 0, fin = texte.size();
    while (debut < fin && texte.at(debut).unicode() <= u' ')
        ++debut;
    while (fin > debut && texte.at(fin - 1).unicode() <= u' ')
        --fin;
    return texte.mid(debut, fin - debut);
}

// The condition `condition` on each column, joined by OR (AND for "Ne contient
// pas"); `nulCommeVide` reads a NULL column as the empty text. A single column
// gives its condition alone, in parentheses.
Clause ConditionSurColonnes(const QStringList& colonnes, const QString& condition, const QString& valeur,
                            const QString& parametre, bool nulCommeVide)
{
    // The value is trimmed before it is bound, so blanks typed around a word do not enter the
    // comparison.
    const QString v = Rogner(valeur);
    QString operateur, lie;
    QString jointure = QStringLiteral(" OR ");
    // "Est" binds the value as typed; "Contient" binds "cartes" as "%cartes%" with LIKE; "Ne
    // contient pas" binds the same pattern with NOT LIKE and joins the columns with AND.
    if (EgalSansCasseAscii(condition, kConditions[0])) {
        operateur = QStringLiteral(" = ");
        lie = v;
    } else if (EgalSansCasseAscii(condition, kConditions[1])) {
        operateur = QStringLiteral(" LIKE ");
        lie = u'%' + v + u'%';
    } else if (EgalSansCasseAscii(condition, kConditions[2])) {
        operateur = QStringLiteral(" NOT LIKE ");
        lie = u'%' + v + u'%';
        jointure = QStringLiteral(" AND ");
    } else {
        // An unknown condition yields a clause that never holds and no value; Composer then binds
        // nothing, since the parameter name does not appear in it.
        return {QStringLiteral("(1=0)"), QString()};
    }
    const bool est = operateur == QLatin1String(" = ");
    QStringList termes;
    for (const QString& c : colonnes) {
        QString expr = c;
        // In SQL, NOT LIKE on a NULL column is not true, so without IFNULL a record with an empty
        // column would fail "Ne contient pas"; as empty text it passes.
        if (nulCommeVide)
            // An integer column (a rating) equals typed digits only as text.
            expr = est ? QStringLiteral("CAST(IFNULL(%1,'') AS TEXT)").arg(c) : QStringLiteral("IFNULL(%1,'')").arg(c);
        // Every column uses the same parameter name, so one bound value serves all of them.
        termes << u'(' + expr + operateur + parametre + u')';
    }
    // Example: one column "medias.nom", "Contient", ":valeur1" gives "(medias.nom LIKE :valeur1)"
    // bound to "%x%".
    if (termes.size() == 1 && !nulCommeVide)
        return {termes.first(), lie};
    // Example: two columns with "Ne contient pas" give "((a NOT LIKE :valeur2) AND (b NOT LIKE
    // :valeur2))".
    return {u'(' + termes.join(jointure) + u')', lie};
}

} // namespace

Clause ConstruireClause(const QStringList& colonnes, const QString& condition, const QString& valeur,
                        const QString& parametre)
{
    // NULL columns always count as empty text here, the reading used for "N'importe quel champ".
    return ConditionSurColonnes(colonnes, condition, valeur, parametre, true);
}

// One kind's pass: its statement up to "WHERE ", its "Type" text, the columns of
// each field (none where the field does not apply), and the fields whose mere
// presence in all-mode keeps the pass from running.
struct TRechercheavancee::Passe {
    QString base;
    QString type;
    // Indexed by Champ; an empty list means the field does not apply to this kind.
    std::array<QStringList, kChamps> colonnes;
    // In all-mode any criterion on one of these fields drops the whole pass, even when its value
    // is empty.
    QList<int> exclusEnModeTous;
};

struct TRechercheavancee::Critere {
    // A Champ index, or kChamps when the cell matched no field text.
    int champ;
    QString condition;
    QString valeur;   // the cell as typed; an empty cell takes no part
};

namespace {

// Outer joins keep documents with no author, tag, technique or storage place, and DISTINCT folds
// the repeated rows that several links give one document; dest=2 is the documentation code of
// TexteType.
const QString kBaseMedias = QStringLiteral(
    "SELECT DISTINCT medias.id as id, medias.nom as nom, auteurs.nom as auteur FROM medias  LEFT OUTER JOIN auteurs ON "
    "medias.id_auteur=auteurs.id LEFT OUTER JOIN lnk_categories ON (lnk_categories.id_dest=medias.id AND "
    "lnk_categories.dest=2)  LEFT OUTER JOIN categorie ON lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN "
    "lnk_techniques ON (lnk_techniques.id_dest=medias.id AND lnk_techniques.dest=2) LEFT OUTER JOIN techniques ON "
    "lnk_techniques.id_technique=techniques.id  LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement WHERE ");

// dest=3 is the routine code; the equipment links are joined without a dest test.
const QString kBaseRoutines = QStringLiteral(
    "SELECT DISTINCT routines.id as id, routines.nom as nom, auteurs.nom as auteur FROM routines  LEFT OUTER JOIN "
    "auteurs ON routines.id_createur=auteurs.id LEFT OUTER JOIN lnk_categories ON "
    "(lnk_categories.id_dest=routines.id AND lnk_categories.dest=3)  LEFT OUTER JOIN categorie ON "
    "lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN lnk_techniques ON (lnk_techniques.id_dest=routines.id "
    "AND lnk_techniques.dest=3) LEFT OUTER JOIN techniques ON lnk_techniques.id_technique=techniques.id LEFT OUTER "
    "JOIN lnk_materiels ON lnk_materiels.id_dest=routines.id LEFT OUTER JOIN materiels ON "
    "lnk_materiels.id_materiel=materiels.id WHERE ");

// This statement selects no auteur column, so Executer writes no author for equipment.
const QString kBaseMateriels = QStringLiteral(
    "SELECT DISTINCT materiels.id as id, materiels.nom as nom  FROM materiels  LEFT OUTER JOIN lnk_categories ON "
    "(lnk_categories.id_dest=materiels.id AND lnk_categories.dest=1)  LEFT OUTER JOIN categorie ON "
    "lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN rangement ON rangement.id=materiels.id_rangement WHERE ");

} // namespace

TRechercheavancee::TRechercheavancee()
    : RechercheParListe({QStringLiteral("Rechercheavancee"), QStringLiteral("Recherche avancée"),
                         QStringLiteral("Condition"), QStringLiteral("Ajouter un critère"),
                         QStringLiteral("Supprimer le critère sélectionné"),
                         QStringLiteral("Comporte l'un ou l'autre de ces mots"),
                         QStringLiteral("Comporte l'ensemble de ces mots")},
                        false)
{
    // The list is reshaped for criteria: three columns, the first visible because it holds the
    // field text.
    StringGrid1->SetColCount(3);
    StringGrid1->SetTitres({QStringLiteral("Champ"), QStringLiteral("Condition"), QStringLiteral("Valeur")});
    StringGrid1->SetColonneCachee(0, false);
    StringGrid1->SetColonnesRemplissantLaLargeur(false);
    // Fixed widths for the field and condition columns, the value column taking the rest.
    StringGrid1->SetLargeurColonne(0, 180);
    StringGrid1->SetLargeurColonne(1, 140);
    StringGrid1->SetEditable(true);
    // The editor is shown as soon as a cell becomes current.
    StringGrid1->setEditTriggers(StringGrid1->editTriggers() | QAbstractItemView::CurrentChanged
                                 | QAbstractItemView::SelectedClicked);
    // The grid asks for the editor of each cell it opens.
    StringGrid1->SetChoixEditeur([this](int col, int ligne) { return StringGrid1SelectEditor(col, ligne); });

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const QString& t : kTextesChamps)
        ComboBox1->addItem(t);
    // Both combos start on the texts a new criterion row gets, Titre and Contient.
    ComboBox1->setCurrentIndex(0);
    // Hidden here; they appear only as the editors the grid opens in columns 0 and 1.
    ComboBox1->hide();
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(kConditions);
    ComboBox2->setCurrentIndex(1);
    ComboBox2->hide();

    setFixedSize(720, 660);

    // activated fires on a choice made by the user, not when the current index is set from code.
    Sur(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1EditingDone(); });
    Sur(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2EditingDone(); });
}

QWidget* TRechercheavancee::StringGrid1SelectEditor(int col, int ligne)
{
    // The title row gets no editor.
    if (ligne < 1)
        return nullptr;
    if (col == 0)
        return ComboBox1;
    if (col == 1)
        return ComboBox2;
    return nullptr;   // "Valeur": the grid's own text editor
}

void TRechercheavancee::EcrireCombo(QComboBox* combo, int colonne)
{
    // The model index row is one less than the row numbering SetCells uses, which counts the title
    // row; hence the added one.
    const QModelIndex i = StringGrid1->currentIndex();
    // Only written when the current cell is still in the combo's own column, so a late activation
    // after a move elsewhere writes nothing.
    if (i.isValid() && i.column() == colonne)
        StringGrid1->SetCells(colonne, i.row() + 1, combo->currentText());
}

void TRechercheavancee::ComboBox1EditingDone() { EcrireCombo(ComboBox1, 0); }

void TRechercheavancee::ComboBox2EditingDone() { EcrireCombo(ComboBox2, 1); }

void TRechercheavancee::FormShow()
{
    Label1->clear();
    ViderGrilles();
    // The list is reset to a single criterion, Titre and Contient with an empty value.
    StringGrid1->SetRowCount(2);
    StringGrid1->SetCells(0, 1, kTextesChamps[Titre]);
    StringGrid1->SetCells(1, 1, kConditions[1]);
    StringGrid1->SetCells(2, 1, QString());
}

void TRechercheavancee::Button3Click() { FormShow(); }

void TRechercheavancee::BitBtn1Click()
{
    // The text of a cell still being edited is committed before rows are added.
    StringGrid1->ValiderSaisie();
    const int ligne = StringGrid1->RowCount();
    StringGrid1->SetRowCount(ligne + 1);
    StringGrid1->SetCells(0, ligne, kTextesChamps[Titre]);
    StringGrid1->SetCells(1, ligne, kConditions[1]);
}

void TRechercheavancee::BitBtn2Click()
{
    StringGrid1->ValiderSaisie();
    // The first criterion always stays.
    if (StringGrid1->Row() >= 2 && StringGrid1->Row() < StringGrid1->RowCount())
        SupprimerLigneGrille(StringGrid1, StringGrid1->Row());
}

QList<TRechercheavancee::Critere> TRechercheavancee::Criteres() const
{
    QList<Critere> criteres;
    // Every row becomes a criterion, empty values included; Composer skips those.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        criteres.append({ChampDuTexte(StringGrid1->Cells(0, r)), StringGrid1->Cells(1, r), StringGrid1->Cells(2, r)});
    return criteres;
}

bool TRechercheavancee::Composer(const Passe& passe, const QList<Critere>& criteres, bool tous,
                                 InstructionPasse& instruction)
{
    QStringList conditions;
    instruction.valeurs.clear();
    // The loop index names the parameter, so each criterion has its own: the third row binds
    // ":valeur3".
    for (int i = 0; i < criteres.size(); ++i) {
        const Critere& c = criteres[i];
        // This test comes before the empty-value test, so even a blank "Rangement" row in all-mode
        // stops the routines pass.
        if (tous && passe.exclusEnModeTous.contains(c.champ))
            return false;   // a field this kind lacks cannot hold in all-mode, whatever its value
        // In any-mode a criterion on a field this kind lacks is simply left out.
        if (c.valeur.isEmpty() || c.champ >= kChamps || passe.colonnes[c.champ].isEmpty())
            continue;
        const QString parametre = QStringLiteral(":valeur%1").arg(i + 1);
        // "N'importe quel champ" reads NULL columns as empty text; the other fields compare the
        // columns as they are.
        const Clause clause = c.champ == NimporteQuelChamp
                                  ? ConstruireClause(passe.colonnes[c.champ], c.condition, c.valeur, parametre)
                                  : ConditionSurColonnes(passe.colonnes[c.champ], c.condition, c.valeur, parametre, false);
        conditions << clause.sql;
        // A value is bound only when its parameter appears in the clause, so the never-true clause
        // of an unknown condition binds nothing.
        if (clause.sql.contains(parametre))
            instruction.valeurs.append({parametre, clause.valeur});
    }
    // With no usable criterion the kind gets no statement and is not searched.
    if (conditions.isEmpty())
        return false;
    // Example, any-mode, Titre "Contient" "as" and Auteur "Est" "X" on documents: the base, then
    // "(medias.nom LIKE :valeur1) OR (auteurs.nom = :valeur2)".
    instruction.sql = passe.base + conditions.join(tous ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    instruction.type = passe.type;
    return true;
}

void TRechercheavancee::Executer(const InstructionPasse& instruction, AjoutLignesGrille& ajout)
{
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(instruction.sql);
    // Every value is bound as text, numbers included.
    for (const auto& [nom, valeur] : instruction.valeurs)
        q->ParamTexte(nom, valeur);
    q->Open();
    // Column positions are looked up once per statement rather than once per row.
    const int iId = q->IndexChamp(QStringLiteral("id"));
    const int iNom = q->IndexChamp(QStringLiteral("nom"));
    const int iAuteur = q->IndexChamp(QStringLiteral("auteur"));
    for (; !q->Eof(); q->Next())
        AjouterResultat(ajout, q->ChampIndex(iId).toLongLong(), q->ChampIndex(iNom).toString(),
                        iAuteur >= 0 ? q->ChampIndex(iAuteur).toString() : QString(), instruction.type);
    q->Close();
}

QList<TRechercheavancee::InstructionPasse> TRechercheavancee::Instructions() const
{
    // The passes run in this order, so documents come before routines and routines before
    // equipment in the results. Routines lack a storage place; equipment lacks an author,
    // techniques and required equipment.
    static const std::array<Passe, 3> passes{{
        {kBaseMedias,
         QStringLiteral("Documentation"),
         {{{QStringLiteral("medias.nom")},
           {QStringLiteral("medias.description"), QStringLiteral("medias.contenu"), QStringLiteral("medias.commentaire")},
           {QStringLiteral("auteurs.nom")},
           {QStringLiteral("categorie.nom")},
           {QStringLiteral("techniques.nom")},
           {QStringLiteral("rangement.nom")},
           {},
           ColonnesMedias}},
         {}},
        {kBaseRoutines,
         QStringLiteral("Routine"),
         {{{QStringLiteral("routines.nom")},
           {QStringLiteral("routines.description"), QStringLiteral("routines.modus"),
            QStringLiteral("routines.preparation"), QStringLiteral("routines.remarques")},
           {QStringLiteral("auteurs.nom")},
           {QStringLiteral("categorie.nom")},
           {QStringLiteral("techniques.nom")},
           {},
           {QStringLiteral("materiels.nom")},
           ColonnesRoutines}},
         {Rangement}},
        {kBaseMateriels,
         QStringLiteral("Materiel"),
         {{{QStringLiteral("materiels.nom")},
           {QStringLiteral("materiels.description"), QStringLiteral("materiels.designation")},
           {},
           {QStringLiteral("categorie.nom")},
           {},
           {QStringLiteral("rangement.nom")},
           {},
           ColonnesMateriels}},
         {Auteur, Technique, MaterielNecessaire}},
    }};

    const QList<Critere> criteres = Criteres();
    // All-mode is RadioButton2 checked; any-mode is the starting choice.
    const bool tous = RadioButton2->isChecked();
    QList<InstructionPasse> instructions;
    for (const Passe& p : passes) {
        InstructionPasse i;
        // A pass that composes nothing, or is dropped in all-mode, is left out of the list.
        if (Composer(p, criteres, tous, i))
            instructions.append(i);
    }
    return instructions;
}

void TRechercheavancee::Button1Click()
{
    // A cell still being typed into is part of the search.
    StringGrid1->ValiderSaisie();
    ViderResultats();
    int n = 0;
    {
        // The wait cursor stays for the whole block and is restored when the block ends.
        const CurseurAttente attente;
        const QList<InstructionPasse> instructions = Instructions();
        // On a failure the rows appended so far stay, the grid's update ends, and
        // the count is left as it was.
        AjoutLignesGrille ajout(StringGrid4);
        for (const InstructionPasse& i : instructions)
            Executer(i, ajout);
        // The count covers the rows appended over every pass.
        n = ajout.Ajoutees();
    }
    // The count line shows the total, zero included, with no separate warning when nothing was
    // found.
    AfficherCompte(n);
}
