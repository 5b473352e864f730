/*
 * Checks the RTF export of routines at three levels: the escaping of free text, the whole document
 * built from a routine's six text fields, and the export started from the routine editor. One
 * collection is opened in a temporary folder for the suite and closed at its end, and the scripted
 * dialog scenario is activated before each test.
 */
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "dialogs/omdialogs.h"
#include "repertoire/documentroutine.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionroutines.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Soutien;

namespace {
// Expected opening bytes of every exported document, shared by the whole-document check and the
// editor export check.
const QByteArray kDebut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
                          "Arial;}{\\f1\\fnil\\fcharset0 Calibri;}}\r\n\\viewkind4\\uc1 \r\n";
} // namespace

class TestRoutineRTF : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        NouvelleCollectionOuverte(m_dossier.path());
    }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init() { Scenario::Activer(); }

    void echappement_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("accolades et barre") << "{Le chapeau\\magique}" << "\\{Le chapeau\\\\magique\\}";
        // Each character the header's code page holds becomes \' followed by two lowercase hex
        // digits.
        QTest::newRow("lettres du tableau") << "àâçèéêîôùû ÇÉÙ" << "\\'e0\\'e2\\'e7\\'e8\\'e9\\'ea\\'ee\\'f4\\'f9\\'fb \\'c7\\'c9\\'d9";
        QTest::newRow("apostrophe") << "l’as" << "l\\rquote as";
        // È is wrapped in a language switch and back, and the next character decides the
        // delimiter. A letter ends the control word by itself. A digit would extend \lang12's
        // number, so a blank is inserted. A typed blank follows the delimiter blank, so two blanks
        // appear.
        QTest::newRow("È puis lettre") << "Èlan" << "\\lang1036\\'c8\\lang12lan";
        QTest::newRow("È puis chiffre") << "È2" << "\\lang1036\\'c8\\lang12 2";
        QTest::newRow("È puis blanc") << "È x" << "\\lang1036\\'c8\\lang12  x";
        // CR LF becomes CR, \par, LF: RTF gets its paragraph mark and the file keeps its line
        // break.
        QTest::newRow("deux lignes") << "un\r\ndeux" << "un\r\\par\ndeux";
        QTest::newRow("page de code") << "Noël « œ » 20° 5€\u00a0!" << "No\\'ebl \\'ab \\'9c \\'bb 20\\'b0 5\\'80\\'a0!";
        QTest::newRow("hors page de code") << "Ω ♠" << "\\u937? \\u9824?";
        QTest::newRow("hors plan de base") << QString::fromUtf8("\xF0\x9F\x8E\xA9") << "\\u-10180?\\u-8279?";
        // A backslash typed before "lang12" is no control word: no blank is added.
        QTest::newRow("barre tapée") << "\\lang12 3" << "\\\\lang12 3";
    }
    void echappement()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(EchapperRTF(texte), attendu);
    }

    void document_data()
    {
        QTest::addColumn<QString>("createur");
        QTest::addColumn<QByteArray>("ligneCreateur");
        // An empty creator yields no line at all, not an empty one.
        QTest::newRow("avec créateur") << "Rob{ert}" << QByteArray("D'apr\\'e8s Rob\\{ert\\}\r\n");
        QTest::newRow("sans créateur") << "" << QByteArray();
    }
    void document()
    {
        QFETCH(QString, createur);
        QFETCH(QByteArray, ligneCreateur);
        // The delimiter rule from escaping shows here too. \b0 2 needs a blank before the digit,
        // and \b0ligne needs none before the letter. The preparation's leading blank doubles, and
        // the empty execution leaves \b0 right before \par. An LF inside the remarks becomes \par
        // then LF, with no CR.
        const QByteArray attendu =
            kDebut + "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\fs32\\lang12 Caf\\'e9 \\{\\\\\\}\\par\r\n\\b0\\i\\fs20 \r\n"
            + ligneCreateur
            + "\\par\r\n\\i0\\par\r\n\r\n\\pard\\sa200\\sl276\\slmult1\\par\r\n"
              "\\b\\fs24 Effet :\\par\r\n\\b0 2 foulards\\par\r\n\\par\r\n"
              "\\b\\fs24 Pr\\'e9paration :\\par\r\n\\b0  Un blanc devant\\par\r\n\\par\r\n"
              "\\b\\fs24 Execution :\\par\r\n\\b0\\par\r\n\\par\r\n"
              "\\b\\fs24 Remarques :\\par\r\n\\b0ligne 1\\par\nligne 2\\par\r\n\\par\r\n}\r\n \r\n";
        // Fields in order: name, creator, effect, preparation, execution, remarks.
        QCOMPARE(DocumentRoutineRTF({QStringLiteral("Café {\\}"), createur, QStringLiteral("2 foulards"),
                                     QStringLiteral(" Un blanc devant"), QString(), QStringLiteral("ligne 1\nligne 2")}),
                 attendu);
    }

    // From the routine editor: what the window shows, unsaved edits included,
    // in a read-only showing too; a failed write is an error with no note.
    void depuisLEditeur()
    {
        ExecuterPrincipal({QStringLiteral("DELETE FROM routines"),
                           QStringLiteral("INSERT INTO routines (id,nom,description,preparation,modus,remarques) VALUES "
                                          "(7,'Anneaux','Effet stocké','','','')")});
        const QString rtf = QDir(m_dossier.path()).filePath(QStringLiteral("anneaux.rtf"));
        // A path inside a folder that does not exist, so the first write must fail.
        const QString manquant = QDir(m_dossier.path()).filePath(QStringLiteral("absent/a.rtf"));
        QString erreur, note;
        editiontour->DefinirModeConsultation();
        editiontour->SansNavigation();
        editiontour->IdRoutine = 7;
        // Runs once the editor is shown. The memo is changed without saving, then two exports are
        // made, each taking the next scripted path.
        DansProchainDialogue(editiontour, [&] {
            editiontour->Memo1->setPlainText(QStringLiteral("Vu à l'écran"));
            Scenario::CheminSuivant(manquant);
            editiontour->Button3->click();
            erreur = DernierDialogue().caption + u'|' + DernierDialogue().texte;
            Scenario::CheminSuivant(rtf);
            editiontour->Button3->click();
            note = DernierDialogue().texte;
        });
        editiontour->ShowModal();
        // The failed write shows an error captioned Erreur ! that names the path, and creates no
        // file.
        QVERIFY(erreur.startsWith(QStringLiteral("Erreur !|")));
        QVERIFY(erreur.contains(manquant));
        QCOMPARE(note, QStringLiteral("Export du fichier effectué"));
        QVERIFY(!QFile::exists(manquant));
        const QByteArray octets = LireOctets(rtf);
        // The file carries the stored title and the memo's unsaved text, and no creator line since
        // the routine has none.
        QVERIFY(octets.startsWith(kDebut + "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\fs32\\lang12 Anneaux\\par\r\n"));
        QVERIFY(octets.contains("\\b0Vu \\'e0 l'\\'e9cran\\par\r\n"));
        QVERIFY(!octets.contains("D'apr"));
    }
};

OMBRELIS_TEST_MAIN(TestRoutineRTF)
#include "tst_routinertf.moc"
