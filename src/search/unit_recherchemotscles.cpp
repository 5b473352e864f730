#include "search/unit_recherchemotscles.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/remplissage.h"
#include "dialogs/omdialogs.h"

#include <QLabel>
#include <QRadioButton>

TRecherchemotscles* Recherchemotscles = nullptr;

namespace {
struct Passe {
    QStringList fragments;   // each followed by the keyword's number
    const char* colonneAuteur;   // null: no author for this kind
    int dest;                // the kind, for the "Type" text (4: a web link)
};

const Passe kPasses[] = {
    {{"SELECT id,nom from materiels WHERE (nom LIKE :clausewhere", ") OR (designation LIKE :clausewhere",
      ") OR (description LIKE :clausewhere"},
     nullptr, 1},
    {{"SELECT id,nom,id_auteur from medias WHERE (nom LIKE :clausewhere", ") OR (contenu LIKE :clausewhere",
      ") OR (description LIKE :clausewhere", ") OR (commentaire LIKE :clausewhere"},
     "id_auteur", 2},
    {{"SELECT id,nom,id_createur from routines WHERE (nom LIKE :clausewhere", ") OR (description LIKE :clausewhere",
      ") OR (preparation LIKE :clausewhere", ") OR (modus LIKE :clausewhere", ")  OR (remarques LIKE :clausewhere"},
     "id_createur", 3},
    {{"SELECT id,nom from bookmarks WHERE (nom LIKE :clausewhere", ") OR (description LIKE :clausewhere",
      ")  OR (url LIKE :clausewhere"},
     nullptr, 4},
};
} // namespace

TRecherchemotscles::TRecherchemotscles()
    : RechercheParListe({QStringLiteral("Recherchemotscles"), QStringLiteral("Recherche par mot-clé"),
                         QStringLiteral("Rechercher les mots-clés  :"), QStringLiteral("Ajouter une mot-clé"),
                         QStringLiteral("Supprimer une mot-clé"), QStringLiteral("Comporte l'un ou l'autre de ces mots"),
                         QStringLiteral("Comporte l'ensemble de ces mots")},
                        true)
{
}

void TRecherchemotscles::FormShow()
{
    Label1->clear();
    ViderGrilles();
}

void TRecherchemotscles::BitBtn1Click()
{
    if (ListePleine(QStringLiteral("La recherche est limitée à 20 mot-clés")))
        return;
    QString mot;
    if (!DemanderTexte(QStringLiteral("Saisie d'un mot-clé"), QStringLiteral("Entrez un mot-clé :"), dtSearch,
                       QStringLiteral("Valider"), mot)
        || mot.isEmpty())
        return;
    // Kept as typed: blanks are part of the keyword.
    const int ligne = NouvelleLigne();
    StringGrid1->SetCells(0, ligne, QString::number(ligne));
    StringGrid1->SetCells(1, ligne, mot);
    StringGrid1->SetRow(ligne);
}

void TRecherchemotscles::SupprimerMotCle(GrilleTexte* grille, int ligne)
{
    SupprimerLigneGrille(grille, ligne);
    for (int r = 1; r < grille->RowCount(); ++r)
        grille->SetCells(0, r, QString::number(r));
}

void TRecherchemotscles::BitBtn2Click()
{
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    SupprimerMotCle(StringGrid1, StringGrid1->Row());
}

QString TRecherchemotscles::InstructionPasse(int passe) const
{
    const QStringList& fragments = kPasses[passe].fragments;
    const int n = StringGrid1->RowCount() - 1;
    // The kind's columns compared with keyword k, as one condition.
    const qsizetype finSelect = fragments.first().indexOf(QLatin1String("WHERE ")) + 6;
    const auto condition = [&](int k) {
        QString c = fragments.first().mid(finSelect) + QString::number(k);
        for (qsizetype i = 1; i < fragments.size(); ++i)
            c += fragments[i] + QString::number(k);
        return c + QLatin1Char(')');
    };
    const QString debut = fragments.first().left(finSelect);
    if (n <= 1)
        return debut + condition(1) + QStringLiteral("   ORDER by nom LIMIT ") + QString::number(10000);
    // Several keywords: one walk through the table with the keywords' conditions
    // joined, rather than one walk per keyword (a walk reads every record's picture
    // pages on the way to the later columns). A record is found once whatever the
    // number of keywords it holds, as a UNION or INTERSECT of the per-keyword
    // selects finds it; those order their result on every selected column after
    // the name, so equal names come by id here too.
    const QString jointure = RadioButton2->isChecked() ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    QString sql = debut;
    for (int k = 1; k <= n; ++k) {
        if (k > 1)
            sql += jointure;
        sql += QLatin1Char('(') + condition(k) + QLatin1Char(')');
    }
    return sql + QStringLiteral("   ORDER by nom, id LIMIT ") + QString::number(10000);
}

int TRecherchemotscles::Passe(int passe, AjoutLignesGrille& ajout)
{
    const struct Passe& p = kPasses[passe];
    RequeteSql* q = BaseCollection->SQLQuery1;
    q->Close();
    q->SetSQL(InstructionPasse(passe));
    // The keywords are bound, never pasted: quotes are ordinary characters, and
    // "%" and "_" keep their wildcard meaning inside LIKE.
    for (int k = 1; k < StringGrid1->RowCount(); ++k)
        q->ParamTexte(QStringLiteral("clausewhere") + QString::number(k),
                      QLatin1Char('%') + StringGrid1->Cells(1, k) + QLatin1Char('%'));
    q->Open();
    const int iId = q->IndexChamp(QStringLiteral("id"));
    const int iNom = q->IndexChamp(QStringLiteral("nom"));
    const int iAuteur = p.colonneAuteur ? q->IndexChamp(QString::fromLatin1(p.colonneAuteur)) : -1;
    const QString type = p.dest == 4 ? QStringLiteral("Lien Internet") : TexteType(p.dest);
    int n = 0;
    for (; !q->Eof(); q->Next()) {
        const QString auteur = iAuteur >= 0 ? NomAuteur(q->ChampIndex(iAuteur).toLongLong()) : QString();
        AjouterResultat(ajout, q->ChampIndex(iId).toLongLong(), q->ChampIndex(iNom).toString(), auteur, type);
        ++n;
    }
    q->Close();
    return n;
}

void TRecherchemotscles::Button1Click()
{
    if (!StringGrid1->EnregistrementSelectionne(0))
        return;
    ViderResultats();
    int n = 0;
    {
        const CurseurAttente attente;
        // One grid update for the four passes, as the other searches fill.
        AjoutLignesGrille ajout(StringGrid4);
        for (int passe = 0; passe < 4; ++passe)
            n += Passe(passe, ajout);
    }
    AfficherCompte(n);
    if (StringGrid4->RowCount() <= 1)
        MyShowWarning(QStringLiteral("Aucun résultat trouvé !"));
}
