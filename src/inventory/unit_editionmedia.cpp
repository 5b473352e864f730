#include "inventory/unit_editionmedia.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/moteurs.h"
#include "common/outils.h"
#include "common/remplissage.h"
#include "common/saisie.h"
#include "common/vueimage.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_recherchesql.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TEditionmedia* Editionmedia = nullptr;

namespace {
const QString kTitreCreation = QStringLiteral("Création d'une nouvelle ressource documentaire");
const QString kTitreEdition = QStringLiteral("Edition d'une ressource documentaire");

const FicheSql kFiche{
    .table = QStringLiteral("medias"),
    .messageDoublon = QStringLiteral("Un média portant ce nom existe déjà !"),
    .creation = QStringLiteral(
        "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
        "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
        "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
        ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
        ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,:isNotes,"
        ":iSimport)"),
    .modification = QStringLiteral(
        "UPDATE medias SET nom=:nom,description=:description,commentaire=:commentaire,isLivre=:isLivre,"
        "isEbook=:isEbook,isDVD=:isDVD,isStreaming=:isStreaming,isK7=:isK7,isNotice=:isNotice,"
        "nom_fichier=:nom_fichier,url=:url,date_achat=:date_achat,valeur_achat=:valeur_achat,"
        "annee_publication=:annee_publication,id_fournisseur=:id_fournisseur,id_rangement=:id_rangement,"
        "id_auteur=:id_auteur,contenu=:contenu,id_pret=:id_pret,isVideo=:isVideo,visuel=:visuel,"
        "isFichier=:isFichier,isNotes=:isNotes,iSimport=:iSimport WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};

// A column that receives the empty text must not receive NULL.
QString NonNul(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

QString Drapeau(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

QPlainTextEdit* Memo(QWidget* parent, const QString& nom)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(nom);
    m->setTabChangesFocus(false);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFont(QFont(QStringLiteral("Arial")));
    return m;
}

QPushButton* Bouton(QWidget* parent, const QString& nom, const QString& image, const QString& bulle)
{
    return BoutonPoussoirImage(parent, nom, image, bulle);
}
} // namespace

TEditionmedia::TEditionmedia()
{
    setObjectName(QStringLiteral("Editionmedia"));
    setWindowTitle(kTitreEdition);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Informations générales"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Contenu"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Compléments"));

    auto boite = [this](QWidget* parent, const QString& nom, int longueur) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(nom);
        if (longueur > 0)
            LimiterSaisie(e, longueur);
        m_edits.append(e);
        return e;
    };
    auto caseACocher = [this](QWidget* parent, const QString& nom, const QString& legende) {
        auto* c = new QCheckBox(legende, parent);
        c->setObjectName(nom);
        m_cases.append(c);
        return c;
    };

    // ---- "Informations générales"
    QWidget* t1 = TabSheet1;
    auto* cadreImage = new QFrame(t1);
    cadreImage->setObjectName(QStringLiteral("Panel1"));
    cadreImage->setStyleSheet(QStringLiteral("#Panel1 { background: black; }"));
    cadreImage->setFixedSize(230, 230);
    Image1 = new VueImage(cadreImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Cliquez pour ajouter une image"));
    (new QVBoxLayout(cadreImage))->addWidget(Image1);

    Edit1 = boite(t1, QStringLiteral("Edit1"), 255);
    BitBtn16 = Bouton(t1, QStringLiteral("BitBtn16"), QStringLiteral("find"), QStringLiteral("Rechercher le titre sur internet"));
    Edit6 = boite(t1, QStringLiteral("Edit6"), 0);
    BitBtn15 = Bouton(t1, QStringLiteral("BitBtn15"), QStringLiteral("find"), QStringLiteral("Rechercher l'auteur sur internet"));
    BitBtn5 = Bouton(t1, QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer l'auteur"));

    CheckBox1 = caseACocher(t1, QStringLiteral("CheckBox1"), QStringLiteral("Livre"));
    CheckBox2 = caseACocher(t1, QStringLiteral("CheckBox2"), QStringLiteral("Ebook"));
    CheckBox6 = caseACocher(t1, QStringLiteral("CheckBox6"), QStringLiteral("Notice"));
    CheckBox9 = caseACocher(t1, QStringLiteral("CheckBox9"), QStringLiteral("Notes de conférence"));
    CheckBox8 = caseACocher(t1, QStringLiteral("CheckBox8"), QStringLiteral("Vidéo"));
    CheckBox3 = caseACocher(t1, QStringLiteral("CheckBox3"), QStringLiteral("DVD"));
    CheckBox4 = caseACocher(t1, QStringLiteral("CheckBox4"), QStringLiteral(" VHS"));
    CheckBox5 = caseACocher(t1, QStringLiteral("CheckBox5"), QStringLiteral("Streaming"));
    CheckBox7 = caseACocher(t1, QStringLiteral("CheckBox7"), QStringLiteral("Assigner un fichier :"));
    Edit3 = boite(t1, QStringLiteral("Edit3"), 0);
    Edit3->setReadOnly(true);
    Edit3->setEnabled(false);
    BitBtn6 = Bouton(t1, QStringLiteral("BitBtn6"), QStringLiteral("folder"), QStringLiteral("Selectionner un fichier"));
    BitBtn6->setEnabled(false);
    BitBtn13 = Bouton(t1, QStringLiteral("BitBtn13"), QStringLiteral("find"), QStringLiteral("Visualiser le fichier"));

    Edit2 = boite(t1, QStringLiteral("Edit2"), 255);
    BitBtn12 = BoutonVisiterSite(t1, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    Edit4 = boite(t1, QStringLiteral("Edit4"), 10);
    Edit5 = boite(t1, QStringLiteral("Edit5"), 255);
    Edit7 = boite(t1, QStringLiteral("Edit7"), 255);
    Edit8 = boite(t1, QStringLiteral("Edit8"), 0);
    BitBtn7 = Bouton(t1, QStringLiteral("BitBtn7"), QStringLiteral("find"), QStringLiteral("Visualiser la fiche fournisseur"));
    BitBtn8 = Bouton(t1, QStringLiteral("BitBtn8"), QStringLiteral("delete"), QStringLiteral("Supprimer le fournisseur"));
    Edit9 = boite(t1, QStringLiteral("Edit9"), 0);
    BitBtn9 = Bouton(t1, QStringLiteral("BitBtn9"), QStringLiteral("rangement"), QStringLiteral("Infos sur le rangement"));
    BitBtn10 = Bouton(t1, QStringLiteral("BitBtn10"), QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
    Memo1 = Memo(t1, QStringLiteral("Memo1"));

    StringGrid1 = GrilleDeLiens(t1, QStringLiteral("StringGrid1"), {QStringLiteral("id"), QStringLiteral("Balises")});
    BitBtn1 = Bouton(t1, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = Bouton(t1, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    StringGrid5 = GrilleDeLiens(t1, QStringLiteral("StringGrid5"), {QStringLiteral("id"), QStringLiteral("Techniques :")});
    BitBtn20 = Bouton(t1, QStringLiteral("BitBtn20"), QStringLiteral("add"), QStringLiteral("Ajouter une technique"));
    BitBtn21 = Bouton(t1, QStringLiteral("BitBtn21"), QStringLiteral("delete"), QStringLiteral("Supprimer une technique"));

    auto ligne = [](std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget* w : ws)
            h->addWidget(w, w->inherits("QLineEdit") ? 1 : 0);
        return h;
    };
    auto libelle = [t1](const QString& texte) { return new QLabel(texte, t1); };

    auto* champs = new QGridLayout;
    int r = 0;
    champs->addWidget(libelle(QStringLiteral("Titre :")), r, 0);
    champs->addLayout(ligne({Edit1, BitBtn16}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Auteur :")), r, 0);
    champs->addLayout(ligne({Edit6, BitBtn15, BitBtn5}), r++, 1);
    auto* types = new QGridLayout;
    const QList<QCheckBox*> ordre = {CheckBox1, CheckBox2, CheckBox6, CheckBox9, CheckBox8, CheckBox3, CheckBox4, CheckBox5};
    for (int i = 0; i < ordre.size(); ++i)
        types->addWidget(ordre[i], i / 4, i % 4);
    champs->addLayout(types, r++, 0, 1, 2);
    champs->addWidget(CheckBox7, r, 0);
    champs->addLayout(ligne({Edit3, BitBtn6, BitBtn13}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Lien Internet :")), r, 0);
    champs->addLayout(ligne({Edit2, BitBtn12}), r++, 1);
    auto* achat = new QHBoxLayout;
    achat->addWidget(Edit4);
    achat->addWidget(libelle(QStringLiteral("Valeur d'achat (€) :")));
    achat->addWidget(Edit5);
    achat->addWidget(libelle(QStringLiteral("Année de parution :")));
    achat->addWidget(Edit7);
    champs->addWidget(libelle(QStringLiteral("Date d'achat :")), r, 0);
    champs->addLayout(achat, r++, 1);
    champs->addWidget(libelle(QStringLiteral("Fournisseur :")), r, 0);
    champs->addLayout(ligne({Edit8, BitBtn7, BitBtn8}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Rangement :")), r, 0);
    champs->addLayout(ligne({Edit9, BitBtn9, BitBtn10}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Description :")), r, 0, Qt::AlignTop);
    champs->addWidget(Memo1, r++, 1);
    champs->setRowStretch(r - 1, 1);

    auto grilleEtBoutons = [](GrilleTexte* g, QPushButton* ajout, QPushButton* retrait) {
        auto* v = new QVBoxLayout;
        v->addWidget(g, 1);
        auto* h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(ajout);
        h->addWidget(retrait);
        v->addLayout(h);
        return v;
    };
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(cadreImage);
    gauche->addLayout(grilleEtBoutons(StringGrid1, BitBtn1, BitBtn2), 1);
    gauche->addLayout(grilleEtBoutons(StringGrid5, BitBtn20, BitBtn21), 1);
    auto* page1 = new QHBoxLayout(t1);
    page1->addLayout(gauche);
    page1->addLayout(champs, 1);

    // ---- "Contenu"
    Memo2 = Memo(TabSheet2, QStringLiteral("Memo2"));
    auto* page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(new QLabel(QStringLiteral("Contenu détaillé :"), TabSheet2));
    page2->addWidget(Memo2, 1);

    // ---- "Compléments"
    Memo3 = Memo(TabSheet3, QStringLiteral("Memo3"));
    Edit17 = boite(TabSheet3, QStringLiteral("Edit17"), 0);
    BitBtn11 = Bouton(TabSheet3, QStringLiteral("BitBtn11"), QStringLiteral("find"),
                      QStringLiteral("Visualiser la fiche de l'emprunteur"));
    BitBtn4 = Bouton(TabSheet3, QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer le prêt"));
    auto* page3 = new QVBoxLayout(TabSheet3);
    page3->addWidget(new QLabel(QStringLiteral("Remarques :"), TabSheet3));
    page3->addWidget(Memo3, 1);
    auto* pret = ligne({Edit17, BitBtn11, BitBtn4});
    pret->insertWidget(0, new QLabel(QStringLiteral("Preté à :"), TabSheet3));
    page3->addLayout(pret);

    // ---- below the tabs
    BitBtn14 = new QPushButton(this);
    BitBtn14->setObjectName(QStringLiteral("BitBtn14"));
    BitBtn14->setIcon(ImageEnregistree(QStringLiteral("arrow_left")));
    BitBtn14->setAutoDefault(false);
    BitBtn3 = new QPushButton(this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setIcon(ImageEnregistree(QStringLiteral("arrow_right")));
    BitBtn3->setAutoDefault(false);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    auto* bas = new QHBoxLayout;
    bas->addWidget(BitBtn14);
    bas->addWidget(BitBtn3);
    bas->addStretch();
    bas->addWidget(Button1);
    bas->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(PageControl1, 1);
    tout->addLayout(bas);
    resize(900, 680);

    // ---- handlers
    Sur(Edit1, &QLineEdit::textChanged, this, [this] {
        // A read-only record keeps "Retour" usable whatever it holds.
        if (!ModeConsultation)
            Button1->setEnabled(!Edit1->text().isEmpty());
    });
    Sur(CheckBox7, &QCheckBox::toggled, this, [this] { CheckBox7Click(); });
    Sur(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    Sur(BitBtn13, &QPushButton::clicked, this, [this] { Edit3DblClick(); });
    Sur(Image1, &VueImage::Clic, this, [this] { Image1Click(); });
    Sur(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    Sur(BitBtn15, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
    Sur(BitBtn16, &QPushButton::clicked, this, [this] { BitBtn16Click(); });
    Sur(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    Sur(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
    Sur(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { Oublier(IdAuteur); });
    Sur(BitBtn8, &QPushButton::clicked, this, [this] { Oublier(IdFournisseur); });
    Sur(BitBtn10, &QPushButton::clicked, this, [this] { Oublier(IdRangement); });
    Sur(BitBtn4, &QPushButton::clicked, this, [this] { Oublier(IdPret); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { AjouterLien(StringGrid1, QStringLiteral("categorie"), 2); });
    Sur(BitBtn20, &QPushButton::clicked, this, [this] { AjouterLien(StringGrid5, QStringLiteral("techniques"), 6); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { RetirerLien(StringGrid1); });
    Sur(BitBtn21, &QPushButton::clicked, this, [this] { RetirerLien(StringGrid5); });
    for (QLineEdit* e : {Edit6, Edit8, Edit9, Edit17})
        e->installEventFilter(this);
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] {
        BaseCollection->SQLQuery1->Close();
        reject();
    });
    Sur(BitBtn14, &QPushButton::clicked, this, [this] {
        AllerPrecedent = true;
        Button1Click();
    });
    Sur(BitBtn3, &QPushButton::clicked, this, [this] {
        AllerSuivant = true;
        Button1Click();
    });
}

bool TEditionmedia::eventFilter(QObject* objet, QEvent* e)
{
    // The name boxes are read-only: a click on one opens its picker.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (QLineEdit* boite : {Edit6, Edit8, Edit9, Edit17}) {
            if (objet == boite) {
                Garder([this, boite] { Choisir(boite); });
                return true;
            }
        }
    }
    return FenetreEdition::eventFilter(objet, e);
}

void TEditionmedia::FormShow()
{
    RemplirMenuMoteurs(PopupMenu1, &TexteRecherche);
    BaseCollection->SQLQuery1->Close();
    TexteRecherche.clear();
    AllerPrecedent = false;
    AllerSuivant = false;
    BitBtn3->setToolTip(QStringLiteral("Valider et afficher la fiche suivante"));
    BitBtn14->setToolTip(QStringLiteral("Valider et afficher la fiche précédente"));
    LiensModifies = false;
    PageControl1->setCurrentWidget(TabSheet1);

    PreparerMode();
    if (ModeCreation) {
        IdMedia = CalculerProchainId(QStringLiteral("medias"));
        BaseCollection->SQLQuery1->Close();
        SansNavigation();
    } else {
        ChargerMedia();
        for (QLineEdit* e : {Edit6, Edit8, Edit9, Edit3, Edit17})
            e->setReadOnly(true);
        ChargerLiens();
    }
    AfficherLiens();
    BaseCollection->SQLQuery1->Close();
    Edit1->setFocus();
}

// What every showing of a mode starts from. Whatever the mode, nothing of the
// previous record stays on screen: a record deleted meanwhile shows empty boxes.
void TEditionmedia::PreparerMode()
{
    const bool lectureSeule = ModeConsultation;
    if (lectureSeule) {
        BitBtn3->setToolTip(QStringLiteral("Afficher la fiche suivante"));
        BitBtn14->setToolTip(QStringLiteral("Afficher la fiche précédente"));
    }
    for (QLineEdit* e : m_edits) {
        e->clear();
        e->setReadOnly(lectureSeule);
    }
    for (QCheckBox* c : m_cases) {
        c->setChecked(false);
        c->setEnabled(!lectureSeule);
    }
    CheckBox7Click();   // the file controls follow the cleared box, even if it was already clear
    for (GrilleTexte* g : {StringGrid1, StringGrid5}) {
        g->Vider();
        g->SetRowCount(1);
    }
    CheminNomFichier.clear();
    ValeurNomFichier.clear();
    for (QLineEdit* e : {Edit6, Edit8, Edit9, Edit17})
        e->setReadOnly(true);
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3}) {
        m->clear();
        m->setReadOnly(lectureSeule);
    }
    Edit3->setEnabled(false);
    IdFournisseur = 0;
    IdRangement = 0;
    IdPret = 0;
    IdAuteur = 0;
    m_visuel = OctetsImage(QStringLiteral("nophoto"));
    Image1->SetImage(ImageEnregistree(QStringLiteral("nophoto")));
    MontrerBoutonsDuMode(Button1, Button2, {kTitreCreation, kTitreEdition, kTitreEdition});
}

void TEditionmedia::ChargerMedia()
{
    ChargerFiche(QStringLiteral("medias"), IdMedia, [this](RequeteSql& q) {
        Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
        Memo1->setPlainText(q.ChampTexte(QStringLiteral("description")));
        Memo2->setPlainText(q.ChampTexte(QStringLiteral("contenu")));
        Memo3->setPlainText(q.ChampTexte(QStringLiteral("commentaire")));
        Edit2->setText(q.ChampTexte(QStringLiteral("url")));
        Edit4->setText(q.ChampTexte(QStringLiteral("date_achat")));
        Edit5->setText(NormaliserDecimal(q.ChampTexte(QStringLiteral("valeur_achat"))));
        Edit7->setText(q.ChampTexte(QStringLiteral("annee_publication")));
        IdFournisseur = q.ChampEntier(QStringLiteral("id_fournisseur"));
        IdPret = q.ChampEntier(QStringLiteral("id_pret"));
        IdRangement = q.ChampEntier(QStringLiteral("id_rangement"));
        IdAuteur = q.ChampEntier(QStringLiteral("id_auteur"));
        const std::pair<const char*, QCheckBox*> drapeaux[] = {
            {"isLivre", CheckBox1}, {"isEbook", CheckBox2},     {"isDVD", CheckBox3},
            {"isK7", CheckBox4},    {"isStreaming", CheckBox5}, {"isNotice", CheckBox6},
            {"isVideo", CheckBox8}, {"isNotes", CheckBox9},     {"isFichier", CheckBox7},
        };
        for (const auto& [colonne, boite] : drapeaux)
            boite->setChecked(q.ChampTexte(QString::fromUtf8(colonne)) == QLatin1String("1"));
        m_visuel = q.ChampBlob(QStringLiteral("visuel"));
        QPixmap image;
        if (m_visuel.isEmpty()) {
            m_visuel = OctetsImage(QStringLiteral("nophoto"));
            image = ImageEnregistree(QStringLiteral("nophoto"));
        } else if (!image.loadFromData(m_visuel)) {
            MessageSimple(QStringLiteral("Erreur de lecture de l'image :") + QStringLiteral("format d'image non reconnu"));
            image = ImageEnregistree(QStringLiteral("nophoto"));
        }
        Image1->SetImage(image);
        const QString stocke = q.ChampTexte(QStringLiteral("nom_fichier"));
        if (stocke.startsWith(kPrefixeCheminBase)) {
            ValeurNomFichier = stocke;
            CheminNomFichier = VersCheminReel(stocke);
            Edit3->setText(QString(stocke).remove(0, kPrefixeCheminBase.size()).replace(u'/', QDir::separator()));
            Edit3->setToolTip(QStringLiteral("Ceci est un chemin relatif vers le fichier"));
        } else {
            ValeurNomFichier = stocke;
            CheminNomFichier = stocke;
            Edit3->setText(stocke);
            Edit3->setToolTip(stocke);
        }
    });
}

void TEditionmedia::ChargerLiens()
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    const std::pair<GrilleTexte*, QString> liens[] = {
        {StringGrid1, QStringLiteral("SELECT categorie.id as id,categorie.nom as nom from categorie,lnk_categories WHERE "
                                     "lnk_categories.dest=2 AND lnk_categories.id_dest=:id AND "
                                     "categorie.id=lnk_categories.id_categorie ORDER By categorie.nom")},
        {StringGrid5, QStringLiteral("SELECT techniques.id as id,techniques.nom as nom from techniques,lnk_techniques "
                                     "WHERE lnk_techniques.dest=2 AND lnk_techniques.id_dest=:id AND "
                                     "techniques.id=lnk_techniques.id_technique ORDER By techniques.nom")},
    };
    for (const auto& [grille, sql] : liens) {
        q.ClearSQL();
        q.SetSQL(sql);
        q.ParamEntier(QStringLiteral(":id"), IdMedia);
        q.Open();
        RemplirGrilleDepuisRequete(grille, q, {QStringLiteral("id"), QStringLiteral("nom")});
        q.Close();
    }
}

void TEditionmedia::AfficherLiens()
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    const std::tuple<qint64, const char*, QLineEdit*> noms[] = {
        {IdFournisseur, "SELECT nom from fournisseurs WHERE id=:id", Edit8},
        {IdRangement, "SELECT nom from rangement WHERE id=:id", Edit9},
        {IdPret, "SELECT nom from contacts WHERE id=:id", Edit17},
        {IdAuteur, "SELECT nom from auteurs WHERE id=:id", Edit6},
    };
    for (const auto& [id, sql, boite] : noms) {
        QString nom;
        if (id != 0) {
            q.ClearSQL();
            q.SetSQL(QString::fromUtf8(sql));
            q.ParamEntier(QStringLiteral(":id"), id);
            q.Open();
            if (!q.Eof())
                nom = q.ChampTexte(QStringLiteral("nom"));
            q.Close();
        }
        boite->setText(nom);
    }
    if (!Edit3->text().isEmpty()) {
        QPalette p = Edit3->palette();
        if (QFileInfo::exists(CheminNomFichier)) {
            Edit3->setPalette(QPalette());
            Edit3->setToolTip(QString());
        } else {
            p.setColor(QPalette::Text, Qt::red);
            Edit3->setPalette(p);
            Edit3->setToolTip(QStringLiteral("Fichier introuvable"));
        }
    }
    BitBtn14->setVisible(APrecedent);
    BitBtn14->setEnabled(APrecedent);
    BitBtn3->setVisible(ASuivant);
    BitBtn3->setEnabled(ASuivant);
}

void TEditionmedia::LierChampsMedia(RequeteSql& q)
{
    q.ParamEntier(QStringLiteral(":id_fournisseur"), IdFournisseur);
    q.ParamEntier(QStringLiteral(":id_rangement"), IdRangement);
    q.ParamEntier(QStringLiteral(":id_pret"), IdPret);
    q.ParamEntier(QStringLiteral(":id_auteur"), IdAuteur);
    q.ParamTexte(QStringLiteral(":url"), NonNul(Edit2->text()));
    q.ParamTexte(QStringLiteral(":date_achat"), NonNul(Edit4->text()));
    q.ParamTexte(QStringLiteral(":valeur_achat"), NonNul(Edit5->text()));
    q.ParamTexte(QStringLiteral(":annee_publication"), NonNul(Edit7->text()));
    q.ParamTexte(QStringLiteral(":nom_fichier"), NonNul(ValeurNomFichier));
    q.ParamTexte(QStringLiteral(":description"), NonNul(Memo1->toPlainText()));
    q.ParamTexte(QStringLiteral(":contenu"), NonNul(Memo2->toPlainText()));
    q.ParamTexte(QStringLiteral(":commentaire"), NonNul(Memo3->toPlainText()));
    q.ParamTexte(QStringLiteral(":isLivre"), Drapeau(CheckBox1));
    q.ParamTexte(QStringLiteral(":isEbook"), Drapeau(CheckBox2));
    q.ParamTexte(QStringLiteral(":isDVD"), Drapeau(CheckBox3));
    q.ParamTexte(QStringLiteral(":isK7"), Drapeau(CheckBox4));
    q.ParamTexte(QStringLiteral(":isStreaming"), Drapeau(CheckBox5));
    q.ParamTexte(QStringLiteral(":isNotice"), Drapeau(CheckBox6));
    q.ParamTexte(QStringLiteral(":isFichier"), Drapeau(CheckBox7));
    q.ParamTexte(QStringLiteral(":isVideo"), Drapeau(CheckBox8));
    q.ParamTexte(QStringLiteral(":isNotes"), Drapeau(CheckBox9));
    // The statements spell this one with a capital S.
    q.ParamTexte(QStringLiteral(":iSimport"), QStringLiteral("0"));
    q.ParamBlob(QStringLiteral(":visuel"), m_visuel);
}

void TEditionmedia::Button1Click()
{
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    if (EnregistrerFiche(kFiche, IdMedia, Edit1, Button1, Inventairemedias,
                         [this](RequeteSql& q) { LierChampsMedia(q); }))
        EnregistrerLiens();
}

void TEditionmedia::EnregistrerLiens()
{
    if (!LiensModifies)
        return;
    RequeteSql& q = *BaseCollection->SQLQuery1;
    const std::tuple<GrilleTexte*, const char*, const char*> liens[] = {
        {StringGrid1, "DELETE FROM lnk_categories WHERE dest=2 AND id_dest=:id",
         "INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (:idcat,2,:iddest)"},
        {StringGrid5, "DELETE FROM lnk_techniques WHERE dest=2 AND id_dest=:id",
         "INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (:idcat,2,:iddest)"},
    };
    for (const auto& [grille, suppression, insertion] : liens) {
        q.ClearSQL();
        q.SetSQL(QString::fromUtf8(suppression));
        q.ParamEntier(QStringLiteral(":id"), IdMedia);
        q.ExecSQL();
        if (!grille->EnregistrementSelectionne(0))
            continue;
        for (int i = 1; i < grille->RowCount(); ++i) {
            q.ClearSQL();
            q.SetSQL(QString::fromUtf8(insertion));
            q.ParamEntier(QStringLiteral(":idcat"), grille->Cells(0, i).toLongLong());
            q.ParamEntier(QStringLiteral(":iddest"), IdMedia);
            q.ExecSQL();
            q.Close();
        }
    }
    q.Close();
    BaseCollection->SQLTransaction1->Commit();
}

void TEditionmedia::Choisir(QLineEdit* boite)
{
    if (ModeConsultation)
        return;
    struct Choix {
        QLineEdit* boite;
        const char* table;
        int genre;
        qint64* id;
    };
    const Choix choix[] = {
        {Edit6, "auteurs", 3, &IdAuteur},
        {Edit8, "fournisseurs", 5, &IdFournisseur},
        {Edit9, "rangement", 1, &IdRangement},
        {Edit17, "contacts", 4, &IdPret},
    };
    for (const Choix& c : choix) {
        if (c.boite != boite)
            continue;
        const QString table = QString::fromUtf8(c.table);
        const qint64 id = recherchesql->SelectionnerAffectation(
            QStringLiteral("select id,nom from ") + table,
            QStringLiteral("select id,nom from ") + table + QStringLiteral(" WHERE nom LIKE :recherche"),
            QStringLiteral("nom"), c.genre, 0);
        if (id > 0)
            *c.id = id;
        AfficherLiens();
    }
}

void TEditionmedia::Oublier(qint64& id)
{
    if (ModeConsultation)
        return;
    id = 0;
    AfficherLiens();
}

void TEditionmedia::AjouterLien(GrilleTexte* grille, const QString& table, int genreAjout)
{
    if (ModeConsultation)
        return;
    const qint64 id = recherchesql->SelectionnerAffectation(
        QStringLiteral("select id,nom from ") + table,
        QStringLiteral("select id,nom from ") + table + QStringLiteral(" WHERE nom LIKE :recherche"),
        QStringLiteral("nom"), genreAjout, 0);
    if (id <= 0)
        return;
    LiensModifies = true;
    const QString texteId = QString::number(id);
    bool present = false;
    for (int i = 0; i < grille->RowCount(); ++i)
        present = present || grille->Cells(0, i) == texteId;
    if (!present) {
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.ClearSQL();
        q.SetSQL(QStringLiteral("SELECT id,nom from ") + table + QStringLiteral(" WHERE id=:id"));
        q.ParamEntier(QStringLiteral(":id"), id);
        q.Open();
        if (!q.Eof()) {
            const int n = grille->RowCount();
            grille->SetRowCount(n + 1);
            grille->SetCells(0, n, q.ChampTexte(QStringLiteral("id")));
            grille->SetCells(1, n, q.ChampTexte(QStringLiteral("nom")));
        }
        q.Close();
    }
    grille->SetRow(grille->RowCount() - 1);
}

void TEditionmedia::RetirerLien(GrilleTexte* grille)
{
    if (ModeConsultation || !grille->EnregistrementSelectionne(1))
        return;
    LiensModifies = true;
    SupprimerLigneGrille(grille, grille->Row());
}

void TEditionmedia::CheckBox7Click()
{
    const bool fichier = CheckBox7->isChecked();
    BitBtn6->setEnabled(fichier);
    Edit3->setEnabled(fichier);
    Edit3->setReadOnly(true);
    Edit3->setPalette(QPalette());
    if (!fichier) {
        Edit3->clear();
        CheminNomFichier.clear();
        ValeurNomFichier.clear();
        Edit3->setToolTip(QString());
    }
}

void TEditionmedia::BitBtn6Click()
{
    if (ModeConsultation)
        return;
    const QString choisi = ChoisirFichierOuvrir(
        this, QString(),
        QStringLiteral("Videos|*.AVI;*.MKV;*.MOV;*.MP4;*.3GP;*.RMVB;*.WMV;*.M2TS;*.OGV;*.AV;*.DIVX;*.MPG;*.F4V;*.FLV;"
                       "*.WM;*.SWF;*.XVID|Documents|*.DOC;*.DOCX;*.XLS;*.XLSX;*.TXT;*.PDF;*.EPUB;*.MOBI;*.RTF;*.AZW;"
                       "*.ODT;*.ODS|Images|*.JPG;*.JPEG;*.BMP;*.PNG;*.TIFF;*.GIF;*.PSD;*.XCF|Tous les fichiers|*.*"));
    if (choisi.isEmpty() || !QFileInfo::exists(choisi))
        return;
    CheminNomFichier = choisi;
    ValeurNomFichier = VersCheminStocke(choisi);
    if (ValeurNomFichier.startsWith(kPrefixeCheminBase)) {
        Edit3->setText(ValeurNomFichier.mid(kPrefixeCheminBase.size()));
        Edit3->setToolTip(QStringLiteral("Ceci est un chemin relatif vers le fichier"));
    } else {
        Edit3->setText(choisi);
        Edit3->setToolTip(choisi);
    }
}

void TEditionmedia::Edit3DblClick()
{
    if (!Edit3->isEnabled() || Edit3->text().isEmpty())
        return;
    if (QFileInfo::exists(CheminNomFichier))
        OuvrirFichierBureau(CheminNomFichier);
    else
        MyShowWarning(QStringLiteral("Fichier introuvable"));
}

void TEditionmedia::Image1Click()
{
    if (ModeConsultation)
        return;
    const QString choisi = ChoisirFichierOuvrir(this, QString(), QStringLiteral("Fichiers images|*.PNG; *.JPG; *.JPEG"));
    if (choisi.isEmpty()) {
        if (MyMessageDialog(QStringLiteral("Attention"), QStringLiteral("Voulez-vous supprimer l'image actuelle ?"),
                            dtWarning, {mbYes, mbNo}, {QStringLiteral("Oui"), QStringLiteral("Non")}, mbNo)
            == mrYes) {
            m_visuel = OctetsImage(QStringLiteral("nophoto"));
            Image1->SetImage(ImageEnregistree(QStringLiteral("nophoto")));
        }
        return;
    }
    if (!QFileInfo::exists(choisi))
        return;
    if (TailleFichier(choisi) > 1099999) {
        MyShowError(QStringLiteral("Le fichier image est trop volumineux (taille maxi : 1Mo)"));
        return;
    }
    if (!ImageValide(choisi)) {
        MyShowError(QStringLiteral("Le fichier n'est pas une image correspondant à son extension"));
        return;
    }
    QFile f(choisi);
    QPixmap image;
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray octets = f.readAll();
    if (!image.loadFromData(octets)) {
        MessageSimple(QStringLiteral("Erreur de lecture de l'image :") + choisi);
        return;
    }
    m_visuel = octets;
    Image1->SetImage(image);
}

void TEditionmedia::BitBtn12Click()
{
    if (!Edit2->text().isEmpty())
        OuvrirDansNavigateur(Edit2->text());
}

void TEditionmedia::ChercherSurLeWeb(QPushButton* bouton, const QString& mots)
{
    TexteRecherche = mots;
    if (!TexteRecherche.isEmpty())
        PopupMenu1->popup(bouton->mapToGlobal(QPoint(0, bouton->height())));
}

void TEditionmedia::BitBtn15Click() { ChercherSurLeWeb(BitBtn15, Edit6->text()); }
void TEditionmedia::BitBtn16Click() { ChercherSurLeWeb(BitBtn16, Edit1->text()); }

void TEditionmedia::BitBtn7Click()
{
    if (IdFournisseur < 1 || editfournisseur->isVisible())
        return;
    editfournisseur->DefinirModeConsultation();
    editfournisseur->IdFournisseur = QString::number(IdFournisseur);
    editfournisseur->ShowModal();
}

void TEditionmedia::BitBtn11Click()
{
    if (IdPret < 1 || editioncontact->isVisible())
        return;
    editioncontact->DefinirModeConsultation();
    editioncontact->IdContact = QString::number(IdPret);
    editioncontact->ShowModal();
}

void TEditionmedia::BitBtn9Click()
{
    if (Edit9->text().isEmpty())
        return;
    RequeteSql& q = *recherchesql->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT nom,description FROM rangement WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), IdRangement);
    q.Open();
    recherchesql->StringGrid1->SetRowCount(1);
    QString texte;
    while (!q.Eof()) {
        texte = q.ChampTexte(QStringLiteral("nom")) + QStringLiteral(" - ") + q.ChampTexte(QStringLiteral("description"));
        q.Next();
    }
    q.Close();
    MyShowStorage(texte);
}
