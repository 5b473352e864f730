/*
 * Builds the main window: a black-backed picture picked at random from six, and a menu bar built
 * from the static table in definitionMenus. Menus and items are then found by object name through
 * m_menus and m_items. BrancherMenus connects each item to a modal window through the global
 * window pointers, which are read only when the item is triggered. Which menus are enabled follows
 * the collection's state, driven by TBaseCollection's change callback and by the new-collection
 * item. The version check starts on the first show, and holding Control reveals two otherwise
 * hidden Documentation entries.
 */
#include "app/unit_principal.h"
#include "collection/basecollection.h"

#include "app/unit_apropos.h"
#include "app/unit_miseajour.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_ouverture.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/ecran.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/vueimage.h"
#include "dialogs/omdialogs.h"
#include "exchange/unit_export.h"
#include "exchange/unit_import.h"
#include "inventory/unit_importcsv.h"
#include "inventory/unit_visualisationmateriel.h"
#include "inventory/unit_visualisationconsommables.h"
#include "inventory/unit_visualisationacommander.h"
#include "inventory/unit_visualisationmaterielspretes.h"
#include "inventory/unit_visualisationmaterielsansroutine.h"
#include "inventory/unit_visualisationmaterielhs.h"
#include "inventory/unit_visualisationmaterielmaintenance.h"
#include "inventory/unit_visualisationdocspretes.h"
#include "inventory/unit_visualisationdocsglobales.h"
#include "inventory/unit_visualisationdocspartype.h"
#include "inventory/unit_inventairecomptable.h"
#include "inventory/unit_inventairecomptabledocs.h"
#include "inventory/unit_importcsvmateriel.h"
#include "inventory/unit_importdemassez.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/gestionauteur.h"
#include "reference/unit_exportationcontacts.h"
#include "reference/unit_gestioncategories.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_gestionfournisseurs.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestionrangements.h"
#include "reference/unit_gestiontechniques.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_gestionroutines.h"
#include "repertoire/unit_affecterpublic.h"
#include "repertoire/unit_genererchecklist.h"
#include "repertoire/unit_gestionenchainements.h"
#include "search/unit_recherchemotscles.h"
#include "search/unit_rechercheavancee.h"
#include "search/unit_rechercheparbalise.h"
#include "search/unit_recherchepartechnique.h"
#include "search/unit_rechercheparauteur.h"
#include "repertoire/unit_testerenchainement.h"
#include "repertoire/unit_visualisationroutinespartype.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QGuiApplication>
#include <QScreen>

// Cleared by the destructor only while it still points at that window.
TFormPrincipal* FormPrincipal = nullptr;

namespace {
// One entry of a menu. nom becomes the QAction's object name and is the key under which the entry
// is stored in m_items.
struct ElementMenu {
    const char* nom;
    const char* legende;   // "-" for a separator line
};
// One menu of the bar. nom is given to both the QMenu and its menuAction, legende is its title,
// and elements are its entries in display order.
struct DefinitionMenu {
    const char* nom;
    const char* legende;
    QList<ElementMenu> elements;
};

// Built on the first call as a function-local static and returned by reference. Table order is
// display order. Separators carry names too, so they can be looked up; keyPressEvent uses this to
// show MenuItem52.
const QList<DefinitionMenu>& definitionMenus()
{
    static const QList<DefinitionMenu> menus = {
        {"MenuItem1", "Fichier",
         {{"MenuItem2", "Nouvelle collection"},
          {"MenuItem37", "-"},
          {"MenuItem3", "Ouvrir collection"},
          {"MenuItem38", "Fermer"},
          {"N2", "-"},
          {"MenuItem60", "Exporter au format XML..."},
          {"MenuItem61", "Importer depuis XML ..."},
          {"MenuItem39", "-"},
          {"MenuItem4", "Quitter"}}},
        {"MenuItem40", "Recherche",
         {{"MenuItem41", "Recherche par balise"},
          {"MenuItem42", "Recherche par mot-clé"},
          {"MenuItem51", "Recherche par technique"},
          {"MenuItem54", "Recherche par auteur ou créateur"},
          {"MenuItem55", "Recherche avancée"}}},
        {"MenuItem5", "Environnement",
         {{"MenuItem7", "Gestion des rangements"},
          {"MenuItem6", "Gestion des balises"},
          {"MenuItem10", "Gestion des auteurs et créateurs"},
          {"MenuItem50", "Gestion des techniques"},
          {"MenuItem49", "-"},
          {"MenuItem11", "Gestion des fournisseurs"},
          {"MenuItem12", "Gestion des contacts"},
          {"MenuItem47", "-"},
          {"MenuItem48", "Exportation des contacts"},
          {"N3", "-"},
          {"MenuItem63", "Gestion des moteurs de recherche"}}},
        {"MenuItem8", "Matériel",
         {{"MenuItem9", "Inventaire matériel"},
          {"MenuItem20", "-"},
          {"MenuItem17", "Visualisation par rangement"},
          {"MenuItem18", "Etat des consommables"},
          {"MenuItem19", "Liste des matériels à commander"},
          {"MenuItem23", "Liste des matériels hors service"},
          {"MenuItem24", "Liste des matériels en maintenance"},
          {"MenuItem21", "Liste des matériels prêtés"},
          {"MenuItem22", "Liste des matériels sans routine"},
          {"MenuItem57", "Inventaire comptable"},
          {"N1", "-"},
          {"MenuItem59", "Import depuis CSV"}}},
        {"MenuItem13", "Documentation",
         {{"MenuItem14", "Ressources documentaires"},
          {"MenuItem25", "-"},
          {"MenuItem35", "Collection de liens internet"},
          {"MenuItem36", "-"},
          {"MenuItem26", "Liste des documentations prêtées"},
          {"MenuItem28", "Liste globale des documents"},
          {"MenuItem27", "Liste par type de documents"},
          {"MenuItem58", "Inventaire comptable"},
          {"MenuItem52", "-"},
          {"MenuItem56", "Import depuis CSV"},
          {"MenuItem53", "Import de masse"}}},
        {"MenuItem15", "Routines",
         {{"MenuItem16", "Liste des routines"},
          {"MenuItem45", "-"},
          {"MenuItem46", "Liste par type de routines"},
          {"MenuItem33", "-"},
          {"MenuItem29", "Liste des enchainements"},
          {"MenuItem30", "Affecter un public à un enchainement"},
          {"MenuItem32", "Tester un enchainement sur un public"},
          {"MenuItem34", "-"},
          {"MenuItem31", "Création de checklist"},
          {"MenuItem62", "Création de fiches techniques"}}},
        {"MenuItem43", "?", {{"MenuItem44", "A propos ..."}}},
    };
    return menus;
}

// The data menus and items that only a collection makes usable.
const char* const kMenusDonnees[] = {"MenuItem40", "MenuItem5", "MenuItem8", "MenuItem13", "MenuItem15"};
// Enabled only while a collection is open: closing it, and XML export and import.
const char* const kItemsCollection[] = {"MenuItem38", "MenuItem60", "MenuItem61"};
// Enabled only while no collection is open: creating one and opening one.
const char* const kItemsSansCollection[] = {"MenuItem2", "MenuItem3"};
} // namespace

TFormPrincipal::TFormPrincipal()
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("Ombrelis"));
    setFocusPolicy(Qt::StrongFocus);
    DefinirFenetrePrincipale(this);

    // The collection's database objects live as long as the main window.
    m_base = std::make_unique<TBaseCollection>();
    // The global BaseCollection points at the object this window owns. The destructor clears it
    // only if it still points there.
    BaseCollection = m_base.get();
    // Every change reported by the collection goes to ChangementCollection, which adjusts the
    // menus and the title.
    BaseCollection->SurChangement = [this](TBaseCollection::Changement c, const QString& nom) {
        ChangementCollection(c, nom);
    };

    Image1 = new VueImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    QPalette pal = Image1->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Image1->setPalette(pal);
    // Without auto-fill, the black Window colour set above would not be painted as the widget's
    // background.
    Image1->setAutoFillBackground(true);
    setCentralWidget(Image1);

    // This order is required. The menus must exist before BrancherMenus and EtatSansCollection
    // look them up by name, because a lookup of a name not yet created returns null.
    CreerMenus();
    BrancherMenus();
    EtatSansCollection();

    // FormCreate: one of the six backgrounds, drawn at random for the whole run.
    NumeroFond = int(QRandomGenerator::global()->bounded(6)) + 1;
    Image1->SetImage(ImageEnregistree(QStringLiteral("img%1").arg(NumeroFond)));

    // The menu bar is above the client area, which is 1280 x 1000, centred on the
    // desktop; a smaller screen gets the window within its area, menu bar included.
    resize(1280, 1000 + menuBar()->sizeHint().height());
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    GarderDansEcran(this);
}

TFormPrincipal::~TFormPrincipal()
{
    // Each global is cleared only if it still refers to this window or its base, so pointers that
    // already refer to another object are left untouched.
    if (FormPrincipal == this)
        FormPrincipal = nullptr;
    if (BaseCollection == m_base.get())
        BaseCollection = nullptr;
}

// Each menu gets its name on both the QMenu and its menuAction, and is stored in m_menus. Each
// entry, separators included, is stored in m_items under its name. A repeated name would replace
// the earlier entry in the hash.
void TFormPrincipal::CreerMenus()
{
    QMenuBar* barre = menuBar();
    barre->setObjectName(QStringLiteral("MainMenu1"));
    for (const DefinitionMenu& d : definitionMenus()) {
        QMenu* menu = barre->addMenu(QString::fromUtf8(d.legende));
        menu->setObjectName(QString::fromUtf8(d.nom));
        menu->menuAction()->setObjectName(QString::fromUtf8(d.nom));
        m_menus.insert(menu->objectName(), menu);
        for (const ElementMenu& e : d.elements) {
            QAction* a = nullptr;
            if (QByteArray(e.legende) == "-") {
                a = menu->addSeparator();
            } else {
                QString legende = QString::fromUtf8(e.legende);
                // Qt reads a single & in a caption as a mnemonic marker. Doubling it shows a
                // literal ampersand instead.
                legende.replace(u'&', QStringLiteral("&&"));
                a = menu->addAction(legende);
            }
            a->setObjectName(QString::fromUtf8(e.nom));
            m_items.insert(a->objectName(), a);
        }
    }
    // The mass-import entry starts hidden; keyPressEvent shows it while Control is held. value()
    // returns null for an absent name, so this name must stay in the table.
    m_items.value(QStringLiteral("MenuItem53"))->setVisible(false);
}

// Both lookups return null for a name that is not in the table.
QAction* TFormPrincipal::Item(const QString& nom) const { return m_items.value(nom); }
QMenu* TFormPrincipal::Menu(const QString& nom) const { return m_menus.value(nom); }

// The item name must exist in the menu table. Q_ASSERT checks this only in debug builds.
void TFormPrincipal::Brancher(const QString& item, std::function<void()> action)
{
    QAction* a = Item(item);
    Q_ASSERT(a);
    Sur(a, &QAction::triggered, this, std::move(action));
}

// Every item that shows a window shows it modally; windows join here as they exist.
void TFormPrincipal::BrancherMenus()
{
    Brancher(QStringLiteral("MenuItem2"), [this] { MenuItem2Click(); });
    Brancher(QStringLiteral("MenuItem3"), [this] { MenuItem3Click(); });
    Brancher(QStringLiteral("MenuItem38"), [this] { MenuItem38Click(); });
    // Quitter closes the main window.
    Brancher(QStringLiteral("MenuItem4"), [this] { close(); });
    // These lambdas dereference the global window pointers only when the item is triggered, so the
    // windows may be created after this wiring. Triggering an item before its window exists would
    // dereference a null pointer.
    Brancher(QStringLiteral("MenuItem44"), [] { Apropos->ShowModal(); });
    Brancher(QStringLiteral("MenuItem7"), [] { GestionRangements->ShowModal(); });
    Brancher(QStringLiteral("MenuItem6"), [] { Gestioncategories->ShowModal(); });
    Brancher(QStringLiteral("MenuItem10"), [] { Gestionauteurs->ShowModal(); });
    Brancher(QStringLiteral("MenuItem50"), [] { Gestiontechniques->ShowModal(); });
    Brancher(QStringLiteral("MenuItem11"), [] {
        // TexteRecherche is emptied before each showing, so a text left from an earlier use of the
        // window is not carried over.
        Gestionfournisseurs->TexteRecherche.clear();
        Gestionfournisseurs->ShowModal();
    });
    Brancher(QStringLiteral("MenuItem12"), [] {
        Gestioncontacts->TexteRecherche.clear();
        Gestioncontacts->ShowModal();
    });
    Brancher(QStringLiteral("MenuItem16"), [] {
        Gestionroutines->TexteRecherche.clear();
        Gestionroutines->ShowModal();
    });
    Brancher(QStringLiteral("MenuItem41"), [] { Rechercheparbalise->ShowModal(); });
    Brancher(QStringLiteral("MenuItem51"), [] { Recherchepartechnique->ShowModal(); });
    Brancher(QStringLiteral("MenuItem42"), [] { Recherchemotscles->ShowModal(); });
    Brancher(QStringLiteral("MenuItem55"), [] { Rechercheavancee->ShowModal(); });
    Brancher(QStringLiteral("MenuItem54"), [] { Rechercheparauteur->ShowModal(); });
    Brancher(QStringLiteral("MenuItem48"), [] { Exportationcontacts->ShowModal(); });
    Brancher(QStringLiteral("MenuItem63"), [] { Gestionmoteursderecherche->ShowModal(); });
    Brancher(QStringLiteral("MenuItem29"), [] { Gestionenchainements->ShowModal(); });
    Brancher(QStringLiteral("MenuItem30"), [] { Affecterpublic->ShowModal(); });
    Brancher(QStringLiteral("MenuItem32"), [] { Testerenchainement->ShowModal(); });
    Brancher(QStringLiteral("MenuItem31"), [] { Genererchecklist->ShowModal(); });
    Brancher(QStringLiteral("MenuItem46"), [] { Visualisationroutinespartype->ShowModal(); });
    Brancher(QStringLiteral("MenuItem35"), [] { Gestionliens->ShowModal(); });
    Brancher(QStringLiteral("MenuItem14"), [] { Inventairemedias->ShowModal(); });
    Brancher(QStringLiteral("MenuItem9"), [] { Inventairemateriel->ShowModal(); });
    Brancher(QStringLiteral("MenuItem60"), [] { Export->ShowModal(); });
    Brancher(QStringLiteral("MenuItem61"), [] { Import->ShowModal(); });
    Brancher(QStringLiteral("MenuItem17"), [] { VisualisationMateriel->ShowModal(); });
    Brancher(QStringLiteral("MenuItem18"), [] { Visualisationconsommables->ShowModal(); });
    Brancher(QStringLiteral("MenuItem19"), [] { VisualisationAcommander->ShowModal(); });
    Brancher(QStringLiteral("MenuItem21"), [] { Visualisationmaterielspretes->ShowModal(); });
    Brancher(QStringLiteral("MenuItem22"), [] { Visualisationmaterielsansroutine->ShowModal(); });
    Brancher(QStringLiteral("MenuItem23"), [] { Visualisationmaterielhs->ShowModal(); });
    Brancher(QStringLiteral("MenuItem24"), [] { Visualisationmaterielmaintenance->ShowModal(); });
    Brancher(QStringLiteral("MenuItem26"), [] { Visualisationdocspretes->ShowModal(); });
    Brancher(QStringLiteral("MenuItem28"), [] { Visualisationglobaledocs->ShowModal(); });
    Brancher(QStringLiteral("MenuItem27"), [] { Visualisationdocspartype->ShowModal(); });
    Brancher(QStringLiteral("MenuItem57"), [] { Inventairecomptable->ShowModal(); });
    Brancher(QStringLiteral("MenuItem58"), [] { Inventairecomptabledocs->ShowModal(); });
    Brancher(QStringLiteral("MenuItem59"), [] { ImportCSVMateriel->ShowModal(); });
    Brancher(QStringLiteral("MenuItem56"), [] { ImportCSV->ShowModal(); });
    // Wired even though the item starts hidden, so it works once Control has revealed it.
    Brancher(QStringLiteral("MenuItem53"), [] { Importdemasse->ShowModal(); });
    Brancher(QStringLiteral("MenuItem62"), [] { GestionFichesTechniques->ShowModal(); });
}

// Enables the five data menus and the collection items, and disables New and Open;
// EtatSansCollection applies the exact opposite states.
void TFormPrincipal::EtatCollectionOuverte()
{
    for (const char* m : kMenusDonnees)
        Menu(QString::fromUtf8(m))->menuAction()->setEnabled(true);
    for (const char* i : kItemsCollection)
        Item(QString::fromUtf8(i))->setEnabled(true);
    for (const char* i : kItemsSansCollection)
        Item(QString::fromUtf8(i))->setEnabled(false);
}

void TFormPrincipal::EtatSansCollection()
{
    for (const char* m : kMenusDonnees)
        Menu(QString::fromUtf8(m))->menuAction()->setEnabled(false);
    for (const char* i : kItemsCollection)
        Item(QString::fromUtf8(i))->setEnabled(false);
    for (const char* i : kItemsSansCollection)
        Item(QString::fromUtf8(i))->setEnabled(true);
}

void TFormPrincipal::FermerCollection() { BaseCollection->Abandonner(); }

void TFormPrincipal::ChangementCollection(TBaseCollection::Changement changement, const QString& nom)
{
    using C = TBaseCollection::Changement;
    switch (changement) {
    // Only the Recherche and Environnement menus are enabled in this case. Matériel, Documentation
    // and Routines stay disabled until MenuItem2Click or an Ouverte change enables them.
    case C::Creee:
        // A new collection gets "Fermer" and its first menus here; "Nouvelle
        // collection" adds the rest once its window has closed.
        Item(QStringLiteral("MenuItem38"))->setEnabled(true);
        Menu(QStringLiteral("MenuItem5"))->menuAction()->setEnabled(true);
        Menu(QStringLiteral("MenuItem40"))->menuAction()->setEnabled(true);
        Item(QStringLiteral("MenuItem2"))->setEnabled(false);
        Item(QStringLiteral("MenuItem3"))->setEnabled(false);
        break;
    case C::Nommee:
        // The title becomes the base title, a dash and the collection's name.
        setWindowTitle(QStringLiteral("Ombrelis - ") + nom);
        break;
    case C::Ouverte:
        EtatCollectionOuverte();
        break;
    case C::Fermee:
        // Restores every menu to its no-collection state before resetting the title.
        EtatSansCollection();
        setWindowTitle(QStringLiteral("Ombrelis"));
        break;
    case C::Abandonnee:
        // An abandoned collection resets only the title; the enabled state of the menus is left as
        // it was.
        setWindowTitle(QStringLiteral("Ombrelis"));
        break;
    }
}

void TFormPrincipal::MenuItem2Click()
{
    // FichierCollection is cleared first, so a non-empty value after the modal window closes shows
    // that a collection was created. Cancelling leaves it empty and the menus unchanged.
    BaseCollection->FichierCollection.clear();
    NouvelleCollection->ShowModal();
    if (!BaseCollection->FichierCollection.isEmpty()) {
        for (const char* m : kMenusDonnees)
            Menu(QString::fromUtf8(m))->menuAction()->setEnabled(true);
        // Only export and import are enabled here, because the Creee change has already enabled
        // Fermer and disabled New and Open.
        Item(QStringLiteral("MenuItem60"))->setEnabled(true);
        Item(QStringLiteral("MenuItem61"))->setEnabled(true);
    }
}

void TFormPrincipal::MenuItem3Click()
{
    // The filter is given as a label and a pattern separated by "|", with ".omb" as the default
    // suffix. An empty result is treated as a cancelled choice.
    const QString fichier = ChoisirFichierOuvrir(this, QStringLiteral("Ouvrir collection"),
                                                 QStringLiteral("Fichiers Ombrelis|*.omb"), QStringLiteral(".omb"));
    if (fichier.isEmpty()) {
        MyShowWarning(QStringLiteral("Ouverture de collection annulée"));
        return;
    }
    OuvrirCollection(fichier);
}

void TFormPrincipal::MenuItem38Click() { FermerLaCollection(); }

// Spontaneous show events come from the window system. Only a show the program itself causes calls
// GarderDansEcran again.
void TFormPrincipal::showEvent(QShowEvent* e)
{
    // Its frame is known now, or better guessed.
    if (!e->spontaneous())
        GarderDansEcran(this);
    QMainWindow::showEvent(e);
    // The flag is set before the check starts, so later shows never start a second check, even
    // while the first one's answer is still pending.
    if (MiseAJourVerifiee)
        return;
    // Once per run; a check that fails is not tried again.
    MiseAJourVerifiee = true;
    VerifierNouvelleVersion();
}

void TFormPrincipal::keyPressEvent(QKeyEvent* e)
{
    // Only the Control key itself reveals the separator MenuItem52 and the hidden mass-import
    // item.
    if (e->key() == Qt::Key_Control) {
        Item(QStringLiteral("MenuItem52"))->setVisible(true);
        Item(QStringLiteral("MenuItem53"))->setVisible(true);
    }
    QMainWindow::keyPressEvent(e);
}

void TFormPrincipal::keyReleaseEvent(QKeyEvent* e)
{
    // Any key release hides both entries again, not only the release of Control.
    Item(QStringLiteral("MenuItem52"))->setVisible(false);
    Item(QStringLiteral("MenuItem53"))->setVisible(false);
    QMainWindow::keyReleaseEvent(e);
}
