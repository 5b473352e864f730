/*
 * Builds and runs the form shared by the inventory editors. The building helpers make each widget
 * and register it in a list, and PreparerMode walks those lists at every showing to empty each
 * widget and make it read-only or editable. FormShow either reserves the next id or loads the
 * record through CopierCommun and then the editor's CopierFiche. Button1Click saves through
 * LierCommun and LierFiche, then EnregistrerLiens. The reference ids are shared state: handlers
 * change them and AfficherLiens shows their names. A widget not made through these helpers is
 * never emptied by PreparerMode.
 */
#include "inventory/editeurinventaire.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boiteimage.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/fichierlie.h"
#include "common/garde.h"
#include "common/grille.h"
#include "common/groupe.h"
#include "common/moteurs.h"
#include "common/outils.h"
#include "common/saisie.h"
#include "common/textememo.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_recherchesql.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

EditeurInventaire::EditeurInventaire(const QString& nom, const FicheSql& fiche, const TitresFiche& titres)
    : m_fiche(fiche), m_titres(titres)
{
    setObjectName(nom);
    setWindowTitle(titres.edition);
}

// ---- building the form

QLineEdit* EditeurInventaire::Boite(QWidget* parent, const QString& nom, int longueur)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    // A zero or negative length leaves the box unlimited.
    if (longueur > 0)
        LimiterSaisie(e, longueur);
    // Registering the box lets PreparerMode clear it and set its read-only state at each showing.
    m_edits.append(e);
    return e;
}

QCheckBox* EditeurInventaire::CaseACocher(QWidget* parent, const QString& nom, const QString& legende)
{
    auto* c = new QCheckBox(legende, parent);
    c->setObjectName(nom);
    m_cases.append(c);
    return c;
}

QPlainTextEdit* EditeurInventaire::Memo(QWidget* parent, const QString& nom)
{
    // Registering the memo lets PreparerMode empty it and lock it in consultation mode.
    QPlainTextEdit* m = MemoFiche(parent, nom);
    m_memos.append(m);
    return m;
}

GrilleTexte* EditeurInventaire::GrilleLiee(QWidget* parent, const QString& nom, const QString& titre,
                                           const SqlLiens& sql)
{
    // The grid's first column holds the linked record's id, and the second is headed by `titre`.
    GrilleTexte* g = GrilleDeLiens(parent, nom, {QStringLiteral("id"), titre});
    // The grid is kept with its statements: BrancherLiens finds them by grid, FormShow loads each
    // grid's links and EnregistrerLiens rewrites them.
    m_grilles.append({g, sql});
    return g;
}

void EditeurInventaire::CreerImage(QWidget* parent, const QString& bulle)
{
    Image1 = new BoiteImage(parent);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(bulle);
    Image1->setFixedSize(230, 230);
}

void EditeurInventaire::CreerValiderAnnuler()
{
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    Button1->setEnabled(false);
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
}

void EditeurInventaire::CreerFlechesDuBas()
{
    CreerFleches(QStringLiteral("BitBtn14"), QStringLiteral("BitBtn3"), [this] { Button1Click(); });
    // The two buttons are read back only after CreerFleches has made them under these names with
    // Button1Click as their handler.
    BitBtn14 = FlechePrecedente();
    BitBtn3 = FlecheSuivante();
}

void EditeurInventaire::CreerMenuMoteurs()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
}

void EditeurInventaire::LierReferences(const QList<Reference>& references)
{
    m_liensReferences = references;
    // The first callback reads ModeConsultation each time it runs, so the mode set at a later
    // showing applies. The second refreshes the names after a reference changes.
    m_references = new ReferencesFiche(this, references, [this] { return ModeConsultation; },
                                       [this] { AfficherLiens(); });
}

QHBoxLayout* EditeurInventaire::Ligne(std::initializer_list<QWidget*> widgets)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget* w : widgets)
        h->addWidget(w, w->inherits("QLineEdit") ? 1 : 0);
    return h;
}

QHBoxLayout* EditeurInventaire::BarreDuBas()
{
    auto* bas = new QHBoxLayout;
    bas->addWidget(BitBtn14);
    bas->addWidget(BitBtn3);
    bas->addStretch();
    bas->addWidget(Button1);
    bas->addWidget(Button2);
    return bas;
}

// ---- handlers

void EditeurInventaire::BrancherValidation()
{
    BrancherValiderAnnuler(Edit1, Button1, Button2, [this] { Button1Click(); });
}

void EditeurInventaire::BrancherLiens(QPushButton* ajout, QPushButton* retrait, GrilleTexte* grille)
{
    SqlLiens sql;
    // This is a linear search by pointer, and the last match wins. A grid not registered through
    // GrilleLiee leaves `sql` default-constructed. The statements are captured by value here, so
    // GrilleLiee must come before this call.
    for (const GrilleDeLiensFiche& g : std::as_const(m_grilles))
        if (g.grille == grille)
            sql = g.sql;
    Sur(ajout, &QPushButton::clicked, this, [this, grille, sql] {
        // The shared flag is set only when AjouterLien reports a change. It covers every grid, so
        // one change causes all of them to be rewritten.
        if (!ModeConsultation && AjouterLien(grille, sql))
            LiensModifies = true;
    });
    Sur(retrait, &QPushButton::clicked, this, [this, grille] {
        if (!ModeConsultation && RetirerLien(grille))
            LiensModifies = true;
    });
}

void EditeurInventaire::BrancherOubli(QPushButton* bouton, qint64& id)
{
    // `id` is captured by reference, so it must outlive the button; a member such as IdFournisseur
    // does.
    Sur(bouton, &QPushButton::clicked, this, [this, &id] { Oublier(id); });
}

void EditeurInventaire::BrancherRecherche(QPushButton* bouton, QLineEdit* mots)
{
    // The words are read from `mots` at click time, so they are whatever is typed then.
    Sur(bouton, &QPushButton::clicked, this,
        [this, bouton, mots] { ProposerMoteurs(PopupMenu1, bouton, TexteRecherche, mots->text()); });
}

void EditeurInventaire::BrancherVisionneuses(QPushButton* fournisseur, QPushButton* infosRangement,
                                             QLineEdit* rangement, QPushButton* emprunteur)
{
    // The ids are read at click time, so they follow Oublier and any reference chosen since
    // loading.
    Sur(fournisseur, &QPushButton::clicked, this, [this] { VoirFournisseur(IdFournisseur); });
    Sur(emprunteur, &QPushButton::clicked, this, [this] { VoirContact(IdPret); });
    Sur(infosRangement, &QPushButton::clicked, this, [this, rangement] {
        // The box's text, not IdRangement, decides whether anything is shown: an empty box makes
        // the click do nothing.
        if (!rangement->text().isEmpty())
            MontrerInfosRangement(IdRangement);
    });
}

void EditeurInventaire::BrancherVisite(QPushButton* bouton, QLineEdit* adresse)
{
    Sur(bouton, &QPushButton::clicked, this, [adresse] {
        if (!adresse->text().isEmpty())
            OuvrirDansNavigateur(adresse->text());
    });
}

// ---- columns

QString EditeurInventaire::Drapeau(const QCheckBox* c)
{
    // Gives the same "1"/"0" text that ChargerDrapeaux compares against.
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void EditeurInventaire::ChargerDrapeaux(RequeteSql& q,
                                        std::initializer_list<std::pair<const char*, QCheckBox*>> drapeaux)
{
    for (const auto& [colonne, c] : drapeaux)
        c->setChecked(q.ChampTexte(QString::fromUtf8(colonne)) == QLatin1String("1"));
}

// The columns of the same name and meaning in both tables.
void EditeurInventaire::CopierCommun(RequeteSql& q)
{
    Edit1->setText(q.ChampTexte(QStringLiteral("nom")));
    Edit4->setText(q.ChampTexte(QStringLiteral("date_achat")));
    // The stored value goes through NormaliserDecimal before it is shown.
    Edit5->setText(NormaliserDecimal(q.ChampTexte(QStringLiteral("valeur_achat"))));
    IdFournisseur = q.ChampEntier(QStringLiteral("id_fournisseur"));
    IdPret = q.ChampEntier(QStringLiteral("id_pret"));
    IdRangement = q.ChampEntier(QStringLiteral("id_rangement"));
    ChargerMemo(Memo1, q.ChampTexte(QStringLiteral("description")));
    Image1->ChargerStockee(q.ChampBlob(QStringLiteral("visuel")));
}

void EditeurInventaire::LierCommun(RequeteSql& q)
{
    // The name is not bound here: Button1Click passes Edit1 itself to EnregistrerFiche.
    q.ParamTexte(QStringLiteral(":date_achat"), NonNul(Edit4->text()));
    q.ParamTexte(QStringLiteral(":valeur_achat"), NonNul(Edit5->text()));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), IdFournisseur);
    q.ParamEntier(QStringLiteral(":id_rangement"), IdRangement);
    q.ParamEntier(QStringLiteral(":id_pret"), IdPret);
    q.ParamTexte(QStringLiteral(":description"), TexteMemo(Memo1));
    q.ParamBlob(QStringLiteral(":visuel"), Image1->Octets());
}

// ---- showing, loading, saving

void EditeurInventaire::FormShow()
{
    // The search-engine menu is refilled at each showing and the search words are cleared.
    RemplirMenuMoteurs(PopupMenu1, &TexteRecherche);
    BaseCollection->SQLQuery1->Close();
    TexteRecherche.clear();
    PreparerFleches();
    // The flag is reset so that link edits from the previous showing cause no rewrite.
    LiensModifies = false;

    // Boxes are emptied before loading, so a record that is not found leaves empty boxes.
    PreparerMode();
    if (ModeCreation) {
        // A new record gets its id now, and the query it used is closed.
        IdFiche() = CalculerProchainId(m_fiche.table);
        BaseCollection->SQLQuery1->Close();
    } else {
        ChargerFiche(m_fiche.table, IdFiche(), [this](RequeteSql& q) {
            // The shared columns are copied first, so the editor's own copy can overwrite a shared
            // box.
            CopierCommun(q);
            CopierFiche(q);
        });
        // Each grid is loaded for the record's id once the record itself has been read.
        for (const GrilleDeLiensFiche& g : std::as_const(m_grilles))
            ChargerLiens(g.grille, g.sql, IdFiche());
    }
    // Runs after loading, so the names shown match the ids just read.
    AfficherLiens();
    BaseCollection->SQLQuery1->Close();
    Edit1->setFocus();
}

void EditeurInventaire::PreparerMode()
{
    const bool lectureSeule = ModeConsultation;
    for (QLineEdit* e : std::as_const(m_edits)) {
        e->clear();
        e->setReadOnly(lectureSeule);
    }
    for (QCheckBox* c : std::as_const(m_cases)) {
        c->setChecked(false);
        c->setEnabled(!lectureSeule);
    }
    for (const GrilleDeLiensFiche& g : std::as_const(m_grilles)) {
        g.grille->Vider();
        // Each grid is left with a single empty row.
        g.grille->SetRowCount(1);
    }
    if (m_fichier)
        m_fichier->Vider();
    for (const Reference& r : std::as_const(m_liensReferences))
        r.boite->setReadOnly(true);
    for (QPlainTextEdit* m : std::as_const(m_memos)) {
        ViderMemo(m);
        m->setReadOnly(lectureSeule);
    }
    for (const Reference& r : std::as_const(m_liensReferences))
        *r.id = 0;
    Image1->MontrerPlaceholder();
    Image1->SetLectureSeule(lectureSeule);
    // The buttons' captions and visibility come from the titles given for this editor.
    MontrerBoutonsDuMode(Button1, Button2, m_titres);
}

void EditeurInventaire::AfficherLiens()
{
    m_references->AfficherNoms();
    if (m_fichier)
        m_fichier->Verifier();
    MontrerFleches();
}

void EditeurInventaire::Oublier(qint64& id)
{
    if (ModeConsultation)
        return;
    // After the id is zeroed, AfficherLiens empties the reference's name box.
    id = 0;
    AfficherLiens();
}

void EditeurInventaire::Button1Click()
{
    // In consultation mode, Button1 only closes the window with accept; nothing is written.
    if (ModeConsultation) {
        BaseCollection->SQLQuery1->Close();
        accept();
        return;
    }
    // EnregistrerFiche receives two callbacks: the first binds the shared and then the editor's
    // own columns, and the second writes the links.
    EnregistrerFiche(m_fiche, IdFiche(), Edit1, Button1, ListeDeLaFiche(),
                     [this](RequeteSql& q) {
                         LierCommun(q);
                         LierFiche(q);
                     },
                     [this] { EnregistrerLiens(); });
}

// One flag covers every grid: a change of any rewrites every link set, as one
// group. A failure part-way leaves the rows that were there.
void EditeurInventaire::EnregistrerLiens()
{
    if (!LiensModifies)
        return;
    // The query is closed before the grouped rewrite of every grid.
    BaseCollection->SQLQuery1->Close();
    EcrireEnGroupe([this] {
        for (const GrilleDeLiensFiche& g : std::as_const(m_grilles))
            EcrireLiens(g.grille, g.sql, IdFiche());
    });
}
