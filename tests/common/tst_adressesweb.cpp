// Every place of the program that hands a web address to the browser, driven as
// a user would: the address goes out with its host in international form, and an
// address that cannot be opened is told in a warning instead of doing nothing.
#include "support/editeursinventaire.h"
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_apropos.h"
#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/grille.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_recherchesql.h"
#include "repertoire/unit_editiontour.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Wraps the text in single quotes and doubles each quote inside it, so it can be spliced into an
// SQL statement as a string literal; for example, O'Neil becomes 'O''Neil'. The copy is needed
// because QString::replace changes its object and the argument is const.
QString litteral(const QString& texte) { return u'\'' + QString(texte).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Describes the equipment inventory for DansEditeur: menu item MenuItem9, the windows
// Inventairemateriel and Editionmateriel, the further dialogs recherchesql, editfournisseur and
// editioncontact, and the table "materiels"; the last string stays empty.
EditeurDInventaire materiel()
{
    return {QStringLiteral("MenuItem9"), Inventairemateriel, Editionmateriel,
            {recherchesql, editfournisseur, editioncontact}, QStringLiteral("materiels"), QString()};
}

// Same shape as materiel() for the documentation inventory, with only recherchesql as a further
// dialog and the table "medias".
EditeurDInventaire documentation()
{
    return {QStringLiteral("MenuItem14"), Inventairemedias, Editionmedia, {recherchesql},
            QStringLiteral("medias"), QString()};
}

// A search-engine menu: `bouton` pops the menu up, its only engine is chosen.
void chercher(QPushButton* bouton, QMenu* menu)
{
    bouton->click();
    // value(0) gives a null pointer instead of failing when the menu has no action, so an empty
    // engine list just skips the trigger.
    QAction* moteur = menu->actions().value(0);
    if (moteur)
        moteur->trigger();
    // The menu is closed whether or not an engine was triggered, so no popup stays open for the
    // next step.
    menu->close();
}

// Puts editiontour in edit mode on routine 1 with navigation off, then shows it modally and runs
// `f` inside it; the four windows are handed to DansDialogue as well.
void editeurDeRoutine(const std::function<void()>& f)
{
    editiontour->DefinirModeEdition();
    // Id 1 matches the id that every routine row in lieux() inserts.
    editiontour->IdRoutine = 1;
    editiontour->SansNavigation();
    DansDialogue(editiontour, f, [] { editiontour->ShowModal(); },
                 {recherchesql, editioncontact, Editionmedia, Editionmateriel});
}

// One place that opens addresses: `visiter` stores the address where the user
// finds it, opens the window and asks for the address to be visited. A search
// engine's template gets "?q=[_SEARCH_]" after the address and opens it with the
// record's name, "Zig", in place of the token.
struct Lieu {
    // Label of the place, used as the first half of each data row's name.
    const char* nom;
    std::function<void(const QString&)> visiter;
    // True when the address is stored as a search template, so the expected opening or message
    // gets "?q=Zig" after it.
    bool moteur = false;
    bool webSeulement = false;   // only "http://" and "https://" go to the browser from here
};

const QString kMoteur = QStringLiteral("?q=[_SEARCH_]");

// Built afresh on each call; visiter_data stores only an index into this list, so the order must
// be the same on every call.
QList<Lieu> lieux()
{
    return {
        {"fournisseur", [](const QString& a) {
             // Each place inserts its row with a fixed id and the name 'Zig', then opens the
             // window on that id and clicks the button that visits the stored address.
             ExecuterPrincipal({QStringLiteral("INSERT INTO fournisseurs (id,nom,site) VALUES (4,'Zig',%1)").arg(litteral(a))});
             editfournisseur->DefinirModeEdition();
             editfournisseur->IdFournisseur = QStringLiteral("4");
             DansDialogue(editfournisseur, [] { editfournisseur->BitBtn15->click(); }, [] { editfournisseur->ShowModal(); });
         }},
        {"contact", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO contacts (id,nom,site) VALUES (5,'Zig',%1)").arg(litteral(a))});
             // The contact is opened for consultation, not edition, and its button is still
             // expected to open or refuse the address.
             editioncontact->DefinirModeConsultation();
             editioncontact->IdContact = QStringLiteral("5");
             DansDialogue(editioncontact, [] { editioncontact->BitBtn15->click(); }, [] { editioncontact->ShowModal(); });
         }},
        {"liste des liens", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Zig',%1,'')").arg(litteral(a))});
             // Row 1 of the link grid is selected before BitBtn12 is clicked, so the click acts on
             // the inserted bookmark.
             DansListe(QStringLiteral("MenuItem35"), Gestionliens, [] {
                 Gestionliens->StringGrid1->SetRow(1);
                 Gestionliens->BitBtn12->click();
             }, Fermeture::Fermer, {Editionlien});
         }},
        {"éditeur de lien", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Zig',%1,'')").arg(litteral(a))});
             Editionlien->DefinirModeEdition();
             Editionlien->IdLien = 1;
             DansDialogue(Editionlien, [] { Editionlien->BitBtn12->click(); }, [] { Editionlien->ShowModal(); });
         }},
        {"matériel", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO materiels (id,nom,url) VALUES (7,'Zig',%1)").arg(litteral(a))});
             DansEditeur(materiel(), QStringLiteral("Zig"), [] { Editionmateriel->BitBtn12->click(); });
         }},
        {"matériel, moteur", [](const QString& a) {
             // The template is quoted as a whole after kMoteur is appended, and the engine row is
             // marked active with actif 1, while the equipment row itself carries no address.
             ExecuterPrincipal({QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (1,'Moteur',%1,1)").arg(litteral(a + kMoteur)),
                                QStringLiteral("INSERT INTO materiels (id,nom) VALUES (7,'Zig')")});
             DansEditeur(materiel(), QStringLiteral("Zig"),
                         [] { chercher(Editionmateriel->BitBtn16, Editionmateriel->PopupMenu1); });
         }, true},
        {"documentation", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO medias (id,nom,url) VALUES (7,'Zig',%1)").arg(litteral(a))});
             DansEditeur(documentation(), QStringLiteral("Zig"), [] { Editionmedia->BitBtn12->click(); });
         }},
        {"documentation, moteur", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (1,'Moteur',%1,1)").arg(litteral(a + kMoteur)),
                                QStringLiteral("INSERT INTO medias (id,nom) VALUES (7,'Zig')")});
             DansEditeur(documentation(), QStringLiteral("Zig"),
                         [] { chercher(Editionmedia->BitBtn16, Editionmedia->PopupMenu1); });
         }, true},
        {"routine", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,url) VALUES (1,'Zig',%1)").arg(litteral(a))});
             editeurDeRoutine([] { editiontour->BitBtn15->click(); });
         }},
        {"routine, démonstration", [](const QString& a) {
             // The address goes into the routine's demo column instead of url; this place has
             // webSeulement set, so it only gets the addresses that start with "http".
             ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,demo) VALUES (1,'Zig',%1)").arg(litteral(a))});
             editeurDeRoutine([] { editiontour->BitBtn28->click(); });
         }, false, true},
        {"routine, moteur", [](const QString& a) {
             ExecuterPrincipal({QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (1,'Moteur',%1,1)").arg(litteral(a + kMoteur)),
                                QStringLiteral("INSERT INTO routines (id,nom) VALUES (1,'Zig')")});
             editeurDeRoutine([] { chercher(editiontour->BitBtn27, editiontour->PopupMenu1); });
         }, true},
        // The about box's own address is fixed; the label is given another one here.
        {"à propos", [](const QString& a) {
             // Registered before Declencher opens the about box, because that box is modal and the
             // lambda has to run inside it; the label's own text is replaced by the tested address
             // before it is clicked.
             DansProchaineFenetre([a] {
                 Apropos->Label5->setText(a);
                 QTest::mouseClick(Apropos->Label5, Qt::LeftButton);
                 Apropos->Button1->click();
             });
             Declencher(QStringLiteral("MenuItem44"));
         }},
    };
}

} // namespace

// Each row of visiter starts from emptied tables, so the fixed ids used in lieux() can be inserted
// again.
class TestAdressesWeb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    // One collection in a temporary folder serves every row and is closed once at the end.
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        // Scenario::Activer runs before every row, and the seven tables are emptied so that the
        // ids 1, 4, 5 and 7 inserted by one row never clash with those of the row before.
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM fournisseurs"), QStringLiteral("DELETE FROM contacts"),
                           QStringLiteral("DELETE FROM bookmarks"), QStringLiteral("DELETE FROM materiels"),
                           QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("DELETE FROM moteurs")});
        // The search texts are cleared so that no search left by an earlier row filters the lists
        // opened by DansListe and DansEditeur.
        Inventairemateriel->TexteRecherche.clear();
        Inventairemedias->TexteRecherche.clear();
        Gestionliens->TexteRecherche.clear();
    }

    // Crosses every place with every address: 11 places take all 9 cases and "routine,
    // démonstration" takes only the 4 that start with "http", which gives 103 rows.
    void visiter_data()
    {
        QTest::addColumn<int>("lieu");
        QTest::addColumn<QString>("adresse");
        // An empty `ouverte` means the address must be refused with a warning; otherwise it is the
        // exact string the browser must receive.
        QTest::addColumn<QString>("ouverte");   // empty: refused
        const QList<QPair<QString, QPair<QString, QString>>> cas = {
            {"hôte accentué", {"http://exämple.com/é", "http://xn--exmple-cua.com/%C3%A9"}},
            {"adresse ordinaire", {"https://ex.fr/a b", "https://ex.fr/a%20b"}},
            {"hôte avec blanc", {"http://ex ample.com/", ""}},
            {"balises", {"http://<b>x</b>", ""}},
            {"courriel", {"mailto:magie@ex.fr", ""}},
            {"ftp", {"ftp://ex.fr/a", ""}},
            {"fichier", {"file:///etc/passwd", ""}},
            {"script", {"javascript:alert(1)", ""}},
            {"chemin Windows", {"C:\\docs\\a.html", ""}},
        };
        const QList<Lieu> l = lieux();
        for (int i = 0; i < l.size(); ++i)
            for (const auto& c : cas) {
                // startsWith("http") also keeps "https" addresses.
                if (l[i].webSeulement && !c.second.first.startsWith(QLatin1String("http")))
                    continue;
                QTest::addRow("%s, %s", l[i].nom, qPrintable(c.first)) << i << c.second.first << c.second.second;
            }
    }
    void visiter()
    {
        QFETCH(int, lieu);
        QFETCH(QString, adresse);
        QFETCH(QString, ouverte);
        const Lieu l = lieux().at(lieu);
        QString affiche;
        Qt::TextFormat format = Qt::RichText;
        // When a dialog is raised, the text and format of the message form's label are read; if
        // several message forms are open at the top level, the last one found wins.
        Scenario::SurDialogue([&](const Scenario::AppelDialogue&) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TMyMessageForm*>(w)) {
                    affiche = f->MessageLabel->text();
                    format = f->MessageLabel->textFormat();
                }
        });
        l.visiter(adresse);
        // The handler captures `affiche` and `format` by reference, so it is cleared before they
        // go out of scope.
        Scenario::SurDialogue(nullptr);

        const QString motsDuMoteur = l.moteur ? QStringLiteral("?q=Zig") : QString();
        QStringList textes;
        for (const Scenario::AppelDialogue& d : Scenario::Dialogues())
            textes << d.caption + QStringLiteral(" | ") + d.texte;
        // An accepted address must open exactly once and raise no dialog at all.
        if (!ouverte.isEmpty()) {
            QCOMPARE(Scenario::Ouvertures(), QStringList{ouverte + motsDuMoteur});
            QCOMPARE(textes, QStringList());
            return;
        }
        QCOMPARE(Scenario::Ouvertures(), QStringList());
        const QString message = QStringLiteral("Impossible d'ouvrir l'adresse :\n") + adresse + motsDuMoteur;
        QCOMPARE(textes, QStringList{QStringLiteral("Attention ! | ") + message});
        QCOMPARE(Scenario::Dialogues().constFirst().dlgType, int(dtWarning));
        QCOMPARE(affiche, message);
        // Plain text makes the "balises" case show "<b>x</b>" literally instead of drawing it as
        // markup.
        QCOMPARE(format, Qt::PlainText);
    }
};

OMBRELIS_TEST_MAIN(TestAdressesWeb)
#include "tst_adressesweb.moc"
