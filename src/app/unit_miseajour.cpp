#include "app/unit_miseajour.h"

#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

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

// The endpoint answers a few short lines. Anything longer is no answer of it (a
// mistake, or a hostile server on the plain-http path): reading stops there and
// the check counts as unanswered. The status line and headers have their own bound.
constexpr qint64 kTailleReponseMax = 4096;
constexpr qint64 kTailleEnTeteMax = 8192;
constexpr int kRedirectionsMax = 10;

// One GET over a socket of the window's thread. Qt's own client cannot be used
// here: its network thread has no bound on the headers, gathers a whole chunk of
// a chunked body before handing anything over, keeps reading after an abort as
// long as the server keeps sending, and freeing it waits for that thread on the
// window's thread. Here every byte is read by this side, as it arrives, and
// closing the socket ends the exchange at once.
class RequeteVersion : public QObject {
public:
    RequeteVersion(std::function<void(const QStringList&)> fin, int delaiMs)
        : QObject(QCoreApplication::instance()), m_fin(std::move(fin)), m_delaiMs(delaiMs)
    {
        m_delai.setSingleShot(true);
        QObject::connect(&m_delai, &QTimer::timeout, this, [this] { Terminer({}); });
        // Connecting and reading each have their own limit; past both, the request is abandoned.
        m_limite.setSingleShot(true);
        QObject::connect(&m_limite, &QTimer::timeout, this, [this] { Terminer({}); });
        m_limite.start(2 * delaiMs);
    }

    void Envoyer(const QUrl& url)
    {
        Fermer();
        m_url = url;
        m_recu.clear();
        const bool chiffre = url.scheme() == QLatin1String("https");
        if ((!chiffre && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
            Terminer({});
            return;
        }
#if QT_CONFIG(ssl)
        if (chiffre) {
            auto* s = new QSslSocket(this);
            m_socket = s;
            Brancher();
            QObject::connect(s, &QSslSocket::encrypted, this, [this] { Demander(); });
            s->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        } else
#endif
        {
            if (chiffre) {
                Terminer({});
                return;
            }
            m_socket = new QTcpSocket(this);
            Brancher();
            QObject::connect(m_socket, &QTcpSocket::connected, this, [this] { Demander(); });
            m_socket->connectToHost(url.host(), quint16(url.port(80)));
        }
        m_delai.start(m_delaiMs);   // connecting
    }

private:
    void Brancher()
    {
        QTcpSocket* s = m_socket;
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s == m_socket)
                Lire(false);
        });
        QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
            if (s != m_socket)
                return;
            if (e == QAbstractSocket::RemoteHostClosedError)
                Lire(true);
            else
                Terminer({});
        });
        QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s == m_socket)
                Lire(true);
        });
    }

    void Demander()
    {
        QString cible = m_url.path(QUrl::FullyEncoded);
        if (cible.isEmpty())
            cible = QStringLiteral("/");
        if (m_url.hasQuery())
            cible += u'?' + m_url.query(QUrl::FullyEncoded);
        const QString hote = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded);
        m_socket->write("GET " + cible.toLatin1() + " HTTP/1.1\r\nHost: " + hote.toLatin1()
                        + "\r\nUser-Agent: Ombrelis/" + kVersionProgramme
                        + "\r\nAccept: */*\r\nConnection: close\r\n\r\n");
        m_delai.start(m_delaiMs);   // reading
    }

    // Takes what has arrived, never more than the bounds allow.
    void Lire(bool fermee)
    {
        if (m_fini || !m_socket)
            return;
        const qint64 permis = kTailleEnTeteMax + kTailleReponseMax + 1 - m_recu.size();
        m_recu += m_socket->read(permis);
        m_delai.start(m_delaiMs);
        fermee = fermee || m_socket->state() == QAbstractSocket::UnconnectedState;
        // A redirection is followed on its headers alone, whatever body follows them.
        Analyser(fermee);
        if (!m_fini && m_recu.size() > kTailleEnTeteMax + kTailleReponseMax)
            Terminer({});
    }

    void Analyser(bool fermee)
    {
        qsizetype finEnTete = m_recu.indexOf("\r\n\r\n");
        qsizetype debutCorps = finEnTete + 4;
        const qsizetype finLf = m_recu.indexOf("\n\n");
        if (finLf >= 0 && (finEnTete < 0 || finLf < finEnTete)) {
            finEnTete = finLf;
            debutCorps = finLf + 2;
        }
        if (finEnTete < 0 || finEnTete > kTailleEnTeteMax) {
            if (fermee || m_recu.size() > kTailleEnTeteMax)
                Terminer({});
            return;
        }
        const QList<QByteArray> lignes = m_recu.left(finEnTete).split('\n');
        const QList<QByteArray> etat = lignes.first().trimmed().split(' ');
        bool ok = false;
        const int statut = etat.value(1).toInt(&ok);
        if (!etat.first().startsWith("HTTP/1.") || !ok) {
            Terminer({});
            return;
        }
        QByteArray longueur, codage, adresse;
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const QByteArray& l = lignes[i];
            const qsizetype dp = l.indexOf(':');
            if (dp <= 0)
                continue;
            const QByteArray nom = l.left(dp).trimmed().toLower();
            const QByteArray valeur = l.mid(dp + 1).trimmed();
            if (nom == "content-length")
                longueur = valeur;
            else if (nom == "transfer-encoding")
                codage = valeur.toLower();
            else if (nom == "location")
                adresse = valeur;
        }
        if (statut == 301 || statut == 302 || statut == 303 || statut == 307 || statut == 308) {
            const QUrl suivante = m_url.resolved(QUrl::fromEncoded(adresse));
            // Followed, but never from encrypted transport to plain.
            if (adresse.isEmpty() || ++m_redirections > kRedirectionsMax || !suivante.isValid()
                || (m_url.scheme() == QLatin1String("https") && suivante.scheme() != QLatin1String("https")))
                Terminer({});
            else
                Envoyer(suivante);
            return;
        }
        if (statut < 200 || statut >= 300) {
            Terminer({});
            return;
        }
        const QByteArray brut = m_recu.mid(debutCorps);
        QByteArray corps;
        if (codage.contains("chunked")) {
            qsizetype pos = 0;
            for (;;) {
                const qsizetype finTaille = brut.indexOf('\n', pos);
                if (finTaille < 0)
                    break;
                QByteArray taille = brut.mid(pos, finTaille - pos).trimmed();
                taille = taille.left(taille.indexOf(';') >= 0 ? taille.indexOf(';') : taille.size()).trimmed();
                const qint64 n = taille.toLongLong(&ok, 16);
                if (!ok || n < 0 || n > kTailleReponseMax - corps.size()) {
                    Terminer({});
                    return;
                }
                if (n == 0) {
                    Repondre(corps);
                    return;
                }
                if (brut.size() < finTaille + 1 + n)
                    break;
                corps += brut.mid(finTaille + 1, n);
                pos = finTaille + 1 + n;
                const qsizetype finMorceau = brut.indexOf('\n', pos);
                if (finMorceau < 0)
                    break;
                pos = finMorceau + 1;
            }
            if (fermee)
                Terminer({});   // cut short
            return;
        }
        if (!longueur.isEmpty()) {
            const qint64 n = longueur.toLongLong(&ok);
            if (!ok || n < 0 || n > kTailleReponseMax) {
                Terminer({});
                return;
            }
            if (brut.size() >= n)
                Repondre(brut.left(n));
            else if (fermee)
                Terminer({});   // cut short
            return;
        }
        if (fermee) {   // the body runs to the end of the connection
            if (brut.size() > kTailleReponseMax)
                Terminer({});
            else
                Repondre(brut);
        }
    }

    void Repondre(const QByteArray& corps)
    {
        Terminer(QString::fromUtf8(corps).split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    }

    void Fermer()
    {
        if (!m_socket)
            return;
        QTcpSocket* s = m_socket;
        m_socket = nullptr;
        s->abort();
        s->deleteLater();
    }

    void Terminer(const QStringList& lignes)
    {
        if (m_fini)
            return;
        m_fini = true;
        m_delai.stop();
        m_limite.stop();
        Fermer();
        m_recu.clear();
        --g_verificationsEnCours;
        deleteLater();
        m_fin(lignes);
    }

    std::function<void(const QStringList&)> m_fin;
    int m_delaiMs;
    QUrl m_url;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_recu;
    QTimer m_delai;
    QTimer m_limite;
    int m_redirections = 0;
    bool m_fini = false;
};
} // namespace

void InterrogerServeurVersion(const std::function<void(const QStringList&)>& fin, int delaiMs)
{
    const QUrl url(AdresseVersion() + QStringLiteral("?OS=") + QString::fromLatin1(kPlateforme)
                   + QStringLiteral("&VERSION=") + QString::fromLatin1(kVersionProgramme));
    ++g_verificationsEnCours;
    (new RequeteVersion(fin, delaiMs))->Envoyer(url);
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
