#include "exchange/decodagexml.h"

#include "exchange/lecturexml.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The bytes looked at for the XML declaration: far more than any declaration
// takes. One that does not end within them is read as naming UTF-8, and the
// parser then refuses it if it names another encoding.
constexpr qsizetype kDeclarationMax = 64 * 1024;

// The encoding named by the XML declaration `octets` starts with, in an encoding
// where ASCII is itself; empty when there is no declaration or it names none.
QByteArray EncodageDeclare(QByteArrayView octets, qsizetype& finDeclaration)
{
    finDeclaration = -1;
    if (!octets.startsWith("<?xml") || octets.size() < 6
        || !(octets.at(5) == ' ' || octets.at(5) == '\t' || octets.at(5) == '\r' || octets.at(5) == '\n'))
        return {};
    const qsizetype fin = octets.indexOf("?>");
    if (fin < 0)
        return {};
    finDeclaration = fin + 2;
    const QByteArrayView declaration = octets.first(fin);
    const qsizetype e = declaration.indexOf("encoding");
    if (e < 0)
        return {};
    QByteArrayView reste = declaration.sliced(e + 8).trimmed();
    if (!reste.startsWith('='))
        return {};
    reste = reste.sliced(1).trimmed();
    if (reste.isEmpty() || (reste.front() != '"' && reste.front() != '\''))
        return {};
    const qsizetype ferme = reste.indexOf(reste.front(), 1);
    if (ferme < 0)
        return {};
    return reste.sliced(1, ferme - 1).toByteArray();
}

[[noreturn]] void RefuserCodage(const QByteArray& nom)
{
    throw std::runtime_error("Codage non pris en charge : " + nom.toStdString());
}

} // namespace

CodageXML CodageDuFichier(QIODevice& source)
{
    const QByteArray debut = source.peek(4);
    // UTF-32, which the import does not read, from its byte order mark or its
    // first character '<' (before UTF-16, whose mark begins that of UTF-32LE):
    // left to the UTF-16 reading, it would be refused only for the characters
    // U+0000 it makes, for a reason that is not the file's.
    if (debut == QByteArrayView("\xFF\xFE\0\0", 4) || debut == QByteArrayView("\0\0\xFE\xFF", 4)
        || debut == QByteArrayView("<\0\0\0", 4) || debut == QByteArrayView("\0\0\0<", 4))
        RefuserCodage("UTF-32");
    // UTF-16: from its byte order mark, or without one from its first character,
    // '<' or a blank, which holds a zero byte.
    const auto utf16 = [](bool grosBoutiste) {
        const QByteArray nom = grosBoutiste ? "UTF-16BE" : "UTF-16LE";
        return CodageXML{nom, {QStringLiteral("UTF-16"), QString::fromLatin1(nom)}};
    };
    if (debut.startsWith("\xFE\xFF"))
        return utf16(true);
    if (debut.startsWith("\xFF\xFE"))
        return utf16(false);
    if (debut.size() >= 2 && debut.at(0) == 0)
        return utf16(true);
    if (debut.size() >= 2 && debut.at(1) == 0)
        return utf16(false);
    const CodageXML utf8{{}, {QStringLiteral("UTF-8")}};
    // After the byte order mark of UTF-8, no other encoding can be named.
    if (debut.startsWith("\xEF\xBB\xBF"))
        return utf8;
    const QByteArray tete = source.peek(kDeclarationMax);
    qsizetype finDeclaration = -1;
    const QByteArray nom = EncodageDeclare(tete, finDeclaration);
    if (nom.isEmpty() || nom.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return utf8;
    // The declaration is written in ASCII: an encoding that reads it otherwise
    // (UTF-16 or UTF-32 named in a file that is neither, EBCDIC) is not the file's.
    QStringDecoder essai(nom.constData());
    if (!essai.isValid())
        RefuserCodage(nom);
    const QByteArrayView declaration = QByteArrayView(tete).first(finDeclaration);
    const QString lue = essai(declaration);
    if (essai.hasError() || lue != QString::fromLatin1(declaration))
        RefuserCodage(nom);
    return CodageXML{nom, {QString::fromLatin1(nom)}};
}

SourceUtf8::SourceUtf8(QIODevice& source, const CodageXML& codage)
    : m_source(source),
      m_decodeur(codage.decodeur.constData()),
      m_resteVisible(QStringConverter::encodingForName(codage.decodeur.constData()).has_value())
{
    if (!m_decodeur.isValid())
        RefuserCodage(codage.decodeur);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SourceUtf8::readData(char* data, qint64 taille)
{
    qint64 fait = 0;
    while (fait < taille) {
        if (m_pos >= m_utf8.size()) {
            if (!Remplir())
                break;
            continue;
        }
        const qint64 k = std::min<qint64>(taille - fait, m_utf8.size() - m_pos);
        std::memcpy(data + fait, m_utf8.constData() + m_pos, size_t(k));
        m_pos += k;
        fait += k;
    }
    if (fait == 0 && m_erreur)
        return -1;
    return fait;
}

// The next block of the source, decoded; false at its end or on an error, with
// nothing of it to hand on.
bool SourceUtf8::Remplir()
{
    m_utf8.clear();
    m_pos = 0;
    if (m_fin)
        return false;
    m_lu.resize(kBlocLectureXML);
    const qint64 lus = m_source.read(m_lu.data(), kBlocLectureXML);
    if (lus < 0)
        return Echec(m_source.errorString());
    if (lus == 0) {
        if (!FinDuTexte())
            return Echec(QStringLiteral("Contenu mal codé."));
        m_fin = true;
        return false;
    }
    const QString texte = m_decodeur(QByteArrayView(m_lu.constData(), lus));
    if (m_decodeur.hasError())
        return Echec(QStringLiteral("Contenu mal codé."));
    // Each half of a surrogate pair with the other, whichever block holds it:
    // the first half that ends a block waits for the next one.
    const char16_t* u = reinterpret_cast<const char16_t*>(texte.constData());
    const qsizetype n = texte.size();
    qsizetype debut = 0;
    if (m_haut && n > 0) {
        if (!QChar::isLowSurrogate(u[0]))
            return Echec(QStringLiteral("Contenu mal codé."));
        debut = 1;
    }
    qsizetype fin = n;
    for (qsizetype i = debut; i < n; ++i) {
        const char16_t c = u[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (QChar::isHighSurrogate(c) && i + 1 == n) {
                fin = n - 1;
                break;
            }
            if (!QChar::isHighSurrogate(c) || !QChar::isLowSurrogate(u[i + 1]))
                return Echec(QStringLiteral("Contenu mal codé."));
            ++i;
            continue;
        }
        if (c == 0)
            return Echec(QStringLiteral("Le fichier contient le caractère nul, que XML n'admet pas."));
    }
    QByteArray utf8;
    if (debut == 1) {
        const char16_t paire[2] = {m_haut, u[0]};
        utf8 = QStringView(paire, 2).toUtf8();
        m_haut = 0;
    }
    utf8 += QStringView(u + debut, fin - debut).toUtf8();
    if (fin < n)
        m_haut = u[fin];
    m_utf8 = std::move(utf8);
    return true;
}

// Whether the text ended with its last character whole.
bool SourceUtf8::FinDuTexte()
{
    if (m_haut)
        return false;
    if (m_resteVisible)
        return !m_decodeur.Inacheve();
    // A line end, after a character left unfinished, is an error in every
    // encoding the declaration can name; after a whole one, it is itself. (The
    // decoder decodes only when its result is taken.)
    const QString fin = m_decodeur(QByteArrayView("\n", 1));
    return !m_decodeur.hasError() && fin == QLatin1String("\n");
}

bool SourceUtf8::Echec(const QString& raison)
{
    m_fin = true;
    m_erreur = true;
    setErrorString(raison);
    return false;
}
