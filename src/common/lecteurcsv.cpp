#include "common/lecteurcsv.h"

#include "common/outils.h"

#include <QFile>
#include <QStringDecoder>

namespace {
// Windows-1252 between 0x80 and 0x9F; every other byte is its Latin-1 character.
// The five unassigned bytes keep their C1 code, as Windows itself decodes them.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString depuisWindows1252(QByteArrayView octets)
{
    QString r;
    r.reserve(octets.size());
    for (const char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        r.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252[b - 0x80]) : QChar(b));
    }
    return r;
}
} // namespace

QString DecoderTexteCSV(const QByteArray& octets)
{
    // The byte-order marks are dropped here, so the decoders keep any other one.
    constexpr auto kDrapeaux = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    const QByteArrayView tout(octets);
    if (tout.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE, kDrapeaux).decode(tout.sliced(2));
    if (tout.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE, kDrapeaux).decode(tout.sliced(2));

    const QByteArrayView corps = tout.startsWith("\xEF\xBB\xBF") ? tout.sliced(3) : tout;
    QStringDecoder utf8(QStringDecoder::Utf8, kDrapeaux);
    const QString texte = utf8.decode(corps);
    if (!utf8.hasError())
        return texte;

    // A file put together from several sources mixes encodings line by line. Line
    // ends are the same bytes in both, and no UTF-8 sequence holds them.
    QString r;
    r.reserve(corps.size());
    qsizetype debut = 0;
    while (debut <= corps.size()) {
        qsizetype fin = debut;
        while (fin < corps.size() && corps[fin] != '\n' && corps[fin] != '\r')
            ++fin;
        const QByteArrayView ligne = corps.sliced(debut, fin - debut);
        QStringDecoder d(QStringDecoder::Utf8, kDrapeaux);
        const QString t = d.decode(ligne);
        r += d.hasError() ? depuisWindows1252(ligne) : t;
        if (fin < corps.size())
            r += QLatin1Char(corps[fin]);
        debut = fin + 1;
    }
    return r;
}

QList<QStringList> LireLignesCSV(const QString& texte, QChar separateur)
{
    QList<QStringList> lignes;
    QStringList ligne;
    QString champ;
    bool ligneCommencee = false;   // something (a character or a separator) was read on this line
    bool entreGuillemets = false;
    const qsizetype n = texte.size();

    auto finirLigne = [&] {
        if (ligneCommencee) {
            ligne.append(champ);
            lignes.append(ligne);
        }
        ligne.clear();
        champ.clear();
        ligneCommencee = false;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (entreGuillemets) {
            if (c == u'"') {
                if (i + 1 < n && texte[i + 1] == u'"') {
                    champ.append(u'"');
                    ++i;
                } else {
                    entreGuillemets = false;
                }
            } else {
                champ.append(c);
            }
            continue;
        }
        if (c == separateur) {
            ligne.append(champ);
            champ.clear();
            ligneCommencee = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && texte[i + 1] == u'\n')
                ++i;
            finirLigne();
        } else if (c == u'"' && champ.isEmpty()) {
            // Only a quote that opens a field starts a quoted field; one inside a
            // plain field is an ordinary character.
            entreGuillemets = true;
            ligneCommencee = true;
        } else {
            champ.append(c);
            ligneCommencee = true;
        }
    }
    if (entreGuillemets)
        throw ErreurCSV(QStringLiteral("Guillemet non fermé à la ligne %1").arg(lignes.size() + 1));
    finirLigne();
    return lignes;
}

QString DocumentCSV::Champ(int ligne, int i) const
{
    // Never a null text: a null would reach the database as NULL, not as "".
    if (ligne < 0 || ligne >= lignes.size())
        return QStringLiteral("");
    const QStringList& l = lignes[ligne];
    if (i < 0 || i >= l.size())
        return QStringLiteral("");
    return NonNul(l[i].trimmed());
}

DocumentCSV ChargerFichierCSV(const QString& fichier, QChar separateur)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurCSV(f.errorString());
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErreurCSV(f.errorString());
    DocumentCSV doc;
    doc.lignes = LireLignesCSV(DecoderTexteCSV(octets), separateur);
    for (const QStringList& l : doc.lignes)
        doc.colonnes = std::max(doc.colonnes, int(l.size()));
    return doc;
}
