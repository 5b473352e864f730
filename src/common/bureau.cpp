#include "common/bureau.h"

#include "common/scenario.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {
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
    return r;
}

bool OuvrirDansNavigateur(const QString& adresse)
{
    const QString a = AdresseNavigable(adresse);
    if (a.isEmpty())
        return false;
    if (Scenario::Actif()) {
        Scenario::Ouvertures().append(a);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(a, QUrl::StrictMode));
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
        d.setDefaultSuffix(extensionDefaut.startsWith(u'.') ? extensionDefaut.mid(1) : extensionDefaut);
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
        return tape + u'.' + (extensionDefaut.startsWith(u'.') ? extensionDefaut.mid(1) : extensionDefaut);
    }
    QFileDialog d(parent, titre, QString(), FiltreQt(filtre));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    if (!confirmerEcrasement)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!extensionDefaut.isEmpty())
        d.setDefaultSuffix(extensionDefaut.startsWith(u'.') ? extensionDefaut.mid(1) : extensionDefaut);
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
