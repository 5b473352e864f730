/*
 * Small shared helpers: CSV and URL text cleaning, file and image checks, decimal normalisation,
 * conversion between real paths and paths stored relative to the collection folder, id numbering,
 * A-Z case folding, tooltip wrapping and UTF-8 truncation. The path and id helpers read the global
 * BaseCollection; the others work on their arguments alone.
 */
#include "common/outils.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <stdexcept>

// Stands for the collection folder at the start of a stored path; the rest after it may use either
// separator.
const QString kPrefixeCheminBase = QStringLiteral("%%DATABASE_PATH%%\\");

QString NettoyerCSV(const QString& texte)
{
    QString r = texte;
    r.replace(u';', u',');
    return r;
}

qint64 TailleFichier(const QString& fichier)
{
    QFileInfo fi(fichier);
    // Gives -1 for a missing path or a folder, so it stays apart from 0 for an empty file.
    if (!fi.exists() || !fi.isFile())
        return -1;
    return fi.size();
}

QString TexteSysteme(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool ImageValide(const QString& fichier)
{
    if (!QFileInfo::exists(fichier))
        return false;
    const QString ext = QFileInfo(fichier).suffix().toLower();
    // n is how many leading bytes are checked: 2 for jpg or jpeg, 4 for png, the extension
    // compared in lower case; a shorter file is rejected before it is opened.
    int n = 0;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        n = 2;
    else if (ext == QLatin1String("png"))
        n = 4;
    else
        return false;
    if (TailleFichier(fichier) < n)
        return false;
    QFile f(fichier);
    // A file that exists but cannot be opened throws instead of returning false, so it surfaces as
    // an error rather than as a bad image.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2")
                                     .arg(fichier, f.errorString())
                                     .toStdString());
    QByteArray octets;
    for (int i = 0; i < n; ++i) {
        char c;
        if (f.read(&c, 1) < 1)
            return false;
        octets.append(c);
    }
    // Bytes 1 to 3 are compared with "PNG"; byte 0 is not checked.
    if (n == 4)
        return octets.mid(1, 3) == "PNG";
    return uchar(octets[0]) == 0xFF && uchar(octets[1]) == 0xD8;
}

QString EncoderURL(const QString& texte)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray octets = texte.toUtf8();
    QString r;
    r.reserve(octets.size() * 3);
    // Works on UTF-8 bytes: "é" (two bytes) gives "%C3%A9", a space "%20", while '/' and ':' stay
    // as they are.
    for (const char ch : octets) {
        const uchar c = uchar(ch);
        const bool garde = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
        if (garde) {
            r.append(QChar(c));
        } else {
            r.append(u'%');
            r.append(QChar(hex[c >> 4]));
            r.append(QChar(hex[c & 0x0F]));
        }
    }
    return r;
}

void SupprimerLigneGrille(GrilleTexte* grille, int ligne) { grille->SupprimerLigne(ligne); }

QString NormaliserDecimal(const QString& texte)
{
    // Every character but digits, '.' and ',' is dropped, signs included; both marks become the
    // default locale's decimal point, so "1 234.50 €" gives "1234,50" where that point is ','.
    const QString sep = QLocale().decimalPoint();
    QString r;
    for (const QChar c : texte) {
        if (c >= u'0' && c <= u'9')
            r.append(c);
        else if (c == u',' || c == u'.')
            r.append(sep);
    }
    return r;
}

QString NormaliserDecimalOuZero(const QString& texte)
{
    const QString r = NormaliserDecimal(texte);
    bool ok = false;
    QLocale().toDouble(r, &ok);
    // Text that does not parse in the default locale, empty text included, becomes "0".
    return ok ? r : QStringLiteral("0");
}

QString VersCheminStocke(const QString& chemin, const QString& dossier)
{
    // The folder is cut off exactly as given, so its trailing separator decides whether the stored
    // rest starts with one.
    if (!dossier.isEmpty() && chemin.startsWith(dossier, Qt::CaseSensitive))
        return kPrefixeCheminBase + chemin.mid(dossier.size());
    return chemin;
}

// Relative paths written on another system may use either separator: both become
// the platform's own.
QString VersCheminReel(const QString& stocke, const QString& dossier)
{
    if (!stocke.startsWith(kPrefixeCheminBase, Qt::CaseSensitive))
        return stocke;
    QString reste = stocke.mid(kPrefixeCheminBase.size());
    reste.replace(u'\\', u'/');
    return QDir::toNativeSeparators(dossier + reste);
}

QString VersCheminStocke(const QString& chemin)
{
    // Without BaseCollection the folder is empty and the path comes back unchanged.
    return VersCheminStocke(chemin, BaseCollection ? BaseCollection->DossierCollection : QString());
}

QString VersCheminReel(const QString& stocke)
{
    return VersCheminReel(stocke, BaseCollection ? BaseCollection->DossierCollection : QString());
}

int CompterCaractere(const QString& texte, QChar c)
{
    const QByteArray octets = texte.toUtf8();
    const QByteArray cherche = QString(c).toUtf8();
    // Only a character encoded in one UTF-8 byte can be counted; any other gives 0.
    if (cherche.size() != 1)
        return 0;
    return int(octets.count(cherche[0]));
}

int DernierePosition(const QString& sousChaine, const QString& texte)
{
    // Gives the 1-based start of the last occurrence, 0 when absent or empty: "b" in "abcb" gives
    // 4.
    if (sousChaine.isEmpty())
        return 0;
    const qsizetype i = texte.lastIndexOf(sousChaine);
    return i < 0 ? 0 : int(i) + 1;
}

qint64 CalculerProchainId(const QString& table)
{
    // The table name is pasted into the statement: only the record tables that are
    // numbered this way are accepted.
    static const QStringList tables = {QStringLiteral("materiels"),     QStringLiteral("medias"),
                                       QStringLiteral("routines"),      QStringLiteral("enchainements"),
                                       QStringLiteral("fiches_techniques"), QStringLiteral("bookmarks"),
                                       QStringLiteral("moteurs")};
    if (!tables.contains(table))
        throw std::invalid_argument("CalculerProchainId: table inconnue");
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT COUNT(id) as nb from ") + table);
    q.Open();
    // The next id is the highest id plus 1, or 1 for an empty table.
    if (q.ChampEntier(QStringLiteral("nb")) < 1)
        return 1;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT id from ") + table + QStringLiteral(" ORDER By id DESC"));
    q.Open();
    return q.ChampEntier(QStringLiteral("id")) + 1;
}

bool EgalSansCasseAscii(const QString& a, const QString& b)
{
    return MajusculesAscii(a) == MajusculesAscii(b);
}

QString MajusculesAscii(const QString& texte)
{
    QString r = texte;
    for (QChar& c : r) {
        // Only a-z fold, so accented letters keep their case.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return r;
}

QString BulleTexte(const QString& texte)
{
    if (texte.isEmpty())
        return {};
    // white-space:pre keeps spaces and line breaks, and the escaping shows any markup as typed;
    // TexteDeBulle undoes both.
    return QStringLiteral("<p style='white-space:pre'>") + texte.toHtmlEscaped() + QStringLiteral("</p>");
}

QString TexteDeBulle(const QString& bulle)
{
    static const QString debut = QStringLiteral("<p style='white-space:pre'>");
    static const QString fin = QStringLiteral("</p>");
    // A text not wrapped by BulleTexte comes back unchanged.
    if (!bulle.startsWith(debut) || !bulle.endsWith(fin))
        return bulle;
    QString t = bulle.mid(debut.size(), bulle.size() - debut.size() - fin.size());
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // "&amp;" is decoded last, so "&amp;lt;" gives "&lt;" and not "<".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

QString CouperOctetsUtf8(const QString& texte, int octets)
{
    const QByteArray utf8 = texte.toUtf8();
    if (utf8.size() <= octets)
        return texte;
    // Example: "aé" is 3 bytes; with octets 2, utf8[2] is a continuation byte, fin steps back to 1
    // and "a" is returned. A negative count gives an empty text.
    int fin = std::max(octets, 0);
    // Continuation bytes are 10xxxxxx: step back to the first byte of the character.
    while (fin > 0 && (uchar(utf8[fin]) & 0xC0) == 0x80)
        --fin;
    return QString::fromUtf8(utf8.left(fin));
}
