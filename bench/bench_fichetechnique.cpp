// A technical sheet of 50 cues, each with its own photo, printed to PDF through
// the program's own export, beside what decoding and scaling those 50 pictures
// to their box costs alone (the work the export cannot avoid). Medians of
// interleaved runs; the ratio is printed.
//   ombrelis_bench_fichetechnique [REPETITIONS]
#include "collectionvide.h"
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "collection/unit_ouverture.h"
#include "common/basedonnees.h"
#include "common/rapportpdf.h"
#include "common/scenario.h"
#include "repertoire/fichetechniquepdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Each of the 50 cues gets its own photo, so the export has 50 distinct pictures to decode and
// scale; the count is also printed in the report.
constexpr int kCues = 50;

// A photo-like picture: gradients, shapes and grain, JPEG as a camera writes it.
QByteArray photo(int graine)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    // The seed follows from `graine`, so every cue's picture differs but is the same from run to
    // run: for `graine` 1 the seed is 7920, and it is never 0.
    QRandomGenerator g(quint32(graine) * 7919u + 1u);
    QPainter p(&image);
    QLinearGradient fond(0, 0, 1024, 768);
    fond.setColorAt(0, QColor::fromHsv(int(g.bounded(360)), 120, 200));
    fond.setColorAt(1, QColor::fromHsv(int(g.bounded(360)), 200, 80));
    p.fillRect(image.rect(), fond);
    // Forty translucent ellipses (alpha 160) with radii between 40 and 199 pixels break up the
    // gradient.
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(int(g.bounded(360)), 180, 220, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(g.bounded(1024), g.bounded(768)), g.bounded(40, 200), g.bounded(40, 200));
    }
    p.end();
    // Grain: one offset `d` in [-12, 11] is added to all three channels of each pixel, clamped to
    // 0..255 (red 250 with `d` 11 gives 255), so the JPEG holds fine detail rather than smooth
    // areas.
    for (int y = 0; y < 768; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 1024; ++x) {
            const int d = int(g.bounded(24)) - 12;
            const QRgb c = ligne[x];
            ligne[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                            std::clamp(qBlue(c) + d, 0, 255));
        }
    }
    // The picture is encoded at quality 85 into memory, so its bytes can be bound straight into
    // the `visuel` blob.
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPG", 85);
    return octets;
}

} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    // At least 5 runs are made: an argument below 5, or one that `atoi` reads as 0, gives 5.
    const int repetitions = std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 2;
    const QString fichier = dossier.filePath(QStringLiteral("fiche.omb"));
    const QString pdf = dossier.filePath(QStringLiteral("fiche.pdf"));

    // Answers the success note instead of showing it.
    Scenario::Activer();
    CreerFenetres();
    {
        // This block writes, commits and closes the file through its own connection before the
        // collection connects to it below.
        ConnexionSql c(QStringLiteral("banc_creation"));
        c.SetDatabaseName(fichier);
        c.Open(ModeOuverture::Creation);
        Banc::CreerSchema(c, QStringLiteral("Banc"));
        RequeteSql q(&c);
        c.ExecuteDirect(QStringLiteral("INSERT INTO fiches_techniques (id,nom,remarques,contraintes,temps_installation,"
                                       "temps_desinstallation,duree_numero,type_numero,demarrage) VALUES (1,'Banc',"
                                       "'Remarques','Contraintes','00:10:00','00:05:00','00:08:00',3,'Rideau / Son')"));
        q.Close();
        q.SetSQL(QStringLiteral("INSERT INTO cues (titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) VALUES "
                                "(:titre,:visuel,:repere,:lumiere,:son,1,:ordre)"));
        // `i` is both the cue's `ordre` and its picture's seed, so reading by `ordre` later
        // returns the pictures in the order they were made.
        for (int i = 1; i <= kCues; ++i) {
            q.ParamTexte(QStringLiteral(":titre"), QStringLiteral("Séquence %1").arg(i));
            q.ParamBlob(QStringLiteral(":visuel"), photo(i));
            q.ParamTexte(QStringLiteral(":repere"), QStringLiteral("Top %1 : le rideau s'ouvre sur la scène").arg(i));
            q.ParamTexte(QStringLiteral(":lumiere"), QStringLiteral("Douche sur le centre, contre bleu"));
            q.ParamTexte(QStringLiteral(":son"), QStringLiteral("Piste %1, fondu de 3 s").arg(i));
            q.ParamEntier(QStringLiteral(":ordre"), i);
            q.ExecSQL();
        }
        // The same sheet without pictures: what the pages cost alone.
        q.Close();
        c.ExecuteDirect(QStringLiteral("INSERT INTO fiches_techniques (id,nom,type_numero) VALUES (2,'Sans images',1)"));
        // Sheet 2 copies sheet 1's cues with `visuel` set to NULL, keeping their texts and order,
        // so comparing `t[3]` with `t[2]` isolates what the pictures cost the document.
        c.ExecuteDirect(QStringLiteral("INSERT INTO cues (titre,visuel,repere,lumiere,son,id_fiche_technique,ordre) "
                                       "SELECT titre,NULL,repere,lumiere,son,2,ordre FROM cues WHERE id_fiche_technique=1"));
        c.Commit();
        c.Close();
    }
    BaseCollection->FichierCollection = fichier;
    ConnecterFichier(fichier);

    // The pictures' bytes, read once: the floor decodes and scales them only.
    QList<QByteArray> images;
    qint64 total = 0;
    {
        // The floor's input is read once here, in `ordre`, before any timing; `total` adds up the
        // blobs' sizes for the report.
        RequeteSql& q = *BaseCollection->SQLQuery1;
        q.SetSQL(QStringLiteral("SELECT visuel FROM cues WHERE id_fiche_technique=1 ORDER BY ordre"));
        q.Open();
        while (!q.Eof()) {
            images.append(q.ChampBlob(QStringLiteral("visuel")));
            total += images.last().size();
            q.Next();
        }
        q.Close();
    }

    bool ok = true;
    // The four timed operations run alternately; `t[0]` to `t[3]` are the medians reported below,
    // in this same order.
    const std::vector<double> t = Banc::Alterner(repetitions, {
        [&] {
            return Banc::Chrono([&] {
                QImage decodage;
                for (const QByteArray& o : images)
                    if (ImagePourBoite(o, QSizeF(150, 150), &decodage).isNull()) {
                        ok = false;
                        std::fprintf(stderr, "image illisible\n");
                    }
            });
        },
        [&] {
            return Banc::Chrono([&] {
                // On failure, the text of the last dialog recorded by `Scenario` is printed; with
                // no dialog recorded, `value` yields a default entry.
                if (!ExporterFicheTechniquePDF(pdf, 1)) {
                    ok = false;
                    std::fprintf(stderr, "%s\n",
                                 qPrintable(Scenario::Dialogues().value(Scenario::Dialogues().size() - 1).texte));
                }
            });
        },
        [&] { return Banc::Chrono([&] { DocumentFicheTechnique(1); }); },
        [&] { return Banc::Chrono([&] { DocumentFicheTechnique(2); }); },
    });
    // A failure in any run is only acted on here, after every run has finished, and ends with exit
    // code 2.
    if (!ok) {
        std::fprintf(stderr, "la fiche n'a pas pu être imprimée\n");
        return 2;
    }
    const double images_ms = t[0];
    const double pdf_ms = t[1];
    // Sizes are shown in Ko by integer division, so 1,500 bytes shows as 1.
    std::printf("fiche technique : %d séquences, images %lld Ko, PDF %lld Ko\n", kCues, total / 1024,
                QFile(pdf).size() / 1024);
    std::printf("  décodage et mise à l'échelle des images : %.1f ms (médiane de %d)\n", images_ms, repetitions);
    std::printf("  impression PDF complète                 : %.1f ms (médiane de %d)\n", pdf_ms, repetitions);
    std::printf("  la même fiche en mémoire, sans fichier  : %.1f ms (médiane de %d)\n", t[2], repetitions);
    std::printf("  la même fiche sans images (en mémoire)  : %.1f ms (médiane de %d)\n", t[3], repetitions);
    // Both figures are medians: for example 30 ms of PDF over 25 ms of images prints 1.20, under
    // the 1.5 target.
    std::printf("  rapport impression / images             : %.2f (objectif < 1.5)\n", pdf_ms / images_ms);
    return 0;
}
