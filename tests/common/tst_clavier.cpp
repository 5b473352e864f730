// The windows driven from the keyboard alone: the keys a user presses in the
// purchase-value box, in the grids, on the buttons, in the record picker, the undo
// key after a window has been shown again, a paste longer than a box allows, and
// stored texts longer than a box allows or holds by default.
#include "support/editeursinventaire.h"
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "inventory/editeurinventaire.h"
#include "common/fenetreedition.h"
#include "common/grille.h"
#include "common/listeavecediteur.h"
#include "common/saisie.h"
#include "dialogs/omdialogs.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_assistantrangement.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_editionmoteurderecherche.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_gestionfournisseurs.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestionrangements.h"
#include "reference/unit_gestiontechniques.h"
#include "reference/unit_recherchesql.h"
#include "reference/unit_recherchesqlauteur.h"
#include "repertoire/unit_editionenchainement.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionenchainements.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_gestionroutines.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace Soutien;

namespace {

// The window of `w` made the active one, so that focus moves as it does on screen.
void activer(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    QTRY_VERIFY(w->window()->isActiveWindow());
}

// The widget that has the focus in the window of `w`.
QWidget* focusDans(QWidget* w) { return w->window()->focusWidget(); }

void enFocus(QWidget* w)
{
    activer(w);
    w->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

EditeurDInventaire editeurInventaire(int i)
{
    if (i == 0)
        return {QStringLiteral("MenuItem9"), Inventairemateriel, Editionmateriel,
                {recherchesql, editfournisseur, editioncontact}, QStringLiteral("materiels"),
                QStringLiteral("Ce matériel existe déjà !")};
    return {QStringLiteral("MenuItem14"), Inventairemedias, Editionmedia,
            {recherchesql, editfournisseur, editioncontact, Editiontechnique}, QStringLiteral("medias"),
            QStringLiteral("Ce document existe déjà !")};
}

QLineEdit* boiteValeur(EditeurInventaire* e) { return Trouver<QLineEdit>(e, QStringLiteral("Edit5")); }

// A list window of the program, shown from its menu item.
struct Liste {
    const char* item;
    std::function<FenetreListe*()> fenetre;
    const char* remplissage;   // two records, so that the grid has cells to walk through
};

const Liste kListes[] = {
    {"MenuItem7", [] { return static_cast<FenetreListe*>(GestionRangements); },
     "INSERT INTO rangement (nom,description) VALUES ('Armoire','a'),('Coffre','b')"},
    {"MenuItem12", [] { return static_cast<FenetreListe*>(Gestioncontacts); },
     "INSERT INTO contacts (nom,ville) VALUES ('Alice','Paris'),('Bruno','Lyon')"},
    {"MenuItem9", [] { return static_cast<FenetreListe*>(Inventairemateriel); },
     "INSERT INTO materiels (nom,designation,isImport) VALUES ('Anneaux','a',0),('Balles','b',0)"},
    {"MenuItem16", [] { return static_cast<FenetreListe*>(Gestionroutines); },
     "INSERT INTO routines (nom,evaluation,difficulte,isImport) VALUES ('Anneaux',5,5,0),('Balles',5,5,0)"},
    {"MenuItem29", [] { return static_cast<FenetreListe*>(Gestionenchainements); },
     "INSERT INTO enchainements (nom,description,fiche_technique_interne) VALUES ('Gala','',0),('Salon','',0)"},
};

// An editor of a named record opened from its list on the stored record of id 1,
// with one of its one-line boxes and the column whose text that box shows.
struct BoiteDEditeur {
    const char* item;
    std::function<ListeAvecEditeur*()> liste;
    std::function<QDialog*()> editeur;
    const char* table;
    const char* colonne;
    const char* boite;
    int limite;                   // 0: the user does not type into it (a name chosen elsewhere, a file)
    const char* enregistrement;   // sets `colonne` of the record of id 1 of `table` to :texte
    // The edited record of id 1, when the box shows the name of another record it refers to.
    const char* fiche = nullptr;
};

// The boxes that limit typing, on records whose editors are used alike.
const BoiteDEditeur kEditeurs[] = {
    {"MenuItem12", [] { return static_cast<ListeAvecEditeur*>(Gestioncontacts); },
     [] { return static_cast<QDialog*>(editioncontact); }, "contacts", "ville", "Edit6", 255,
     "INSERT INTO contacts (id,nom,ville) VALUES (1,'Alice',:texte)"},
    {"MenuItem11", [] { return static_cast<ListeAvecEditeur*>(Gestionfournisseurs); },
     [] { return static_cast<QDialog*>(editfournisseur); }, "fournisseurs", "codepostal", "Edit5", 15,
     "INSERT INTO fournisseurs (id,nom,codepostal) VALUES (1,'Magie SA',:texte)"},
    {"MenuItem50", [] { return static_cast<ListeAvecEditeur*>(Gestiontechniques); },
     [] { return static_cast<QDialog*>(Editiontechnique); }, "techniques", "nom", "Edit2", 255,
     "INSERT INTO techniques (id,nom,id_auteur,description) VALUES (1,:texte,0,'')"},
    {"MenuItem35", [] { return static_cast<ListeAvecEditeur*>(Gestionliens); },
     [] { return static_cast<QDialog*>(Editionlien); }, "bookmarks", "nom", "Edit1", 255,
     "INSERT INTO bookmarks (id,nom,url,description) VALUES (1,:texte,'http://exemple.org','')"},
    {"MenuItem63", [] { return static_cast<ListeAvecEditeur*>(Gestionmoteursderecherche); },
     [] { return static_cast<QDialog*>(Editionmoteurderecherche); }, "moteurs", "nom", "Edit1", 50,
     "UPDATE moteurs SET nom=:texte WHERE id=1"},
};

// More boxes that show a stored one-line text: names and addresses typed in
// every editor, and names or files chosen elsewhere, shown read-only.
const BoiteDEditeur kAutresBoites[] = {
    {"MenuItem16", [] { return static_cast<ListeAvecEditeur*>(Gestionroutines); },
     [] { return static_cast<QDialog*>(editiontour); }, "routines", "nom", "Edit1", 255,
     "INSERT INTO routines (id,nom,evaluation,difficulte,isImport) VALUES (1,:texte,5,5,0)"},
    {"MenuItem16", [] { return static_cast<ListeAvecEditeur*>(Gestionroutines); },
     [] { return static_cast<QDialog*>(editiontour); }, "routines", "url", "Edit5", 255,
     "INSERT INTO routines (id,nom,url,evaluation,difficulte,isImport) VALUES (1,'Anneaux',:texte,5,5,0)"},
    {"MenuItem16", [] { return static_cast<ListeAvecEditeur*>(Gestionroutines); },
     [] { return static_cast<QDialog*>(editiontour); }, "routines", "demo", "Edit9", 0,
     "INSERT INTO routines (id,nom,demo,evaluation,difficulte,isImport) VALUES (1,'Anneaux',:texte,5,5,0)"},
    {"MenuItem16", [] { return static_cast<ListeAvecEditeur*>(Gestionroutines); },
     [] { return static_cast<QDialog*>(editiontour); }, "auteurs", "nom", "Edit6", 0,
     "INSERT INTO auteurs (id,nom) VALUES (1,:texte)",
     "INSERT INTO routines (id,nom,id_createur,evaluation,difficulte,isImport) VALUES (1,'Anneaux',1,5,5,0)"},
    {"MenuItem9", [] { return static_cast<ListeAvecEditeur*>(Inventairemateriel); },
     [] { return static_cast<QDialog*>(Editionmateriel); }, "materiels", "nom", "Edit1", 255,
     "INSERT INTO materiels (id,nom,isImport) VALUES (1,:texte,0)"},
    {"MenuItem9", [] { return static_cast<ListeAvecEditeur*>(Inventairemateriel); },
     [] { return static_cast<QDialog*>(Editionmateriel); }, "fournisseurs", "nom", "Edit6", 0,
     "INSERT INTO fournisseurs (id,nom) VALUES (1,:texte)",
     "INSERT INTO materiels (id,nom,id_fournisseur,isImport) VALUES (1,'Anneaux',1,0)"},
    {"MenuItem14", [] { return static_cast<ListeAvecEditeur*>(Inventairemedias); },
     [] { return static_cast<QDialog*>(Editionmedia); }, "medias", "nom", "Edit1", 255,
     "INSERT INTO medias (id,nom,isImport) VALUES (1,:texte,0)"},
    {"MenuItem14", [] { return static_cast<ListeAvecEditeur*>(Inventairemedias); },
     [] { return static_cast<QDialog*>(Editionmedia); }, "medias", "nom_fichier", "Edit3", 0,
     "INSERT INTO medias (id,nom,nom_fichier,isImport) VALUES (1,'Tarbell',:texte,0)"},
    {"MenuItem14", [] { return static_cast<ListeAvecEditeur*>(Inventairemedias); },
     [] { return static_cast<QDialog*>(Editionmedia); }, "auteurs", "nom", "Edit6", 0,
     "INSERT INTO auteurs (id,nom) VALUES (1,:texte)",
     "INSERT INTO medias (id,nom,id_auteur,isImport) VALUES (1,'Tarbell',1,0)"},
    {"MenuItem29", [] { return static_cast<ListeAvecEditeur*>(Gestionenchainements); },
     [] { return static_cast<QDialog*>(Editionenchainement); }, "enchainements", "nom", "Edit1", 255,
     "INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES (1,:texte,'',0)"},
    {"MenuItem29", [] { return static_cast<ListeAvecEditeur*>(Gestionenchainements); },
     [] { return static_cast<QDialog*>(Editionenchainement); }, "enchainements", "description", "Edit2", 255,
     "INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES (1,'Gala',:texte,0)"},
    {"MenuItem29", [] { return static_cast<ListeAvecEditeur*>(Gestionenchainements); },
     [] { return static_cast<QDialog*>(Editionenchainement); }, "fiches_techniques", "nom", "Edit4", 0,
     "INSERT INTO fiches_techniques (id,nom) VALUES (1,:texte)",
     "INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES (1,'Gala','',1)"},
    {"MenuItem62", [] { return static_cast<ListeAvecEditeur*>(GestionFichesTechniques); },
     [] { return static_cast<QDialog*>(Editionfichetechnique); }, "fiches_techniques", "nom", "Edit1", 200,
     "INSERT INTO fiches_techniques (id,nom) VALUES (1,:texte)"},
    {"MenuItem35", [] { return static_cast<ListeAvecEditeur*>(Gestionliens); },
     [] { return static_cast<QDialog*>(Editionlien); }, "bookmarks", "url", "Edit2", 255,
     "INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Atelier',:texte,'')"},
    {"MenuItem50", [] { return static_cast<ListeAvecEditeur*>(Gestiontechniques); },
     [] { return static_cast<QDialog*>(Editiontechnique); }, "auteurs", "nom", "Edit6", 0,
     "INSERT INTO auteurs (id,nom) VALUES (1,:texte)",
     "INSERT INTO techniques (id,nom,id_auteur,description) VALUES (1,'Double lift',1,'')"},
};

// Every box of both tables.
QList<const BoiteDEditeur*> toutesLesBoites()
{
    QList<const BoiteDEditeur*> boites;
    for (const BoiteDEditeur& b : kEditeurs)
        boites << &b;
    for (const BoiteDEditeur& b : kAutresBoites)
        boites << &b;
    return boites;
}

// Brings forward the pages of tab controls that hold `w`, so that it can take the focus.
void montrerSaPage(QWidget* w)
{
    for (QWidget* page = w; page; page = page->parentWidget())
        if (auto* pile = qobject_cast<QStackedWidget*>(page->parentWidget()))
            if (auto* onglets = qobject_cast<QTabWidget*>(pile->parentWidget()))
                onglets->setCurrentWidget(page);
}

// The limit of a bare box limited as the editors' boxes are.
constexpr int kLimiteBoite = 20;

// `n` characters, each telling its position, so that a cut shows where it fell.
QString texteDe(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QChar(u'a' + i % 26);
    return t;
}

// Stores `texte` in the box's column of the record of id 1 (and the edited record
// that refers to it, if it is another), opens the edited record's editor from its
// list, hands `geste` the box, then presses "Valider". Returns the value then
// stored in the box's column.
QString ValiderDansLEditeur(const QString& fichier, const BoiteDEditeur& e, const QString& texte,
                            const std::function<void(QLineEdit*)>& geste)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    if (e.fiche) {
        q.Close();
        q.SetSQL(QString::fromUtf8(e.fiche));
        q.ExecSQL();
    }
    q.Close();
    q.SetSQL(QString::fromUtf8(e.enregistrement));
    q.ParamTexte(QStringLiteral(":texte"), texte);
    q.ExecSQL();
    BaseCollection->SQLTransaction1->Commit();
    q.Close();
    ListeAvecEditeur* liste = e.liste();
    QDialog* d = e.editeur();
    DansListe(QString::fromUtf8(e.item), liste, [&] {
        const QStringList ids = Colonne(liste->StringGrid1, 0);
        liste->StringGrid1->SetRow(int(ids.indexOf(QStringLiteral("1"))) + 1);
        DansDialogue(d, [&] {
            geste(Trouver<QLineEdit>(d, QString::fromUtf8(e.boite)));
            Trouver<QPushButton>(d, QStringLiteral("Button1"))->click();
        }, [liste] { liste->BitBtn3->click(); });
    }, Fermeture::Fermer, {d});
    return LireValeur(fichier, QStringLiteral("SELECT %1 FROM %2 WHERE id=1").arg(e.colonne, e.table)).toString();
}

} // namespace

class TestClavier : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

private slots:
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM materiels"), QStringLiteral("DELETE FROM medias"),
                           QStringLiteral("DELETE FROM rangement"), QStringLiteral("DELETE FROM contacts"),
                           QStringLiteral("DELETE FROM routines"), QStringLiteral("DELETE FROM enchainements"),
                           QStringLiteral("DELETE FROM fournisseurs"), QStringLiteral("DELETE FROM techniques"),
                           QStringLiteral("DELETE FROM bookmarks"), QStringLiteral("DELETE FROM auteurs"),
                           QStringLiteral("DELETE FROM fiches_techniques")});
    }

    // ------------------------------------------------------------ purchase value

    void boiteValeurLaisseTabEtEchap_data()
    {
        QTest::addColumn<int>("editeur");
        QTest::addColumn<int>("touche");
        for (int e = 0; e < 2; ++e) {
            const char* nom = e == 0 ? "matériel" : "document";
            QTest::newRow(qPrintable(QStringLiteral("%1, Tab").arg(nom))) << e << int(Qt::Key_Tab);
            QTest::newRow(qPrintable(QStringLiteral("%1, Backtab").arg(nom))) << e << int(Qt::Key_Backtab);
            QTest::newRow(qPrintable(QStringLiteral("%1, Echap").arg(nom))) << e << int(Qt::Key_Escape);
        }
    }
    void boiteValeurLaisseTabEtEchap()
    {
        QFETCH(int, editeur);
        QFETCH(int, touche);
        const EditeurDInventaire e = editeurInventaire(editeur);
        bool ouvert = true;
        QString texte;
        QWidget* focus = nullptr;
        DansEditeur(e, QString(), [&] {
            QLineEdit* boite = boiteValeur(e.editeur);
            e.editeur->Edit1->setText(QStringLiteral("Baguette"));
            enFocus(boite);
            boite->clear();
            // Letters are still kept out; a lone separator is no number.
            QTest::keyClicks(boite, QStringLiteral("x."));
            QCOMPARE(boite->text(), QStringLiteral("."));
            QTest::keyClick(boite, Qt::Key(touche));
            ouvert = e.editeur->isVisible();
            texte = boite->text();
            focus = focusDans(boite);
        });
        if (touche == Qt::Key_Escape) {
            QVERIFY(!ouvert);
        } else {
            QVERIFY(ouvert);
            QVERIFY(focus != boiteValeur(e.editeur));
            QCOMPARE(texte, QStringLiteral("0"));   // left, the box was normalised
        }
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM ") + e.table).toInt(), 0);
    }

    // ------------------------------------------------------------ grids

    void tabQuitteLaGrille_data()
    {
        QTest::addColumn<int>("liste");
        QTest::addColumn<int>("touche");
        for (int i = 0; i < int(std::size(kListes)); ++i) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Tab").arg(kListes[i].item))) << i << int(Qt::Key_Tab);
            QTest::newRow(qPrintable(QStringLiteral("%1 Backtab").arg(kListes[i].item))) << i << int(Qt::Key_Backtab);
        }
    }
    void tabQuitteLaGrille()
    {
        QFETCH(int, liste);
        QFETCH(int, touche);
        const Liste& l = kListes[liste];
        ExecuterPrincipal({QString::fromUtf8(l.remplissage)});
        FenetreListe* f = l.fenetre();
        QWidget* apres = nullptr;
        int lignes = 0;
        DansListe(QString::fromUtf8(l.item), f, [&] {
            GrilleTexte* g = f->StringGrid1;
            lignes = g->RowCount();
            // Away from the first and the last cell, where Qt too lets the focus go.
            g->SetRow(touche == Qt::Key_Tab ? 1 : 2);
            enFocus(g);
            QTest::keyClick(g, Qt::Key(touche));
            apres = focusDans(g);
        });
        QCOMPARE(lignes, 3);
        QVERIFY(apres);
        QVERIFY(apres != f->StringGrid1 && !f->StringGrid1->isAncestorOf(apres));
        QCOMPARE(apres->window(), static_cast<QWidget*>(f));
    }

    // ------------------------------------------------------------ buttons

    // Enter on a focused button presses it; Enter in a box of a window without a
    // default button does nothing.
    void entreePresseLeBoutonActif_data()
    {
        QTest::addColumn<int>("touche");
        QTest::newRow("Entrée") << int(Qt::Key_Return);
        QTest::newRow("Entrée du pavé") << int(Qt::Key_Enter);
    }
    void entreePresseLeBoutonActif()
    {
        QFETCH(int, touche);
        // An assistant: Enter in the name, then on "Valider".
        bool ouvertApresBoite = false, ouvertApresBouton = true;
        DansDialogue(AssistantRangement, [&] {
            QLineEdit* nom = AssistantRangement->Edit1;
            enFocus(nom);
            QTest::keyClicks(nom, QStringLiteral("Malle"));
            QTest::keyClick(nom, Qt::Key(touche));
            ouvertApresBoite = AssistantRangement->isVisible();
            enFocus(AssistantRangement->Button1);
            QTest::keyClick(AssistantRangement->Button1, Qt::Key(touche));
            ouvertApresBouton = AssistantRangement->isVisible();
        }, [] { AssistantRangement->ShowModal(); });
        QVERIFY(ouvertApresBoite);
        QVERIFY(!ouvertApresBouton);
        QCOMPARE(LireValeur(m_fichier, "SELECT nom FROM rangement").toString(), QStringLiteral("Malle"));

        // A list: Enter on the add picture button opens the assistant, then Enter on
        // "Fermer" closes the list.
        bool assistantOuvert = false, listeOuverte = true;
        DansListe(QStringLiteral("MenuItem7"), GestionRangements, [&] {
            auto* ajout = Trouver<QAbstractButton>(GestionRangements, QStringLiteral("BitBtn1"));
            DansProchainDialogue(AssistantRangement, [&] { assistantOuvert = AssistantRangement->isVisible(); });
            enFocus(ajout);
            QTest::keyClick(ajout, Qt::Key(touche));
            auto* fermer = Trouver<QPushButton>(GestionRangements, QStringLiteral("Button1"));
            enFocus(fermer);
            QTest::keyClick(fermer, Qt::Key(touche));
            listeOuverte = GestionRangements->isVisible();
        });
        QVERIFY(assistantOuvert);
        QVERIFY(!listeOuverte);

        // A message dialog: Enter on a button that is not the default presses that one.
        Scenario::Desactiver();
        TMyMessageForm m;
        m.Disposer(QString(), QStringLiteral("x"), dtNone, {mbYes, mbNo}, {QStringLiteral("Oui"), QStringLiteral("Non")},
                   mbNo, -1, -1, nullptr);
        QTimer::singleShot(0, &m, [&] {
            enFocus(m.Boutons[0]);
            QTest::keyClick(m.Boutons[0], Qt::Key(touche));
            if (m.isVisible())
                m.reject();
        });
        const int resultat = m.exec();
        Scenario::Activer();
        QCOMPARE(resultat, int(mrYes));
    }

    // In a prompt, Enter in the typed text still presses the default button.
    void entreeDansLeTexteDUnePromptePresseLeDefaut()
    {
        Scenario::Desactiver();
        QLineEdit* edit = nullptr;
        QFrame* panneau = PanneauSaisie(300, edit);
        TMyMessageForm m;
        m.Disposer(QStringLiteral("Recherche ..."), QStringLiteral("Rechercher :"), dtSearch, {mbCancel, mbOK},
                   {QStringLiteral("Annuler"), QStringLiteral("Rechercher")}, mbOK, -1, -1, panneau);
        QTimer::singleShot(0, &m, [&] {
            enFocus(edit);
            QTest::keyClicks(edit, QStringLiteral("as"));
            QTest::keyClick(edit, Qt::Key_Return);
            if (m.isVisible())
                m.reject();
        });
        const int resultat = m.exec();
        panneau->setParent(nullptr);
        delete panneau;
        Scenario::Activer();
        QCOMPARE(resultat, int(mrOk));
    }

    // ------------------------------------------------------------ record picker

    void selecteurCommenceDansLaRecherche_data()
    {
        QTest::addColumn<bool>("auteur");
        QTest::newRow("affectation") << false;
        QTest::newRow("auteur") << true;
    }
    void selecteurCommenceDansLaRecherche()
    {
        QFETCH(bool, auteur);
        ExecuterPrincipal({QStringLiteral("INSERT INTO rangement (nom,description) VALUES ('Armoire',''),('Coffre','')")});
        SelecteurEnregistrement* s = auteur ? static_cast<SelecteurEnregistrement*>(RechercheSQLAuteur)
                                            : static_cast<SelecteurEnregistrement*>(recherchesql);
        const auto ouvrir = [auteur] {
            const QString tout = QStringLiteral("SELECT id,nom FROM rangement");
            const QString recherche = tout + QStringLiteral(" WHERE nom LIKE :recherche");
            if (auteur)
                RechercheSQLAuteur->SelectionnerAuteur(tout, recherche, QStringLiteral("nom"), 0);
            else
                recherchesql->SelectionnerAffectation(tout, recherche, QStringLiteral("nom"), 0, 0);
        };
        QList<QWidget*> focus;
        for (int fois = 0; fois < 3; ++fois) {
            DansDialogue(s, [&] {
                activer(s);
                focus << focusDans(s);
                // The user leaves from the list by Escape, then by "Sélectionner".
                if (fois == 0) {
                    enFocus(s->StringGrid1);
                    QTest::keyClick(s->StringGrid1, Qt::Key_Escape);
                } else {
                    enFocus(s->Button2);
                    QTest::keyClick(s->Button2, Qt::Key_Space);
                }
            }, ouvrir);
        }
        QCOMPARE(focus, (QList<QWidget*>{s->Edit1, s->Edit1, s->Edit1}));
    }

    // ------------------------------------------------------------ undo

    // What a box held at an earlier showing cannot come back with Ctrl+Z.
    void annulerNeRameneRienDUneAutreFiche_data()
    {
        QTest::addColumn<int>("fenetre");
        QTest::newRow("routine, nom") << 0;
        QTest::newRow("routine, description") << 1;
        QTest::newRow("enchainement, nom") << 2;
        QTest::newRow("assistant rangement, nom") << 3;
        QTest::newRow("sélecteur, recherche") << 4;
    }
    void annulerNeRameneRienDUneAutreFiche()
    {
        QFETCH(int, fenetre);
        QDialog* d = nullptr;
        QWidget* boite = nullptr;
        std::function<void()> ouvrir;
        switch (fenetre) {
        case 0:
        case 1:
            d = editiontour;
            boite = fenetre == 0 ? static_cast<QWidget*>(editiontour->Edit1) : editiontour->Memo1;
            ouvrir = [] {
                editiontour->DefinirModeCreation();
                editiontour->SansNavigation();
                editiontour->ShowModal();
            };
            break;
        case 2:
            d = Editionenchainement;
            boite = Editionenchainement->Edit1;
            ouvrir = [] {
                Editionenchainement->DefinirModeCreation();
                Editionenchainement->ShowModal();
            };
            break;
        case 3:
            d = AssistantRangement;
            boite = AssistantRangement->Edit1;
            ouvrir = [] { AssistantRangement->ShowModal(); };
            break;
        default:
            d = recherchesql;
            boite = recherchesql->Edit1;
            ouvrir = [] {
                recherchesql->SelectionnerAffectation(QStringLiteral("SELECT id,nom FROM rangement"),
                                                      QStringLiteral("SELECT id,nom FROM rangement WHERE nom LIKE :recherche"),
                                                      QStringLiteral("nom"), 0, 0);
            };
        }
        const auto texte = [boite] {
            if (auto* e = qobject_cast<QLineEdit*>(boite))
                return e->text();
            return static_cast<QPlainTextEdit*>(boite)->toPlainText();
        };
        // A first showing where the user types, then leaves ("Valider" in the
        // assistant, which empties its box for the next one).
        DansDialogue(d, [&] {
            enFocus(boite);
            QTest::keyClicks(boite, QStringLiteral("Ancienne"));
            if (fenetre == 3)
                AssistantRangement->Button1->click();
        }, ouvrir, {recherchesql});
        QString avant = QStringLiteral("?"), apres = QStringLiteral("?");
        DansDialogue(d, [&] {
            enFocus(boite);
            avant = texte();
            QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
            apres = texte();
        }, ouvrir, {recherchesql});
        QCOMPARE(avant, QString());
        QCOMPARE(apres, QString());
    }

    // ------------------------------------------------------------ length limits

    // A paste longer than the box allows keeps what fits; typing past the limit
    // still adds nothing.
    void collerCoupeALaLimite_data()
    {
        QTest::addColumn<int>("editeur");
        for (int i = 0; i < int(std::size(kEditeurs)); ++i)
            QTest::newRow(kEditeurs[i].table) << i;
        QTest::newRow("routines") << -1;
        QTest::newRow("enchainements") << -2;
    }
    void collerCoupeALaLimite()
    {
        QFETCH(int, editeur);
        QDialog* d = nullptr;
        QLineEdit* boite = nullptr;
        int limite = 255;
        std::function<void()> ouvrir;
        if (editeur >= 0) {
            const BoiteDEditeur& e = kEditeurs[editeur];
            auto* fe = static_cast<FenetreEdition*>(e.editeur());
            d = fe;
            boite = Trouver<QLineEdit>(d, QString::fromUtf8(e.boite));
            limite = e.limite;
            ouvrir = [fe] {
                fe->DefinirModeCreation();
                fe->SansNavigation();
                fe->ShowModal();
            };
        } else if (editeur == -1) {
            d = editiontour;
            boite = editiontour->Edit1;
            ouvrir = [] {
                editiontour->DefinirModeCreation();
                editiontour->SansNavigation();
                editiontour->ShowModal();
            };
        } else {
            d = Editionenchainement;
            boite = Editionenchainement->Edit1;
            ouvrir = [] {
                Editionenchainement->DefinirModeCreation();
                Editionenchainement->ShowModal();
            };
        }
        const QString long_ = texteDe(limite + 40);
        QString colle, tape, remplace;
        DansDialogue(d, [&] {
            enFocus(boite);
            boite->clear();
            QTest::keyClicks(boite, QStringLiteral("AB"));
            QApplication::clipboard()->setText(long_);
            QTest::keyClick(boite, Qt::Key_V, Qt::ControlModifier);
            colle = boite->text();
            QTest::keyClicks(boite, QStringLiteral("Z"));
            tape = boite->text();
            // Pasted over a selection, the paste takes the selection's room too.
            boite->setSelection(0, 2);
            QApplication::clipboard()->setText(QStringLiteral("xyz"));
            QTest::keyClick(boite, Qt::Key_V, Qt::ControlModifier);
            remplace = boite->text();
        }, ouvrir, {recherchesql});
        QCOMPARE(colle, QStringLiteral("AB") + long_.left(limite - 2));
        QCOMPARE(tape, colle);
        QCOMPARE(remplace, QStringLiteral("xy") + colle.mid(2));
    }

    // A stored text longer than its box's limit is shown whole and saved whole,
    // untouched or partly edited: a key typed at its end or over a selection is
    // refused, and a deletion takes only what it deletes. New text gets no room
    // beyond the limit: a paste over all of it keeps the limit.
    void texteStockePlusLongGardeEntier_data()
    {
        QTest::addColumn<int>("editeur");
        QTest::addColumn<int>("geste");
        const char* const gestes[] = {"intact", "touche à la fin", "touche sur une sélection", "début effacé",
                                      "collé sur tout"};
        for (int i = 0; i < int(std::size(kEditeurs)); ++i)
            for (int g = 0; g < int(std::size(gestes)); ++g)
                QTest::addRow("%s, %s", kEditeurs[i].table, gestes[g]) << i << g;
    }
    void texteStockePlusLongGardeEntier()
    {
        QFETCH(int, editeur);
        QFETCH(int, geste);
        const BoiteDEditeur& e = kEditeurs[editeur];
        const QString long_ = texteDe(e.limite + 30);
        const QString colle = texteDe(e.limite + 70).toUpper();
        const QString attendu = QStringList{long_, long_, long_, long_.mid(5), colle.left(e.limite)}[geste];
        QString montre, apres;
        const QString stocke = ValiderDansLEditeur(m_fichier, e, long_, [&](QLineEdit* boite) {
            montre = boite->text();
            enFocus(boite);
            switch (geste) {
            case 1:
                QTest::keyClick(boite, Qt::Key_End);
                QTest::keyClicks(boite, QStringLiteral("x"));
                break;
            case 2:
                boite->setSelection(0, 3);
                QTest::keyClicks(boite, QStringLiteral("x"));
                break;
            case 3:
                boite->setSelection(0, 5);
                QTest::keyClick(boite, Qt::Key_Delete);
                break;
            case 4:
                boite->selectAll();
                QApplication::clipboard()->setText(colle);
                QTest::keyClick(boite, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            apres = boite->text();
        });
        QCOMPARE(montre, long_);
        QCOMPARE(apres, attendu);
        QCOMPARE(stocke, attendu);
    }

    // A stored text longer than a line box holds by default (32,767 characters; an
    // import stores such a text whole) is shown whole, and "Valider" stores it
    // whole: untouched, or with a key typed at its end, which a limited box
    // refuses. So too in the boxes that show the name of a record chosen
    // elsewhere, or a file.
    void texteStockeTresLongGardeEntier_data()
    {
        QTest::addColumn<int>("boite");
        QTest::addColumn<bool>("touche");
        const QList<const BoiteDEditeur*> boites = toutesLesBoites();
        for (int i = 0; i < boites.size(); ++i) {
            const BoiteDEditeur& b = *boites[i];
            const QByteArray nom = b.editeur()->objectName().toUtf8() + '.' + b.boite + ", " + b.table + '.' + b.colonne;
            QTest::addRow("%s, intact", nom.constData()) << i << false;
            if (b.limite > 0)
                QTest::addRow("%s, touche à la fin", nom.constData()) << i << true;
        }
    }
    void texteStockeTresLongGardeEntier()
    {
        QFETCH(int, boite);
        QFETCH(bool, touche);
        const BoiteDEditeur& b = *toutesLesBoites()[boite];
        const QString long_ = texteDe(40000);
        QString montre, apres;
        const QString stocke = ValiderDansLEditeur(m_fichier, b, long_, [&](QLineEdit* e) {
            montre = e->text();
            if (touche) {
                montrerSaPage(e);
                enFocus(e);
                QTest::keyClick(e, Qt::Key_End);
                QTest::keyClicks(e, QStringLiteral("x"));
            }
            apres = e->text();
        });
        // The lengths first: a failure then says where the text was cut.
        QCOMPARE(stocke.size(), long_.size());
        QCOMPARE(montre.size(), long_.size());
        QCOMPARE(apres.size(), long_.size());
        QVERIFY(stocke == long_);
        QVERIFY(montre == long_);
        QVERIFY(apres == long_);
    }

    // A paste cut to the limit is one edit like any other: Ctrl+Z gives back the
    // text from before it, whole even when it was longer than the limit (also
    // after an earlier edit), redo brings the cut paste back, and "Valider" stores
    // what the box shows.
    void annulerUnCollageCoupe_data()
    {
        QTest::addColumn<int>("editeur");
        QTest::addColumn<bool>("longStocke");
        QTest::addColumn<int>("geste");
        const char* const gestes[] = {"Ctrl+Y", "Ctrl+Maj+Z", "début effacé puis Ctrl+Y"};
        for (int i = 0; i < int(std::size(kEditeurs)); ++i)
            for (bool longStocke : {false, true})
                for (int g = 0; g < int(std::size(gestes)); ++g)
                    QTest::addRow("%s, %s, %s", kEditeurs[i].table, longStocke ? "stocké trop long" : "stocké court",
                                  gestes[g])
                        << i << longStocke << g;
    }
    void annulerUnCollageCoupe()
    {
        QFETCH(int, editeur);
        QFETCH(bool, longStocke);
        QFETCH(int, geste);
        const BoiteDEditeur& e = kEditeurs[editeur];
        const QString stocke = texteDe(longStocke ? e.limite + 30 : 10);
        const QString colle = texteDe(e.limite + 70).toUpper();
        const QString avantCollage = geste == 2 ? stocke.mid(5) : stocke;
        QString charge, colleMontre, annule, refait, annuleEncore;
        const QString valide = ValiderDansLEditeur(m_fichier, e, stocke, [&](QLineEdit* boite) {
            enFocus(boite);
            // Nothing to undo yet: the loaded text stays whole.
            QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
            charge = boite->text();
            if (geste == 2) {
                boite->setSelection(0, 5);
                QTest::keyClick(boite, Qt::Key_Delete);
            }
            QTest::keyClick(boite, Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(colle);
            QTest::keyClick(boite, Qt::Key_V, Qt::ControlModifier);
            colleMontre = boite->text();
            QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
            annule = boite->text();
            if (geste == 1)
                QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClick(boite, Qt::Key_Y, Qt::ControlModifier);
            refait = boite->text();
            QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
            annuleEncore = boite->text();
        });
        QCOMPARE(charge, stocke);
        QCOMPARE(colleMontre, colle.left(e.limite));
        QCOMPARE(annule, avantCollage);
        QCOMPARE(refait, colle.left(e.limite));
        QCOMPARE(annuleEncore, avantCollage);
        QCOMPARE(valide, avantCollage);
    }

    // The other ways of pasting into a limited box, and a paste with no selection
    // after typing, give the same single undo step when the paste is cut.
    void collageCoupeUnSeulPas_data()
    {
        QTest::addColumn<int>("geste");
        QTest::addColumn<QString>("charge");
        const QString court = texteDe(10), long_ = texteDe(kLimiteBoite + 30);
        // Longer than a line box holds by default: the room left by the box's own
        // maximum, the largest int, is no overflow.
        const QString tresLong = texteDe(40000);
        QTest::newRow("Maj+Inser sur tout, court") << 0 << court;
        QTest::newRow("Maj+Inser sur tout, trop long") << 0 << long_;
        QTest::newRow("Maj+Inser sur tout, 40 000 caractères") << 0 << tresLong;
        QTest::newRow("menu Coller sur tout, court") << 1 << court;
        QTest::newRow("menu Coller sur tout, trop long") << 1 << long_;
        QTest::newRow("menu Coller sur tout, 40 000 caractères") << 1 << tresLong;
        QTest::newRow("texte déposé, court") << 2 << court;
        QTest::newRow("Ctrl+V après une frappe") << 3 << QString();
    }
    void collageCoupeUnSeulPas()
    {
        QFETCH(int, geste);
        QFETCH(QString, charge);
        const QString colle = texteDe(kLimiteBoite + 70).toUpper();
        QLineEdit boite;
        LimiterSaisie(&boite, kLimiteBoite);
        boite.setText(charge);
        boite.show();
        enFocus(&boite);
        QApplication::clipboard()->setText(colle);
        QString avant = charge, attendu = colle.left(kLimiteBoite);
        switch (geste) {
        case 0:
            boite.selectAll();
            QTest::keyClick(&boite, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case 1: {
            boite.selectAll();
            QContextMenuEvent clic(QContextMenuEvent::Mouse, boite.rect().center(), boite.mapToGlobal(boite.rect().center()));
            QApplication::sendEvent(&boite, &clic);
            auto* menu = boite.findChild<QMenu*>(QStringLiteral("qt_edit_menu"));
            QVERIFY(menu);
            const QString raccourci = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            QAction* coller = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().endsWith(QLatin1Char('\t') + raccourci))
                    coller = a;
            QVERIFY(coller);
            coller->trigger();
            menu->close();
            break;
        }
        case 2: {
            const QPoint point = boite.rect().center();
            const int p = boite.cursorPositionAt(point);
            attendu = charge.left(p) + colle.left(kLimiteBoite - charge.size()) + charge.mid(p);
            QMimeData donnees;
            donnees.setText(colle);
            // The drag comes in over the box, which takes it, then drops.
            QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&boite, &entree);
            QVERIFY(entree.isAccepted());
            QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&boite, &depot);
            QVERIFY(depot.isAccepted());
            break;
        }
        default:
            avant = QStringLiteral("AB");
            QTest::keyClicks(&boite, avant);
            QTest::keyClick(&boite, Qt::Key_V, Qt::ControlModifier);
            attendu = avant + colle.left(kLimiteBoite - 2);
        }
        QCOMPARE(boite.text(), attendu);
        QTest::keyClick(&boite, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boite.text(), avant);
        QTest::keyClick(&boite, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(boite.text(), attendu);
    }
};

OMBRELIS_TEST_MAIN(TestClavier)
#include "tst_clavier.moc"
