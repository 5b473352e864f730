// The program started under a file-size limit (ulimit -f, a container's setting):
// a write past it must fail with the system's reason, shown to the user, instead
// of the system ending the program. The program runs in a child process started
// with the limit and with the system's default handling of the signal, as a shell
// starts it; the child is this test program again, which runs the program's own
// start-up and then one document write and one collection write.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "collection/basecollection.h"
#include "common/outils.h"
#include "common/scenario.h"
#include "repertoire/unit_editiontour.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace Soutien;

namespace {

// Set in the child: the collection and the document it works on, as "collection|document".
const char* const kEnfant = "OMBRELIS_TEST_SOUS_LIMITE";
const QByteArray kRapport = "RAPPORT ";
const QByteArray kDocumentPrecedent = "{\\rtf1 le document d'avant}\r\n";
const qint64 kIdRoutine = 7;

// The dialogs recorded from `depuis` on, each as "caption|text".
QJsonArray dialoguesDepuis(qsizetype depuis)
{
    QJsonArray a;
    const QList<Scenario::AppelDialogue>& d = Scenario::Dialogues();
    for (qsizetype i = depuis; i < d.size(); ++i)
        a.append(d[i].caption + u'|' + d[i].texte);
    return a;
}

} // namespace

// What the child does, as the user would: opens the collection, exports a routine
// whose text has grown past the limit, then saves it; the editor is left without
// saving and the collection closed. It reports each write's messages to its parent.
class EnfantSousLimite : public QObject {
    Q_OBJECT

private slots:
    void ecrituresAuDelaDeLaLimite()
    {
        const QStringList chemins = qEnvironmentVariable(kEnfant).split(u'|');
        QCOMPARE(chemins.size(), 2);
        const QString collection = chemins[0], document = chemins[1];
        QJsonObject rapport;

        Scenario::CheminSuivant(collection);
        Declencher(QStringLiteral("MenuItem3"));
        QCOMPARE(BaseCollection->FichierCollection, collection);

        // Lines, as a long text is typed; more than the limit, both in the document
        // and in the collection.
        QString texte;
        while (texte.size() < 3 * QFileInfo(collection).size())
            texte += QStringLiteral("Le foulard passe dans la main gauche.\n");
        bool editeurOuvert = false;
        editiontour->DefinirModeEdition();
        editiontour->IdRoutine = kIdRoutine;
        editiontour->SansNavigation();
        DansDialogue(editiontour, [&] {
            editiontour->Memo1->setPlainText(texte);
            qsizetype depuis = Scenario::Dialogues().size();
            Scenario::CheminSuivant(document);
            editiontour->Button3->click();
            rapport[QStringLiteral("document")] = dialoguesDepuis(depuis);

            depuis = Scenario::Dialogues().size();
            editiontour->Button1->click();
            rapport[QStringLiteral("collection")] = dialoguesDepuis(depuis);
            editeurOuvert = editiontour->isVisible();
        }, [] { editiontour->ShowModal(); });
        rapport[QStringLiteral("editeurOuvert")] = editeurOuvert;

        const qsizetype depuis = Scenario::Dialogues().size();
        Declencher(QStringLiteral("MenuItem38"));
        rapport[QStringLiteral("fermeture")] = dialoguesDepuis(depuis);
        rapport[QStringLiteral("fermee")] = BaseCollection->FichierCollection.isEmpty();

        // A program started from this one (as the desktop starts one to open a
        // linked file) gets the system's usual handling of the signal back.
        QProcess programme;
        programme.start(QStringLiteral("grep"), {QStringLiteral("^SigIgn:"), QStringLiteral("/proc/self/status")});
        QVERIFY(programme.waitForFinished());
        const QByteArray ignores = programme.readAllStandardOutput().mid(7).trimmed();
        bool lu = false;
        const qulonglong masque = ignores.toULongLong(&lu, 16);
        QVERIFY2(lu, ignores.constData());
        rapport[QStringLiteral("ignoreDansUnProgrammeLance")] = (masque & (1ULL << (SIGXFSZ - 1))) != 0;

        QTextStream(stdout) << kRapport << QJsonDocument(rapport).toJson(QJsonDocument::Compact) << Qt::endl;
    }
};

class TestLimiteTaille : public QObject {
    Q_OBJECT

private slots:
    // Each write past the limit is refused with the system's reason after the
    // message the user always had; the program goes on, the document keeps its
    // previous content and the collection its previous record, undamaged. Under a
    // limit below the collection's size, the optimisations of the opening and the
    // closing fail too, silently as every failed optimisation.
    void ecrituresRefuseesProgrammeVivant_data()
    {
        QTest::addColumn<bool>("sousLaCollection");
        QTest::newRow("limite au-dessus de la collection") << false;
        QTest::newRow("limite sous la taille de la collection") << true;
    }
    void ecrituresRefuseesProgrammeVivant()
    {
        QFETCH(bool, sousLaCollection);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString collection = NouvelleCollectionOuverte(dossier.path());
        ExecuterPrincipal({QStringLiteral("INSERT INTO routines (id,nom,description,preparation,modus,remarques) "
                                          "VALUES (%1,'Foulard','Effet d''avant','','','')")
                               .arg(kIdRoutine)});
        FermerCollectionOuverte();
        const QString document = QDir(dossier.path()).filePath(QStringLiteral("foulard.rtf"));
        QFile precedent(document);
        QVERIFY(precedent.open(QIODevice::WriteOnly));
        QCOMPARE(precedent.write(kDocumentPrecedent), qint64(kDocumentPrecedent.size()));
        precedent.close();

        // Room for the collection as it is, its optimisations and its journals, not
        // for the long text; or room for half the collection.
        const qint64 taille = QFileInfo(collection).size();
        const qint64 limite = sousLaCollection ? taille / 2 : taille + 64 * 1024;
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kEnfant), collection + u'|' + document);
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        enfant.setChildProcessModifier([limite] {
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = rlim_t(limite);
            ::setrlimit(RLIMIT_FSIZE, &r);
            // As a shell starts a program: the signal's default action, whatever this
            // test program does with it.
            std::signal(SIGXFSZ, SIG_DFL);
        });
        enfant.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(enfant.waitForStarted());
        QVERIFY(enfant.waitForFinished(240000));
        const QByteArray sortie = enfant.readAllStandardOutput();
        QVERIFY2(enfant.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("programme arrêté par le signal %1").arg(enfant.exitCode())));
        QVERIFY2(enfant.exitCode() == 0, sortie.constData());

        QJsonObject rapport;
        for (const QByteArray& ligne : sortie.split('\n'))
            if (ligne.startsWith(kRapport))
                rapport = QJsonDocument::fromJson(ligne.mid(kRapport.size())).object();
        QVERIFY2(!rapport.isEmpty(), sortie.constData());

        const QString raison = TexteSysteme(EFBIG);
        QCOMPARE(rapport[QStringLiteral("document")].toArray(),
                 QJsonArray{QStringLiteral("Erreur !|Impossible d'écrire le fichier ") + document + QStringLiteral(" : ")
                            + raison});
        QCOMPARE(rapport[QStringLiteral("collection")].toArray(),
                 QJsonArray{QStringLiteral("Ombrelis|disk I/O error : ") + raison});
        QVERIFY(rapport[QStringLiteral("editeurOuvert")].toBool());
        QCOMPARE(rapport[QStringLiteral("fermeture")].toArray(), QJsonArray());
        QVERIFY(rapport[QStringLiteral("fermee")].toBool());
        QVERIFY(!rapport[QStringLiteral("ignoreDansUnProgrammeLance")].toBool());

        QCOMPARE(LireOctets(document), kDocumentPrecedent);
        // Below the collection's size the engine cannot even put back the pages past
        // the limit: it leaves its journal, which the next one to open the file plays
        // back, as the program's next run does.
        QCOMPARE(LireValeur(collection, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(Lire(collection, QStringLiteral("SELECT id, nom, description FROM routines")),
                 (QList<QVariantList>{{kIdRoutine, QStringLiteral("Foulard"), QStringLiteral("Effet d'avant")}}));
        QCOMPARE(QFileInfo(collection).size(), taille);
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QFileInfo(collection).fileName(), QStringLiteral("foulard.rtf")}));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Ombrelis"));
    Application app(argc, argv);
    Soutien::DemarrerProgramme();
    if (qEnvironmentVariableIsSet(kEnfant)) {
        EnfantSousLimite enfant;
        return QTest::qExec(&enfant, 1, argv);
    }
    TestLimiteTaille tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_limitetaille.moc"
