/*
 * Edits a technical sheet over three tabs: general fields, a grid of soundtracks, and its cues
 * walked one at a time by number. FormShow clears every widget, then loads the sheet row (or takes
 * a new id in creation), the soundtracks and the cue count, renumbering the cues 1..n first when
 * needed, since AfficherSequence finds a cue by its ordre. The cue on screen is described by
 * IdSequence, NumeroSequence, NbSequences and SequenceEnregistree; moving, adding, inserting and
 * deleting save or remove the shown cue first, then show or start another. All database work uses
 * the collection's shared query and commits through its transaction, some steps at once and some
 * inside an EcrireEnGroupe group.
 */
#include "repertoire/unit_editionfichetechnique.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/groupe.h"
#include "common/images.h"
#include "common/outils.h"
#include "common/remplissage.h"
#include "common/saisie.h"
#include "common/selecteurtemps.h"
#include "common/boiteimage.h"
#include "common/textelong.h"
#include "common/textememo.h"
#include "dialogs/omdialogs.h"
#include "repertoire/fichetechniquepdf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TEditionfichetechnique* Editionfichetechnique = nullptr;

namespace {

// BitBtn1Click stops adding rows once the count reaches this, so at most 49 soundtracks.
constexpr int kLignesMusiquesMaxi = 50;   // the title row included

// Every database step here shares this one query, so each use closes it first and sets its own
// SQL.
RequeteSql& Requete() { return *BaseCollection->SQLQuery1; }
// Writes made outside an EcrireEnGroupe group are committed right after their step through this.
void Valider() { BaseCollection->SQLTransaction1->Commit(); }

QPlainTextEdit* Memo(QWidget* parent, const QString& nom)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(nom);
    // Tab types a tab character in these boxes rather than moving to the next field.
    m->setTabChangesFocus(false);
    AdapterRetourALaLigne(m);
    return m;
}

QLabel* Legende(QWidget* parent, const QString& texte) { return new QLabel(texte, parent); }

using IdsOrdres = QList<QPair<qint64, qint64>>;

// The (id, ordre) pairs of the open query's rows; the query is left closed.
IdsOrdres LireIdsOrdres(RequeteSql& q)
{
    // The list keeps the query's row order, which ChangerOrdres relies on to count k.
    IdsOrdres l;
    q.Open();
    while (!q.Eof()) {
        l.append({q.ChampEntier(QStringLiteral("id")), q.ChampEntier(QStringLiteral("ordre"))});
        q.Next();
    }
    q.Close();
    return l;
}

// Gives each cue of `cues` (id, ordre) its new number `numero(k, ordre)`, k
// counting from 1; cues whose number does not change are not written.
void ChangerOrdres(const IdsOrdres& cues, const std::function<qint64(qint64, qint64)>& numero)
{
    RequeteSql& q = Requete();
    q.Close();
    q.SetSQL(QStringLiteral("UPDATE cues SET ordre=:ordre WHERE id=:id"));
    // For renumbering, orders 1, 3, 3, 7 (sorted by ordre, then id) become 1, 2, 3, 4: only the
    // second and fourth rows are written.
    for (qsizetype k = 0; k < cues.size(); ++k) {
        const qint64 nouveau = numero(k + 1, cues[k].second);
        if (nouveau == cues[k].second)
            continue;
        q.ParamEntier(QStringLiteral(":ordre"), nouveau);
        q.ParamEntier(QStringLiteral(":id"), cues[k].first);
        q.ExecSQL();
    }
    q.Close();
}

// Numbers the cues of sheet `idFiche` 1..n in their running order (the order of
// the same number kept by id). Part of the caller's group: nothing is committed.
void NumeroterCues(qint64 idFiche)
{
    RequeteSql& q = Requete();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT id,ordre from cues WHERE id_fiche_technique=:id ORDER By ordre ASC, id ASC"));
    q.ParamEntier(QStringLiteral(":id"), idFiche);
    // Ties on ordre are broken by id, so two cues both at 3 keep their creation order.
    ChangerOrdres(LireIdsOrdres(q), [](qint64 k, qint64) { return k; });
}

// True when the sheet's cues are numbered 1..n without gap or repeat.
bool CuesBienNumerotees(qint64 idFiche)
{
    RequeteSql& q = Requete();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT ordre from cues WHERE id_fiche_technique=:id ORDER By ordre ASC"));
    q.ParamEntier(QStringLiteral(":id"), idFiche);
    q.Open();
    // Orders 1, 2, 4 fail at the third row, which expects 3; a NULL order fails at once, and a
    // sheet with no cue counts as well numbered.
    qint64 attendu = 1;
    bool bien = true;
    while (!q.Eof() && bien) {
        bien = !q.Champ(QStringLiteral("ordre")).isNull() && q.ChampEntier(QStringLiteral("ordre")) == attendu++;
        q.Next();
    }
    q.Close();
    return bien;
}

} // namespace

TEditionfichetechnique::TEditionfichetechnique()
{
    setObjectName(QStringLiteral("Editionfichetechnique"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(900, 640);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- Informations générales
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Edit1 = new QLineEdit(TabSheet1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DateTimePicker1 = new SelecteurTemps(TabSheet1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new SelecteurTemps(TabSheet1);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker3 = new SelecteurTemps(TabSheet1);
    DateTimePicker3->setObjectName(QStringLiteral("DateTimePicker3"));
    Edit2 = new QLineEdit(TabSheet1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Ordre du démarrage du numéro.\nRideau / Lumière / Son\nSon / Rideau / Lumière"));
    Memo1 = Memo(TabSheet1, QStringLiteral("Memo1"));
    Memo2 = Memo(TabSheet1, QStringLiteral("Memo2"));
    RadioButton1 = new QRadioButton(QStringLiteral("Bande-son uniquement"), TabSheet1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Voix uniquement"), TabSheet1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("Mixte (voix et utilisation d'une bande son)"), TabSheet1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    auto* temps = new QHBoxLayout;
    temps->addWidget(Legende(TabSheet1, QStringLiteral("Temps d'installation : ")));
    temps->addWidget(DateTimePicker1);
    temps->addSpacing(16);
    temps->addWidget(Legende(TabSheet1, QStringLiteral("Temps de désinstallation : ")));
    temps->addWidget(DateTimePicker2);
    temps->addSpacing(16);
    temps->addWidget(Legende(TabSheet1, QStringLiteral("Durée du numéro : ")));
    temps->addWidget(DateTimePicker3);
    temps->addStretch();
    auto* types = new QHBoxLayout;
    types->addWidget(RadioButton1);
    types->addWidget(RadioButton2);
    types->addWidget(RadioButton3);
    types->addStretch();
    auto* g1 = new QGridLayout(TabSheet1);
    g1->addWidget(Legende(TabSheet1, QStringLiteral("Titre de la fiche technique :")), 0, 0);
    g1->addWidget(Edit1, 0, 1);
    g1->addLayout(temps, 1, 0, 1, 2);
    g1->addWidget(Legende(TabSheet1, QStringLiteral("Chronologie de démarrage du numéro : ")), 2, 0);
    g1->addWidget(Edit2, 2, 1);
    g1->addWidget(Legende(TabSheet1, QStringLiteral("Type de numéro : ")), 3, 0);
    g1->addLayout(types, 3, 1);
    g1->addWidget(Legende(TabSheet1, QStringLiteral("Remarques :")), 4, 0, Qt::AlignTop);
    g1->addWidget(Memo1, 4, 1);
    g1->addWidget(Legende(TabSheet1, QStringLiteral("Contraintes particulières :")), 5, 0, Qt::AlignTop);
    g1->addWidget(Memo2, 5, 1);

    // ---- Musiques utilisées
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    StringGrid1 = new GrilleTexte(TabSheet2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(5);
    StringGrid1->SetTitres({QStringLiteral("ID"), QStringLiteral("Artiste"), QStringLiteral("Titre"),
                            QStringLiteral("Album"), QStringLiteral("Durée")});
    StringGrid1->SetColonneCachee(0, true);
    StringGrid1->SetColonnesRemplissantLaLargeur(true);
    StringGrid1->SetEditable(true);
    BitBtn1 = BoutonPoussoirImage(TabSheet2, QStringLiteral("BitBtn1"), QStringLiteral("add"),
                                  QStringLiteral("Ajouter une musique"));
    BitBtn2 = BoutonPoussoirImage(TabSheet2, QStringLiteral("BitBtn2"), QStringLiteral("delete"),
                                  QStringLiteral("Supprimer la musique sélectionnée"));
    auto* boutonsMusiques = new QVBoxLayout;
    boutonsMusiques->addWidget(BitBtn1);
    boutonsMusiques->addWidget(BitBtn2);
    boutonsMusiques->addStretch();
    auto* g2 = new QHBoxLayout(TabSheet2);
    g2->addWidget(StringGrid1, 1);
    g2->addLayout(boutonsMusiques);

    // ---- Séquentiel
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* panneauImage = new QFrame(TabSheet3);
    panneauImage->setObjectName(QStringLiteral("Panel1"));
    panneauImage->setAutoFillBackground(true);
    QPalette gris = panneauImage->palette();
    gris.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    panneauImage->setPalette(gris);
    panneauImage->setFixedSize(220, 220);
    // The placeholder is shown until a cue picture is loaded.
    Image1 = new BoiteImage(panneauImage, QStringLiteral("nophoto-big"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 4, 212, 212);
    Image1->SetFond(QColor(0x80, 0x80, 0x80));
    Image1->setToolTip(QStringLiteral("Cliquez pour ajouter une image"));
    Image1->setCursor(Qt::PointingHandCursor);
    Edit3 = new QLineEdit(TabSheet3);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Memo3 = Memo(TabSheet3, QStringLiteral("Memo3"));
    Memo3->setToolTip(QStringLiteral("Evenement se produisant sur scène ou timecode permettant à l'opérateur de "
                                     "déterminer l'élément déclencheur de la séquence"));
    Memo4 = Memo(TabSheet3, QStringLiteral("Memo4"));
    Memo5 = Memo(TabSheet3, QStringLiteral("Memo5"));
    Label14 = new QLabel(TabSheet3);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setTextFormat(Qt::PlainText);
    Label14->setAlignment(Qt::AlignCenter);
    QFont grand = Label14->font();
    grand.setPointSize(16);
    grand.setBold(true);
    Label14->setFont(grand);
    Button4 = BoutonTexte(TabSheet3, QStringLiteral("Button4"), QStringLiteral("<"));
    Button4->setToolTip(QStringLiteral("Valider la séquence et afficher la séquence précédente"));
    Button5 = BoutonTexte(TabSheet3, QStringLiteral("Button5"), QStringLiteral(">"));
    Button5->setToolTip(QStringLiteral("Valider la séquence et afficher la séquence suivante"));
    Button3 = BoutonTexte(TabSheet3, QStringLiteral("Button3"), QStringLiteral("Ajouter une séquence"));
    Button3->setToolTip(QStringLiteral("Valider la séquence et créer une nouvelle séquence en fin de séquentiel"));
    Button7 = BoutonTexte(TabSheet3, QStringLiteral("Button7"), QStringLiteral("Insérer une séquence"));
    Button7->setToolTip(QStringLiteral("Valider la séquence et insérer une séquence après la séquence courante"));
    BitBtn3 = BoutonPoussoirImage(TabSheet3, QStringLiteral("BitBtn3"), QStringLiteral("delete"),
                                  QStringLiteral("Supprimer la séquence"));
    auto* haut = new QGridLayout;
    haut->addWidget(panneauImage, 0, 0, 4, 1, Qt::AlignTop);
    haut->addWidget(Legende(TabSheet3, QStringLiteral("Nom de la séquence :")), 0, 1);
    haut->addWidget(Edit3, 1, 1);
    haut->addWidget(Legende(TabSheet3, QStringLiteral("Evénement :")), 2, 1);
    haut->addWidget(Memo3, 3, 1);
    auto* bas = new QGridLayout;
    bas->addWidget(Legende(TabSheet3, QStringLiteral("Lumière et effets :")), 0, 0);
    bas->addWidget(Memo4, 1, 0);
    bas->addWidget(Legende(TabSheet3, QStringLiteral("Son :")), 0, 1);
    bas->addWidget(Memo5, 1, 1);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(BitBtn3);
    navigation->addStretch();
    navigation->addWidget(Button4);
    navigation->addWidget(Label14);
    navigation->addWidget(Button5);
    navigation->addStretch();
    navigation->addWidget(Button7);
    navigation->addWidget(Button3);
    auto* g3 = new QVBoxLayout(TabSheet3);
    g3->addLayout(haut, 1);
    g3->addLayout(bas, 1);
    g3->addLayout(navigation);

    PageControl1->addTab(TabSheet1, QStringLiteral("Informations générales"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Musiques utilisées"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Séquentiel"));

    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button6 = BoutonTexte(this, QStringLiteral("Button6"), QStringLiteral("Exporter en PDF"));
    // Saving and PDF export stay off until ReglerValidation sees both a sheet title and a cue
    // name.
    Button1->setEnabled(false);
    Button6->setEnabled(false);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Button6);
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(boutons);

    // Typing limits only: a key past the limit is refused, a paste keeps what
    // fits, and a longer stored text is shown and saved whole.
    LimiterSaisie(Edit1, 200);
    LimiterSaisie(Edit2, 200);
    LimiterSaisie(Edit3, 80);
    Sur(Edit1, &QLineEdit::textChanged, this, [this] { ReglerValidation(); });
    // Naming the shown cue unlocks saving as well as moving, adding and inserting cues.
    Sur(Edit3, &QLineEdit::textChanged, this, [this] {
        ReglerValidation();
        ReglerBoutonsSequence();
    });
    // Any cell edit makes the save rewrite the whole soundtrack list.
    Sur(StringGrid1, &GrilleTexte::CelluleEditee, this, [this] { MusiquesModifiees = true; });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Sur(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    Sur(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    Sur(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    Sur(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

// ---------------------------------------------------------------- showing

void TEditionfichetechnique::FormShow()
{
    // Every field is cleared before loading, so a column left empty in the row never shows a value
    // from the previous sheet.
    MusiquesModifiees = false;
    PageControl1->setCurrentWidget(TabSheet1);
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        e->clear();
        e->setReadOnly(false);
    }
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4, Memo5}) {
        ViderMemo(m);
        m->setReadOnly(false);
    }
    StringGrid1->SetRowCount(1);
    for (SelecteurTemps* t : {DateTimePicker1, DateTimePicker2, DateTimePicker3})
        t->Vider();
    RadioButton1->setChecked(true);
    Image1->MontrerPlaceholder();
    if (ModeCreation) {
        Button1->setEnabled(false);
        setWindowTitle(QStringLiteral("Création d'une nouvelle fiche technique"));
        // The id is taken now because cues saved while walking are stored under it before the
        // sheet row exists; cancelling a creation deletes them by this id.
        IdFiche = CalculerProchainId(QStringLiteral("fiches_techniques"));
        Button3->setEnabled(false);
        Button7->setEnabled(false);
    } else {
        Button1->setEnabled(true);
        setWindowTitle(QStringLiteral("Edition d'une fiche technique"));
        // A stored sheet keeps its name in this window.
        Edit1->setReadOnly(true);
        ChargerFiche(QStringLiteral("fiches_techniques"), IdFiche, [this](RequeteSql& q) {
            Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
            Edit2->setText(q.ChampTexte(QStringLiteral("demarrage")));
            ChargerMemo(Memo1, q.ChampTexte(QStringLiteral("remarques")));
            ChargerMemo(Memo2, q.ChampTexte(QStringLiteral("contraintes")));
            DateTimePicker1->Charger(q.ChampTexte(QStringLiteral("temps_installation")));
            DateTimePicker2->Charger(q.ChampTexte(QStringLiteral("temps_desinstallation")));
            DateTimePicker3->Charger(q.ChampTexte(QStringLiteral("duree_numero")));
            // Only 2 and 3 pick their buttons; any other stored value shows "Bande-son
            // uniquement", which is saved back as 1.
            switch (q.ChampEntier(QStringLiteral("type_numero"))) {
            case 2:
                RadioButton2->setChecked(true);
                break;
            case 3:
                RadioButton3->setChecked(true);
                break;
            default:
                RadioButton1->setChecked(true);
            }
        });
        MusiquesModifiees = false;
    }
    ChargerContenuFiche();
}

void TEditionfichetechnique::ChargerContenuFiche()
{
    RequeteSql& q = Requete();
    q.Close();
    // Soundtracks are shown in the order they were inserted, which EnregistrerMusiques makes the
    // grid's order at the last save.
    q.SetSQL(QStringLiteral("SELECT id,artiste , titre , album , duree FROM musiques WHERE id_fiche_technique=:id_fiche "
                            "ORDER By id ASC"));
    q.ParamEntier(QStringLiteral(":id_fiche"), IdFiche);
    q.Open();
    RemplirGrilleDepuisRequete(StringGrid1, q,
                               {QStringLiteral("id"), QStringLiteral("artiste"), QStringLiteral("titre"),
                                QStringLiteral("album"), QStringLiteral("duree")});
    q.Close();

    // Cues numbered otherwise than 1..n (a walk left half-way) are numbered again
    // first: the walk goes by number and a save must find its own row.
    if (!CuesBienNumerotees(IdFiche))
        EcrireEnGroupe([this] { NumeroterCues(IdFiche); });

    q.Close();
    q.SetSQL(QStringLiteral("SELECT COUNT(id) as nb from cues WHERE id_fiche_technique=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdFiche);
    q.Open();
    // The count sets how far the walk goes; the cue shown first is always number 1.
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    q.Close();
    NumeroSequence = 1;
    if (nb == 0) {
        // The sheet's first cue is new.
        SequenceEnregistree = false;
        // A sheet without cues still shows one, not stored, so NbSequences counts it.
        NbSequences = 1;
        IdSequence = 0;
        Image1->MontrerPlaceholder();
    } else {
        NbSequences = int(nb);
        AfficherSequence();
    }
    Button4->setEnabled(false);
    // "Previous" is off on the first cue, and "Next" needs a second one.
    Button5->setEnabled(NbSequences > 1);
    MettreAJourLabel();
    Button3->setEnabled(!Edit3->text().isEmpty());
    Button7->setEnabled(!Edit3->text().isEmpty());
}

void TEditionfichetechnique::AfficherSequence()
{
    SequenceEnregistree = true;
    RequeteSql& q = Requete();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT id,titre, visuel,repere,lumiere,son, ordre from cues WHERE id_fiche_technique=:id "
                            "AND ordre=:ordre ORDER By ordre ASC"));
    q.ParamEntier(QStringLiteral(":id"), IdFiche);
    q.ParamEntier(QStringLiteral(":ordre"), NumeroSequence);
    q.Open();
    if (!q.Eof()) {
        // The picture's bytes are copied out before the query is closed, and the image is loaded
        // from that copy.
        const QByteArray visuel = q.ChampBlob(QStringLiteral("visuel"));
        Edit3->setText(q.ChampTexte(QStringLiteral("titre")));
        ChargerMemo(Memo3, q.ChampTexte(QStringLiteral("repere")));
        ChargerMemo(Memo4, q.ChampTexte(QStringLiteral("lumiere")));
        ChargerMemo(Memo5, q.ChampTexte(QStringLiteral("son")));
        IdSequence = q.ChampEntier(QStringLiteral("id"));
        q.Close();
        Image1->ChargerStockee(visuel);
    } else {
        // No cue at that number: the cue shown is a new one, never another's row.
        SequenceEnregistree = false;
        IdSequence = 0;
        Image1->MontrerPlaceholder();
    }
    q.Close();
    // With 4 cues, cue 1 disables "Previous" and cue 4 disables "Next".
    Button4->setEnabled(NumeroSequence > 1);
    Button5->setEnabled(NumeroSequence < NbSequences);
    MettreAJourLabel();
    Button3->setEnabled(!Edit3->text().isEmpty());
    Button7->setEnabled(!Edit3->text().isEmpty());
}

void TEditionfichetechnique::MettreAJourLabel()
{
    // Reads "Séquence 2 / 5" on the second of five cues; an inserted cue not yet stored is
    // counted.
    Label14->setText(QStringLiteral("Séquence ") + QString::number(NumeroSequence) + QStringLiteral(" / ")
                     + QString::number(NbSequences));
}

// ---------------------------------------------------------------- button rules

void TEditionfichetechnique::ReglerValidation()
{
    // The shown cue needs a name too, so a freshly started empty cue blocks saving the sheet.
    const bool ok = !Edit1->text().isEmpty() && !Edit3->text().isEmpty();
    Button1->setEnabled(ok);
    Button6->setEnabled(ok);
}

// A cue can be left only once it has a name.
void TEditionfichetechnique::ReglerBoutonsSequence()
{
    const bool nomme = !Edit3->text().isEmpty();
    Button3->setEnabled(nomme);
    Button7->setEnabled(nomme);
    Button4->setEnabled(nomme && NumeroSequence > 1);
    Button5->setEnabled(nomme && NumeroSequence < NbSequences);
}

void TEditionfichetechnique::ViderSequence()
{
    Edit3->clear();
    ViderMemo(Memo3);
    ViderMemo(Memo4);
    ViderMemo(Memo5);
}

// ---------------------------------------------------------------- saving

void TEditionfichetechnique::EnregistrerSequence()
{
    RequeteSql& q = Requete();
    q.Close();
    if (SequenceEnregistree) {
        // The update writes ordre as well, so a stored cue takes the number it is shown at.
        q.SetSQL(QStringLiteral("UPDATE cues SET titre=:titre, visuel=:visuel ,  repere=:repere, lumiere=:lumiere, son=:son "
                                ", ordre=:ordre WHERE id=:id_cue"));
        q.ParamEntier(QStringLiteral(":id_cue"), IdSequence);
    } else {
        q.SetSQL(QStringLiteral("INSERT INTO cues (titre, visuel ,  repere, lumiere, son , id_fiche_technique, ordre) VALUES "
                                "(:titre, :visuel , :repere, :lumiere, :son , :id_fiche_technique, :ordre)"));
        q.ParamEntier(QStringLiteral(":id_fiche_technique"), IdFiche);
    }
    q.ParamTexte(QStringLiteral(":titre"), NonNul(Edit3->text()));
    // The picture is written with every save of the cue, whether or not it changed.
    q.ParamBlob(QStringLiteral(":visuel"), Image1->Octets());
    q.ParamTexte(QStringLiteral(":repere"), TexteMemo(Memo3));
    q.ParamTexte(QStringLiteral(":lumiere"), TexteMemo(Memo4));
    q.ParamTexte(QStringLiteral(":son"), TexteMemo(Memo5));
    q.ParamEntier(QStringLiteral(":ordre"), NumeroSequence);
    q.ExecSQL();
    // The new id is kept and the flag set, so the next save of this cue updates it instead of
    // inserting it again.
    if (!SequenceEnregistree) {
        IdSequence = q.DernierIdInsere();
        SequenceEnregistree = true;
    }
    q.Close();
    // Each cue save is committed on its own, outside any group, so walking to another cue keeps it
    // even if the sheet is later cancelled in edit mode.
    Valider();
}

void TEditionfichetechnique::EnregistrerMusiques()
{
    if (!MusiquesModifiees)
        return;
    RequeteSql& q = Requete();
    q.Close();
    // The whole list is replaced: the rows are deleted and committed, then the grid rows are
    // inserted in grid order, each committed after its insert; the hidden ids in column 0 are not
    // written back.
    q.SetSQL(QStringLiteral("DELETE FROM musiques WHERE id_fiche_technique=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdFiche);
    q.ExecSQL();
    q.Close();
    Valider();
    q.SetSQL(QStringLiteral("INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique) VALUES (:artiste, "
                            ":titre, :album, :duree, :id_fiche_technique)"));
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        // A row whose four visible cells are all empty, such as one added and never filled, is not
        // stored.
        if (StringGrid1->Cells(1, r).isEmpty() && StringGrid1->Cells(2, r).isEmpty()
            && StringGrid1->Cells(3, r).isEmpty() && StringGrid1->Cells(4, r).isEmpty())
            continue;
        // A cell never typed into is the empty text, not NULL.
        q.ParamTexte(QStringLiteral(":artiste"), NonNul(StringGrid1->Cells(1, r)));
        q.ParamTexte(QStringLiteral(":titre"), NonNul(StringGrid1->Cells(2, r)));
        q.ParamTexte(QStringLiteral(":album"), NonNul(StringGrid1->Cells(3, r)));
        q.ParamTexte(QStringLiteral(":duree"), NonNul(StringGrid1->Cells(4, r)));
        q.ParamEntier(QStringLiteral(":id_fiche_technique"), IdFiche);
        q.ExecSQL();
        Valider();
    }
    q.Close();
    // A second save in the same showing does not rewrite an unchanged list.
    MusiquesModifiees = false;
}

int TEditionfichetechnique::TypeNumero() const
{
    if (RadioButton2->isChecked())
        return 2;
    if (RadioButton3->isChecked())
        return 3;
    return 1;
}

// The sheet's own row, under its name trimmed; false when nothing was written
// (no name left, or the name of another sheet). Nothing is closed or refreshed.
bool TEditionfichetechnique::EnregistrerFiche()
{
    // A failed name check writes nothing at all and leaves the window as it was.
    if (!NomEnregistrable(QStringLiteral("fiches_techniques"), QStringLiteral("Une fiche portant ce nom existe déjà !"),
                          IdFiche, Edit1, Button1))
        return false;
    RequeteSql& q = Requete();
    if (ModeCreation)
        q.SetSQL(QStringLiteral("INSERT INTO fiches_techniques (id, nom, remarques, contraintes, temps_installation, "
                                "temps_desinstallation, duree_numero, type_numero,demarrage) VALUES (:id, :nom, "
                                ":remarques, :contraintes, :temps_installation, :temps_desinstallation, :duree_numero, "
                                ":type_numero, :demarrage)"));
    else
        q.SetSQL(QStringLiteral("UPDATE fiches_techniques SET nom=:nom, remarques=:remarques, contraintes=:contraintes, "
                                "temps_installation=:temps_installation, temps_desinstallation=:temps_desinstallation, "
                                "duree_numero=:duree_numero, type_numero=:type_numero,demarrage=:demarrage WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdFiche);
    q.ParamTexte(QStringLiteral(":nom"), Edit1->text());
    q.ParamTexte(QStringLiteral(":remarques"), TexteMemo(Memo1));
    q.ParamTexte(QStringLiteral(":contraintes"), TexteMemo(Memo2));
    q.ParamTexte(QStringLiteral(":temps_installation"), DateTimePicker1->ValeurAEcrire());
    q.ParamTexte(QStringLiteral(":temps_desinstallation"), DateTimePicker2->ValeurAEcrire());
    q.ParamTexte(QStringLiteral(":duree_numero"), DateTimePicker3->ValeurAEcrire());
    q.ParamEntier(QStringLiteral(":type_numero"), TypeNumero());
    q.ParamTexte(QStringLiteral(":demarrage"), NonNul(Edit2->text()));
    q.ExecSQL();
    q.Close();
    Valider();
    // After the first insert the window switches to edit mode, so a later save updates this row,
    // and cancelling no longer deletes the sheet's cues.
    if (ModeCreation)
        DefinirModeEdition();
    return true;
}

// ---------------------------------------------------------------- buttons

void TEditionfichetechnique::Button1Click()
{
    // The sheet row comes first; without it, neither soundtracks nor cue are written and the
    // window stays open.
    if (!EnregistrerFiche())
        return;
    EnregistrerMusiques();
    EnregistrerSequence();
    Requete().Close();
    accept();
}

void TEditionfichetechnique::Button2Click() { reject(); }

void TEditionfichetechnique::reject()
{
    // In creation the cues are removed; in edit mode a started and unsaved cue only leaves its
    // gap, which renumbering closes. The window closes whatever the cleanup did.
    Garder([this] {
        if (ModeCreation) {
            // A sheet never stored takes the cues stored during this showing with it.
            RequeteSql& q = Requete();
            q.Close();
            q.SetSQL(QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id"));
            q.ParamEntier(QStringLiteral(":id"), IdFiche);
            q.ExecSQL();
            q.Close();
            Valider();
        } else if (!SequenceEnregistree) {
            // A cue inserted and never stored leaves a gap in the running order.
            EcrireEnGroupe([this] { NumeroterCues(IdFiche); });
        }
    });
    FenetreEdition::reject();
}

void TEditionfichetechnique::Button4Click()
{
    // The shown cue is stored before leaving it, then the fields are cleared so a number with no
    // cue shows empty.
    EnregistrerSequence();
    if (NumeroSequence > 1)
        --NumeroSequence;
    ViderSequence();
    AfficherSequence();
}

void TEditionfichetechnique::Button5Click()
{
    // On the last cue the number stays, so the same cue is saved and shown again.
    EnregistrerSequence();
    if (NumeroSequence < NbSequences)
        ++NumeroSequence;
    ViderSequence();
    AfficherSequence();
}

void TEditionfichetechnique::Button3Click()
{
    EnregistrerSequence();
    // With 4 cues, the new one is shown as 5 / 5 and CommencerSequence raises the count.
    CommencerSequence(NbSequences + 1);
}

void TEditionfichetechnique::Button7Click()
{
    EnregistrerSequence();
    // Showing cue 2 of 5, cues 3, 4 and 5 become 4, 5 and 6 and the new cue takes 3; on the last
    // cue nothing moves and this acts like adding at the end.
    if (NumeroSequence < NbSequences) {
        // The later cues move one place down to make room; if that fails nothing moves.
        const bool fait = EcrireEnGroupe([this] {
            RequeteSql& q = Requete();
            q.Close();
            q.SetSQL(QStringLiteral(
                "SELECT id,ordre from cues WHERE id_fiche_technique=:id and ordre>:curcue ORDER By ordre ASC"));
            q.ParamEntier(QStringLiteral(":id"), IdFiche);
            q.ParamEntier(QStringLiteral(":curcue"), NumeroSequence);
            // Each later cue is shifted by one from its current number, and the caller's group
            // commits all of them together.
            ChangerOrdres(LireIdsOrdres(q), [](qint64, qint64 ordre) { return ordre + 1; });
        });
        if (!fait)
            return;
    }
    CommencerSequence(NumeroSequence + 1);
}

// A new, empty cue shown at number `numero` (counted in NbSequences, not stored
// yet); the sheet cannot be saved nor the cue left until it has a name.
void TEditionfichetechnique::CommencerSequence(int numero)
{
    SequenceEnregistree = false;
    // The count includes the new cue before it is stored, which BitBtn3Click and reject take into
    // account.
    ++NbSequences;
    NumeroSequence = numero;
    ViderSequence();
    Image1->MontrerPlaceholder();
    MettreAJourLabel();
    // Saving the sheet and moving off stay blocked until typing a name runs ReglerValidation and
    // ReglerBoutonsSequence.
    Button1->setEnabled(false);
    Button4->setEnabled(false);
    Button5->setEnabled(false);
}

void TEditionfichetechnique::BitBtn3Click()
{
    // NbSequences counts a started unsaved cue, so a sheet with one stored cue and one started cue
    // passes this check.
    if (NbSequences < 2) {
        MyShowError(QStringLiteral("La fiche technique doit comporter au moins une séquence !"));
        return;
    }
    if (SequenceEnregistree) {
        if (!ConfirmerSuppression(QStringLiteral("Voulez-vous supprimer la séquence courante ?")))
            return;
        const bool fait = EcrireEnGroupe([this] {
            RequeteSql& q = Requete();
            q.Close();
            // The cue is deleted by its number, and the rest are renumbered in the same group so
            // the walk by number finds no gap.
            q.SetSQL(QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id AND ordre=:ordre"));
            q.ParamEntier(QStringLiteral(":id"), IdFiche);
            q.ParamEntier(QStringLiteral(":ordre"), NumeroSequence);
            q.ExecSQL();
            q.Close();
            NumeroterCues(IdFiche);
        });
        if (!fait)
            return;
        --NbSequences;
        // Deleting the last of 3 cues shows cue 2 / 2; deleting cue 2 of 3 shows the former cue 3
        // as 2 / 2.
        if (NumeroSequence > NbSequences)
            NumeroSequence = NbSequences;
        ViderSequence();
        AfficherSequence();
        return;
    }
    // A new cue: nothing stored to delete, but the gap an insertion left is closed.
    if (!EcrireEnGroupe([this] { NumeroterCues(IdFiche); }))
        return;
    // The new cue is dropped by stepping back to the previous one and taking it out of the count.
    if (NumeroSequence > 1) {
        --NumeroSequence;
        --NbSequences;
    }
    ViderSequence();
    AfficherSequence();
}

void TEditionfichetechnique::BitBtn1Click()
{
    // Row 0 is the title, so 50 rows means 49 soundtracks.
    if (StringGrid1->RowCount() >= kLignesMusiquesMaxi)
        return;
    StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    // The new row is selected so it can be typed into at once.
    StringGrid1->SetRow(StringGrid1->RowCount() - 1);
    MusiquesModifiees = true;
}

void TEditionfichetechnique::BitBtn2Click()
{
    const int ligne = StringGrid1->Row();
    // The title row cannot be removed.
    if (ligne < 1 || ligne >= StringGrid1->RowCount())
        return;
    SupprimerLigneGrille(StringGrid1, ligne);
    MusiquesModifiees = true;
}

void TEditionfichetechnique::Button6Click()
{
    const QString fichier =
        ChoisirFichierEnregistrer(this, QString(), QStringLiteral("Document PDF|*.PDF"), QString());
    if (fichier.isEmpty())
        return;
    // The sheet is saved, then drawn: one piece of work for the user.
    const CurseurAttente attente;
    if (!EnregistrerFiche())
        return;
    // The PDF is drawn from the stored data, so the shown cue and the soundtracks are saved first;
    // a creation becomes an edit here, as in EnregistrerFiche.
    EnregistrerSequence();
    EnregistrerMusiques();
    ExporterFicheTechniquePDF(fichier, IdFiche);
}
