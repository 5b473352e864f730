#include "inventory/unit_editionmateriel.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/grilleliens.h"
#include "common/moteurs.h"
#include "common/outils.h"
#include "common/referencesfiche.h"
#include "common/saisie.h"
#include "common/valeurachat.h"
#include "inventory/unit_inventairemateriel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditionmateriel* Editionmateriel = nullptr;

namespace {
const QString kTitreCreation = QStringLiteral("Nouveau matériel");
const QString kTitreEdition = QStringLiteral("Edition d'un matériel");

const FicheSql kFiche{
    .table = QStringLiteral("materiels"),
    .messageDoublon = QStringLiteral("Ce matériel existe déjà !"),
    .creation = QStringLiteral(
        "INSERT INTO materiels (id,nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:id,:nom,"
        ":designation,:isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,"
        ":id_fournisseur,:id_rangement,:description,:id_pret,:url,:visuel,0)"),
    .modification = QStringLiteral(
        "UPDATE materiels SET nom=:nom,designation=:designation,isAcommander=:isacommander,isHS=:ishs,"
        "isMaintenance=:ismaintenance,isConsommable=:isconsommable,quantite=:quantite,date_achat=:date_achat,"
        "valeur_achat=:valeur_achat,id_fournisseur=:id_fournisseur,id_rangement=:id_rangement,"
        "description=:description,id_pret=:id_pret,url=:url,visuel=:visuel,isImport=0 WHERE id=:id  "),
    .idEnCreation = true,
    .listeComplete = true,
};

const SqlLiens& balises()
{
    static const SqlLiens sql = LiensBalises(1);
    return sql;
}

// A column that receives the empty text must not receive NULL.
QString nonNul(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

QString drapeau(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

TEditionmateriel::TEditionmateriel()
{
    setObjectName(QStringLiteral("Editionmateriel"));
    setWindowTitle(kTitreEdition);

    auto boite = [this](const QString& nom, int longueur) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nom);
        if (longueur > 0)
            LimiterSaisie(e, longueur);
        m_edits.append(e);
        return e;
    };
    auto caseACocher = [this](const QString& nom, const QString& legende) {
        auto* c = new QCheckBox(legende, this);
        c->setObjectName(nom);
        m_cases.append(c);
        return c;
    };
    auto bouton = [this](const QString& nom, const QString& image, const QString& bulle) {
        return BoutonPoussoirImage(this, nom, image, bulle);
    };

    Image1 = new BoiteImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Cliquez pour ajouter une photo"));
    Image1->setFixedSize(230, 230);

    Edit1 = boite(QStringLiteral("Edit1"), 255);
    BitBtn16 = bouton(QStringLiteral("BitBtn16"), QStringLiteral("find"), QStringLiteral("Rechercher le nom sur internet"));
    Edit2 = boite(QStringLiteral("Edit2"), 255);
    BitBtn15 = bouton(QStringLiteral("BitBtn15"), QStringLiteral("find"),
                      QStringLiteral("Rechercher la désignation sur internet"));
    CheckBox2 = caseACocher(QStringLiteral("CheckBox2"), QStringLiteral("A commander"));
    CheckBox3 = caseACocher(QStringLiteral("CheckBox3"), QStringLiteral("Hors-service"));
    CheckBox4 = caseACocher(QStringLiteral("CheckBox4"), QStringLiteral("En maintenance"));
    CheckBox1 = caseACocher(QStringLiteral("CheckBox1"), QStringLiteral("Consommable"));
    Edit3 = boite(QStringLiteral("Edit3"), 255);
    Edit3->setEnabled(false);
    Edit4 = boite(QStringLiteral("Edit4"), 10);
    Edit5 = boite(QStringLiteral("Edit5"), 255);
    PreparerBoiteValeur(Edit5);
    Edit6 = boite(QStringLiteral("Edit6"), 0);
    BitBtn7 = bouton(QStringLiteral("BitBtn7"), QStringLiteral("find"), QStringLiteral("Voir la fiche fournisseur"));
    BitBtn5 = bouton(QStringLiteral("BitBtn5"), QStringLiteral("delete"), QStringLiteral("Supprimer le fournisseur"));
    Edit7 = boite(QStringLiteral("Edit7"), 0);
    BitBtn8 = bouton(QStringLiteral("BitBtn8"), QStringLiteral("rangement"), QStringLiteral("Infos sur le rangement"));
    BitBtn6 = bouton(QStringLiteral("BitBtn6"), QStringLiteral("delete"), QStringLiteral("Supprimer le rangement"));
    Edit9 = boite(QStringLiteral("Edit9"), 255);
    BitBtn12 = BoutonVisiterSite(this, QStringLiteral("BitBtn12"), QStringLiteral("web"));
    Memo1 = MemoFiche(this, QStringLiteral("Memo1"));
    StringGrid1 = GrilleDeLiens(this, QStringLiteral("StringGrid1"), {QStringLiteral("id"), QStringLiteral("Balises")});
    BitBtn1 = bouton(QStringLiteral("BitBtn1"), QStringLiteral("add"), QStringLiteral("Ajouter une balise"));
    BitBtn2 = bouton(QStringLiteral("BitBtn2"), QStringLiteral("delete"), QStringLiteral("Supprimer une balise"));
    Edit8 = boite(QStringLiteral("Edit8"), 0);
    BitBtn9 = bouton(QStringLiteral("BitBtn9"), QStringLiteral("find"),
                     QStringLiteral("Visualiser la fiche de l'emprunteur"));
    BitBtn4 = bouton(QStringLiteral("BitBtn4"), QStringLiteral("delete"), QStringLiteral("Supprimer le prêt"));
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    CreerFleches(QStringLiteral("BitBtn14"), QStringLiteral("BitBtn3"), [this] { Button1Click(); });
    BitBtn14 = FlechePrecedente();
    BitBtn3 = FlecheSuivante();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // ---- layout: the picture and the tags on the left, the fields on the right
    auto ligne = [](std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget* w : ws)
            h->addWidget(w, w->inherits("QLineEdit") ? 1 : 0);
        return h;
    };
    auto libelle = [this](const QString& texte) { return new QLabel(texte, this); };
    auto* champs = new QGridLayout;
    int r = 0;
    champs->addWidget(libelle(QStringLiteral("Nom du matériel :")), r, 0);
    champs->addLayout(ligne({Edit1, BitBtn16}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Désignation :")), r, 0);
    champs->addLayout(ligne({Edit2, BitBtn15}), r++, 1);
    auto* etats = new QHBoxLayout;
    for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4, CheckBox1})
        etats->addWidget(c);
    etats->addStretch();
    champs->addLayout(etats, r++, 0, 1, 2);
    auto* achat = new QHBoxLayout;
    achat->addWidget(Edit3);
    achat->addWidget(libelle(QStringLiteral("Date d'achat :")));
    achat->addWidget(Edit4);
    achat->addWidget(libelle(QStringLiteral("Valeur d'achat ( € )  :")));
    achat->addWidget(Edit5);
    champs->addWidget(libelle(QStringLiteral("Quantité restante :")), r, 0);
    champs->addLayout(achat, r++, 1);
    champs->addWidget(libelle(QStringLiteral("Fournisseur :")), r, 0);
    champs->addLayout(ligne({Edit6, BitBtn7, BitBtn5}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Rangement :")), r, 0);
    champs->addLayout(ligne({Edit7, BitBtn8, BitBtn6}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Lien Internet :")), r, 0);
    champs->addLayout(ligne({Edit9, BitBtn12}), r++, 1);
    champs->addWidget(libelle(QStringLiteral("Description :")), r, 0, Qt::AlignTop);
    champs->addWidget(Memo1, r, 1);
    champs->setRowStretch(r++, 1);
    champs->addWidget(libelle(QStringLiteral("Preté à :")), r, 0);
    champs->addLayout(ligne({Edit8, BitBtn9, BitBtn4}), r++, 1);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(Image1);
    gauche->addWidget(StringGrid1, 1);
    auto* boutonsBalises = new QHBoxLayout;
    boutonsBalises->addStretch();
    boutonsBalises->addWidget(BitBtn1);
    boutonsBalises->addWidget(BitBtn2);
    gauche->addLayout(boutonsBalises);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(champs, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BitBtn14);
    bas->addWidget(BitBtn3);
    bas->addStretch();
    bas->addWidget(Button1);
    bas->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(bas);
    resize(900, 560);

    m_references = new ReferencesFiche(this,
                                       {{Edit6, "fournisseurs", 5, &IdFournisseur},
                                        {Edit7, "rangement", 1, &IdRangement},
                                        {Edit8, "contacts", 4, &IdPret}},
                                       [this] { return ModeConsultation; }, [this] { AfficherLiens(); });

    // ---- handlers
    Sur(Edit1, &QLineEdit::textChanged, this, [this] {
        // A read-only record keeps "Retour" usable whatever it holds.
        if (!ModeConsultation)
            Button1->setEnabled(!Edit1->text().isEmpty());
    });
    Sur(CheckBox1, &QCheckBox::toggled, this, [this](bool coche) { Edit3->setEnabled(coche); });
    Sur(BitBtn5, &QPushButton::clicked, this, [this] { Oublier(IdFournisseur); });
    Sur(BitBtn6, &QPushButton::clicked, this, [this] { Oublier(IdRangement); });
    Sur(BitBtn4, &QPushButton::clicked, this, [this] { Oublier(IdPret); });
    Sur(BitBtn7, &QPushButton::clicked, this, [this] { VoirFournisseur(IdFournisseur); });
    Sur(BitBtn9, &QPushButton::clicked, this, [this] { VoirContact(IdPret); });
    Sur(BitBtn8, &QPushButton::clicked, this, [this] {
        if (!Edit7->text().isEmpty())
            MontrerInfosRangement(IdRangement);
    });
    Sur(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!ModeConsultation && AjouterLien(StringGrid1, balises()))
            LiensModifies = true;
    });
    Sur(BitBtn2, &QPushButton::clicked, this, [this] {
        if (!ModeConsultation && RetirerLien(StringGrid1))
            LiensModifies = true;
    });
    Sur(BitBtn12, &QPushButton::clicked, this, [this] {
        if (!Edit9->text().isEmpty())
            OuvrirDansNavigateur(Edit9->text());
    });
    Sur(BitBtn16, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn16, TexteRecherche, Edit1->text()); });
    Sur(BitBtn15, &QPushButton::clicked, this,
        [this] { ProposerMoteurs(PopupMenu1, BitBtn15, TexteRecherche, Edit2->text()); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] {
        BaseCollection->SQLQuery1->Close();
        reject();
    });
}

void TEditionmateriel::FormShow()
{
    RemplirMenuMoteurs(PopupMenu1, &TexteRecherche);
    BaseCollection->SQLQuery1->Close();
    TexteRecherche.clear();
    PreparerFleches();
    LiensModifies = false;

    PreparerMode();
    if (ModeCreation) {
        IdMateriel = CalculerProchainId(QStringLiteral("materiels"));
        Edit5->setText(QStringLiteral("0"));
        BaseCollection->SQLQuery1->Close();
    } else {
        ChargerMateriel();
        ChargerLiens(StringGrid1, balises(), IdMateriel);
    }
    AfficherLiens();
    BaseCollection->SQLQuery1->Close();
    Edit1->setFocus();
}

// What every showing starts from. Whatever the mode, nothing of the previous
// record stays on screen: a record deleted meanwhile shows empty boxes.
void TEditionmateriel::PreparerMode()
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
    for (QLineEdit* e : {Edit6, Edit7, Edit8})
        e->setReadOnly(true);
    StringGrid1->Vider();
    StringGrid1->SetRowCount(1);
    Memo1->clear();
    Memo1->setReadOnly(lectureSeule);
    Edit3->setEnabled(false);
    IdFournisseur = 0;
    IdRangement = 0;
    IdPret = 0;
    Image1->MontrerPlaceholder();
    Image1->SetLectureSeule(lectureSeule);
    MontrerBoutonsDuMode(Button1, Button2, {kTitreCreation, kTitreEdition, kTitreEdition});
}

void TEditionmateriel::ChargerMateriel()
{
    ChargerFiche(QStringLiteral("materiels"), IdMateriel, [this](RequeteSql& q) {
        Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
        Edit2->setText(q.ChampTexte(QStringLiteral("designation")));
        Edit3->setText(q.ChampTexte(QStringLiteral("quantite")));
        Edit4->setText(q.ChampTexte(QStringLiteral("date_achat")));
        Edit5->setText(NormaliserDecimal(q.ChampTexte(QStringLiteral("valeur_achat"))));
        Edit9->setText(q.ChampTexte(QStringLiteral("url")));
        IdFournisseur = q.ChampEntier(QStringLiteral("id_fournisseur"));
        IdPret = q.ChampEntier(QStringLiteral("id_pret"));
        IdRangement = q.ChampEntier(QStringLiteral("id_rangement"));
        const std::pair<const char*, QCheckBox*> drapeaux[] = {
            {"isAcommander", CheckBox2}, {"isHS", CheckBox3}, {"isMaintenance", CheckBox4}, {"isConsommable", CheckBox1}};
        for (const auto& [colonne, c] : drapeaux)
            c->setChecked(q.ChampTexte(QString::fromUtf8(colonne)) == QLatin1String("1"));
        Memo1->setPlainText(q.ChampTexte(QStringLiteral("description")));
        Image1->ChargerStockee(q.ChampBlob(QStringLiteral("visuel")));
    });
}

void TEditionmateriel::AfficherLiens()
{
    m_references->AfficherNoms();
    MontrerFleches();
}

void TEditionmateriel::Oublier(qint64& id)
{
    if (ModeConsultation)
        return;
    id = 0;
    AfficherLiens();
}

void TEditionmateriel::LierChamps(RequeteSql& q)
{
    q.ParamTexte(QStringLiteral(":designation"), nonNul(Edit2->text()));
    q.ParamTexte(QStringLiteral(":isacommander"), drapeau(CheckBox2));
    q.ParamTexte(QStringLiteral(":ishs"), drapeau(CheckBox3));
    q.ParamTexte(QStringLiteral(":ismaintenance"), drapeau(CheckBox4));
    q.ParamTexte(QStringLiteral(":isconsommable"), drapeau(CheckBox1));
    q.ParamTexte(QStringLiteral(":quantite"), nonNul(Edit3->text()));
    q.ParamTexte(QStringLiteral(":date_achat"), nonNul(Edit4->text()));
    q.ParamTexte(QStringLiteral(":valeur_achat"), nonNul(Edit5->text()));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), IdFournisseur);
    q.ParamEntier(QStringLiteral(":id_rangement"), IdRangement);
    q.ParamTexte(QStringLiteral(":description"), nonNul(Memo1->toPlainText()));
    q.ParamEntier(QStringLiteral(":id_pret"), IdPret);
    q.ParamTexte(QStringLiteral(":url"), nonNul(Edit9->text()));
    q.ParamBlob(QStringLiteral(":visuel"), Image1->Octets());
}

void TEditionmateriel::Button1Click()
{
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    EnregistrerFiche(kFiche, IdMateriel, Edit1, Button1, Inventairemateriel,
                     [this](RequeteSql& q) { LierChamps(q); }, [this] { EnregistrerLiens(); });
}

void TEditionmateriel::EnregistrerLiens()
{
    if (!LiensModifies)
        return;
    EcrireLiens(StringGrid1, balises(), IdMateriel);
    BaseCollection->SQLTransaction1->Commit();
}
