#include "repertoire/documentroutine.h"

#include "common/ecriturefichier.h"
#include "dialogs/omdialogs.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Code page 1252's bytes 0x80-0x9F (0 where the code page has no character).
constexpr char16_t kCp1252Haut[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The byte of `c` in code page 1252, or -1 when the code page lacks it.
int OctetCp1252(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252Haut[i] == c)
            return 0x80 + i;
    return -1;
}

// Every character outside ASCII still left after the table: "\'xx" for the code
// page's characters, "\uN?" (N signed 16 bits, one per UTF-16 unit) for others.
QString EchapperHorsAscii(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (const QChar ch : texte) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            r.append(ch);
            continue;
        }
        const int octet = OctetCp1252(c);
        if (octet >= 0)
            r.append(QStringLiteral("\\'%1").arg(octet, 2, 16, QLatin1Char('0')));
        else
            r.append(QStringLiteral("\\u%1?").arg(int(qint16(c))));
    }
    return r;
}

// After a control word that ends in a number, a digit would lengthen the number
// and a blank would be taken as the word's end: one blank keeps the text as typed.
QString ApresMotDeControle(const QString& mot, const QString& suite)
{
    if (!suite.isEmpty() && ((suite.front() >= u'0' && suite.front() <= u'9') || suite.front() == u' '))
        return mot + u' ' + suite;
    return mot + suite;
}

} // namespace

QString EchapperRTF(const QString& texte)
{
    static const std::pair<QString, QString> kTable[] = {
        {QStringLiteral("\\"), QStringLiteral("\\\\")},
        {QStringLiteral("{"), QStringLiteral("\\{")},
        {QStringLiteral("}"), QStringLiteral("\\}")},
        {QStringLiteral("à"), QStringLiteral("\\'e0")},
        {QStringLiteral("â"), QStringLiteral("\\'e2")},
        {QStringLiteral("ç"), QStringLiteral("\\'e7")},
        {QStringLiteral("è"), QStringLiteral("\\'e8")},
        {QStringLiteral("é"), QStringLiteral("\\'e9")},
        {QStringLiteral("ê"), QStringLiteral("\\'ea")},
        {QStringLiteral("î"), QStringLiteral("\\'ee")},
        {QStringLiteral("ô"), QStringLiteral("\\'f4")},
        {QStringLiteral("ù"), QStringLiteral("\\'f9")},
        {QStringLiteral("û"), QStringLiteral("\\'fb")},
        {QStringLiteral("\n"), QStringLiteral("\\par\n")},
        {QStringLiteral("’"), QStringLiteral("\\rquote ")},
        {QStringLiteral("Ç"), QStringLiteral("\\'c7")},
        {QStringLiteral("É"), QStringLiteral("\\'c9")},
        {QStringLiteral("È"), QStringLiteral("\\lang1036\\'c8\\lang12")},
        {QStringLiteral("Ù"), QStringLiteral("\\'d9")},
    };
    // "\lang12" ends in a number: before a digit or a blank it takes one blank
    // (the table leaves digits and blanks as they are, so the text's next
    // character decides).
    static const QRegularExpression eAvantChiffre(QStringLiteral("È(?=[0-9 ])"));
    QString r = texte;
    for (const auto& [remplace, par] : kTable) {
        if (remplace == u"È")
            r.replace(eAvantChiffre, QStringLiteral("\\lang1036\\'c8\\lang12 "));
        r.replace(remplace, par);
    }
    return EchapperHorsAscii(r);
}

QByteArray DocumentRoutineRTF(const TexteRoutine& routine)
{
    QStringList lignes = {
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
                       "Arial;}{\\f1\\fnil\\fcharset0 Calibri;}}"),
        QStringLiteral("\\viewkind4\\uc1 "),
        QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\qc\\b\\fs32\\lang12 ") + EchapperRTF(routine.nom)
            + QStringLiteral("\\par"),
        QStringLiteral("\\b0\\i\\fs20 "),
    };
    if (!routine.createur.isEmpty())
        lignes << QStringLiteral("D'apr\\'e8s ") + EchapperRTF(routine.createur);
    lignes << QStringLiteral("\\par") << QStringLiteral("\\i0\\par") << QString()
           << QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\par");
    const std::pair<QString, QString> sections[] = {
        {QStringLiteral("Effet :"), routine.description},
        {QStringLiteral("Pr\\'e9paration :"), routine.preparation},
        {QStringLiteral("Execution :"), routine.modus},
        {QStringLiteral("Remarques :"), routine.remarques},
    };
    bool premiere = true;
    for (const auto& [titre, texte] : sections) {
        if (!premiere)
            lignes << QStringLiteral("\\par");
        premiere = false;
        lignes << QStringLiteral("\\b\\fs24 ") + titre + QStringLiteral("\\par");
        lignes << ApresMotDeControle(QStringLiteral("\\b0"), EchapperRTF(texte)) + QStringLiteral("\\par");
    }
    lignes << QStringLiteral("\\par") << QStringLiteral("}") << QStringLiteral(" ");
    QByteArray octets;
    for (const QString& l : lignes) {
        octets.append(l.toLatin1());
        octets.append("\r\n");
    }
    return octets;
}

bool ExporterRoutineRTF(const QString& fichier, const TexteRoutine& routine)
{
    QString raison;
    if (!EcrireFichier(fichier, DocumentRoutineRTF(routine), &raison)) {
        MyShowError(QStringLiteral("Impossible d'écrire le fichier ") + fichier + QStringLiteral(" : ") + raison);
        return false;
    }
    MyShowWarning(QStringLiteral("Export du fichier effectué"));
    return true;
}
