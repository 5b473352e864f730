/*
 * Implements the steps shared by the record editors on the shared query BaseCollection->SQLQuery1.
 * Each method that uses that query clears it, runs its statement and closes it again, so the
 * methods can follow one another. A showing loads the record with ChargerFiche, often filling the
 * boxes through RemplirChamps. "Valider" runs EnregistrerFiche: the name check through
 * NomEnregistrable, then the binding through `lier` (often LierChamps), the commit, the window
 * accepted, `apresValidation`, and the list refresh. The arrows set AllerPrecedent or AllerSuivant
 * and then run that same validation, so the caller reads the flags once the window has closed.
 */
#include "common/fenetreedition.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/garde.h"
#include "common/saisie.h"
#include "common/fenetreliste.h"
#include "common/grille.h"
#include "common/images.h"
#include "common/textelong.h"
#include "dialogs/omdialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void FenetreEdition::MontrerBoutonsDuMode(QPushButton* valider, QPushButton* annuler, const TitresFiche& titres)
{
    // Only a read-only record hides "Annuler", leaving "Retour" alone.
    annuler->setVisible(!ModeConsultation);
    if (ModeCreation) {
        valider->setText(QStringLiteral("Valider"));
        // A new record starts with an empty name, so "Valider" waits for the textChanged handler
        // to enable it.
        valider->setEnabled(false);
        setWindowTitle(titres.creation);
    } else if (ModeConsultation) {
        valider->setText(QStringLiteral("Retour"));
        valider->setEnabled(true);
        setWindowTitle(titres.consultation);
    } else {
        valider->setText(QStringLiteral("Valider"));
        valider->setEnabled(true);
        setWindowTitle(titres.edition);
    }
}

void FenetreEdition::AjouterValiderAnnuler(QVBoxLayout* tout, QLineEdit* nom, QPushButton*& valider,
                                           QPushButton*& annuler)
{
    valider = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Valider"));
    annuler = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Annuler"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(valider);
    boutons->addWidget(annuler);
    tout->addLayout(boutons);
    // With SetFixedSize the window takes the size of its layout, and the user cannot resize it.
    tout->setSizeConstraint(QLayout::SetFixedSize);

    Sur(nom, &QLineEdit::textChanged, this, [this, nom, valider] {
        if (!ModeConsultation)
            valider->setEnabled(!nom->text().isEmpty());
    });
    // Here only "Annuler" is connected; the click on "Valider" is left to the caller.
    Sur(annuler, &QPushButton::clicked, this, [this] { reject(); });
}

void FenetreEdition::BrancherValiderAnnuler(QLineEdit* nom, QPushButton* valider, QPushButton* annuler,
                                            std::function<void()> validation)
{
    Sur(nom, &QLineEdit::textChanged, this, [this, nom, valider] {
        // A read-only record keeps "Retour" usable whatever it holds.
        if (!ModeConsultation)
            valider->setEnabled(!nom->text().isEmpty());
    });
    Sur(valider, &QPushButton::clicked, this, std::move(validation));
    Sur(annuler, &QPushButton::clicked, this, [this] {
        // Annuler closes the shared query before leaving, so the next method that uses it starts
        // from a closed query.
        BaseCollection->SQLQuery1->Close();
        reject();
    });
}

void FenetreEdition::ChargerFiche(const QString& table, qint64 id, const std::function<void(RequeteSql&)>& remplir)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    // The table name is concatenated into the statement, while the id is bound as a parameter.
    q.SetSQL(QStringLiteral("SELECT * from ") + table + QStringLiteral(" WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    // remplir runs once per returned row; with no matching row it never runs, and the boxes keep
    // what they held.
    while (!q.Eof()) {
        remplir(q);
        q.Next();
    }
    q.Close();
}

bool FenetreEdition::NomEnregistrable(const QString& table, const QString& messageDoublon, qint64 id, QLineEdit* nom,
                                      QPushButton* valider)
{
    // The trimmed name is written back into the box, so "  Foo " is both checked and stored as
    // "Foo".
    nom->setText(nom->text().trimmed());
    if (nom->text().isEmpty()) {
        valider->setEnabled(false);
        return false;
    }

    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    const QString doublon = QStringLiteral("SELECT COUNT(*) as nb from ") + table
                            + QStringLiteral(" WHERE nom=:nom COLLATE NOCASE");
    if (ModeCreation) {
        q.SetSQL(doublon);
    } else {
        // Outside creation, the record's own row is excluded, so keeping its own name is not
        // counted as a duplicate.
        q.SetSQL(doublon + QStringLiteral(" AND id<>:id"));
        q.ParamEntier(QStringLiteral(":id"), id);
    }
    q.ParamTexte(QStringLiteral(":nom"), nom->text());
    q.Open();
    const qint64 nb = q.ChampEntier(QStringLiteral("nb"));
    q.Close();
    // On a duplicate, "Valider" stays enabled so that the user can correct the name and try again.
    if (nb != 0) {
        MyShowError(messageDoublon);
        return false;
    }
    return true;
}

bool FenetreEdition::EnregistrerFiche(const FicheSql& fiche, qint64 id, QLineEdit* nom, QPushButton* valider,
                                      FenetreListe* liste, const std::function<void(RequeteSql&)>& lier,
                                      const std::function<void()>& apresValidation)
{
    if (!NomEnregistrable(fiche.table, fiche.messageDoublon, id, nom, valider))
        return false;

    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(ModeCreation ? fiche.creation : fiche.modification);
    // The UPDATE always binds :id; the INSERT binds it only when the id was worked out beforehand.
    if (!ModeCreation || fiche.idEnCreation)
        q.ParamEntier(QStringLiteral(":id"), id);
    q.ParamTexte(QStringLiteral(":nom"), nom->text());
    lier(q);
    q.ExecSQL();
    // The record is committed before the window closes, so `apresValidation` works on a stored
    // record.
    BaseCollection->SQLTransaction1->Commit();
    q.Close();
    accept();
    if (apresValidation)
        apresValidation();

    // The search is cleared before the refresh, so that the list reloads with no search.
    if (ModeCreation && fiche.listeComplete)
        liste->TexteRecherche.clear();
    liste->RafraichirEnGardantLaLigne();
    q.Close();
    return true;
}

QFormLayout* FenetreEdition::FormulaireDeChamps(QWidget* parent, std::span<const ChampFiche> champs,
                                                QList<QLineEdit*>& boites, QPushButton*& BitBtn15)
{
    auto* formulaire = new QFormLayout;
    for (const ChampFiche& c : champs) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromUtf8(c.composant));
        LimiterSaisie(e, c.longueur);
        e->setMinimumWidth(320);
        boites.append(e);
        // The column is compared as bytes with "site"; each such field puts a new button into
        // BitBtn15.
        if (QByteArray(c.colonne) == "site") {
            BitBtn15 = BoutonVisiterSite(parent, QStringLiteral("BitBtn15"), QStringLiteral("web"));
            auto* ligne = new QHBoxLayout;
            ligne->addWidget(e);
            ligne->addWidget(BitBtn15);
            formulaire->addRow(QString::fromUtf8(c.legende), ligne);
        } else {
            formulaire->addRow(QString::fromUtf8(c.legende), e);
        }
    }
    return formulaire;
}

QPushButton* FenetreEdition::BoutonVisiterSite(QWidget* parent, const QString& nom, const QString& image)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(nom);
    b->setIcon(QIcon(ImageEnregistree(image)));
    b->setToolTip(QStringLiteral("Visiter le site internet"));
    // Without autoDefault, the button does not become the default when it has focus, so Enter does
    // not press it.
    b->setAutoDefault(false);
    return b;
}

void FenetreEdition::RemplirChamps(RequeteSql& q, std::span<const ChampFiche> champs, const QList<QLineEdit*>& boites)
{
    // boites[i] is paired with champs[i], so the boxes must come from the same champs in the same
    // order, as FormulaireDeChamps builds them.
    for (qsizetype i = 0; i < boites.size(); ++i)
        boites[i]->setText(q.ChampTexte(QString::fromUtf8(champs[i].colonne)));
}

void FenetreEdition::LierChamps(RequeteSql& q, std::span<const ChampFiche> champs, const QList<QLineEdit*>& boites)
{
    for (qsizetype i = 0; i < boites.size(); ++i)
        q.ParamTexte(u':' + QString::fromUtf8(champs[i].colonne), boites[i]->text());
}

GrilleTexte* FenetreEdition::GrilleDeLiens(QWidget* parent, const QString& nom, const QStringList& titres)
{
    auto* g = new GrilleTexte(parent);
    g->setObjectName(nom);
    // Column 0 is hidden and takes titres[0]: the titles {"id", "Nom"} give two columns, of which
    // only "Nom" shows.
    g->SetColCount(int(titres.size()));
    g->SetTitres(titres);
    g->SetColonneCachee(0, true);
    g->SetColonnesRemplissantLaLargeur(true);
    return g;
}

void FenetreEdition::MontrerOnglets(QTabWidget* pages, std::initializer_list<QWidget*> onglets, bool visibles)
{
    for (QWidget* onglet : onglets) {
        const int i = pages->indexOf(onglet);
        pages->setTabVisible(i, visibles);
        pages->setTabEnabled(i, visibles);
    }
}

void FenetreEdition::CreerFleches(const QString& nomPrecedent, const QString& nomSuivant, std::function<void()> valider)
{
    // Each arrow starts hidden and is not auto-default; MontrerFleches shows it.
    auto fleche = [this](const QString& nom, const QString& image) {
        auto* b = new QPushButton(this);
        b->setObjectName(nom);
        b->setIcon(QIcon(ImageEnregistree(image)));
        b->setAutoDefault(false);
        b->hide();
        return b;
    };
    m_flechePrecedente = fleche(nomPrecedent, QStringLiteral("arrow_left"));
    m_flecheSuivante = fleche(nomSuivant, QStringLiteral("arrow_right"));
    Sur(m_flechePrecedente, &QPushButton::clicked, this, [this, valider] {
        // The flag is set before `valider` runs, so the flag stays set for the caller after the
        // window closes.
        AllerPrecedent = true;
        valider();
    });
    Sur(m_flecheSuivante, &QPushButton::clicked, this, [this, valider] {
        AllerSuivant = true;
        valider();
    });
}

void FenetreEdition::PreparerFleches()
{
    AllerPrecedent = false;
    AllerSuivant = false;
    // With the in-flags cleared, a later MontrerFleches hides both arrows in creation mode.
    if (ModeCreation)
        SansNavigation();
    // Editors without arrows still get their flags cleared above.
    if (!m_flechePrecedente)
        return;
    if (ModeConsultation) {
        m_flechePrecedente->setToolTip(QStringLiteral("Afficher la fiche précédente"));
        m_flecheSuivante->setToolTip(QStringLiteral("Afficher la fiche suivante"));
    } else {
        m_flechePrecedente->setToolTip(QStringLiteral("Valider et afficher la fiche précédente"));
        m_flecheSuivante->setToolTip(QStringLiteral("Valider et afficher la fiche suivante"));
    }
}

void FenetreEdition::MontrerFleches()
{
    if (!m_flechePrecedente)
        return;
    m_flechePrecedente->setVisible(APrecedent);
    m_flechePrecedente->setEnabled(APrecedent);
    m_flecheSuivante->setVisible(ASuivant);
    m_flecheSuivante->setEnabled(ASuivant);
    // Shown while the window itself is being shown, they must still get their place.
    if (layout())
        layout()->activate();
}

QPlainTextEdit* FenetreEdition::MemoFiche(QWidget* parent, const QString& nom)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(nom);
    m->setTabChangesFocus(false);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFont(QFont(QStringLiteral("Arial")));
    AdapterRetourALaLigne(m);
    return m;
}
