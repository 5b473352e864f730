/*
 * Runs the author and creator list. It fills the grid from the auteurs table, narrowed by a LIKE
 * search when one is given. It creates through the Assistantauteur dialog, and deletes by name
 * with statements that set the author links in medias, routines and techniques to 0. A rename
 * button, also reached by double-clicking a row, asks for a new name and refuses one another
 * author already bears in any letter case. Otherwise it updates the row by id, commits, and
 * refills the grid keeping the selected row.
 */
#include "reference/gestionauteur.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/saisie.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_assistantauteur.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

TGestionauteurs* Gestionauteurs = nullptr;

namespace {
// The renaming prompt: a wider edit box than the search prompt's, showing the
// current name. Returns the new name trimmed, or an empty text when not confirmed.
QString DemanderNouveauNom(const QString& actuel)
{
    // PanneauSaisie builds the frame and sets edit to its line box; the unique_ptr owns the frame,
    // so it is freed on every return.
    QLineEdit* edit = nullptr;
    std::unique_ptr<QFrame> panneau(PanneauSaisie(500, edit));
    // The stored name whole, or "Modifier" would store it cut.
    GarderTexteEntier(edit);
    edit->setText(actuel);
    const int r = MyMessageDialog(QStringLiteral("Modification d'un nom"),
                                  QStringLiteral("Modifier le nom de l'auteur ou du créateur :"), dtCustom,
                                  {mbCancel, mbOK}, {QStringLiteral("Annuler"), QStringLiteral("Modifier")}, mbOK,
                                  -1, -1, panneau.get());
    // The name is trimmed, so "  Dupont " becomes "Dupont". A name cleared to blanks also comes
    // back empty, which the caller treats like Annuler.
    return r == mrOk ? edit->text().trimmed() : QString();
}
} // namespace

// Lookup and deletion both go by name. lectureId finds an id by name, and effacement removes the
// row by name. Each detachement sets to 0 the author or creator id held by medias, routines or
// techniques, bound through parametreId. The ID column is hidden, and the add button opens
// Assistantauteur modally.
TGestionauteurs::TGestionauteurs()
    : ListeCreationSeule(
        {.nom = QStringLiteral("Gestionauteurs"),
         .caption = QStringLiteral("Gestion des auteurs"),
         .titres = {QStringLiteral("ID"), QStringLiteral("Auteur / Créateur")},
         .idCache = true,
         .bulleRecherche = QStringLiteral("Rechercher un auteur"),
         .bulleAjout = QStringLiteral("Ajouter un auteur"),
         .bulleSuppression = QStringLiteral("Supprimer un auteur"),
         .questionRecherche = QStringLiteral("Rechercher un auteur ou créateur :"),
         .questionSuppression = QStringLiteral("Voulez-vous supprimer "),
         .lectureId = QStringLiteral("SELECT id FROM auteurs WHERE nom=:nom "),
         .detachements = {QStringLiteral("UPDATE medias set id_auteur=0 WHERE id_auteur=:id_auteur"),
                          QStringLiteral("UPDATE routines set id_createur=0 WHERE id_createur=:id_auteur"),
                          QStringLiteral("UPDATE techniques set id_auteur=0 WHERE id_auteur=:id_auteur")},
         .parametreId = QStringLiteral(":id_auteur"),
         .effacement = QStringLiteral("DELETE FROM auteurs WHERE nom=:nom ")},
        [] { Assistantauteur->ShowModal(); })
{
    // The rename button is the one button created here; the others come from ListeCreationSeule.
    BitBtn3 = BoutonImage(this, QStringLiteral("BitBtn3"), QStringLiteral("edit"), QStringLiteral("Editer un auteur"));
    DisposerBarreEnBas({BitBtn4, BitBtn1, BitBtn3, BitBtn2}, Button1);
    resize(460, 450);

    Sur(BitBtn3, &QToolButton::clicked, this, [this] { BitBtn3Click(); });
    // A double click renames as well, so it goes through the same selection check.
    Sur(StringGrid1, &GrilleTexte::DoubleClic, this, [this] { BitBtn3Click(); });
}

void TGestionauteurs::RemplirGrille()
{
    // The first statement fills the whole list; the second narrows it with LIKE on :clausewhere.
    // Both bring id then nom, the grid's column order.
    RemplirSelonRecherche(QStringLiteral("SELECT id,nom from auteurs ORDER By nom"),
                          QStringLiteral("SELECT id,nom from auteurs  WHERE (nom LIKE :clausewhere) ORDER By nom"),
                          {QStringLiteral("id"), QStringLiteral("nom")});
}

void TGestionauteurs::BitBtn3Click()
{
    // Nothing happens unless a record is selected in column 1.
    if (!StringGrid1->EnregistrementSelectionne(1))
        return;
    const int ligne = StringGrid1->Row();
    const QString actuel = StringGrid1->Cells(1, ligne);
    // Column 0 holds the hidden id and column 1 the name; the update goes by id, so the name
    // itself may change freely.
    const qint64 id = StringGrid1->Cells(0, ligne).toLongLong();
    const QString nouveau = DemanderNouveauNom(actuel);

    // Changing only the letter case of the author's own name is allowed: the
    // duplicate count leaves the author out.
    if (!nouveau.isEmpty() && nouveau != actuel) {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        // Renaming "dupont" to "Dupont" counts 0 and is stored. Renaming it to "MARTIN" while
        // "Martin" exists counts 1 and is refused.
        q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE AND id<>:id"));
        q.ParamTexte(QStringLiteral(":nom"), nouveau);
        q.ParamEntier(QStringLiteral(":id"), id);
        q.Open();
        const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
        q.Close();
        if (nb != 0) {
            MyShowError(QStringLiteral("Cet auteur existe déjà !"));
        } else {
            q.SetSQL(QStringLiteral("UPDATE auteurs SET nom=:nom WHERE id=:id"));
            q.ParamTexte(QStringLiteral(":nom"), nouveau);
            q.ParamEntier(QStringLiteral(":id"), id);
            q.ExecSQL();
            q.Close();
            // The shared transaction is committed right after the update, before the grid is read
            // again.
            BaseCollection->SQLTransaction1->Commit();
        }
    }
    // This also runs after a cancel or a refused name.
    RafraichirEnGardantLaLigne();
}
