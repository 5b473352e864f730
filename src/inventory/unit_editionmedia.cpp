/*
 * Builds the documentation editor as three tabs, general information, detailed content, and
 * remarks with the loan, and leaves the record work to its EditeurInventaire base, which gets the
 * medias table and statements in kFiche. The constructor creates and lays out each tab's widgets,
 * then the arrows and the Validate/Cancel bar below the tabs, ties the author, supplier, storage
 * and borrower boxes to their tables and ids, and connects the buttons. The linked file lives in
 * Fichier and is shown in Edit3: CheckBox7Click enables or empties it, BitBtn6Click chooses it,
 * Edit3DblClick opens it, CopierFiche loads it and LierFiche saves it.
 */
#include "inventory/unit_editionmedia.h"

#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/outils.h"
#include "common/valeurachat.h"
#include "common/textememo.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_inventairemedias.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TEditionmedia* Editionmedia = nullptr;

namespace {
const QString kTitreEdition = QStringLiteral("Edition d'une ressource documentaire");
// A creation title, then the edition title for both other entries.
const TitresFiche kTitres{QStringLiteral("Création d'une nouvelle ressource documentaire"), kTitreEdition,
                          kTitreEdition};

// Unlike the equipment statements, the import mark iSimport is a placeholder here, which LierFiche
// binds to "0"; its capital S must match in both statements and in LierFiche. The UPDATE sets the
// same columns as the INSERT, apart from id, in another order.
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
} // namespace

TEditionmedia::TEditionmedia() : EditeurInventaire(QStringLiteral("Editionmedia"), kFiche, kTitres)
{
    // CreerPageControl receives the addresses of TabSheet1 to TabSheet3, and everything below uses
    // those pointers as parents, so this call must come first.
    PageControl1 = CreerPageControl(this, {{&TabSheet1, QStringLiteral("Informations générales")},
                                           {&TabSheet2, QStringLiteral("Contenu")},
                                           {&TabSheet3, QStringLiteral("Compléments")}});

    // ---- "Informations générales"
    QWidget* t1 = TabSheet1;
    CreerImage(t1, QStringLiteral("Cliquez pour ajouter une image"));

    Edit1 = Boite(t1, QStringLiteral("Edit1"), 255);
    BitBtn16 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn16"), QStringLiteral("find"), QStringLiteral("Rechercher le titre sur internet"));
    Edit6 = Boite(t1, QStringLiteral("Edit6"), 0);
    BitBtn15 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn15"), QStringLiteral("find"), QStringLiteral("Rechercher l'auteur sur internet"));
    BitBtn5 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer l'auteur"));

    CheckBox1 = CaseACocher(t1, QStringLiteral("CheckBox1"), QStringLiteral("Livre"));
    CheckBox2 = CaseACocher(t1, QStringLiteral("CheckBox2"), QStringLiteral("Ebook"));
    CheckBox6 = CaseACocher(t1, QStringLiteral("CheckBox6"), QStringLiteral("Notice"));
    CheckBox9 = CaseACocher(t1, QStringLiteral("CheckBox9"), QStringLiteral("Notes de conférence"));
    CheckBox8 = CaseACocher(t1, QStringLiteral("CheckBox8"), QStringLiteral("Vidéo"));
    CheckBox3 = CaseACocher(t1, QStringLiteral("CheckBox3"), QStringLiteral("DVD"));
    CheckBox4 = CaseACocher(t1, QStringLiteral("CheckBox4"), QStringLiteral(" VHS"));
    CheckBox5 = CaseACocher(t1, QStringLiteral("CheckBox5"), QStringLiteral("Streaming"));
    CheckBox7 = CaseACocher(t1, QStringLiteral("CheckBox7"), QStringLiteral("Assigner un fichier :"));
    Edit3 = Boite(t1, QStringLiteral("Edit3"), 0);
    // Edit3 only shows the file and is never typed into; CheckBox7Click sets read-only again each
    // time it runs.
    Edit3->setReadOnly(true);
    Edit3->setEnabled(false);
    // Fichier must exist before anything calls CheckBox7Click, which dereferences it; the base
    // gets a plain pointer while the unique_ptr keeps ownership.
    Fichier = std::make_unique<FichierLie>(Edit3);
    LierFichier(Fichier.get());
    BitBtn6 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn6"), QStringLiteral("folder"), QStringLiteral("Selectionner un fichier"));
    // The choose button stays disabled until CheckBox7Click runs with the box ticked.
    BitBtn6->setEnabled(false);
    BitBtn13 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn13"), QStringLiteral("find"), QStringLiteral("Visualiser le fichier"));

    Edit2 = Boite(t1, QStringLiteral("Edit2"), 255);
    BitBtn12 = BoutonVisiterSite(t1, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    // The purchase date box accepts at most 10 characters.
    Edit4 = Boite(t1, QStringLiteral("Edit4"), 10);
    Edit5 = Boite(t1, QStringLiteral("Edit5"), 255);
    PreparerBoiteValeur(Edit5);
    Edit7 = Boite(t1, QStringLiteral("Edit7"), 255);
    Edit8 = Boite(t1, QStringLiteral("Edit8"), 0);
    BitBtn7 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn7"), QStringLiteral("find"), QStringLiteral("Visualiser la fiche fournisseur"));
    BitBtn8 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn8"), QStringLiteral("delete"), QStringLiteral("Supprimer le fournisseur"));
    Edit9 = Boite(t1, QStringLiteral("Edit9"), 0);
    BitBtn9 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn9"), QStringLiteral("rangement"), QStringLiteral("Infos sur le rangement"));
    BitBtn10 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn10"), QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
    Memo1 = Memo(t1, QStringLiteral("Memo1"));

    // Tags and techniques each get a linked grid with their own add and remove buttons, built with
    // argument 2 where the equipment editor's tags use 1.
    StringGrid1 = GrilleLiee(t1, QStringLiteral("StringGrid1"), QStringLiteral("Balises"), LiensBalises(2));
    BitBtn1 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    StringGrid5 = GrilleLiee(t1, QStringLiteral("StringGrid5"), QStringLiteral("Techniques :"),
                             LiensTechniques(2));
    BitBtn20 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn20"), QStringLiteral("add"), QStringLiteral("Ajouter une technique"));
    BitBtn21 = BoutonPoussoirImage(t1, QStringLiteral("BitBtn21"), QStringLiteral("delete"), QStringLiteral("Supprimer une technique"));

    auto libelle = [t1](const QString& texte) { return new QLabel(texte, t1); };

    auto* champs = new QGridLayout;
    int r = 0;
    champs->addWidget(libelle(QStringLiteral("Titre :")), r, 0);
    champs->addLayout(Ligne({Edit1, BitBtn16}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Auteur :")), r, 0);
    champs->addLayout(Ligne({Edit6, BitBtn15, BitBtn5}), r++, 1);
    auto* types = new QGridLayout;
    // Box i of this list goes to row i / 4, column i % 4: CheckBox3 (DVD) at i = 5 lands in row 1,
    // column 1.
    const QList<QCheckBox*> ordre = {CheckBox1, CheckBox2, CheckBox6, CheckBox9, CheckBox8, CheckBox3, CheckBox4, CheckBox5};
    for (int i = 0; i < ordre.size(); ++i)
        types->addWidget(ordre[i], i / 4, i % 4);
    champs->addLayout(types, r++, 0, 1, 2);
    // The file box stands in the label column, in front of the path box and its two buttons.
    champs->addWidget(CheckBox7, r, 0);
    champs->addLayout(Ligne({Edit3, BitBtn6, BitBtn13}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Lien Internet :")), r, 0);
    champs->addLayout(Ligne({Edit2, BitBtn12}), r++, 1);
    auto* achat = new QHBoxLayout;
    achat->addWidget(Edit4);
    achat->addWidget(libelle(QStringLiteral("Valeur d'achat (€) :")));
    achat->addWidget(Edit5);
    achat->addWidget(libelle(QStringLiteral("Année de parution :")));
    achat->addWidget(Edit7);
    champs->addWidget(libelle(QStringLiteral("Date d'achat :")), r, 0);
    champs->addLayout(achat, r++, 1);
    champs->addWidget(libelle(QStringLiteral("Fournisseur :")), r, 0);
    champs->addLayout(Ligne({Edit8, BitBtn7, BitBtn8}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Rangement :")), r, 0);
    champs->addLayout(Ligne({Edit9, BitBtn9, BitBtn10}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Description :")), r, 0, Qt::AlignTop);
    champs->addWidget(Memo1, r++, 1);
    // r has already moved past the description row, so r - 1 is the row that takes the spare
    // height.
    champs->setRowStretch(r - 1, 1);

    // Puts a grid above its right-aligned add and remove buttons, the grid taking the spare
    // height.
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
    // Both grids have stretch 1, so they share the left column's spare height equally.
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
    Edit17 = Boite(TabSheet3, QStringLiteral("Edit17"), 0);
    BitBtn11 = BoutonPoussoirImage(TabSheet3, QStringLiteral("BitBtn11"), QStringLiteral("find"),
                      QStringLiteral("Visualiser la fiche de l'emprunteur"));
    BitBtn4 = BoutonPoussoirImage(TabSheet3, QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer le prêt"));
    auto* page3 = new QVBoxLayout(TabSheet3);
    page3->addWidget(new QLabel(QStringLiteral("Remarques :"), TabSheet3));
    page3->addWidget(Memo3, 1);
    // Ligne returns a box layout, so the label can be put in front of the borrower box and its two
    // buttons.
    auto* pret = Ligne({Edit17, BitBtn11, BitBtn4});
    pret->insertWidget(0, new QLabel(QStringLiteral("Preté à :"), TabSheet3));
    page3->addLayout(pret);

    // ---- below the tabs
    CreerFlechesDuBas();
    CreerValiderAnnuler();
    CreerMenuMoteurs();

    auto* tout = new QVBoxLayout(this);
    tout->addWidget(PageControl1, 1);
    tout->addLayout(BarreDuBas());
    FixerTaille(QSize(900, 680));

    // ---- handlers
    BrancherValidation();
    // The toggled flag is ignored; CheckBox7Click reads the box's state itself.
    Sur(CheckBox7, &QCheckBox::toggled, this, [this] { CheckBox7Click(); });
    Sur(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // The open button goes through Edit3DblClick, so it only opens a file while Edit3 is enabled
    // and not empty.
    Sur(BitBtn13, &QPushButton::clicked, this, [this] { Edit3DblClick(); });
    BrancherVisite(BitBtn12, Edit2);
    BrancherRecherche(BitBtn15, Edit6);
    BrancherRecherche(BitBtn16, Edit1);
    // Supplier sheet, storage note for the place in Edit9, and borrower sheet for the third tab's
    // Edit17.
    BrancherVisionneuses(BitBtn7, BitBtn9, Edit9, BitBtn11);
    // Each clear button resets the id it is given; the author id is this class's own IdAuteur.
    BrancherOubli(BitBtn5, IdAuteur);
    BrancherOubli(BitBtn8, IdFournisseur);
    BrancherOubli(BitBtn10, IdRangement);
    BrancherOubli(BitBtn4, IdPret);
    BrancherLiens(BitBtn1, BitBtn2, StringGrid1);
    BrancherLiens(BitBtn20, BitBtn21, StringGrid5);
    LierReferences({{Edit6, "auteurs", 3, &IdAuteur},
                    {Edit8, "fournisseurs", 5, &IdFournisseur},
                    {Edit9, "rangement", 1, &IdRangement},
                    {Edit17, "contacts", 4, &IdPret}});
}

FenetreListe* TEditionmedia::ListeDeLaFiche() const { return Inventairemedias; }

void TEditionmedia::PreparerMode()
{
    // Every mode opens on the first tab, whichever tab was showing before.
    PageControl1->setCurrentWidget(TabSheet1);
    EditeurInventaire::PreparerMode();
    CheckBox7Click();   // the file controls follow the cleared box, even if it was already clear
    // Edit3 ends disabled even if CheckBox7 is ticked, so BitBtn13 opens nothing until the box
    // toggles and CheckBox7Click enables it again.
    Edit3->setEnabled(false);
}

void TEditionmedia::CopierFiche(RequeteSql& q)
{
    ChargerMemo(Memo2, q.ChampTexte(QStringLiteral("contenu")));
    ChargerMemo(Memo3, q.ChampTexte(QStringLiteral("commentaire")));
    Edit2->setText(q.ChampTexte(QStringLiteral("url")));
    Edit7->setText(q.ChampTexte(QStringLiteral("annee_publication")));
    // Kept because LierFiche binds :id_auteur from it; the author's name box is not filled in this
    // method.
    IdAuteur = q.ChampEntier(QStringLiteral("id_auteur"));
    // The flags load before the file: if CheckBox7 changes state, its toggled handler runs now, so
    // it cannot empty the file name loaded on the next line.
    ChargerDrapeaux(q, {
                           {"isLivre", CheckBox1}, {"isEbook", CheckBox2},     {"isDVD", CheckBox3},
                           {"isK7", CheckBox4},    {"isStreaming", CheckBox5}, {"isNotice", CheckBox6},
                           {"isVideo", CheckBox8}, {"isNotes", CheckBox9},     {"isFichier", CheckBox7},
                       });
    Fichier->Charger(q.ChampTexte(QStringLiteral("nom_fichier")));
}

void TEditionmedia::LierFiche(RequeteSql& q)
{
    // The author id is bound as an integer, every other value as text.
    q.ParamEntier(QStringLiteral(":id_auteur"), IdAuteur);
    q.ParamTexte(QStringLiteral(":url"), NonNul(Edit2->text()));
    q.ParamTexte(QStringLiteral(":annee_publication"), NonNul(Edit7->text()));
    // nom_fichier gets the value Fichier keeps for storage, not the real path in CheminNomFichier.
    q.ParamTexte(QStringLiteral(":nom_fichier"), NonNul(Fichier->ValeurNomFichier));
    q.ParamTexte(QStringLiteral(":contenu"), TexteMemo(Memo2));
    q.ParamTexte(QStringLiteral(":commentaire"), TexteMemo(Memo3));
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
}

// Ticked enables the choose button and the path box; cleared disables them and calls
// Fichier->Vider.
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
    // Read-only consultation never changes the file.
    if (ModeConsultation)
        return;
    // The filter is label and pattern pairs separated by |, the patterns by ;, as in the label
    // Videos followed by *.AVI;*.MKV and so on; the result goes unchecked to Fichier->Choisir.
    const QString choisi = ChoisirFichierOuvrir(
        this, QString(),
        QStringLiteral("Videos|*.AVI;*.MKV;*.MOV;*.MP4;*.3GP;*.RMVB;*.WMV;*.M2TS;*.OGV;*.AV;*.DIVX;*.MPG;*.F4V;*.FLV;"
                       "*.WM;*.SWF;*.XVID|Documents|*.DOC;*.DOCX;*.XLS;*.XLSX;*.TXT;*.PDF;*.EPUB;*.MOBI;*.RTF;*.AZW;"
                       "*.ODT;*.ODS|Images|*.JPG;*.JPEG;*.BMP;*.PNG;*.TIFF;*.GIF;*.PSD;*.XCF|Tous les fichiers|*.*"));
    Fichier->Choisir(choisi);
}

void TEditionmedia::Edit3DblClick()
{
    // Opens only while the path box is enabled, that is after CheckBox7Click ran with the box
    // ticked, and only when a file is shown.
    if (Edit3->isEnabled() && !Edit3->text().isEmpty())
        Fichier->Ouvrir();
}
