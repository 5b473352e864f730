// The multi-line boxes of every editor give back what the user sees: a box left
// alone gives back its stored text byte for byte, an edited one every character as
// typed, its line breaks in the form the stored text used.
#include "support/editeursinventaire.h"
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "common/grille.h"
#include "common/textememo.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "reference/unit_editfournisseur.h"
#include "reference/unit_editioncontact.h"
#include "reference/unit_editionlien.h"
#include "reference/unit_editiontechnique.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestiontechniques.h"
#include "reference/unit_recherchesql.h"
#include "reference/unit_recherchesqlauteur.h"
#include "repertoire/unit_editionfichetechnique.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionfichestechniques.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {

// Path of the collection file opened in initTestCase; every SQL read in this file goes to it, so
// each check sees what the editor stored in the database rather than what a box shows.
QString fichier() { return BaseCollection->FichierCollection; }

// `texte` as an SQL literal (the script runs statements, not bound values).
QString Litteral(const QString& texte)
{
    // Works on a copy because replace() changes its string in place and texte is const. Each quote
    // is doubled and the whole is wrapped in quotes: l'an becomes 'l''an'.
    QString t = texte;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// One stored text in every box of one editor.
struct Editeur {
    QStringList semis;                      // statements storing `%1` (a literal) in every box
    // Opens the editor on the seeded record and presses its validating button without touching any
    // box.
    std::function<void()> validerSansToucher;
    QStringList lectures;                   // SELECTs of each box's column after "Valider"
};

// Any name that matches none of the tests below falls through to the "lien web" case, so a
// misspelt editor name in the data table silently tests bookmarks instead.
Editeur EditeurNomme(const QString& nom)
{
    if (nom == QLatin1String("routine"))
        return {{QStringLiteral("DELETE FROM routines"),
                 QStringLiteral("INSERT INTO routines (id,nom,description,preparation,modus,remarques) VALUES "
                                "(1,'Anneaux',%1,%1,%1,%1)")},
                [] {
                    // The routine editor is shown directly rather than from a list, so its mode
                    // and IdRoutine must be set before ShowModal runs. DansDialogue is given the
                    // other windows it is allowed to touch.
                    editiontour->DefinirModeEdition();
                    editiontour->IdRoutine = 1;
                    editiontour->SansNavigation();
                    DansDialogue(editiontour, [] { editiontour->Button1->click(); }, [] { editiontour->ShowModal(); },
                                 {recherchesql, editioncontact, Editionmedia, Editionmateriel});
                },
                {QStringLiteral("SELECT description FROM routines WHERE id=1"),
                 QStringLiteral("SELECT preparation FROM routines WHERE id=1"),
                 QStringLiteral("SELECT modus FROM routines WHERE id=1"),
                 QStringLiteral("SELECT remarques FROM routines WHERE id=1")}};
    if (nom == QLatin1String("fiche technique"))
        // Two cues: the user goes to the second and back, which saves each cue shown.
        return {{QStringLiteral("DELETE FROM cues"), QStringLiteral("DELETE FROM musiques"),
                 QStringLiteral("DELETE FROM fiches_techniques"),
                 QStringLiteral("INSERT INTO fiches_techniques (id,nom,remarques,contraintes,temps_installation,"
                                "temps_desinstallation,duree_numero,type_numero,demarrage) VALUES "
                                "(5,'Chapeau',%1,%1,'00:15:00','00:10:30','00:07:45',2,'Rideau')"),
                 QStringLiteral("INSERT INTO cues (id,titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) VALUES "
                                "(51,'un',NULL,%1,%1,%1,5,1),(52,'deux',NULL,%1,%1,%1,5,2)")},
                [] {
                    // Row 1 of the grid is chosen before BitBtn3 opens the editor. Inside the
                    // editor, the three clicks come in a fixed order, and Button1 comes last.
                    DansListe(QStringLiteral("MenuItem62"), GestionFichesTechniques, [] {
                        GestionFichesTechniques->StringGrid1->SetRow(1);
                        DansDialogue(Editionfichetechnique, [] {
                            Editionfichetechnique->Button5->click();
                            Editionfichetechnique->Button4->click();
                            Editionfichetechnique->Button1->click();
                        }, [] { GestionFichesTechniques->BitBtn3->click(); });
                    }, Fermeture::Fermer, {Editionfichetechnique});
                },
                {QStringLiteral("SELECT remarques FROM fiches_techniques WHERE id=5"),
                 QStringLiteral("SELECT contraintes FROM fiches_techniques WHERE id=5"),
                 QStringLiteral("SELECT repere FROM cues WHERE id=51"), QStringLiteral("SELECT lumiere FROM cues WHERE id=51"),
                 QStringLiteral("SELECT son FROM cues WHERE id=51"), QStringLiteral("SELECT repere FROM cues WHERE id=52"),
                 QStringLiteral("SELECT lumiere FROM cues WHERE id=52"), QStringLiteral("SELECT son FROM cues WHERE id=52")}};
    // A single box, description. The record is reached by its name, Zèbre, inside the inventory
    // list.
    if (nom == QLatin1String("matériel"))
        return {{QStringLiteral("DELETE FROM materiels"),
                 QStringLiteral("INSERT INTO materiels (id,nom,description) VALUES (1,'Zèbre',%1)")},
                [] {
                    DansEditeur({QStringLiteral("MenuItem9"), Inventairemateriel, Editionmateriel,
                                 {recherchesql, editfournisseur, editioncontact}, QStringLiteral("materiels"), QString()},
                                QStringLiteral("Zèbre"), [] { Editionmateriel->Button1->click(); });
                },
                {QStringLiteral("SELECT description FROM materiels WHERE id=1")}};
    // Three boxes, all seeded with the same literal.
    if (nom == QLatin1String("documentation"))
        return {{QStringLiteral("DELETE FROM medias"),
                 QStringLiteral("INSERT INTO medias (id,nom,description,contenu,commentaire) VALUES (1,'Livre',%1,%1,%1)")},
                [] {
                    DansEditeur({QStringLiteral("MenuItem14"), Inventairemedias, Editionmedia, {recherchesql},
                                 QStringLiteral("medias"), QString()},
                                QStringLiteral("Livre"), [] { Editionmedia->Button1->click(); });
                },
                {QStringLiteral("SELECT description FROM medias WHERE id=1"),
                 QStringLiteral("SELECT contenu FROM medias WHERE id=1"),
                 QStringLiteral("SELECT commentaire FROM medias WHERE id=1")}};
    // The author search window is allowed both while the list is open and while the editor is
    // open.
    if (nom == QLatin1String("technique"))
        return {{QStringLiteral("DELETE FROM techniques"),
                 QStringLiteral("INSERT INTO techniques (id,nom,description) VALUES (1,'Forçage',%1)")},
                [] {
                    DansListe(QStringLiteral("MenuItem50"), Gestiontechniques, [] {
                        Gestiontechniques->StringGrid1->SetRow(1);
                        DansDialogue(Editiontechnique, [] { Editiontechnique->Button1->click(); },
                                     [] { Gestiontechniques->BitBtn3->click(); }, {RechercheSQLAuteur});
                    }, Fermeture::Fermer, {RechercheSQLAuteur, Editiontechnique});
                },
                {QStringLiteral("SELECT description FROM techniques WHERE id=1")}};
    // "lien web"
    return {{QStringLiteral("DELETE FROM bookmarks"),
             QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (1,'Alpha','http://a.fr',%1)")},
            [] {
                DansListe(QStringLiteral("MenuItem35"), Gestionliens, [] {
                    Gestionliens->StringGrid1->SetRow(1);
                    DansDialogue(Editionlien, [] { Editionlien->Button1->click(); },
                                 [] { Gestionliens->BitBtn3->click(); });
                }, Fermeture::Fermer, {Editionlien});
            },
            {QStringLiteral("SELECT description FROM bookmarks WHERE id=1")}};
}

} // namespace

// Every test works in one collection, created in the temporary folder by initTestCase and closed
// by cleanupTestCase.
class TestTextesMemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase() { NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    // Runs before every test function, so each one starts with Scenario activated.
    void init() { Scenario::Activer(); }

    // 6 editors times 5 texts gives 30 rows. Each text holds one character that a round trip
    // through a box could change: a non-breaking space, U+2028, CR LF, a lone CR, or all of these
    // together, ending in "\n\r\n".
    void intactApresValider_data()
    {
        QTest::addColumn<QString>("editeur");
        QTest::addColumn<QString>("stocke");
        const QList<std::pair<const char*, QString>> textes = {
            {"espace insécable", QStringLiteral("Prix\u00a0: 5\u00a0€ !")},
            {"séparateur de ligne", QStringLiteral("un\u2028deux")},
            {"CR LF", QStringLiteral("ligne 1\r\nligne 2\r\n")},
            {"CR seul", QStringLiteral("avant\rapres")},
            {"tout ensemble", QStringLiteral("«\u00a0Hop\u00a0»\r\nun\u2028deux\rtrois\n\r\n")},
        };
        for (const char* editeur :
             {"routine", "fiche technique", "matériel", "documentation", "technique", "lien web"})
            for (const auto& [nom, texte] : textes)
                QTest::addRow("%s, %s", editeur, nom) << QString::fromUtf8(editeur) << texte;
    }
    void intactApresValider()
    {
        QFETCH(QString, editeur);
        QFETCH(QString, stocke);
        const Editeur e = EditeurNomme(editeur);
        QStringList semis;
        for (const QString& s : e.semis)
            semis << (s.contains(QLatin1String("%1")) ? s.arg(Litteral(stocke)) : s);
        ExecuterPrincipal(semis);
        for (const QString& sql : e.lectures)
            QCOMPARE(LireValeur(fichier(), sql).toString(), stocke);   // the fixture itself

        e.validerSansToucher();

        // No dialog may appear. If one does, its text becomes the failure message.
        QVERIFY2(Scenario::Dialogues().isEmpty(), qPrintable(Scenario::Dialogues().value(0).texte));
        for (const QString& sql : e.lectures)
            QCOMPARE(LireValeur(fichier(), sql).toString(), stocke);
    }

    // Typed text keeps each character; a new line takes the form the stored text
    // used. What is stored is also what the RTF shows (a non-breaking space as the
    // code page's escape).
    void saisieGardeeEtDocumentRTF_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QByteArray>("dansRTF");
        // The stored text uses CR LF, so the new line typed at the end also comes out as CR LF.
        QTest::newRow("CR LF") << QStringLiteral("Effet\r\nfin") << QStringLiteral("Effet\r\nfin\r\n5\u00a0€\u00a0!")
                               << QByteArray("\\b0Effet\r\\par\nfin\r\\par\n5\\'a0\\'80\\'a0!\\par\r\n");
        QTest::newRow("LF") << QStringLiteral("Effet\nfin") << QStringLiteral("Effet\nfin\n5\u00a0€\u00a0!")
                            << QByteArray("\\b0Effet\\par\nfin\\par\n5\\'a0\\'80\\'a0!\\par\r\n");
        // A null stored text holds no CR LF, so the typed Return is stored as a bare LF.
        QTest::newRow("vide") << QString() << QStringLiteral("\n5\u00a0€\u00a0!")
                              << QByteArray("\\b0\\par\n5\\'a0\\'80\\'a0!\\par\r\n");
        QTest::newRow("séparateur gardé, CR seul") << QStringLiteral("un\u2028deux\rfin")
                                                   << QStringLiteral("un\u2028deux\nfin\n5\u00a0€\u00a0!")
                                                   << QByteArray("\\b0un\\u8232?deux\\par\nfin\\par\n5\\'a0\\'80\\'a0!\\par\r\n");
    }
    void saisieGardeeEtDocumentRTF()
    {
        QFETCH(QString, stocke);
        QFETCH(QString, attendu);
        QFETCH(QByteArray, dansRTF);
        ExecuterPrincipal({QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("INSERT INTO routines (id,nom,description,preparation,modus,remarques) VALUES "
                                          "(1,'Anneaux',%1,'','','')")
                               .arg(Litteral(stocke))});
        // The file is deleted first, so an RTF left by the previous row cannot pass the check at
        // the end.
        const QString rtf = QDir(m_dossier.path()).filePath(QStringLiteral("routine.rtf"));
        QFile::remove(rtf);
        editiontour->DefinirModeEdition();
        editiontour->IdRoutine = 1;
        editiontour->SansNavigation();
        DansDialogue(editiontour, [&] {
            QPlainTextEdit* m = editiontour->Memo1;
            m->setFocus();
            // The cursor goes to the end, so the Return and the typed text are appended after the
            // stored text.
            m->moveCursor(QTextCursor::End);
            QTest::keyClick(m, Qt::Key_Return);
            Taper(m, QStringLiteral("5\u00a0€\u00a0!"));
            // Set just before Button3, which writes the RTF checked below, so that write goes to
            // rtf. Button1 then validates the routine.
            Scenario::CheminSuivant(rtf);
            editiontour->Button3->click();
            editiontour->Button1->click();
        }, [] { editiontour->ShowModal(); }, {recherchesql, editioncontact, Editionmedia, Editionmateriel});
        // The stored column must equal the typed result exactly, including the form of its line
        // breaks.
        QCOMPARE(LireValeur(fichier(), QStringLiteral("SELECT description FROM routines WHERE id=1")).toString(), attendu);
        const QByteArray octets = LireOctets(rtf);
        // The body must directly follow the bold "Effet :" heading. On failure, the whole file is
        // printed.
        QVERIFY2(octets.contains("\\b\\fs24 Effet :\\par\r\n" + dansRTF), octets.constData());
    }

    // The shared reader on its own: a box never loaded, one emptied, one whose
    // edit was undone back to the stored text.
    void lecteurPartage()
    {
        QPlainTextEdit m;
        m.setPlainText(QStringLiteral("a\u00a0b\u2028c"));   // shown by code, never loaded as stored
        QCOMPARE(TexteMemo(&m), QStringLiteral("a\u00a0b\u2028c"));
        // Loading CR LF and then emptying the box leaves no stored text behind. TexteMemo then
        // returns an empty string that is not null.
        ChargerMemo(&m, QStringLiteral("x\r\ny"));
        ViderMemo(&m);
        QVERIFY(!TexteMemo(&m).isNull());
        QCOMPARE(TexteMemo(&m), QString());
        Taper(&m, QStringLiteral("1"));
        QTest::keyClick(&m, Qt::Key_Return);
        Taper(&m, QStringLiteral("2"));
        QCOMPARE(TexteMemo(&m), QStringLiteral("1\n2"));   // the emptied box's stored text held no CR LF

        // The stored text mixes CR LF with a lone CR. Once it is edited, every break comes out as
        // CR LF, so b\rc becomes b\r\nc.
        ChargerMemo(&m, QStringLiteral("a\r\nb\rc"));
        m.moveCursor(QTextCursor::End);
        Taper(&m, QStringLiteral("d"));
        QCOMPARE(TexteMemo(&m), QStringLiteral("a\r\nb\r\ncd"));
        QTest::keyClick(&m, Qt::Key_Backspace);
        QCOMPARE(TexteMemo(&m), QStringLiteral("a\r\nb\rc"));   // shown as stored again: the stored bytes
    }
};

OMBRELIS_TEST_MAIN(TestTextesMemo)
#include "tst_textesmemo.moc"
