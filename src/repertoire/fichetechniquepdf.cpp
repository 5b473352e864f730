/*
 * Builds a technical sheet as PDF bytes and writes it to a file. DocumentFicheTechnique reads the
 * sheet's record, then draws a general page, soundtrack pages and cue pages through RapportPdf,
 * all on the one shared query BaseCollection->SQLQuery1. Each helper closes that query before
 * setting its own statement and again after reading, so no helper depends on the state another
 * left. A cue picture that cannot be decoded aborts the document with an exception, after the
 * query is closed. ExporterFicheTechniquePDF shows a wait cursor while building and writing, then
 * reports the outcome.
 */
#include "repertoire/fichetechniquepdf.h"

#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/outils.h"
#include "common/ecriturefichier.h"
#include "common/rapportpdf.h"
#include "dialogs/omdialogs.h"

#include <stdexcept>

namespace {

// Page size and margin given to RapportPdf when the report is created.
const QSizeF kPage(1120, 791);
constexpr double kMarge = 32;
// Soundtrack rows per page and cues per conduct page; each soundtrack field is passed through
// CouperOctetsUtf8 with kOctetsMusique before it is drawn.
constexpr int kMusiquesParPage = 9;
constexpr int kSequencesParPage = 3;
constexpr int kOctetsMusique = 25;

// The sheet's texts as drawn; every field stays empty when the id has no row.
struct Fiche {
    QString nom, demarrage, remarques, contraintes, installation, desinstallation, duree, type;
};

// Types 0 and 1 give the same soundtrack-only text, 2 voice only, 3 both; any other value leaves
// the "Type de numéro : " label with nothing after it.
QString TexteType(qint64 type)
{
    switch (type) {
    case 0:
    case 1:
        return QStringLiteral("Utilisation d'une bande son uniquement");
    case 2:
        return QStringLiteral("Voix uniquement, pas d'utilisation de bande son");
    case 3:
        return QStringLiteral("Utilisation à la fois de la voix et d'une bande son");
    default:
        return {};
    }
}

// An element at (x, y) inside a panel at (px, py): positions from the page's corner.
QRectF Dans(double px, double py, double x, double y, double l, double h) { return {px + x, py + y, l, h}; }

// Reads at most the first row; the query is closed on both paths, so the next helper starts from a
// fresh statement.
Fiche LireFiche(RequeteSql& q, qint64 id)
{
    Fiche f;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT * FROM fiches_techniques WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    if (!q.Eof()) {
        f.nom = q.ChampTexte(QStringLiteral("nom"));
        f.demarrage = q.ChampTexte(QStringLiteral("demarrage"));
        f.remarques = q.ChampTexte(QStringLiteral("remarques"));
        f.contraintes = q.ChampTexte(QStringLiteral("contraintes"));
        f.installation = q.ChampTexte(QStringLiteral("temps_installation"));
        f.desinstallation = q.ChampTexte(QStringLiteral("temps_desinstallation"));
        f.duree = q.ChampTexte(QStringLiteral("duree_numero"));
        f.type = TexteType(q.ChampEntier(QStringLiteral("type_numero")));
    }
    q.Close();
    return f;
}

// Counts the rows of `table` linked to the sheet; the table name is joined into the statement, and
// the callers here pass only "musiques" and "cues".
qint64 Compter(RequeteSql& q, const QString& table, qint64 id)
{
    q.Close();
    q.SetSQL(QStringLiteral("SELECT COUNT(id) as nb from ") + table + QStringLiteral(" WHERE id_fiche_technique=:id"));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    const qint64 n = q.ChampEntier(QStringLiteral("nb"));
    q.Close();
    return n;
}

// Example: the panel starts at (40, 40), so the duration label placed at (56, 136) lands at (96,
// 176) on the page.
void PageGenerale(RapportPdf& r, const Fiche& f, const QString& titre)
{
    r.NouvellePage();
    const double px = 40, py = 40;
    r.Libelle(Dans(px, py, 8, 8, 1024, 30), titre, 20, true, Qt::AlignHCenter);
    r.Libelle(Dans(px, py, 0, 72, 1032, 30), QStringLiteral("INFORMATIONS GENERALES"), 16, true, Qt::AlignHCenter);
    r.Cadre(Dans(px, py, 36, 112, 964, 191), 1);
    r.Libelle(Dans(px, py, 56, 136, 920, 30), QStringLiteral("Durée du numéro : ") + f.duree, 14);
    r.Libelle(Dans(px, py, 56, 184, 920, 30), QStringLiteral("Temps d'installation : ") + f.installation, 14);
    r.Libelle(Dans(px, py, 550, 184, 920, 30), QStringLiteral("Temps de désinstallation : ") + f.desinstallation, 14);
    r.Libelle(Dans(px, py, 56, 232, 100, 30), QStringLiteral("Chronologie de démarrage du numéro : ") + f.demarrage, 14);
    r.Libelle(Dans(px, py, 56, 272, 920, 30), QStringLiteral("Type de numéro : ") + f.type, 14);
    r.Libelle(Dans(px, py, 40, 328, 960, 30), QStringLiteral("Contraintes particulières :"), 14);
    r.Cadre(Dans(px, py, 36, 360, 964, 144), 1);
    r.Texte(Dans(px, py, 56, 376, 920, 112), f.contraintes, 10, 14);
    r.Libelle(Dans(px, py, 40, 520, 956, 30), QStringLiteral("Remarques :"), 14);
    r.Cadre(Dans(px, py, 40, 544, 960, 136), 1);
    r.Texte(Dans(px, py, 57, 566, 924, 96), f.remarques, 10, 14);
}

// Soundtrack pages: the title, the header row, then 9 rows of frames; rows past
// the last soundtrack stay as empty frames.
void PagesMusiques(RapportPdf& r, RequeteSql& q, qint64 id, const QString& titre)
{
    q.Close();
    q.SetSQL(QStringLiteral("SELECT id,artiste , titre , album , duree FROM musiques WHERE id_fiche_technique=:id_fiche "
                            "ORDER By id ASC"));
    q.ParamEntier(QStringLiteral(":id_fiche"), id);
    q.Open();
    const QString champs[] = {QStringLiteral("artiste"), QStringLiteral("titre"), QStringLiteral("album"),
                              QStringLiteral("duree")};
    // One page per pass of this loop, filling up to nine rows: 10 soundtracks give two pages, the
    // second with one filled row and eight empty frames. The next Eof check then ends the loop.
    while (!q.Eof()) {
        r.NouvellePage();
        r.Libelle(Dans(40, 40, 8, 8, 1024, 30), titre, 20, true, Qt::AlignHCenter);
        r.Libelle(Dans(40, 40, 0, 72, 1032, 182), QStringLiteral("BANDES-SON UTILISEES"), 16, true, Qt::AlignHCenter);
        const double hx = 70, hy = 190;
        const QString entetes[] = {QStringLiteral("ARTISTE"), QStringLiteral("TITRE"), QStringLiteral("ALBUM"),
                                   QStringLiteral("DUREE")};
        for (int c = 0; c < 4; ++c) {
            r.Cadre(Dans(hx, hy, 248 * c, 25, 248, 44), 0);
            // The first header label has its own offset; the others sit at 8 + 248 * c in their
            // 248-wide column.
            r.Libelle(c == 0 ? Dans(hx, hy, 6, 34, 234, 30) : Dans(hx, hy, 8 + 248 * c, 40, 232, 30), entetes[c], 12,
                      true, Qt::AlignHCenter);
        }
        for (int ligne = 0; ligne < kMusiquesParPage; ++ligne) {
            const double gy = 260 + 50 * ligne;
            for (int c = 0; c < 4; ++c) {
                r.Cadre(Dans(70, gy, 248 * c, 0, 248, 50), 0);
                // Frames are always drawn, text only while a row is left, so the last page keeps
                // its full grid.
                if (!q.Eof())
                    r.Libelle(Dans(70, gy, 8 + 248 * c, 15, 232, 30),
                              CouperOctetsUtf8(q.ChampTexte(champs[c]), kOctetsMusique), 12, false, Qt::AlignHCenter);
            }
            // Advances once per line and never past the end.
            if (!q.Eof())
                q.Next();
        }
    }
    q.Close();
}

// "CONDUITE" pages: 3 cues a page in running order, each with its picture and its
// three texts in frames.
void PagesSequences(RapportPdf& r, RequeteSql& q, qint64 id, const QString& titre)
{
    q.Close();
    q.SetSQL(QStringLiteral("SELECT ordre,titre,visuel,repere,lumiere,son FROM cues WHERE id_fiche_technique=:id_fiche "
                            "ORDER By ordre ASC"));
    q.ParamEntier(QStringLiteral(":id_fiche"), id);
    q.Open();
    const QSizeF boiteImage(150, 150);
    QImage decodage;
    // Three cue slots per page; a slot past the last cue still gets its frames and headers, but
    // the continue below skips its title, number and picture.
    while (!q.Eof()) {
        r.NouvellePage();
        r.Libelle(Dans(48, 8, 8, 24, 1024, 30), titre, 20, true, Qt::AlignHCenter);
        r.Libelle(Dans(48, 8, 0, 64, 1032, 32), QStringLiteral("CONDUITE"), 16, true, Qt::AlignHCenter);
        for (int ligne = 0; ligne < kSequencesParPage; ++ligne) {
            const double gx = 48, gy = 136 + 204 * ligne;
            r.Cadre(Dans(gx, gy, 10, 32, 151, 150), 0);
            const double colonnes[] = {160, 449, 738};
            const double textes[] = {166, 456, 744};
            const double libelles[] = {168, 456, 744};
            const QString entetes[] = {QStringLiteral("EVENEMENT"), QStringLiteral("LUMIERE ET EFFETS"),
                                       QStringLiteral("SON")};
            const QString champs[] = {QStringLiteral("repere"), QStringLiteral("lumiere"), QStringLiteral("son")};
            for (int c = 0; c < 3; ++c) {
                r.Cadre(Dans(gx, gy, colonnes[c], 0, 289, 30), 0);
                r.Libelle(Dans(gx, gy, libelles[c], 6, 272, 18), entetes[c], 12, true, Qt::AlignHCenter);
                r.Cadre(Dans(gx, gy, colonnes[c], 32, 289, 150), 0);
                if (!q.Eof())
                    r.Texte(Dans(gx, gy, textes[c], 41, 276, 128), q.ChampTexte(champs[c]), 10, 14);
            }
            if (q.Eof())
                continue;
            const QString ordre = q.ChampTexte(QStringLiteral("ordre"));
            r.Libelle(Dans(gx, gy, 160, -16, 864, 16),
                      QStringLiteral("TITRE : ") + MajusculesAscii(q.ChampTexte(QStringLiteral("titre")).trimmed()), 8,
                      true, Qt::AlignHCenter);
            r.Libelle(Dans(gx, gy, 10, 0, 144, 16), QStringLiteral("SEQUENCE #") + ordre, 12, true);
            // An empty picture leaves the frame empty, while a picture that does not decode aborts
            // the whole document and names the cue by its order.
            const QByteArray visuel = q.ChampBlob(QStringLiteral("visuel"));
            if (!visuel.isEmpty()) {
                // decodage is declared once and passed to every call in the loop.
                const QImage image = ImagePourBoite(visuel, boiteImage, &decodage);
                if (image.isNull())
                    throw std::runtime_error(
                        QStringLiteral("Erreur de lecture de l'image de la séquence %1").arg(ordre).toStdString());
                r.Image(Dans(gx, gy, 10, 32, 150, 150), image);
            }
            q.Next();
        }
    }
    q.Close();
}

} // namespace

QByteArray DocumentFicheTechnique(qint64 idFiche)
{
    // The shared collection query: any statement open on it when this is called is closed by the
    // first helper.
    RequeteSql& q = *BaseCollection->SQLQuery1;
    const Fiche f = LireFiche(q, idFiche);
    // The page titles upper-case the letters a-z only; accented letters stay.
    const QString titre = MajusculesAscii(f.nom);
    RapportPdf r(kPage, kMarge, QStringLiteral("Ombrelis 2.0.0"), QStringLiteral("Fiche technique - ") + f.nom);
    try {
        PageGenerale(r, f, titre);
        // Soundtrack and cue pages are made only when the sheet has rows in those tables;
        // otherwise the document is the general page alone.
        if (Compter(q, QStringLiteral("musiques"), idFiche) > 0)
            PagesMusiques(r, q, idFiche, titre);
        if (Compter(q, QStringLiteral("cues"), idFiche) > 0)
            PagesSequences(r, q, idFiche, titre);
    } catch (...) {
        q.Close();
        throw;
    }
    return r.Terminer();
}

bool ExporterFicheTechniquePDF(const QString& fichier, qint64 idFiche)
{
    QString raison;
    bool ecrit = false;
    {
        // The wait cursor lasts only for building and writing, because the inner block ends it
        // before either message shows. An exception from DocumentFicheTechnique leaves this
        // function without any message.
        const CurseurAttente attente;
        ecrit = EcrireFichier(fichier, DocumentFicheTechnique(idFiche), &raison);
    }
    if (!ecrit) {
        MyShowError(QStringLiteral("Impossible d'écrire le fichier ") + fichier + QStringLiteral(" : ") + raison);
        return false;
    }
    MyShowWarning(QStringLiteral("Fiche technique générée !"));
    return true;
}
