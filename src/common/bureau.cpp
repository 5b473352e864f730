#include "common/bureau.h"

#include "common/scenario.h"
#include "dialogs/omdialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {
// The host of an address written with letters beyond ASCII ("exämple.com") goes
// out in its international ASCII form ("xn--exmple-cua.com"), as a browser's own
// address bar writes it: percent-encoded, Qt refuses it as a host name. The user
// name and the port around it are kept; an ASCII host is left exactly as typed.
// Empty when the host is one no name can be made of.
QString HoteInternational(const QString& a)
{
    const qsizetype debut = a.indexOf(QLatin1String("://")) + 3;
    qsizetype fin = debut;
    while (fin < a.size() && a[fin] != u'/' && a[fin] != u'?' && a[fin] != u'#')
        ++fin;
    const QString autorite = a.mid(debut, fin - debut);
    const qsizetype arobase = autorite.lastIndexOf(u'@');
    const QString hotePort = autorite.mid(arobase + 1);
    QString hote = hotePort;
    QString port;
    if (!hotePort.startsWith(u'[')) {   // a bracketed IPv6 literal is ASCII or invalid anyway
        const qsizetype deuxPoints = hotePort.lastIndexOf(u':');
        if (deuxPoints >= 0) {
            hote = hotePort.left(deuxPoints);
            port = hotePort.mid(deuxPoints);
        }
    }
    bool ascii = true;
    for (const QChar c : hote)
        ascii = ascii && c.unicode() < 0x80 && c != u'%';
    if (ascii)
        return a;
    const QString ace = QString::fromLatin1(QUrl::toAce(QUrl::fromPercentEncoding(hote.toUtf8())));
    if (ace.isEmpty())
        return {};
    return a.left(debut) + autorite.left(arobase + 1) + ace + port + a.mid(fin);
}

// A dialog's default extension as QFileDialog takes it: without its dot.
QString SuffixeDefaut(const QString& extensionDefaut)
{
    return extensionDefaut.startsWith(u'.') ? extensionDefaut.mid(1) : extensionDefaut;
}

bool estHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
} // namespace

QString AdresseNavigable(const QString& adresse)
{
    QString a = adresse.trimmed();
    if (a.isEmpty())
        return {};
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = schema.match(a);
    if (m.hasMatch() && a.mid(m.capturedLength()).startsWith(QLatin1String("//"))) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https"))
            return {};
    } else if (m.hasMatch() && !a.contains(QLatin1String("://"))
               && !QRegularExpression(QStringLiteral("^[^:/]+:[0-9]")).match(a).hasMatch()) {
        // "mailto:", "javascript:", "file:" ... : not a web page.
        return {};
    } else {
        a = QStringLiteral("http://") + a;
    }
    a = HoteInternational(a);
    if (a.isEmpty())
        return {};
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray octets = a.toUtf8();
    QString r;
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const uchar c = uchar(octets[i]);
        bool encoder = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^'
            || c == '`' || c == '{' || c == '|' || c == '}';
        if (c == '%' && !(i + 2 < octets.size() && estHex(octets[i + 1]) && estHex(octets[i + 2])))
            encoder = true;
        if (encoder) {
            r.append(u'%');
            r.append(QChar(hex[c >> 4]));
            r.append(QChar(hex[c & 0x0F]));
        } else {
            r.append(QChar(c));
        }
    }
    // What Qt would not take as an address (a host of blanks, a port of letters)
    // never reaches the browser either.
    if (!QUrl(r, QUrl::StrictMode).isValid())
        return {};
    return r;
}

bool OuvrirDansNavigateur(const QString& adresse)
{
    if (adresse.trimmed().isEmpty())
        return false;
    const QString a = AdresseNavigable(adresse);
    bool ouverte = false;
    if (!a.isEmpty()) {
        if (Scenario::Actif()) {
            Scenario::Ouvertures().append(a);
            ouverte = true;
        } else {
            ouverte = QDesktopServices::openUrl(QUrl(a, QUrl::StrictMode));
        }
    }
    // Otherwise the click would do nothing at all, leaving the user guessing.
    if (!ouverte)
        MyShowWarning(QStringLiteral("Impossible d'ouvrir l'adresse :\n") + adresse.trimmed());
    return ouverte;
}

bool OuvrirFichierBureau(const QString& chemin)
{
    if (Scenario::Actif()) {
        Scenario::Ouvertures().append(chemin);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

QString FiltreQt(const QString& filtre)
{
    const QStringList parties = filtre.split(u'|');
    QStringList resultats;
    for (int i = 0; i + 1 < parties.size(); i += 2) {
        QStringList motifs;
        for (const QString& motif : parties[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString m = motif.trimmed();
            // "All files": names here often have no extension at all.
            if (m == QLatin1String("*.*")) {
                if (!motifs.contains(QStringLiteral("*")))
                    motifs.append(QStringLiteral("*"));
                continue;
            }
            for (const QString& v : {m, m.toLower(), m.toUpper()})
                if (!motifs.contains(v))
                    motifs.append(v);
        }
        resultats.append(parties[i] + QStringLiteral(" (") + motifs.join(u' ') + u')');
    }
    return resultats.join(QStringLiteral(";;"));
}

QString ChoisirFichierOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                             const QString& extensionDefaut)
{
    if (Scenario::Actif()) {
        Scenario::DemandesFichier().append(QStringLiteral("ouvrir|") + titre + u'|' + filtre);
        return Scenario::ProchainChemin();
    }
    QFileDialog d(parent, titre, QString(), FiltreQt(filtre));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setViewMode(QFileDialog::Detail);
    if (!extensionDefaut.isEmpty())
        d.setDefaultSuffix(SuffixeDefaut(extensionDefaut));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString ChoisirFichierEnregistrer(QWidget* parent, const QString& titre, const QString& filtre,
                                  const QString& extensionDefaut, bool confirmerEcrasement)
{
    if (Scenario::Actif()) {
        Scenario::DemandesFichier().append(QStringLiteral("enregistrer|") + titre + u'|' + filtre);
        // The scripted path is the name the user typed: the dialog gives it the
        // default extension when its file name holds no dot, as QFileDialog does.
        const QString tape = Scenario::ProchainChemin();
        const QFileInfo info(tape);
        if (tape.isEmpty() || extensionDefaut.isEmpty() || info.isDir() || info.fileName().contains(u'.'))
            return tape;
        return tape + u'.' + SuffixeDefaut(extensionDefaut);
    }
    QFileDialog d(parent, titre, QString(), FiltreQt(filtre));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    if (!confirmerEcrasement)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!extensionDefaut.isEmpty())
        d.setDefaultSuffix(SuffixeDefaut(extensionDefaut));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString ChoisirDossier(QWidget* parent, const QString& titre)
{
    if (Scenario::Actif()) {
        Scenario::DemandesFichier().append(QStringLiteral("dossier|") + titre);
        return Scenario::ProchainChemin();
    }
    return QFileDialog::getExistingDirectory(parent, titre);
}
