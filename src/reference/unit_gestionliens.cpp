/*
 * Lists web links with their ID, name and URL, with a visit button and a count line under the
 * grid. The search covers name and URL, and the description as well when RechercheEtendue is on;
 * BitBtn4Click is where the user makes that choice. Both editing and creation open the link editor
 * with navigation turned off. A confirmed deletion removes only the bookmark row.
 */
#include "reference/unit_gestionliens.h"

#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editionlien.h"

#include <QLabel>
#include <QPushButton>

TGestionliens* Gestionliens = nullptr;

TGestionliens::TGestionliens()
    : ListeAvecEditeur({.nom = QStringLiteral("Gestionliens"),
                        .caption = QStringLiteral("Collection de liens internet"),
                        .titres = {QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("URL")},
                        .imageRecherche = QStringLiteral("search"),
                        .bulleRecherche = QStringLiteral("Rechercher un lien"),
                        .bulleAjout = QStringLiteral("Ajouter un lien"),
                        .bulleEdition = QStringLiteral("Editer un lien"),
                        .bulleSuppression = QStringLiteral("Supprimer un lien"),
                        .colonneSuppression = 0})
{
    resize(720, 480);
    StringGrid1->SetLargeurColonne(1, 260);
    StringGrid1->SetLargeurColonne(2, 380);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Plain text, so the label's content is never read as rich-text markup.
    Label1->setTextFormat(Qt::PlainText);
    BitBtn12 = BoutonPoussoirImage(this, QStringLiteral("BitBtn12"), QStringLiteral("web"),
                                   QStringLiteral("Visiter un lien"));
    Sur(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    DisposerBarreEnBas({BitBtn12, BitBtn4, BitBtn3, BitBtn1, BitBtn2}, Button1, Label1);
}

void TGestionliens::RemplirGrille()
{
    // n is the row count returned by RemplirSelonRecherche; the search statement is chosen from
    // RechercheEtendue at the moment of each refill.
    const int n = RemplirSelonRecherche(
        QStringLiteral("SELECT id,nom,url from bookmarks ORDER By nom"),
        RechercheEtendue ? QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                          ":clausewhere) OR (description LIKE :clausewhere)  ORDER By nom")
                         : QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR (url LIKE "
                                          ":clausewhere)  ORDER By nom"),
        {QStringLiteral("id"), QStringLiteral("nom"), QStringLiteral("url")});
    // With a search active, 3 rows read "Résultat de la recherche : 3 lien(s)"; without one they
    // read "3 lien(s) enregistré(s)".
    if (!TexteRecherche.isEmpty())
        Label1->setText(QStringLiteral("Résultat de la recherche : ") + QString::number(n) + QStringLiteral(" lien(s)  "));
    else
        Label1->setText(QString::number(n) + QStringLiteral(" lien(s) enregistré(s)  "));
}

void TGestionliens::BitBtn12Click()
{
    // Only a selected record is visited, and only when its URL cell in column 2 holds text.
    if (!StringGrid1->EnregistrementSelectionne(2))
        return;
    const QString adresse = StringGrid1->Cells(2, StringGrid1->Row());
    if (!adresse.isEmpty())
        OuvrirDansNavigateur(adresse);
}

void TGestionliens::BitBtn4Click()
{
    DemanderRechercheEtendue(QStringLiteral("Rechercher un lien internet :"),
                             QStringLiteral("Rechercher également dans la description"), RechercheEtendue);
}

void TGestionliens::Editer(const QString& id)
{
    Editionlien->DefinirModeEdition();
    Editionlien->SansNavigation();
    // toLongLong turns the grid's text ID into a number, giving 0 for text that is not a number.
    Editionlien->IdLien = id.toLongLong();
    Editionlien->ShowModal();
}

void TGestionliens::BitBtn1Click()
{
    Editionlien->DefinirModeCreation();
    Editionlien->SansNavigation();
    Editionlien->ShowModal();
}

bool TGestionliens::Supprimer(qint64 id, const QString& nom)
{
    if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer le lien ") + nom + QStringLiteral(" ?")))
        return false;
    // No link table is touched here; the bookmarks row is the only thing deleted.
    ExecuterEtValider(QStringLiteral("DELETE FROM bookmarks WHERE id=:id "), QStringLiteral(":id"), id);
    return true;
}
