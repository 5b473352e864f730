// Long texts without a blank, of 1 and 3 MB, beside texts of the same size made of
// words: opening the equipment editor on a record whose description is that text,
// the equipment CSV import of a line whose name is that text (its log line
// included), and the XML import of a record whose name is that text. Each is
// timed until the window is painted; the ratio is the text without blanks over
// the text of words (1 means a text without blanks costs no more than any other).
//   ombrelis_bench_textes [REPETITIONS]
// A small collection is generated for the run in a temporary folder.
#include "mesures.h"
#include "programme.h"

#include "common/basedonnees.h"
#include "common/scenario.h"
#include "exchange/unit_import.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_importcsvmateriel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

QString Texte(qsizetype taille, bool avecBlancs)
{
    if (!avecBlancs)
        return QString(taille, u'x');
    return QStringLiteral("abracadabra ").repeated(taille / 12 + 1).left(taille);
}

bool Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

void Executer(const QString& sql, const QString& texte = {})
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    q.SetSQL(sql);
    if (!texte.isNull())
        q.ParamTexte(QStringLiteral(":t"), texte);
    q.ExecSQL();
    q.Close();
    BaseCollection->SQLTransaction1->Commit();
}

double Editeur(qint64 id, const QString& texte)
{
    Executer(QStringLiteral("UPDATE materiels SET description=:t WHERE id=%1").arg(id), texte);
    return Banc::Chrono([&] {
        Editionmateriel->DefinirModeEdition();
        Editionmateriel->DefinirIdFiche(id);
        QTimer::singleShot(0, Editionmateriel, [] {
            Editionmateriel->repaint();
            Editionmateriel->Button2->click();
        });
        Editionmateriel->ShowModal();
    });
}

double Csv(const QString& dossier, const QString& texte)
{
    const QString fichier = dossier + QStringLiteral("/long.csv");
    Ecrire(fichier, (texte + QStringLiteral(";haut\r\n")).toUtf8());
    Scenario::CheminSuivant(fichier);
    ImportCSVMateriel->Button1->click();
    const double t = Banc::Chrono([] {
        ImportCSVMateriel->Button3->click();
        ImportCSVMateriel->repaint();
    });
    Executer(QStringLiteral("DELETE FROM materiels WHERE designation='haut'"));
    return t;
}

double Xml(const QString& dossier, const QString& texte)
{
    const QString fichier = dossier + QStringLiteral("/long.xml");
    Ecrire(fichier, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ombrelis version=\"2.0.0\">\r\n<materiels><materiel>"
                    "<nom>" + texte.toUtf8() + "</nom><designation>haut</designation></materiel></materiels>\r\n"
                    "</ombrelis>\r\n");
    Scenario::CheminSuivant(fichier);
    Import->Button3->click();
    const double t = Banc::Chrono([] {
        Import->Button2->click();
        Import->repaint();
    });
    Import->Memo1->clear();
    Executer(QStringLiteral("DELETE FROM materiels WHERE designation='haut'"));
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    QApplication app(argc, argv);
    const int repetitions = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    QTemporaryDir dossier;
    const QString collection = dossier.filePath(QStringLiteral("textes.omb"));
    if (QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/ombrelis_generer"),
                          {collection, QStringLiteral("100")}) != 0) {
        std::fprintf(stderr, "génération impossible\n");
        return 0;
    }
    Banc::DemarrerSur(collection);
    Scenario::Activer();
    const qint64 id = Banc::Entier(QStringLiteral("SELECT MIN(id) FROM materiels"));
    ImportCSVMateriel->show();
    Import->show();

    std::printf("Textes longs (médianes de %d passages alternés ; rapport = sans blanc / avec des mots)\n", repetitions);
    for (const int mo : {1, 3}) {
        const qsizetype taille = qsizetype(mo) * 1000 * 1000;
        const QString sans = Texte(taille, false);
        const QString mots = Texte(taille, true);
        const auto mesurer = [&](const char* nom, const std::function<double(const QString&)>& f) {
            const std::vector<double> m = Banc::Alterner(repetitions, {[&] { return f(sans); }, [&] { return f(mots); }});
            std::printf("%d Mo  %-32s sans blanc %9.1f ms | avec des mots %9.1f ms | rapport %5.2f\n", mo, nom, m[0],
                        m[1], m[0] / std::max(m[1], 0.001));
            std::fflush(stdout);
        };
        mesurer("ouverture de l'éditeur de matériel", [&](const QString& t) { return Editeur(id, t); });
        mesurer("import CSV (nom, journal)", [&](const QString& t) { return Csv(dossier.path(), t); });
        mesurer("import XML (nom, journal)", [&](const QString& t) { return Xml(dossier.path(), t); });
    }
    return 0;
}
