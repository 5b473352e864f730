#include "inventory/unit_editionmedia.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/moteurs.h"
#include "common/outils.h"
#include "common/referencesfiche.h"
#include "common/saisie.h"
#include "common/valeurachat.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_inventairemedias.h"

#include <QCheckBox>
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
} // namespace

TEditionmedia::TEditionmedia()
{
    setObjectName(QStringLiteral("Editionmedia"));
    setWindowTitle(kTitreEdition);

    PageControl1 = CreerPageControl(this, {{&TabSheet1, QStringLiteral("Informations générales")},
                                           {&TabSheet2, QStringLiteral("Contenu")},
                                           {&TabSheet3, QStringLiteral("Compléments")}});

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
    Image1 = new BoiteImage(t1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Cliquez pour ajouter une image"));
    Image1->setFixedSize(230, 230);

    Edit1 = boite(t1, QStringLiteral("Edit1"), 255);
    BitBtn16 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn16"), QStringLiteral("find"), QStringLiteral("Rechercher le titre sur internet"));
    Edit6 = boite(t1, QStringLiteral("Edit6"), 0);
    BitBtn15 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn15"), QStringLiteral("find"), QStringLiteral("Rechercher l'auteur sur internet"));
    BitBtn5 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer l'auteur"));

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
    Fichier = std::make_unique<FichierLie>(Edit3);
    BitBtn6 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn6"), QStringLiteral("folder"), QStringLiteral("Selectionner un fichier"));
    BitBtn6->setEnabled(false);
    BitBtn13 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn13"), QStringLiteral("find"), QStringLiteral("Visualiser le fichier"));

    Edit2 = boite(t1, QStringLiteral("Edit2"), 255);
    BitBtn12 = BoutonVisiterSite(t1, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    Edit4 = boite(t1, QStringLiteral("Edit4"), 10);
    Edit5 = boite(t1, QStringLiteral("Edit5"), 255);
    PreparerBoiteValeur(Edit5);
    Edit7 = boite(t1, QStringLiteral("Edit7"), 255);
    Edit8 = boite(t1, QStringLiteral("Edit8"), 0);
    BitBtn7 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn7"), QStringLiteral("find"), QStringLiteral("Visualiser la fiche fournisseur"));
    BitBtn8 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn8"), QStringLiteral("delete"), QStringLiteral("Supprimer le fournisseur"));
    Edit9 = boite(t1, QStringLiteral("Edit9"), 0);
    BitBtn9 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn9"), QStringLiteral("rangement"), QStringLiteral("Infos sur le rangement"));
    BitBtn10 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn10"), QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
    Memo1 = MemoFiche(t1, QStringLiteral("Memo1"));

    StringGrid1 = GrilleDeLiens(t1, QStringLiteral("StringGrid1"), {QStringLiteral("id"), QStringLiteral("Balises")});
    BitBtn1 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    StringGrid5 = GrilleDeLiens(t1, QStringLiteral("StringGrid5"), {QStringLiteral("id"), QStringLiteral("Techniques :")});
    BitBtn20 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn20"), QStringLiteral("add"), QStringLiteral("Ajouter une technique"));
    BitBtn21 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn21"), QStringLiteral("delete"), QStringLiteral("Supprimer une technique"));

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
    gauche->addWidget(Image1);
    gauche->addLayout(grilleEtBoutons(StringGrid1, BitBtn1, BitBtn2), 1);
    gauche->addLayout(grilleEtBoutons(StringGrid5, BitBtn20, BitBtn21), 1);
    auto* page1 = new QHBoxLayout(t1);
    page1->addLayout(gauche);
    page1->addLayout(champs, 1);

    // ---- "Contenu"
    Memo2 = MemoFiche(TabSheet2, QStringLiteral("Memo2"));
    auto* page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(new QLabel(QStringLiteral("Contenu détaillé :"), TabSheet2));
    page2->addWidget(Memo2, 1);

    // ---- "Compléments"
    Memo3 = MemoFiche(TabSheet3, QStringLiteral("Memo3"));
    Edit17 = boite(TabSheet3, QStringLiteral("Edit17"), 0);
    BitBtn11 = BoutonPoussoirImage(TabSheet3, QStringLiteral("BitBtn11"), QStringLiteral("find"),
                      QStringLiteral("Visualiser la fiche de l'emprunteur"));
    BitBtn4 = BoutonPoussoirImage(TabSheet3, QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer le prêt"));
    auto* page3 = new QVBoxLayout(TabSheet3);
    page3->addWidget(new QLabel(QStringLiteral("Remarques :"), TabSheet3));
    page3->addWidget(Memo3, 1);
    auto* pret = ligne({Edit17, BitBtn11, BitBtn4});
    pret->insertWidget(0, new QLabel(QStringLiteral("Preté à :"), TabSheet3));
    page3->addLayout(pret);

    // ---- below the tabs
    CreerFleches(QStringLiteral("BitBtn14"), QStringLiteral("BitBtn3"), [this] { Button1Click(); });
    BitBtn14 = FlechePrecedente();
    BitBtn3 = FlecheSuivante();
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
    Sur(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    Sur(BitBtn15, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn15, TexteRecherche, Edit6->text()); });
    Sur(BitBtn16, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn16, TexteRecherche, Edit1->text()); });
    Sur(BitBtn7, &QPushButton::clicked, this, [this] { VoirFournisseur(IdFournisseur); });
    Sur(BitBtn11, &QPushButton::clicked, this, [this] { VoirContact(IdPret); });
    Sur(BitBtn9, &QPushButton::clicked, this, [this] {
        if (!Edit9->text().isEmpty())
            MontrerInfosRangement(IdRangement);
    });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { Oublier(IdAuteur); });
    Sur(BitBtn8, &QPushButton::clicked, this, [this] { Oublier(IdFournisseur); });
    Sur(BitBtn10, &QPushButton::clicked, this, [this] { Oublier(IdRangement); });
    Sur(BitBtn4, &QPushButton::clicked, this, [this] { Oublier(IdPret); });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] { AjouterLienMedia(StringGrid1, m_balises); });
    Sur(BitBtn20, &QPushButton::clicked, this, [this] { AjouterLienMedia(StringGrid5, m_techniques); });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] { RetirerLienMedia(StringGrid1); });
    Sur(BitBtn21, &QPushButton::clicked, this, [this] { RetirerLienMedia(StringGrid5); });
    m_references = new ReferencesFiche(this,
                                       {{Edit6, "auteurs", 3, &IdAuteur},
                                        {Edit8, "fournisseurs", 5, &IdFournisseur},
                                        {Edit9, "rangement", 1, &IdRangement},
                                        {Edit17, "contacts", 4, &IdPret}},
                                       [this] { return ModeConsultation; }, [this] { AfficherLiens(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] {
        BaseCollection->SQLQuery1->Close();
        reject();
    });
}

void TEditionmedia::FormShow()
{
    RemplirMenuMoteurs(PopupMenu1, &TexteRecherche);
    BaseCollection->SQLQuery1->Close();
    TexteRecherche.clear();
    PreparerFleches();
    LiensModifies = false;
    PageControl1->setCurrentWidget(TabSheet1);

    PreparerMode();
    if (ModeCreation) {
        IdMedia = CalculerProchainId(QStringLiteral("medias"));
        BaseCollection->SQLQuery1->Close();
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
    Fichier->Vider();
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
    Image1->MontrerPlaceholder();
    Image1->SetLectureSeule(lectureSeule);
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
        Image1->ChargerStockee(q.ChampBlob(QStringLiteral("visuel")));
        Fichier->Charger(q.ChampTexte(QStringLiteral("nom_fichier")));
    });
}

void TEditionmedia::ChargerLiens()
{
    ::ChargerLiens(StringGrid1, m_balises, IdMedia);
    ::ChargerLiens(StringGrid5, m_techniques, IdMedia);
}

void TEditionmedia::AfficherLiens()
{
    m_references->AfficherNoms();
    Fichier->Verifier();
    MontrerFleches();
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
    q.ParamTexte(QStringLiteral(":nom_fichier"), NonNul(Fichier->ValeurNomFichier));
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
    q.ParamBlob(QStringLiteral(":visuel"), Image1->Octets());
}

void TEditionmedia::Button1Click()
{
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    EnregistrerFiche(kFiche, IdMedia, Edit1, Button1, Inventairemedias, [this](RequeteSql& q) { LierChampsMedia(q); },
                     [this] { EnregistrerLiens(); });
}

// One flag covers both grids: a change of either rewrites both link sets, as one group.
void TEditionmedia::EnregistrerLiens()
{
    if (!LiensModifies)
        return;
    EcrireLiens(StringGrid1, m_balises, IdMedia);
    EcrireLiens(StringGrid5, m_techniques, IdMedia);
    BaseCollection->SQLTransaction1->Commit();
}

void TEditionmedia::Oublier(qint64& id)
{
    if (ModeConsultation)
        return;
    id = 0;
    AfficherLiens();
}

void TEditionmedia::AjouterLienMedia(GrilleTexte* grille, const SqlLiens& sql)
{
    if (!ModeConsultation && AjouterLien(grille, sql))
        LiensModifies = true;
}

void TEditionmedia::RetirerLienMedia(GrilleTexte* grille)
{
    if (!ModeConsultation && RetirerLien(grille))
        LiensModifies = true;
}

void TEditionmedia::CheckBox7Click()
{
    const bool fichier = CheckBox7->isChecked();
    BitBtn6->setEnabled(fichier);
    Edit3->setEnabled(fichier);
    Edit3->setReadOnly(true);
    if (!fichier)
        Fichier->Vider();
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
    Fichier->Choisir(choisi);
}

void TEditionmedia::Edit3DblClick()
{
    if (Edit3->isEnabled() && !Edit3->text().isEmpty())
        Fichier->Ouvrir();
}

void TEditionmedia::BitBtn12Click()
{
    if (!Edit2->text().isEmpty())
        OuvrirDansNavigateur(Edit2->text());
}
