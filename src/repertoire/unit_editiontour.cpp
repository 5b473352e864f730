/*
 * Builds and runs the editor for one routine: three tabs hold its general data, detailed text and
 * extras, including five link grids, four linked files, a creator and an internal technical sheet.
 * The table m_liens drives the link grids: it supplies the SQL for loading them, the add and
 * remove handlers, and the rewrite on save. FormShow first empties every widget and sets read-only
 * state from the mode. It then takes a new id (creation) or loads the row and its links, and
 * finishes with AfficherLiens, which fills in names and colours. Button1Click binds every column
 * through kFiche and then rewrites the links in one group. The shared query
 * BaseCollection->SQLQuery1 serves loading, names and saving, so it is closed around each use.
 */
#include "repertoire/unit_editiontour.h"

#include "common/textelong.h"
#include "repertoire/documentroutine.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/groupe.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/moteurs.h"
#include "common/outils.h"
#include "common/referencesfiche.h"
#include "common/saisie.h"
#include "common/selecteurtemps.h"
#include "common/textememo.h"
#include "dialogs/omdialogs.h"
#include "reference/unit_editioncontact.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "repertoire/fichetechniquepdf.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_gestionroutines.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

// Global pointer to the window; it starts out null.
Teditiontour* editiontour = nullptr;

namespace {
// The INSERT lists :isImport, which Button1Click binds only in creation mode. The UPDATE writes
// isImport=0 itself, so saving an existing routine always clears that column.
const FicheSql kFiche{
    .table = QStringLiteral("routines"),
    .messageDoublon = QStringLiteral("Une routine portant ce nom existe déjà !"),
    .creation = QStringLiteral(
        "INSERT INTO routines (id,nom,id_createur,visuel, isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,description,"
        "preparation,modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,evaluation,difficulte,isImport,"
        "fiche_technique_interne,demo) VALUES (:id,:nom,:id_createur,:visuel, :isMaitrise,:isAtravailler,:isIdee,:isAbandon,"
        ":isCulture,:description,:preparation,:modus,:remarques,:fiche_technique,:bande_son,:nom_fichier,:url,:duree,"
        ":evaluation,:difficulte,:isImport,:fiche_technique_interne,:demo)"),
    .modification = QStringLiteral(
        "UPDATE routines SET nom=:nom,id_createur=:id_createur,visuel=:visuel, isMaitrise=:isMaitrise,"
        "isAtravailler=:isAtravailler,isIdee=:isIdee,isAbandon=:isAbandon,isCulture=:isCulture,description=:description,"
        "preparation=:preparation,modus=:modus,remarques=:remarques,fiche_technique=:fiche_technique,bande_son=:bande_son,"
        "nom_fichier=:nom_fichier,url=:url,duree=:duree,evaluation=:evaluation,difficulte=:difficulte, isImport=0,"
        "fiche_technique_interne=:fiche_technique_interne,demo=:demo WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};

// Index i names the column of m_cases[i], in the order CheckBox1 to CheckBox5. Loading checks a
// box only on the text "1", and saving writes "1" or "0".
const char* const kColonnesCases[] = {"isMaitrise", "isAtravailler", "isIdee", "isAbandon", "isCulture"};
// Index i is the column of m_memos[i]: Memo1 description, Memo2 preparation, Memo3 modus, Memo4
// remarques. Reordering either list swaps columns on load and save.
const char* const kColonnesMemos[] = {"description", "preparation", "modus", "remarques"};

// Video patterns. The filters put a label and "|" in front and kTous after.
const QString kVideos = QStringLiteral(
    "*.AVI;*.MKV;*.MOV;*.MP4;*.3GP;*.RMVB;*.WMV;*.M2TS;*.OGV;*.AV;*.DIVX;*.MPG;*.F4V;*.FLV;*.WM;*.SWF;*.XVID");
// Document patterns. The technical-sheet filter adds ";*.WYG" to them.
const QString kDocuments = QStringLiteral("*.DOC;*.DOCX;*.XLS;*.XLSX;*.TXT;*.PDF;*.EPUB;*.MOBI;*.RTF;*.AZW;*.ODT;*.ODS");
// Begins with "|" so that it chains after a pattern list and adds a final all-files entry to each
// filter.
const QString kTous = QStringLiteral("|Tous les fichiers|*");


bool EstAdresseWeb(const QString& t)
{
    // Lowering once lets both prefixes match any mix of case.
    const QString m = t.toLower();
    return m.startsWith(QLatin1String("http://")) || m.startsWith(QLatin1String("https://"));
}

// Named line edit. FormShow sets read-only again on every show, so the flag given here matters
// only until the first show.
QLineEdit* Boite(QWidget* parent, const QString& nom, bool lectureSeule = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setReadOnly(lectureSeule);
    return e;
}

// Thin wrapper so each button is built in one line with name, icon and tooltip.
QPushButton* Bouton(QWidget* parent, const QString& nom, const QString& image, const QString& bulle)
{
    return BoutonPoussoirImage(parent, nom, image, bulle);
}

// The Tab key types a tab inside the memo instead of moving focus.
QPlainTextEdit* Memo(QWidget* parent, const QString& nom)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(nom);
    m->setTabChangesFocus(false);
    AdapterRetourALaLigne(m);
    return m;
}

// Line edits get stretch 1 and every other widget 0, so the text box takes the width of a row and
// the buttons keep their size.
QHBoxLayout* Ligne(std::initializer_list<QWidget*> w)
{
    auto* l = new QHBoxLayout;
    for (QWidget* x : w)
        l->addWidget(x, qobject_cast<QLineEdit*>(x) ? 1 : 0);
    return l;
}
} // namespace

// The whole form exists once the constructor returns. FormShow depends on that.
Teditiontour::Teditiontour()
{
    setObjectName(QStringLiteral("editiontour"));
    Construire();
}

// Creates every widget, layout, link description and handler, in that order. The handlers capture
// members, so they are connected only after every widget exists.
void Teditiontour::Construire()
{
    PageControl1 = CreerPageControl(this, {{&TabSheet1, QStringLiteral("Informations générales")},
                                           {&TabSheet2, QStringLiteral("Routine détaillée")},
                                           {&TabSheet3, QStringLiteral("Compléments")}});

    // ---- "Informations générales"
    QWidget* t1 = TabSheet1;
    Edit1 = Boite(t1, QStringLiteral("Edit1"));
    // The name is capped at 255 characters, as is Edit5 below.
    LimiterSaisie(Edit1, 255);
    BitBtn27 = Bouton(t1, QStringLiteral("BitBtn27"), QStringLiteral("web"), QStringLiteral("Rechercher sur internet"));
    Edit6 = Boite(t1, QStringLiteral("Edit6"), true);
    // Binds Edit6 to the creator id IdCreateur. The first lambda lets the helper read
    // ModeConsultation when it is used, not at construction. The second hands it AfficherLiens to
    // call back.
    m_createur = new ReferencesFiche(this, {{Edit6, "auteurs", 3, &IdCreateur}}, [this] { return ModeConsultation; },
                                     [this] { AfficherLiens(); });
    BitBtn5 = Bouton(t1, QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer le créateur"));
    BitBtn26 = Bouton(t1, QStringLiteral("BitBtn26"), QStringLiteral("web"), QStringLiteral("Rechercher sur internet"));

    auto* statut = new QGroupBox(t1);
    auto* statutLignes = new QVBoxLayout(statut);
    // Same order as kColonnesCases, so box i is saved to column i.
    const char* const legendes[] = {"Maitrisée", "A travailler", "Idée à développer", "Abandonnée", "Culture magique"};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(legendes[i]), statut);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        statutLignes->addWidget(c);
        m_cases.append(c);
    }
    // Named aliases for the five boxes kept in m_cases.
    CheckBox1 = m_cases[0];
    CheckBox2 = m_cases[1];
    CheckBox3 = m_cases[2];
    CheckBox4 = m_cases[3];
    CheckBox5 = m_cases[4];

    DateTimePicker1 = new SelecteurTemps(t1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));

    // Builds a 0–10 slider and sets the caller's label through the reference. The label is sized
    // for "10/10" plus 4 pixels, so its width holds whatever value the slider shows.
    auto barre = [t1](const QString& nom, const QString& nomLabel, QLabel*& label) {
        auto* s = new QSlider(Qt::Horizontal, t1);
        s->setObjectName(nom);
        s->setRange(0, 10);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(1);
        label = new QLabel(t1);
        label->setObjectName(nomLabel);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("10/10")) + 4);
        QLabel* l = label;
        // The text changes only on valueChanged. A setValue to the current value emits nothing,
        // which is why ViderFiches and ChargerRoutine also set the text themselves.
        QObject::connect(s, &QSlider::valueChanged, l, [l](int v) { l->setText(QString::number(v) + QStringLiteral("/10")); });
        return s;
    };
    TrackBar1 = barre(QStringLiteral("TrackBar1"), QStringLiteral("Label9"), Label9);
    TrackBar2 = barre(QStringLiteral("TrackBar2"), QStringLiteral("Label15"), Label15);

    Memo1 = Memo(t1, QStringLiteral("Memo1"));
    Image1 = new BoiteImage(t1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Cliquez pour ajouter une image"));
    // Fixed 200×200 picture box. A click on it chooses an image, as its tooltip says.
    Image1->setFixedSize(200, 200);
    Image1->setCursor(Qt::PointingHandCursor);

    Edit9 = Boite(t1, QStringLiteral("Edit9"), true);
    BitBtn28 = Bouton(t1, QStringLiteral("BitBtn28"), QStringLiteral("find"),
                      QStringLiteral("Visualiser le fichier ou le lien internet"));
    BitBtn29 = Bouton(t1, QStringLiteral("BitBtn29"), QStringLiteral("folder"), QStringLiteral("Assigner un fichier"));
    BitBtn30 = Bouton(t1, QStringLiteral("BitBtn30"), QStringLiteral("delete"),
                      QStringLiteral("Supprimer l'assignation du fichier"));
    BitBtn31 = Bouton(t1, QStringLiteral("BitBtn31"), QStringLiteral("web"), QStringLiteral("Entrer une adresse internet"));

    // Column 0 holds the record id and column 1 the name. The double-click handlers read the id
    // from column 0.
    StringGrid1 = GrilleDeLiens(t1, QStringLiteral("StringGrid1"), {QStringLiteral("id"), QStringLiteral("Balises")});
    StringGrid2 = GrilleDeLiens(t1, QStringLiteral("StringGrid2"),
                                {QStringLiteral("id"), QStringLiteral("Matériel nécessaire")});
    StringGrid3 = GrilleDeLiens(t1, QStringLiteral("StringGrid3"),
                                {QStringLiteral("id"), QStringLiteral("Documentation de référence")});
    StringGrid5 = GrilleDeLiens(t1, QStringLiteral("StringGrid5"), {QStringLiteral("id"), QStringLiteral("Techniques :")});
    BitBtn1 = Bouton(t1, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = Bouton(t1, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    BitBtn3 = Bouton(t1, QStringLiteral("BitBtn3"), QStringLiteral("add"), QStringLiteral("Ajouter un matériel"));
    BitBtn4 = Bouton(t1, QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer un matériel"));
    BitBtn6 = Bouton(t1, QStringLiteral("BitBtn6"), QStringLiteral("add"), QStringLiteral("Ajouter une documentation"));
    BitBtn7 = Bouton(t1, QStringLiteral("BitBtn7"), QStringLiteral("delete"), QStringLiteral("Supprimer une documentation"));
    BitBtn20 = Bouton(t1, QStringLiteral("BitBtn20"), QStringLiteral("add"), QStringLiteral("Ajouter une technique"));
    BitBtn21 = Bouton(t1, QStringLiteral("BitBtn21"), QStringLiteral("delete"), QStringLiteral("Supprimer une technique"));

    auto* formulaire = new QFormLayout;
    formulaire->addRow(QStringLiteral("Nom :"), Ligne({Edit1, BitBtn27}));
    formulaire->addRow(QStringLiteral("Créateur :"), Ligne({Edit6, BitBtn5, BitBtn26}));
    formulaire->addRow(QStringLiteral("Durée :"), Ligne({DateTimePicker1}));
    // An expanding spacer goes after the picker in the duration row, so the picker stays at its
    // own width on the left.
    formulaire->itemAt(formulaire->rowCount() - 1, QFormLayout::FieldRole)->layout()->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding));
    formulaire->addRow(QStringLiteral("Evaluation :"), Ligne({TrackBar1, Label9}));
    formulaire->addRow(QStringLiteral("Difficulté :"), Ligne({TrackBar2, Label15}));
    formulaire->addRow(QStringLiteral("Démonstration : "), Ligne({Edit9, BitBtn28, BitBtn29, BitBtn30, BitBtn31}));
    formulaire->addRow(QStringLiteral("Description :"), Memo1);

    // Grid on the left with stretch 1, and its add and remove buttons stacked at the top on the
    // right.
    auto grilleEtBoutons = [](GrilleTexte* g, QPushButton* ajout, QPushButton* retrait) {
        auto* l = new QHBoxLayout;
        l->addWidget(g, 1);
        auto* b = new QVBoxLayout;
        b->addWidget(ajout);
        b->addWidget(retrait);
        b->addStretch();
        l->addLayout(b);
        return l;
    };
    auto* gauche = new QVBoxLayout;
    auto* haut = new QHBoxLayout;
    haut->addLayout(formulaire, 1);
    auto* droiteHaut = new QVBoxLayout;
    droiteHaut->addWidget(Image1);
    droiteHaut->addWidget(statut);
    haut->addLayout(droiteHaut);
    gauche->addLayout(haut, 1);
    // Two by two: tags and techniques on the top row, equipment and documentation below.
    auto* liens = new QGridLayout;
    liens->addLayout(grilleEtBoutons(StringGrid1, BitBtn1, BitBtn2), 0, 0);
    liens->addLayout(grilleEtBoutons(StringGrid5, BitBtn20, BitBtn21), 0, 1);
    liens->addLayout(grilleEtBoutons(StringGrid2, BitBtn3, BitBtn4), 1, 0);
    liens->addLayout(grilleEtBoutons(StringGrid3, BitBtn6, BitBtn7), 1, 1);
    gauche->addLayout(liens, 1);
    // Each grid keeps at least 110 pixels of height when the window is small.
    for (GrilleTexte* g : {StringGrid1, StringGrid2, StringGrid3, StringGrid5})
        g->setMinimumHeight(110);
    TabSheet1->setLayout(gauche);

    // ---- "Routine détaillée"
    Memo2 = Memo(TabSheet2, QStringLiteral("Memo2"));
    // Execution is given stretch 2 against 1 for preparation, so it gets twice the height.
    Memo3 = Memo(TabSheet2, QStringLiteral("Memo3"));
    // Exports the current text of the window to RTF through Button3Click.
    Button3 = BoutonTexte(TabSheet2, QStringLiteral("Button3"), QStringLiteral("Générer un fichier RTF de la routine"));
    auto* page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(new QLabel(QStringLiteral("Préparation :"), TabSheet2));
    page2->addWidget(Memo2, 1);
    page2->addWidget(new QLabel(QStringLiteral("Execution :"), TabSheet2));
    page2->addWidget(Memo3, 2);
    page2->addWidget(Button3, 0, Qt::AlignRight);

    // ---- "Compléments"
    QWidget* t3 = TabSheet3;
    Memo4 = Memo(t3, QStringLiteral("Memo4"));
    Edit3 = Boite(t3, QStringLiteral("Edit3"), true);
    BitBtn13 = Bouton(t3, QStringLiteral("BitBtn13"), QStringLiteral("find"), QStringLiteral("Visualiser la fiche technique"));
    BitBtn10 = Bouton(t3, QStringLiteral("BitBtn10"), QStringLiteral("folder"), QStringLiteral("Affecter une fiche technique"));
    BitBtn11 = Bouton(t3, QStringLiteral("BitBtn11"), QStringLiteral("delete"), QStringLiteral("Supprimer la fiche technique"));
    Edit4 = Boite(t3, QStringLiteral("Edit4"), true);
    BitBtn14 = Bouton(t3, QStringLiteral("BitBtn14"), QStringLiteral("find"), QStringLiteral("Ecouter la bande son"));
    BitBtn12 = Bouton(t3, QStringLiteral("BitBtn12"), QStringLiteral("folder"), QStringLiteral("Affecter une bande son"));
    BitBtn16 = Bouton(t3, QStringLiteral("BitBtn16"), QStringLiteral("delete"), QStringLiteral("Supprimer la bande son"));
    Edit7 = Boite(t3, QStringLiteral("Edit7"), true);
    BitBtn17 = Bouton(t3, QStringLiteral("BitBtn17"), QStringLiteral("find"), QStringLiteral("Visualiser le fichier"));
    BitBtn18 = Bouton(t3, QStringLiteral("BitBtn18"), QStringLiteral("folder"), QStringLiteral("Assigner un fichier"));
    BitBtn19 = Bouton(t3, QStringLiteral("BitBtn19"), QStringLiteral("delete"),
                      QStringLiteral("Supprimer l'assignation du fichier"));
    Edit5 = Boite(t3, QStringLiteral("Edit5"));
    LimiterSaisie(Edit5, 255);
    BitBtn15 = Bouton(t3, QStringLiteral("BitBtn15"), QStringLiteral("web"), QStringLiteral("Visiter le lien internet"));
    Edit8 = Boite(t3, QStringLiteral("Edit8"), true);
    // Clicks on the read-only sheet box are caught in eventFilter and turned into Edit8Click.
    Edit8->installEventFilter(this);
    BitBtn24 = Bouton(t3, QStringLiteral("BitBtn24"), QStringLiteral("delete"),
                      QStringLiteral("Supprimer la fiche technique associée"));
    BitBtn25 = Bouton(t3, QStringLiteral("BitBtn25"), QStringLiteral("folder"), QStringLiteral("Exporter au format PDF"));
    StringGrid4 = GrilleDeLiens(t3, QStringLiteral("StringGrid4"), {QStringLiteral("id"), QStringLiteral("Présenté à :")});
    BitBtn8 = Bouton(t3, QStringLiteral("BitBtn8"), QStringLiteral("add"), QStringLiteral("Ajouter un spectateur"));
    BitBtn9 = Bouton(t3, QStringLiteral("BitBtn9"), QStringLiteral("delete"), QStringLiteral("Supprimer un spectateur"));

    auto* fichiers = new QFormLayout;
    fichiers->addRow(QStringLiteral("Fichier conduite :"), Ligne({Edit3, BitBtn13, BitBtn10, BitBtn11}));
    fichiers->addRow(QStringLiteral("Bande son :"), Ligne({Edit4, BitBtn14, BitBtn12, BitBtn16}));
    fichiers->addRow(QStringLiteral("Lien vers fichier :"), Ligne({Edit7, BitBtn17, BitBtn18, BitBtn19}));
    fichiers->addRow(QStringLiteral("Lien Internet :"), Ligne({Edit5, BitBtn15}));
    fichiers->addRow(QStringLiteral("Fiche technique associée :"), Ligne({Edit8, BitBtn24, BitBtn25}));
    auto* page3 = new QVBoxLayout(t3);
    page3->addLayout(fichiers);
    auto* bas3 = new QHBoxLayout;
    auto* remarques = new QVBoxLayout;
    remarques->addWidget(new QLabel(QStringLiteral("Remarques :"), t3));
    remarques->addWidget(Memo4, 1);
    bas3->addLayout(remarques, 2);
    bas3->addLayout(grilleEtBoutons(StringGrid4, BitBtn8, BitBtn9), 1);
    page3->addLayout(bas3, 1);

    // FormShow sets all eight boxes by mode and then forces six back to read-only. Only Edit1 and
    // Edit5 can ever be typed into.
    m_edits = {Edit1, Edit6, Edit9, Edit3, Edit4, Edit7, Edit5, Edit8};
    m_memos = {Memo1, Memo2, Memo3, Memo4};

    // Each FichierLie wraps the box that shows one linked file. Saving reads ValeurNomFichier, not
    // the box text.
    Demo = FichierLie(Edit9);
    FicheTechnique = FichierLie(Edit3);
    BandeSon = FichierLie(Edit4);
    NomFichier = FichierLie(Edit7);

    // Builds the statements for one link table. For materials, the load joins materiels to
    // lnk_materiels on id_materiel where id_dest is the routine, sorted by name. The delete
    // removes every link row of the routine, and the insert adds one pair (:idcat,:iddest).
    const auto versRoutine = [](const QString& table, const QString& lien, const QString& colonne, int genreAjout) {
        return SqlLiens{
            .chargement = QStringLiteral("SELECT %1.id as id,%1.nom as nom from %1,%2 WHERE %2.id_dest=:id AND "
                                         "%1.id=%2.%3 ORDER By %1.nom")
                              .arg(table, lien, colonne),
            .tous = QStringLiteral("select id,nom from ") + table,
            .recherche = QStringLiteral("select id,nom from ") + table + QStringLiteral(" WHERE nom LIKE :recherche"),
            .genreAjout = genreAjout,
            .nom = QStringLiteral("SELECT id,nom from ") + table + QStringLiteral(" WHERE id=:id"),
            .suppression = QStringLiteral("DELETE FROM %1 WHERE id_dest=:id").arg(lien),
            .insertion = QStringLiteral("INSERT INTO %1 (%2,id_dest) VALUES (:idcat,:iddest)").arg(lien, colonne),
        };
    };
    // In the order the links are loaded and rewritten.
    m_liens = {
        {StringGrid1, BitBtn1, BitBtn2, LiensBalises(3)},
        {StringGrid2, BitBtn3, BitBtn4,
         versRoutine(QStringLiteral("materiels"), QStringLiteral("lnk_materiels"), QStringLiteral("id_materiel"), 0)},
        {StringGrid3, BitBtn6, BitBtn7,
         versRoutine(QStringLiteral("medias"), QStringLiteral("lnk_medias"), QStringLiteral("id_media"), 0)},
        {StringGrid4, BitBtn8, BitBtn9,
         versRoutine(QStringLiteral("contacts"), QStringLiteral("lnk_spectateurs"), QStringLiteral("id_spectateur"), 4)},
        {StringGrid5, BitBtn20, BitBtn21, LiensTechniques(3)},
    };

    // Filled with search engines on each show and opened by both search buttons.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // ---- Under the tabs
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(PageControl1, 1);
    // The previous and next arrows are given Button1Click as their action.
    CreerFleches(QStringLiteral("BitBtn22"), QStringLiteral("BitBtn23"), [this] { Button1Click(); });
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    // Starts disabled; MontrerBoutonsDuMode and BrancherValiderAnnuler take over its state.
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    auto* bas = new QHBoxLayout;
    bas->addWidget(FlechePrecedente());
    bas->addWidget(FlecheSuivante());
    bas->addStretch();
    bas->addWidget(Button2);
    bas->addWidget(Button1);
    tout->addLayout(bas);
    // Default size of the window.
    FixerTaille(QSize(980, 720));

    // ---- Handlers
    BrancherValiderAnnuler(Edit1, Button1, Button2, [this] { Button1Click(); });
    // Forgets the creator and lets AfficherLiens clear its name.
    Sur(BitBtn5, &QPushButton::clicked, this, [this] {
        IdCreateur = 0;
        AfficherLiens();
    });
    // With IdFiche at 0, BitBtn25Click does nothing, and the next save writes 0 to
    // fiche_technique_interne.
    Sur(BitBtn24, &QPushButton::clicked, this, [this] {
        Edit8->clear();
        IdFiche = 0;
    });
    // Each handler keeps a pointer into m_liens. The list is filled once above and must never be
    // reassigned or grown, or those pointers dangle.
    for (const Lien& l : m_liens) {
        const Lien* p = &l;
        Sur(l.ajout, &QPushButton::clicked, this, [this, p] {
            // LiensModifies is one flag for all grids. A change in any grid makes the save rewrite
            // every grid.
            if (!ModeConsultation && AjouterLien(p->grille, p->sql))
                LiensModifies = true;
        });
        Sur(l.suppression, &QPushButton::clicked, this, [this, p] {
            if (!ModeConsultation && RetirerLien(p->grille))
                LiensModifies = true;
        });
    }
    // One row of the linked files: its FichierLie, box, chooser title, filter and three buttons.
    struct Boutons {
        FichierLie* fichier;
        QLineEdit* boite;
        const char* titre;
        QString filtre;
        QPushButton* voir;
        QPushButton* assigner;
        QPushButton* vider;
    };
    // Demo has no view button here, because BitBtn28Click opens either a web address or the file.
    const Boutons boutons[] = {
        {&Demo, Edit9, "Assigner un fichier", QStringLiteral("Vidéos|") + kVideos + kTous, nullptr, BitBtn29, BitBtn30},
        {&FicheTechnique, Edit3, "Affecter une fiche technique", QStringLiteral("Documents|") + kDocuments + QStringLiteral(";*.WYG") + kTous,
         BitBtn13, BitBtn10, BitBtn11},
        {&BandeSon, Edit4, "Affecter une bande son", QStringLiteral("Musiques|*.WAV;*.MP3;*.FLAC;*.OGG;*.AIF;*.AIFF;*.SND") + kTous,
         BitBtn14, BitBtn12, BitBtn16},
        {&NomFichier, Edit7, "Assigner un fichier",
         QStringLiteral("Videos|") + kVideos + QStringLiteral("|Documents|") + kDocuments
             + QStringLiteral("|Images|*.JPG;*.JPEG;*.BMP;*.PNG;*.TIFF;*.GIF;*.PSD;*.XCF") + kTous,
         BitBtn17, BitBtn18, BitBtn19},
    };
    // One set of handlers for each linked file.
    for (const Boutons& b : boutons) {
        FichierLie* f = b.fichier;
        if (b.voir)
            Sur(b.voir, &QPushButton::clicked, this, [f, boite = b.boite] {
                // Opens nothing while the box is empty.
                if (!boite->text().isEmpty())
                    f->Ouvrir();
            });
        // Title and filter are copied into the lambda by value, so they outlive this loop's
        // temporaries.
        const QString titre = QString::fromUtf8(b.titre);
        const QString filtre = b.filtre;
        // In consultation mode the chooser is never opened.
        Sur(b.assigner, &QPushButton::clicked, this, [this, f, titre, filtre] {
            if (!ModeConsultation)
                f->Choisir(ChoisirFichierOuvrir(this, titre, filtre));
        });
        // The box keeps its colour and hint: only a load or a choice sets the hint,
        // only AfficherLiens the colour.
        Sur(b.vider, &QPushButton::clicked, this, [this, f] {
            if (!ModeConsultation)
                f->Oublier();
        });
    }
    // The demonstration has its own view and web-address handlers.
    Sur(BitBtn28, &QPushButton::clicked, this, [this] { BitBtn28Click(); });
    Sur(BitBtn31, &QPushButton::clicked, this, [this] { BitBtn31Click(); });
    Sur(BitBtn15, &QPushButton::clicked, this, [this] {
        if (!Edit5->text().isEmpty())
            OuvrirDansNavigateur(Edit5->text());
    });
    // Searches the web for the current name, or for the creator below, through the menu of
    // engines.
    Sur(BitBtn27, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn27, TexteRecherche, Edit1->text()); });
    Sur(BitBtn26, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn26, TexteRecherche, Edit6->text()); });
    Sur(BitBtn25, &QPushButton::clicked, this, [this] { BitBtn25Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // A double-click opens the linked equipment, documentation or contact.
    Sur(StringGrid2, &GrilleTexte::DoubleClic, this, [this] { StringGrid2DblClick(); });
    Sur(StringGrid3, &GrilleTexte::DoubleClic, this, [this] { StringGrid3DblClick(); });
    Sur(StringGrid4, &GrilleTexte::DoubleClic, this, [this] { StringGrid4DblClick(); });
}

// Left-button presses on Edit8 run Edit8Click through Garder. Every event still goes on to the
// base filter, so the press is not swallowed.
bool Teditiontour::eventFilter(QObject* o, QEvent* e)
{
    // Only the left button picks, as in the creator box.
    if (o == Edit8 && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        Garder([this] { Edit8Click(); });
    return FenetreEdition::eventFilter(o, e);
}

// ---------------------------------------------------------------- showing

void Teditiontour::FormShow()
{
    // The engine menu is rebuilt and the search text reset on every show.
    RemplirMenuMoteurs(PopupMenu1, &TexteRecherche);
    // The shared query may still be open from another window.
    BaseCollection->SQLQuery1->Close();
    TexteRecherche.clear();
    // Arrows are prepared before loading and shown once the names are displayed.
    PreparerFleches();
    // A fresh session starts with no link edits, so only the techniques are rewritten unless a
    // grid changes.
    LiensModifies = false;
    PageControl1->setCurrentIndex(0);

    // Nothing of the previous routine may survive: a routine missing from the
    // table opens empty rather than with what was shown before.
    ViderFiches();
    // Mode is read once. Line boxes, boxes to tick, memos and the duration all follow it.
    const bool lecture = ModeConsultation;
    for (QLineEdit* e : m_edits)
        e->setReadOnly(lecture);
    // The file, creator and sheet boxes are filled only by choosers or loads, never by typing.
    for (QLineEdit* e : {Edit3, Edit4, Edit7, Edit9, Edit6, Edit8})
        e->setReadOnly(true);
    for (QCheckBox* c : m_cases)
        c->setEnabled(!lecture);
    for (QPlainTextEdit* m : m_memos)
        m->setReadOnly(lecture);
    DateTimePicker1->setReadOnly(lecture);
    // Ids reset after clearing. In creation mode they stay 0 until the user picks.
    IdCreateur = 0;
    IdFiche = 0;
    MontrerBoutonsDuMode(Button1, Button2,
                         {QStringLiteral("Création d'une nouvelle routine"), QStringLiteral("Edition d'une routine"),
                          QStringLiteral("Visualisation d'une routine")});

    // Creation reserves the next id now, so links added before saving already point to it.
    if (ModeCreation) {
        IdRoutine = CalculerProchainId(QStringLiteral("routines"));
        BaseCollection->SQLQuery1->Close();
    } else {
        // Row first, then links. Both use IdRoutine set by the caller.
        ChargerRoutine();
        ChargerLiens();
        BaseCollection->SQLQuery1->Close();
    }
    // Fills in the creator and sheet names and the file colours after the load.
    AfficherLiens();
    MontrerFleches();
    Edit1->setFocus();
}

// Resets every widget to the empty state shared by creation and loading.
void Teditiontour::ViderFiches()
{
    for (QLineEdit* e : m_edits)
        e->clear();
    // The hints stay until the next load or choice rewrites them.
    for (FichierLie* f : {&Demo, &FicheTechnique, &BandeSon, &NomFichier}) {
        f->Oublier();
        f->Colorer(false);
    }
    for (QCheckBox* c : m_cases)
        c->setChecked(false);
    for (QPlainTextEdit* m : m_memos)
        ViderMemo(m);
    for (const Lien& l : m_liens) {
        l.grille->Vider();
        // Each grid is left with one row after clearing.
        l.grille->SetRowCount(1);
    }
    Image1->MontrerPlaceholder();
    // Before every load: a time the picker cannot show must not leave the
    // previous routine's duration in it.
    DateTimePicker1->Vider();
    // Both sliders default to 5. Moving a slider off 0 emits valueChanged, and the labels are also
    // set directly in case the slider was already at 5.
    TrackBar1->setValue(5);
    TrackBar2->setValue(5);
    Label9->setText(QStringLiteral("5/10"));
    Label15->setText(QStringLiteral("5/10"));
}

// Fills the form from the routines row whose id is IdRoutine, through ChargerFiche.
void Teditiontour::ChargerRoutine()
{
    ChargerFiche(QStringLiteral("routines"), IdRoutine, [this](RequeteSql& q) {
            Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
        // Memos and columns are paired by index through kColonnesMemos.
        for (int i = 0; i < m_memos.size(); ++i)
            ChargerMemo(m_memos[i], q.ChampTexte(QString::fromUtf8(kColonnesMemos[i])));
        Demo.Charger(q.ChampTexte(QStringLiteral("demo")));
        FicheTechnique.Charger(q.ChampTexte(QStringLiteral("fiche_technique")));
        BandeSon.Charger(q.ChampTexte(QStringLiteral("bande_son")));
        NomFichier.Charger(q.ChampTexte(QStringLiteral("nom_fichier")));
        Edit5->setText(q.ChampTexte(QStringLiteral("url")));
        DateTimePicker1->Charger(q.ChampTexte(QStringLiteral("duree")));
        IdCreateur = q.ChampEntier(QStringLiteral("id_createur"));
        IdFiche = q.ChampEntier(QStringLiteral("fiche_technique_interne"));
        // QSlider clamps to 0–10, so a stored 12 shows as 10. The labels then read value(), giving
        // "10/10", not "12/10".
        TrackBar1->setValue(int(q.ChampEntier(QStringLiteral("evaluation"))));
        TrackBar2->setValue(int(q.ChampEntier(QStringLiteral("difficulte"))));
        Label9->setText(QString::number(TrackBar1->value()) + QStringLiteral("/10"));
        Label15->setText(QString::number(TrackBar2->value()) + QStringLiteral("/10"));
        for (int i = 0; i < m_cases.size(); ++i)
            m_cases[i]->setChecked(q.ChampTexte(QString::fromUtf8(kColonnesCases[i])) == QLatin1String("1"));
        // The picture comes from the visuel blob.
        Image1->ChargerStockee(q.ChampBlob(QStringLiteral("visuel")));
    });
}

// Loads each grid through the free function, hence the "::", which keeps this member from calling
// itself.
void Teditiontour::ChargerLiens()
{
    for (const Lien& l : m_liens)
        ::ChargerLiens(l.grille, l.sql, IdRoutine);
}

void Teditiontour::AfficherLiens()
{
    // Uses the shared query, closed again below.
    RequeteSql& q = *BaseCollection->SQLQuery1;
    m_createur->AfficherNoms();
    // A sheet deleted meanwhile shows no name, not the one shown before.
    Edit8->clear();
    // Only a positive id is looked up. Zero, or a negative value, leaves the box empty.
    if (IdFiche >= 1) {
        q.ClearSQL();
        q.SetSQL(QStringLiteral("SELECT * from fiches_techniques WHERE id=:id"));
        q.ParamEntier(QStringLiteral(":id"), IdFiche);
        q.Open();
        // Looked up by id, so at most one name is expected. With several rows the last one wins.
        while (!q.Eof()) {
            Edit8->setText(q.ChampTexte(QStringLiteral("nom")));
            q.Next();
        }
        q.Close();
    }
    // Colours only: the hints stay as the load or the chooser set them.
    FicheTechnique.VerifierCouleur();
    BandeSon.VerifierCouleur();
    NomFichier.VerifierCouleur();
    // A web address in the demonstration box is never red.
    if (EstAdresseWeb(Edit9->text()))
        Demo.Colorer(false);
    else
        Demo.VerifierCouleur();
    // Arrows are shown again after every refresh.
    MontrerFleches();
}

// ---------------------------------------------------------------- saving

void Teditiontour::Button1Click()
{
    // Consultation never writes: it closes the query and leaves.
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    // Saves the row through kFiche, binding the columns below, and passes EnregistrerLiens as the
    // step for the links.
    EnregistrerFiche(
        kFiche, IdRoutine, Edit1, Button1, Gestionroutines,
        [this](RequeteSql& q) {
            q.ParamEntier(QStringLiteral(":id_createur"), IdCreateur);
            q.ParamEntier(QStringLiteral(":fiche_technique_interne"), IdFiche);
            q.ParamBlob(QStringLiteral(":visuel"), Image1->Octets());
            // Writes "1" or "0", the same text that ChargerRoutine tests for.
            for (int i = 0; i < m_cases.size(); ++i)
                q.ParamTexte(u':' + QString::fromUtf8(kColonnesCases[i]),
                             m_cases[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            // Memo i goes to the column kColonnesMemos[i].
            for (int i = 0; i < m_memos.size(); ++i)
                q.ParamTexte(u':' + QString::fromUtf8(kColonnesMemos[i]), TexteMemo(m_memos[i]));
            // Stores the names kept by each FichierLie, not the box text, so an address typed
            // through BitBtn31Click is saved as it was set.
            q.ParamTexte(QStringLiteral(":nom_fichier"), NonNul(NomFichier.ValeurNomFichier));
            q.ParamTexte(QStringLiteral(":fiche_technique"), NonNul(FicheTechnique.ValeurNomFichier));
            q.ParamTexte(QStringLiteral(":bande_son"), NonNul(BandeSon.ValeurNomFichier));
            q.ParamTexte(QStringLiteral(":demo"), NonNul(Demo.ValeurNomFichier));
            q.ParamTexte(QStringLiteral(":url"), NonNul(Edit5->text()));
            // The duration is written in the picker's own format.
            q.ParamTexte(QStringLiteral(":duree"), DateTimePicker1->ValeurAEcrire());
            q.ParamEntier(QStringLiteral(":evaluation"), TrackBar1->value());
            q.ParamEntier(QStringLiteral(":difficulte"), TrackBar2->value());
            // Only the INSERT has :isImport, so it is bound only in creation mode.
            if (ModeCreation)
                q.ParamEntier(QStringLiteral(":isImport"), 0);
        },
        [this] { EnregistrerLiens(); });
}

// The techniques are rewritten on every save, the other links only once one of
// their grids changed. The rewrite is one group: a failure part-way leaves the
// rows that were there.
void Teditiontour::EnregistrerLiens()
{
    // Closes the shared query before the group write.
    BaseCollection->SQLQuery1->Close();
    EcrireEnGroupe([this] {
        for (const Lien& l : m_liens)
            if (LiensModifies || l.grille == StringGrid5)
                EcrireLiens(l.grille, l.sql, IdRoutine);
    });
}

// ---------------------------------------------------------------- creator and sheet

// Leaving the picker without a choice removes the sheet.
void Teditiontour::Edit8Click()
{
    // In consultation mode the sheet cannot be changed.
    if (ModeConsultation)
        return;
    // Whatever the picker returns replaces IdFiche, and AfficherLiens then shows its name or
    // clears the box.
    IdFiche = ChoisirFicheTechnique();
    AfficherLiens();
}

void Teditiontour::Button3Click()
{
    // What the window shows, saved or not.
    const QString fichier =
        ChoisirFichierEnregistrer(this, QString(), QStringLiteral("Document Texte|*.rtf"), QString());
    // An empty name means the chooser was cancelled.
    if (fichier.isEmpty())
        return;
    // Sends name, creator and the four memos, in that order.
    ExporterRoutineRTF(fichier, {Edit1->text(), Edit6->text(), TexteMemo(Memo1), TexteMemo(Memo2),
                                 TexteMemo(Memo3), TexteMemo(Memo4)});
}

void Teditiontour::BitBtn25Click()
{
    // Without a sheet there is nothing to export.
    if (IdFiche == 0)
        return;
    const QString fichier = ChoisirFichierEnregistrer(this, QStringLiteral("Exporter au format PDF"),
                                                      QStringLiteral("Document PDF|*.PDF"), QString());
    if (!fichier.isEmpty())
        ExporterFicheTechniquePDF(fichier, IdFiche);
}

// ---------------------------------------------------------------- files

void Teditiontour::BitBtn28Click()
{
    // An empty box opens nothing.
    if (Edit9->text().isEmpty())
        return;
    // A web address goes to the browser; anything else is opened as a file.
    if (EstAdresseWeb(Edit9->text()))
        OuvrirDansNavigateur(Edit9->text());
    else
        Demo.Ouvrir();
}

void Teditiontour::BitBtn31Click()
{
    // In consultation mode the address cannot be changed.
    if (ModeConsultation)
        return;
    QLineEdit* edit = nullptr;
    // The input panel is deleted when the function returns, whichever way the dialog ends.
    // PanneauSaisie points edit at its text box.
    std::unique_ptr<QFrame> panneau(PanneauSaisie(300, edit));
    if (MyMessageDialog(QStringLiteral("Entrer une URL"), QStringLiteral("Entrez un lien internet :"), dtNone,
                        {mbCancel, mbOK}, {QStringLiteral("Annuler"), QStringLiteral("Valider")}, mbOK, -1, -1,
                        panneau.get())
        != mrOk)
        return;
    QString adresse = edit->text().trimmed();
    if (!EstAdresseWeb(adresse))
        adresse = QStringLiteral("http://") + adresse;
    Edit9->setText(adresse);
    // The cursor goes to 0 so that a long address shows its start.
    Edit9->setCursorPosition(0);
    // Set directly because saving reads ValeurNomFichier, not Edit9.
    Demo.ValeurNomFichier = adresse;
}

// ---------------------------------------------------------------- linked records

// Linked equipment and documentation open read-only, without arrows: the walk
// of those editors is not this window's.
void Teditiontour::StringGrid2DblClick()
{
    // Returns unless the grid accepts the current selection.
    if (!StringGrid2->EnregistrementSelectionne(1))
        return;
    Editionmateriel->DefinirModeConsultation();
    Editionmateriel->SansNavigation();
    // The record id comes from column 0 of the selected row.
    Editionmateriel->IdMateriel = StringGrid2->Cells(0, StringGrid2->Row()).toLongLong();
    Editionmateriel->ShowModal();
    // Cleared after the modal editor closes, so its arrow requests are never acted on here.
    Editionmateriel->AllerPrecedent = false;
    Editionmateriel->AllerSuivant = false;
}

void Teditiontour::StringGrid3DblClick()
{
    if (!StringGrid3->EnregistrementSelectionne(1))
        return;
    // Same steps as for equipment, for the media editor.
    Editionmedia->DefinirModeConsultation();
    Editionmedia->SansNavigation();
    Editionmedia->IdMedia = StringGrid3->Cells(0, StringGrid3->Row()).toLongLong();
    Editionmedia->ShowModal();
    Editionmedia->AllerPrecedent = false;
    Editionmedia->AllerSuivant = false;
}

// Opened from the contact editor, this window must not show that editor again
// (it is still showing underneath).
void Teditiontour::StringGrid4DblClick()
{
    // Also returns when the grid does not accept the selection.
    if (DepuisContact || !StringGrid4->EnregistrementSelectionne(1))
        return;
    // Opens the contact whose id is in column 0 of the selected row.
    VoirContact(StringGrid4->Cells(0, StringGrid4->Row()).toLongLong());
}
