#include "inventory/unit_importdemassez.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/nomsconnus.h"
#include "common/outils.h"
#include "inventory/insertionimport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

TImportdemasse* Importdemasse = nullptr;

namespace {
const char* const kDocuments[] = {"pdf", "doc", "odt", "rtf", "ps", "epub", "mobi"};
const char* const kVideos[] = {"mp4", "rmvb", "wmv", "avi", "m4v", "mpg", "mpeg", "divx",
                               "mov", "ogv", "mkv", "flv", "mts", "m2ts"};

// One pass over the bracket pairs: for each, the text from its last opening
// character to its last closing character is cut when the closing one stands after.
bool retirerCrochets(QString& s)
{
    bool coupe = false;
    for (const auto& [ouvrant, fermant] : {std::pair{u'{', u'}'}, std::pair{u'(', u')'}, std::pair{u'[', u']'}}) {
        const qsizetype debut = s.lastIndexOf(QChar(ouvrant));
        const qsizetype fin = s.lastIndexOf(QChar(fermant));
        if (debut >= 0 && fin > debut) {
            s.remove(debut, fin - debut + 1);
            coupe = true;
        }
    }
    return coupe;
}

QString nettoyerEspaces(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r.append(c);
    }
    return r;
}

// An entry whose name is not valid UTF-8: the folder scan leaves it out without a
// word, and a path read from such a name would not lead back to it.
struct NomIllisible {
    QString nom;   // the bytes read as UTF-8, each faulty sequence shown as U+FFFD
    bool dossier;
};

// The subfolders and the document or video files of `dossier` whose names are not
// valid UTF-8, sorted by name. They are only reported.
QList<NomIllisible> nomsIllisibles(const QString& dossier)
{
    QList<NomIllisible> noms;
#ifdef Q_OS_UNIX
    DIR* d = ::opendir(QFile::encodeName(dossier).constData());
    if (!d)
        return noms;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nom(e->d_name);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texte = utf8.decode(nom);
        if (!utf8.hasError())
            continue;
        bool estDossier = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            estDossier = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (estDossier || GenreSelonExtension(texte) != GenreFichier::Aucun)
            noms.append({texte, estDossier});
    }
    ::closedir(d);
    std::sort(noms.begin(), noms.end(), [](const NomIllisible& a, const NomIllisible& b) { return a.nom < b.nom; });
#else
    Q_UNUSED(dossier);
#endif
    return noms;
}

// Whether the system refuses `chemin` for its length: nothing under such a path can
// be opened, so a record could not lead back to it.
bool cheminTropLong(const QString& chemin)
{
#ifdef Q_OS_UNIX
    return QFile::encodeName(chemin).size() >= PATH_MAX;
#else
    Q_UNUSED(chemin);
    return false;
#endif
}

// What tells a folder apart whatever the path that leads to it; empty when it
// cannot be reached. Asked once per folder, it must not read the path component
// by component (a canonical path does, which makes a deep tree slow to walk).
QString identiteDossier(const QString& chemin)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return {};
    return QString::number(st.st_dev) + u':' + QString::number(st.st_ino);
#else
    return QFileInfo(chemin).canonicalFilePath();
#endif
}

// Whether the canonical path `chemin` is the folder `base` (canonical too) or lies under it.
bool dansLeDossier(const QString& chemin, const QString& base)
{
    if (chemin.isEmpty())
        return false;
    if (chemin == base)
        return true;
    const QString prefixe = base.endsWith(u'/') ? base : base + u'/';
    return chemin.startsWith(prefixe);
}

bool contientCrochet(const QString& s)
{
    return s.contains(u'[') || s.contains(u'(') || s.contains(u'{');
}

// Splits `s` at the last occurrence of `mot` (letter case ignored): title before, author after.
bool couperAuDernier(const QString& s, const QString& mot, AuteurTitre& r)
{
    const qsizetype p = s.lastIndexOf(mot, -1, Qt::CaseInsensitive);
    if (p < 0)
        return false;
    r.titre = s.left(p);
    r.auteur = s.mid(p + mot.size());
    return true;
}
} // namespace

AuteurTitre DeduireAuteurTitre(const QString& nomFichier)
{
    // The extension is what follows the last dot only ("Vol. 2.pdf" keeps "Vol. 2").
    const QString fichier = QFileInfo(nomFichier).fileName();
    const qsizetype point = fichier.lastIndexOf(u'.');
    QString nom = point >= 0 ? fichier.left(point) : fichier;
    nom.replace(u'_', u' ');

    QString s = nom;
    while (contientCrochet(s) && retirerCrochets(s)) {
    }
    if (s.isEmpty())
        s = nom;
    s = nettoyerEspaces(s);

    AuteurTitre r;
    const qsizetype p = s.indexOf(QStringLiteral(" - "));
    if (p >= 1 && s.size() - (p + 3) >= 2) {
        r.auteur = s.left(p);
        r.titre = s.mid(p + 3);
    } else {
        if (!couperAuDernier(s, QStringLiteral(" by "), r) || r.titre.isEmpty()) {
            AuteurTitre par;
            if (couperAuDernier(s, QStringLiteral(" par "), par) && !par.titre.isEmpty())
                r = par;
        }
        if (r.titre.isEmpty() && CompterCaractere(s, u'-') == 1) {
            const qsizetype tiret = s.indexOf(u'-');
            r.auteur = s.left(tiret);
            r.titre = s.mid(tiret + 1);
        }
        if (r.titre.isEmpty()) {
            r.auteur.clear();
            r.titre = s;
        }
    }
    r.auteur = r.auteur.trimmed();
    r.titre = r.titre.trimmed();
    // A name that leaves a blank title ("Vernon - (1998)") keeps its whole cleaned
    // name as title, without author; no record is ever named "".
    if (r.titre.isEmpty()) {
        r.auteur.clear();
        r.titre = s.trimmed();
    }
    return r;
}

GenreFichier GenreSelonExtension(const QString& nomFichier)
{
    const QString ext = QFileInfo(nomFichier).suffix().toLower();
    for (const char* e : kDocuments)
        if (ext == QLatin1String(e))
            return GenreFichier::Document;
    for (const char* e : kVideos)
        if (ext == QLatin1String(e))
            return GenreFichier::Video;
    return GenreFichier::Aucun;
}

QStringList CollecterFichiers(const QString& dossier, QStringList& journal)
{
    const QFileInfo racine(dossier);
    if (!racine.isDir() || !racine.isReadable() || !QDir(dossier).isReadable())
        throw ErreurBase(QStringLiteral("Impossible de lire le répertoire ") + dossier);
    const QString base = racine.canonicalFilePath();

    QStringList fichiers;
    QSet<QString> vus;   // the folders walked, by identity: a link loop ends here
    // The folders still to walk, the next one last: a folder's subfolders go on
    // top in reverse order, so that they come out sorted, each with everything
    // under it before the next one.
    QStringList aVisiter{racine.absoluteFilePath()};
    while (!aVisiter.isEmpty()) {
        const QString courant = aVisiter.takeLast();
        if (cheminTropLong(courant)) {
            journal << QStringLiteral("[ ATTENTION ] Chemin trop long, il ne sera pas importé : ") + courant;
            continue;
        }
        // A folder that vanished since its parent was read cannot be told apart.
        const QString identite = identiteDossier(courant);
        if (!identite.isEmpty()) {
            if (vus.contains(identite))
                continue;
            vus.insert(identite);
        }
        if (identite.isEmpty() || !QDir(courant).isReadable()) {
            journal << QStringLiteral("[ ATTENTION ] Répertoire illisible, il ne sera pas importé : ") + courant;
            continue;
        }
        QStringList sousDossiers;
        QList<std::pair<QString, QString>> laisses;   // the entries left out here (path, why), told by path
        QDirIterator it(courant, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isDir()) {
                // A link leads only to a folder inside the chosen one.
                if (!info.isSymLink() || dansLeDossier(info.canonicalFilePath(), base))
                    sousDossiers << info.absoluteFilePath();
                else
                    laisses.append({info.absoluteFilePath(),
                                    QStringLiteral("[ ATTENTION ] Lien vers un répertoire extérieur au répertoire "
                                                   "choisi, il ne sera pas suivi : ")});
            } else if (GenreSelonExtension(info.fileName()) != GenreFichier::Aucun) {
                if (cheminTropLong(info.absoluteFilePath()))
                    journal << QStringLiteral("[ ATTENTION ] Chemin trop long, il ne sera pas importé : ")
                                   + info.absoluteFilePath();
                // A device, a pipe or a link to one (or to nothing) holds no document
                // that a record could lead back to.
                else if (!info.isFile())
                    laisses.append({info.absoluteFilePath(),
                                    QStringLiteral("[ ATTENTION ] Ce n'est pas un fichier ordinaire, il ne sera pas "
                                                   "importé : ")});
                else
                    fichiers << info.absoluteFilePath();
            }
        }
        std::sort(laisses.begin(), laisses.end());
        for (const auto& [chemin, raison] : std::as_const(laisses))
            journal << raison + chemin;
        for (const NomIllisible& n : nomsIllisibles(courant))
            journal << (n.dossier ? QStringLiteral("[ ATTENTION ] Nom de répertoire illisible, il ne sera pas importé : ")
                                  : QStringLiteral("[ ATTENTION ] Nom de fichier illisible, il ne sera pas importé : "))
                           + QDir(courant).filePath(n.nom);
        sousDossiers.sort();
        for (auto s = sousDossiers.crbegin(); s != sousDossiers.crend(); ++s)
            aVisiter << *s;
    }
    return fichiers;
}

TImportdemasse::TImportdemasse(QWidget* parent)
    : FenetreImport(parent, QStringLiteral("Répertoire de base pour l'import :"),
                    QStringLiteral("Importer en tant que média"),
                    {QStringLiteral("ATTENTION : L'import de masse va importer dans la base de données tous les "
                                    "fichiers vidéos et documents présents sous le répertoire choisi et ses "
                                    "sous-répertoires."),
                     QStringLiteral("Cela peut créer bon nombre d'entrées éronnées ou malformées."), QString(),
                     QStringLiteral("Il est préférable de référencer manuellement Ombrelis afin d'avoir une base "
                                    "cohérente et réellement utilisable.")},
                    false)
{
    setObjectName(QStringLiteral("Importdemasse"));
    setWindowTitle(QStringLiteral("Import de Masse"));
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TImportdemasse::FormShow()
{
    Edit1->clear();
    Memo1->clear();
    Button3->setEnabled(false);
}

void TImportdemasse::Button1Click()
{
    const QString dossier = ChoisirDossier(this, QStringLiteral("Choisir ..."));
    if (dossier.isEmpty())
        return;
    Edit1->setText(dossier);
    if (QFileInfo(dossier).isDir())
        Button3->setEnabled(true);
}

void TImportdemasse::Button2Click()
{
    Edit1->clear();
    Button3->setEnabled(false);
    reject();
}

void TImportdemasse::Button3Click()
{
    Memo1->clear();
    // Whatever happens, a new import needs a new choice of folder.
    struct Fin {
        QPushButton* b;
        ~Fin() { b->setEnabled(false); }
    } fin{Button3};
    const Importation importation(this);

    QStringList notes;
    const QStringList fichiers = CollecterFichiers(Edit1->text(), notes);
    for (const QString& n : notes)
        Journal(n);

    RequeteSql& q = *BaseCollection->SQLQuery1;
    // Titles and stored paths are known once per import, then kept up to date.
    NomsConnus titres;
    NomsConnus chemins;
    AuteursConnus auteurs;
    titres.Charger(q, QStringLiteral("SELECT nom FROM medias"));
    chemins.Charger(q, QStringLiteral("SELECT nom_fichier FROM medias WHERE nom_fichier IS NOT NULL"));

    for (const QString& chemin : fichiers) {
        const GenreFichier genre = GenreSelonExtension(chemin);
        const AuteurTitre at = DeduireAuteurTitre(chemin);
        if (at.titre.isEmpty()) {
            Journal(QStringLiteral("[ ATTENTION ] Aucun titre ne peut être tiré du nom du fichier, il ne sera pas "
                                   "importé : ") + chemin);
            continue;
        }
        Journal(QStringLiteral("Import de AUTEUR : ") + at.auteur + QStringLiteral("    TITRE : ") + at.titre);
        NouveauMedia m;
        if (!at.auteur.isEmpty())
            m.idAuteur = AuteurImporte(auteurs, at.auteur, q);
        if (titres.Contient(at.titre)) {
            Journal(QStringLiteral("[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé"));
            continue;
        }
        const QString stocke = VersCheminStocke(chemin);
        if (chemins.Contient(stocke)) {
            Journal(QStringLiteral("[ ATTENTION ] Un document fait déjà référence à ce fichier, il ne sera pas importé"));
            continue;
        }
        m.nom = at.titre;
        m.ebook = genre == GenreFichier::Document;
        m.video = genre == GenreFichier::Video;
        m.fichier = true;
        m.nomFichier = stocke;
        m.marque = QStringLiteral("1");
        InsererMediaImporte(q, m);
        titres.Ajouter(at.titre);
        chemins.Ajouter(stocke);
    }
}
