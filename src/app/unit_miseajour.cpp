#include "app/unit_miseajour.h"

#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace {
// The base address as the program keeps it (scrambled, key below).
const char kAdresseStockee[] = "\x32\x2E\x2E\x2A\x60\x75\x75\x2D\x2D\x2D\x74\x35\x37\x38\x28\x3F\x36\x33\x29\x74"
                               "\x3C\x28\x75\x37\x3B\x30\x75\x2C\x3F\x28\x29\x33\x35\x34\x74\x2A\x32\x2A";
constexpr int kCleAdresse = 0x5A17;

QString& adresseReglee()
{
    static QString adresse;
    return adresse;
}

int partie(const QStringList& parties, int i)
{
    if (i >= parties.size())
        return 0;
    bool ok = false;
    const int n = parties[i].trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

int ComparerVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const int n = std::max(pa.size(), pb.size());
    for (int i = 0; i < n; ++i) {
        const int x = partie(pa, i), y = partie(pb, i);
        if (x > y)
            return 1;
        if (x < y)
            return -1;
    }
    return 0;
}

QByteArray DecoderChaine(const QByteArray& stocke, int cle)
{
    const char masque = char((cle >> 8) & 0xFF);
    QByteArray r = stocke;
    for (char& c : r)
        c = char(c ^ masque);
    return r;
}

QString AdresseVersion()
{
    if (!adresseReglee().isEmpty())
        return adresseReglee();
    return QString::fromUtf8(DecoderChaine(QByteArray(kAdresseStockee, sizeof kAdresseStockee - 1), kCleAdresse));
}

void DefinirAdresseVersion(const QString& adresse) { adresseReglee() = adresse; }

QString VersionAnnoncee(const QStringList& lignes)
{
    const QString cle = QString::fromLatin1(kPlateforme) + u'=';
    QString v;
    for (const QString& brute : lignes) {
        const QString ligne = brute.trimmed();
        // Letter case is ignored for A-Z only, as everywhere in the program.
        if (MajusculesAscii(ligne.left(cle.size())) == cle)
            v = MajusculesAscii(ligne).remove(cle).trimmed();
    }
    return v;
}

namespace {
int g_verificationsEnCours = 0;

// The endpoint answers a few short lines. Anything longer is no answer of it
// (a mistake or a hostile server on the plain-http path): the reading stops
// there and the check counts as unanswered.
constexpr qint64 kTailleReponseMax = 4096;
} // namespace

void InterrogerServeurVersion(const std::function<void(const QStringList&)>& fin, int delaiMs)
{
    const QUrl url(AdresseVersion() + QStringLiteral("?OS=") + QString::fromLatin1(kPlateforme)
                   + QStringLiteral("&VERSION=") + QString::fromLatin1(kVersionProgramme));
    // The client lives until the answer is in; the application frees it at exit
    // if the program ends first.
    auto* client = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest requete(url);
    requete.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Ombrelis/") + QString::fromLatin1(kVersionProgramme));
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    requete.setTransferTimeout(delaiMs);
    QNetworkReply* reponse = client->get(requete);
    // The reply holds no more than the bound ahead of this side's reading, so the
    // client stops taking bytes from the network once the bound is reached.
    reponse->setReadBufferSize(kTailleReponseMax);
    auto* limite = new QTimer(reponse);
    limite->setSingleShot(true);
    // Connecting and reading each have their own limit; past both, the request is abandoned.
    QObject::connect(limite, &QTimer::timeout, reponse, &QNetworkReply::abort);
    limite->start(2 * delaiMs);
    ++g_verificationsEnCours;
    // The body is taken as it arrives and counted by the bytes actually received,
    // whatever its headers announce; one byte past the bound ends the request.
    auto corps = std::make_shared<QByteArray>();
    auto tropLong = std::make_shared<bool>(false);
    auto lire = [reponse, corps, tropLong] {
        if (*tropLong)
            return;
        corps->append(reponse->read(kTailleReponseMax + 1 - corps->size()));
        if (corps->size() > kTailleReponseMax) {
            *tropLong = true;
            corps->clear();
            reponse->abort();
        }
    };
    QObject::connect(reponse, &QNetworkReply::readyRead, reponse, lire);
    QObject::connect(reponse, &QNetworkReply::finished, client, [reponse, client, fin, corps, tropLong, lire] {
        lire();
        QStringList lignes;
        const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!*tropLong && reponse->error() == QNetworkReply::NoError && statut >= 200 && statut < 300) {
            const QString texte = QString::fromUtf8(*corps);
            lignes = texte.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        }
        reponse->deleteLater();
        client->deleteLater();
        --g_verificationsEnCours;
        fin(lignes);
    });
}

bool VerificationVersionEnCours() { return g_verificationsEnCours > 0; }

void VerifierNouvelleVersion()
{
    // The answer is awaited by the event loop: the window shows and serves its
    // user meanwhile, and the warning comes when (and if) the answer does.
    InterrogerServeurVersion([](const QStringList& lignes) {
        const QString v = VersionAnnoncee(lignes);
        if (!v.isEmpty() && ComparerVersions(v, QString::fromLatin1(kVersionProgramme)) == 1)
            MyShowWarning(QStringLiteral("Une nouvelle version de Ombrelis est disponible sur le site officiel. "
                                         "Il est conseillé d'appliquer cette mise à jour"));
    });
}
