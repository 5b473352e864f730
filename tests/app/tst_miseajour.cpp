#include "support/soutien.h"

#include "app/unit_miseajour.h"
#include "app/unit_principal.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

using namespace Soutien;

namespace {
// A hand-written answer on one connection: once opened, `Tete` and then `Suite`
// bytes of `Motif` repeated, written as fast as the client takes them (never
// more than a block ahead of it); then the connection is closed. It stops by
// itself too: the connection is dropped `DureeMaxMs` after it was taken over.
struct Debit {
    QByteArray Tete;
    QByteArray Motif;
    qint64 Suite = 0;
    int DureeMaxMs = 30000;
    qint64 Envoyes = 0;     // bytes handed to the network
    bool Termine = false;   // the connection has ended, by either side

    // Takes over the connection; nothing of the answer is written before Ouvrir().
    void Prendre(QTcpSocket* s)
    {
        m_flux = s;
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [this](qint64 n) {
            Envoyes += n;
            Debiter();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] { Termine = true; });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [this] { Termine = true; });
        QTimer::singleShot(DureeMaxMs, s, [s] { s->abort(); });
        Debiter();
    }
    void Ouvrir()
    {
        m_ouvert = true;
        Debiter();
    }

private:
    void Debiter()
    {
        constexpr qint64 kMorceau = 64 * 1024;
        if (!m_flux || Termine || !m_ouvert)
            return;
        if (!Tete.isEmpty()) {
            m_flux->write(Tete);
            Tete.clear();
        }
        while (Restant() > 0 && m_flux->bytesToWrite() < kMorceau) {
            QByteArray morceau;
            while (morceau.size() < kMorceau)
                morceau += Motif;
            morceau.truncate(std::min<qint64>(kMorceau, Restant()));
            m_ecrits += morceau.size();
            m_flux->write(morceau);
        }
        if (Restant() == 0 && m_flux->bytesToWrite() == 0)
            m_flux->disconnectFromHost();
    }
    qint64 Restant() const { return Suite - m_ecrits; }
    QPointer<QTcpSocket> m_flux;
    bool m_ouvert = false;
    qint64 m_ecrits = 0;
};

// A small HTTP server on 127.0.0.1 (over TLS when given a configuration) that
// answers every request with the status and body it is given, and keeps what it
// was asked.
class ServeurVersion : public QObject {
public:
    explicit ServeurVersion(const QSslConfiguration* tls = nullptr)
    {
        if (tls) {
            auto* serveur = new QSslServer(this);
            serveur->setSslConfiguration(*tls);
            m_serveur = serveur;
        } else {
            m_serveur = new QTcpServer(this);
        }
        m_serveur->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_serveur, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_serveur->nextPendingConnection()) {
                m_connexions << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_tampon += s->readAll();
                    if (!m_tampon.contains("\r\n\r\n"))
                        return;
                    const QByteArray requete = m_tampon;
                    m_tampon.clear();
                    Requetes << requete;
                    if (Muet)
                        return;
                    if (!Flux.Tete.isEmpty()) {
                        // The status line at once, the rest once the answer is opened.
                        s->write("HTTP/1.1 200 OK\r\n");
                        Flux.Prendre(s);
                        return;
                    }
                    const QByteArray chemin = requete.split(' ').value(1);
                    QByteArray reponse;
                    if (!Redirection.isEmpty() && chemin.startsWith("/ancien"))
                        reponse = "HTTP/1.1 301 Moved Permanently\r\nLocation: " + Redirection
                            + "\r\nContent-Length: " + QByteArray::number(CorpsRedirection.size()) + "\r\n\r\n" + CorpsRedirection;
                    else
                        reponse = Interimaire + "HTTP/1.1 " + Statut + "\r\nContent-Type: text/plain\r\nContent-Length: "
                            + (Longueur.isEmpty() ? QByteArray::number(Corps.size()) : Longueur)
                            + "\r\nConnection: close\r\n\r\n" + Corps;
                    s->write(reponse);
                    s->flush();
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Adresse(const QString& chemin = QStringLiteral("/version")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_serveur->serverPort()).arg(chemin);
    }
    quint16 Port() const { return m_serveur->serverPort(); }
    QByteArray Statut = "200 OK";
    QByteArray Interimaire;   // interim answers sent before the answer
    QByteArray Corps;
    QByteArray Longueur;      // the length announced, when not the body's own
    QByteArray Redirection;
    QByteArray CorpsRedirection;
    bool Muet = false;
    QList<QByteArray> Requetes;
    // A hand-written answer instead, when it has a head: the status line (200) at
    // once, then the answer (headers and start of the body, then more) once opened.
    Debit Flux;
    // Closes every connection without an answer.
    void Lacher()
    {
        for (QTcpSocket* s : std::as_const(m_connexions))
            if (s)
                s->abort();
    }

private:
    QTcpServer* m_serveur = nullptr;
    QList<QPointer<QTcpSocket>> m_connexions;
    QByteArray m_tampon;
};

// A forward proxy on 127.0.0.1, as a company network has: it answers an
// absolute-form GET itself with `Corps`, opens a tunnel to port 443 towards the
// local port `Tunnel` when it has one, and refuses every other tunnel with 403, as
// common proxies refuse tunnels to port 80; or it answers every tunnel request
// with the hand-written `ReponseTunnel`. It keeps the requests it was sent.
class Mandataire : public QObject {
public:
    Mandataire()
    {
        m_serveur.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_serveur, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_serveur.nextPendingConnection())
                Servir(s);
        });
    }
    QByteArray Adresse() const { return "http://127.0.0.1:" + QByteArray::number(m_serveur.serverPort()); }
    QByteArray Corps;
    quint16 Tunnel = 0;
    Debit ReponseTunnel;
    QList<QByteArray> Requetes;
    // Stops serving: no connection is left.
    void Fermer()
    {
        m_serveur.close();
        qDeleteAll(m_serveur.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
    }

private:
    void Servir(QTcpSocket* s)
    {
        auto tampon = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, tampon] {
            if (tampon->contains("\r\n\r\n"))
                return;   // a tunnel: its bytes are relayed
            *tampon += s->readAll();
            if (!tampon->contains("\r\n\r\n"))
                return;
            Requetes << *tampon;
            if (tampon->startsWith("GET http://")) {
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                         + QByteArray::number(Corps.size()) + "\r\nConnection: close\r\n\r\n" + Corps);
                s->disconnectFromHost();
            } else if (tampon->startsWith("CONNECT ") && !ReponseTunnel.Tete.isEmpty()) {
                ReponseTunnel.Prendre(s);
                ReponseTunnel.Ouvrir();
            } else if (tampon->startsWith("CONNECT ") && tampon->split(' ').value(1).endsWith(":443") && Tunnel) {
                Relayer(s);
            } else {
                s->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
            }
        });
    }
    void Relayer(QTcpSocket* client)
    {
        auto* cible = new QTcpSocket(client);
        QObject::connect(cible, &QTcpSocket::connected, client, [client] {
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        });
        QObject::connect(cible, &QTcpSocket::readyRead, client, [client, cible] { client->write(cible->readAll()); });
        QObject::connect(client, &QTcpSocket::readyRead, cible, [client, cible] { cible->write(client->readAll()); });
        QObject::connect(cible, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        QObject::connect(client, &QTcpSocket::disconnected, cible, [cible] { cible->disconnectFromHost(); });
        cible->connectToHost(QHostAddress::LocalHost, Tunnel);
    }
    QTcpServer m_serveur{this};
};

// A proxy is another program: it goes on sending while the window's thread is
// busy. This one runs on a thread of its own, from construction to Arreter().
class FilMandataire {
public:
    explicit FilMandataire(Mandataire& mandataire) : m_mandataire(mandataire)
    {
        m_mandataire.moveToThread(&m_fil);
        m_fil.start();
    }
    ~FilMandataire() { Arreter(); }
    // Back on the test's thread, closed: its fields can be read.
    void Arreter()
    {
        if (!m_fil.isRunning())
            return;
        QThread* principal = QThread::currentThread();
        QMetaObject::invokeMethod(
            &m_mandataire,
            [this, principal] {
                m_mandataire.Fermer();
                m_mandataire.moveToThread(principal);
            },
            Qt::BlockingQueuedConnection);
        m_fil.quit();
        m_fil.wait();
    }

private:
    Mandataire& m_mandataire;
    QThread m_fil;
};

// The longest stretch, from construction on, during which the event loop did
// not serve a timer of a couple of milliseconds: how long the window's thread
// was held at once.
class Pouls {
public:
    Pouls()
    {
        m_horloge.setTimerType(Qt::PreciseTimer);
        m_horloge.setInterval(2);
        QObject::connect(&m_horloge, &QTimer::timeout, [this] { m_plusLongue = std::max(m_plusLongue, m_chrono.restart()); });
        m_chrono.start();
        m_horloge.start();
    }
    qint64 PlusLongueAttente() const { return m_plusLongue; }

private:
    QTimer m_horloge;
    QElapsedTimer m_chrono;
    qint64 m_plusLongue = 0;
};

// Runs the event loop until the check has ended or `delaiMs` has passed, without
// the pauses between rounds that QTest's waits make.
bool AttendreFinVerification(int delaiMs)
{
    QEventLoop boucle;
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, &boucle, [&boucle] {
        if (!VerificationVersionEnCours())
            boucle.quit();
    });
    veille.start(1);
    QTimer::singleShot(delaiMs, &boucle, &QEventLoop::quit);
    boucle.exec();
    return !VerificationVersionEnCours();
}

// Names the proxies of the test's environment, and forgets them at the end of its scope.
class EnvironnementMandataire {
public:
    EnvironnementMandataire(const QByteArray& http, const QByteArray& https, const QByteArray& sauf = {})
    {
        Definir("http_proxy", http);
        Definir("https_proxy", https);
        Definir("no_proxy", sauf);
    }
    ~EnvironnementMandataire() { Effacer(); }
    // The variables of a proxy a machine may name, in both letter cases where libcurl reads both.
    static void Effacer()
    {
        for (const char* nom : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                "no_proxy", "NO_PROXY"})
            qunsetenv(nom);
    }

private:
    static void Definir(const char* nom, const QByteArray& valeur)
    {
        if (valeur.isEmpty())
            qunsetenv(nom);
        else
            qputenv(nom, valeur);
    }
};

// A certificate authority made for the run, and a certificate it signed for 127.0.0.1.
class AutoriteEssai {
public:
    AutoriteEssai()
    {
        const QString cle = QStringLiteral("ec:") + Chemin("courbe.pem");
        Ok = Openssl({"ecparam", "-name", "prime256v1", "-out", Chemin("courbe.pem")})
            && Openssl({"req", "-x509", "-newkey", cle, "-nodes", "-keyout", Chemin("ac.key"), "-out",
                        FichierAutorite(), "-days", "2", "-subj", "/CN=Autorite d'essai Ombrelis"})
            && Openssl({"req", "-newkey", cle, "-nodes", "-keyout", Chemin("serveur.key"), "-out",
                        Chemin("serveur.csr"), "-subj", "/CN=127.0.0.1"})
            && Ecrire("ext.cnf", "subjectAltName=IP:127.0.0.1\n")
            && Openssl({"x509", "-req", "-in", Chemin("serveur.csr"), "-CA", FichierAutorite(), "-CAkey",
                        Chemin("ac.key"), "-CAcreateserial", "-out", Chemin("serveur.pem"), "-days", "2",
                        "-extfile", Chemin("ext.cnf")});
        if (!Ok)
            return;
        QFile certificat(Chemin("serveur.pem")), cleServeur(Chemin("serveur.key"));
        Ok = certificat.open(QIODevice::ReadOnly) && cleServeur.open(QIODevice::ReadOnly);
        Tls = QSslConfiguration::defaultConfiguration();
        Tls.setLocalCertificate(QSslCertificate(&certificat));
        Tls.setPrivateKey(QSslKey(&cleServeur, QSsl::Ec));
        Ok = Ok && !Tls.localCertificate().isNull() && !Tls.privateKey().isNull();
        QByteArray systeme;
        for (const QSslCertificate& c : QSslConfiguration::systemCaCertificates())
            systeme += c.toPem();
        AutoritesDuSysteme = !systeme.isEmpty();
        Ok = Ok && Ecrire("systeme-et-ac.pem", systeme + LireOctets(FichierAutorite()));
    }
    QString FichierAutorite() const { return Chemin("ac.pem"); }
    // The system's authorities and this one, in one file: as many as a real
    // trust store holds.
    QString FichierAutoritesEtSysteme() const { return Chemin("systeme-et-ac.pem"); }
    bool AutoritesDuSysteme = false;   // the system has some
    bool Ok = false;
    QString Erreur;
    QSslConfiguration Tls;

private:
    QString Chemin(const char* nom) const { return m_dossier.filePath(QString::fromLatin1(nom)); }
    bool Ecrire(const char* nom, const QByteArray& texte)
    {
        QFile f(Chemin(nom));
        return f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size();
    }
    bool Openssl(const QStringList& arguments)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), arguments);
        const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            Erreur = arguments.join(u' ') + QStringLiteral(" : ") + p.errorString() + u' '
                + QString::fromLocal8Bit(p.readAllStandardError());
        return ok;
    }
    QTemporaryDir m_dossier;
};

const QString kAvertissement = QStringLiteral(
    "Une nouvelle version de Ombrelis est disponible sur le site officiel. Il est conseillé d'appliquer cette mise à jour");
} // namespace

class TestMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Straight to the local servers, whatever proxy the machine names; the
        // tests through a proxy name their own.
        EnvironnementMandataire::Effacer();
    }
    void init() { Scenario::Activer(); }

    void comparerVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("resultat");
        QTest::newRow("parties manquantes") << "2.0" << "2.0.0" << 0;
        QTest::newRow("plus récente") << "2.0.1" << "2.0.0" << 1;
        QTest::newRow("numérique") << "10.0.0" << "9.9.9" << 1;
        QTest::newRow("plus ancienne") << "1.9.9" << "2.0.0" << -1;
        QTest::newRow("partie non numérique") << "2.x.0" << "2.0.0" << 0;
        QTest::newRow("blancs") << " 2.1 " << "2.0.0" << 1;
        QTest::newRow("partie vide") << "2..1" << "2.0.0" << 1;
    }
    void comparerVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, resultat);
        QCOMPARE(ComparerVersions(a, b), resultat);
        QCOMPARE(ComparerVersions(b, a), -resultat);
    }

    void adresseBrouillee()
    {
        const QByteArray clair = "http://exemple.fr/v";
        QCOMPARE(DecoderChaine(DecoderChaine(clair, 0x3C00), 0x3C00), clair);
        QVERIFY(DecoderChaine(clair, 0x3C00) != clair);
        QCOMPARE(DecoderChaine(clair, 0x00FF), clair);   // only bits 8 to 15 count
        DefinirAdresseVersion(QString());
        const QString parDefaut = AdresseVersion();
        QCOMPARE(parDefaut.size(), 38);
        QVERIFY(parDefaut.startsWith(QStringLiteral("http")));
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
    }

    void reponseDuServeur_data()
    {
        QTest::addColumn<QByteArray>("interimaire");
        QTest::addColumn<QByteArray>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QByteArray>("longueur");   // announced, when not the body's own
        QTest::addColumn<bool>("avertit");
        QTest::newRow("plus récente, blancs et minuscules") << QByteArray() << QByteArray("200 OK") << QByteArray("bonjour\r\n  win64=2.1.0  \r\n") << QByteArray() << true;
        QTest::newRow("même version") << QByteArray() << QByteArray("200 OK") << QByteArray("WIN64=2.0.0\n") << QByteArray() << false;
        QTest::newRow("plus ancienne") << QByteArray() << QByteArray("200 OK") << QByteArray("WIN64=1.9.9\n") << QByteArray() << false;
        QTest::newRow("la dernière ligne l'emporte") << QByteArray() << QByteArray("200 OK") << QByteArray("WIN64=2.1.0\nWIN64=2.0.0\n") << QByteArray() << false;
        QTest::newRow("autre plateforme") << QByteArray() << QByteArray("200 OK") << QByteArray("LINUX=9.0.0\n") << QByteArray() << false;
        QTest::newRow("introuvable") << QByteArray() << QByteArray("404 Not Found") << QByteArray("WIN64=9.0.0\n") << QByteArray() << false;
        QTest::newRow("réponse vide") << QByteArray() << QByteArray("200 OK") << QByteArray() << QByteArray() << false;
        QByteArray quelquesKo;
        for (int i = 0; i < 60; ++i)
            quelquesKo += "# une ligne de commentaire du serveur, sans rien d'autre #\r\n";
        // Interim answers are skipped: the answer is the one that follows them.
        QTest::newRow("indications préalables (103)")
            << QByteArray("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n") << QByteArray("200 OK")
            << QByteArray("WIN64=2.1.0\n") << QByteArray() << true;
        // A 204 has no body: whatever a server sends after it is no answer.
        QTest::newRow("204 avec un corps") << QByteArray() << QByteArray("204 No Content") << QByteArray("WIN64=9.0.0\n")
                                           << QByteArray() << false;
        QTest::newRow("quelques Ko") << QByteArray() << QByteArray("200 OK") << quelquesKo + "WIN64=2.1.0\r\n" << QByteArray() << true;
        // A length that cannot be read (past 64 bits) makes the answer no answer,
        // even though the connection's end would tell where the body ends.
        QTest::newRow("longueur hors de 64 bits") << QByteArray() << QByteArray("200 OK") << QByteArray("WIN64=9.0.0\n")
                                                  << QByteArray("100000000000000000000000") << false;
    }
    void reponseDuServeur()
    {
        QFETCH(QByteArray, interimaire);
        QFETCH(QByteArray, statut);
        QFETCH(QByteArray, corps);
        QFETCH(QByteArray, longueur);
        QFETCH(bool, avertit);
        ServeurVersion serveur;
        serveur.Interimaire = interimaire;
        serveur.Statut = statut;
        serveur.Corps = corps;
        serveur.Longueur = longueur;
        DefinirAdresseVersion(serveur.Adresse());
        VerifierNouvelleVersion();
        QTRY_VERIFY(!VerificationVersionEnCours());
        QCOMPARE(serveur.Requetes.size(), 1);
        const QByteArray requete = serveur.Requetes.first();
        QVERIFY2(requete.startsWith("GET /version?OS=WIN64&VERSION=2.0.0 HTTP/1.1\r\n"), requete.constData());
        QVERIFY(requete.contains("\r\nUser-Agent: Ombrelis/2.0.0\r\n"));
        if (avertit) {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(DernierDialogue().caption, QStringLiteral("Attention !"));
            QCOMPARE(DernierDialogue().texte, kAvertissement);
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    // An answer far longer than the few lines of a real one, whatever its headers
    // announce: the client stops reading it after a small number of bytes (the
    // server sees the connection closed long before it has sent everything), the
    // event loop goes on meanwhile, and the check ends silently.
    void reponseDemesuree_data()
    {
        QTest::addColumn<QByteArray>("brut");
        QTest::addColumn<QByteArray>("motif");
        constexpr qint64 kSuite = 64 * 1024 * 1024;
        const QByteArray ok = "Content-Type: text/plain\r\n";
        // Lines of 16 bytes, so the last one written is whole.
        const QByteArray version = "WIN64=9.0.0    \n";
        QTest::newRow("version puis long corps")
            << ok + "Content-Length: " + QByteArray::number(version.size() + kSuite) + "\r\n\r\n" + version
            << version;
        QTest::newRow("une seule ligne sans fin") << ok + "Connection: close\r\n\r\nWIN64=9.0." << QByteArray("A");
        QTest::newRow("longueur annoncée trop courte") << ok + "Content-Length: 4\r\n\r\n" << version;
        QTest::newRow("longueur annoncée démesurée")
            << ok + "Content-Length: 1000000000000\r\n\r\n" + version << version;
        QTest::newRow("un seul morceau démesuré")
            << ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(version.size() + kSuite, 16) + "\r\n"
                   + version
            << version;
        QTest::newRow("en-têtes sans fin") << ok << QByteArray("X-Bourrage: a\r\n");
        QTest::newRow("un seul en-tête sans fin") << ok + "X-Bourrage: " << QByteArray("A");
    }
    void reponseDemesuree()
    {
        QFETCH(QByteArray, brut);
        QFETCH(QByteArray, motif);
        constexpr qint64 kSuite = 64 * 1024 * 1024;
        ServeurVersion serveur;
        serveur.Flux.Tete = brut;
        serveur.Flux.Motif = motif;
        serveur.Flux.Suite = kSuite;
        DefinirAdresseVersion(serveur.Adresse());
        // The rest of the answer is sent only once the check has been seen to let
        // the event loop run for a few rounds.
        int tops = 0;
        QTimer horloge;
        horloge.setInterval(2);
        QObject::connect(&horloge, &QTimer::timeout, [&] {
            if (VerificationVersionEnCours() && ++tops == 3)
                serveur.Flux.Ouvrir();
        });
        horloge.start();
        VerifierNouvelleVersion();
        QTRY_VERIFY_WITH_TIMEOUT(!VerificationVersionEnCours(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(serveur.Flux.Termine, 30000);
        QVERIFY(tops >= 3);
        QCOMPARE(serveur.Requetes.size(), 1);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QVERIFY2(serveur.Flux.Envoyes < kSuite / 8, qPrintable(QString::number(serveur.Flux.Envoyes)));
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
    }

    void redirectionSuivie_data()
    {
        QTest::addColumn<QByteArray>("corpsRedirection");
        QTest::newRow("sans corps") << QByteArray();
        // Longer than an answer may be: it is no part of the answer.
        QTest::newRow("avec une page") << "<html><body>" + QByteArray(20000, 'x') + "</body></html>\r\n";
    }
    void redirectionSuivie()
    {
        QFETCH(QByteArray, corpsRedirection);
        ServeurVersion serveur;
        serveur.Corps = "WIN64=3.0\n";
        serveur.Redirection = serveur.Adresse().toUtf8();
        serveur.CorpsRedirection = corpsRedirection;
        DefinirAdresseVersion(serveur.Adresse(QStringLiteral("/ancien")));
        VerifierNouvelleVersion();
        QTRY_VERIFY(!VerificationVersionEnCours());
        QCOMPARE(serveur.Requetes.size(), 2);
        QCOMPARE(DernierDialogue().texte, kAvertissement);
    }

    void echecsSilencieux()
    {
        // Nobody listening.
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
        VerifierNouvelleVersion();
        QTRY_VERIFY(!VerificationVersionEnCours());
        QVERIFY(Scenario::Dialogues().isEmpty());
        // A server that never answers: given up after the time-outs.
        ServeurVersion muet;
        muet.Muet = true;
        DefinirAdresseVersion(muet.Adresse());
        QElapsedTimer chrono;
        chrono.start();
        bool fini = false;
        QStringList lignes{QStringLiteral("pas de réponse")};
        InterrogerServeurVersion(
            [&](const QStringList& l) {
                lignes = l;
                fini = true;
            },
            200);
        QTRY_VERIFY_WITH_TIMEOUT(fini, 10000);
        const qint64 duree = chrono.elapsed();
        QVERIFY(lignes.isEmpty());
        QCOMPARE(muet.Requetes.size(), 1);
        OMBRELIS_VERIFIER_MESURE(duree < 3000, qPrintable(QString::number(duree) + QStringLiteral(" ms")));
    }

    void uneSeuleFoisParExecution()
    {
        ServeurVersion serveur;
        serveur.Corps = "WIN64=2.5.0\n";
        DefinirAdresseVersion(serveur.Adresse());
        FormPrincipal->MiseAJourVerifiee = false;
        FormPrincipal->show();
        QTRY_VERIFY(!VerificationVersionEnCours());
        QCOMPARE(serveur.Requetes.size(), 1);
        QCOMPARE(DernierDialogue().texte, kAvertissement);
        QVERIFY(FormPrincipal->MiseAJourVerifiee);
        FormPrincipal->hide();
        FormPrincipal->show();
        QVERIFY(!VerificationVersionEnCours());
        QCOMPARE(serveur.Requetes.size(), 1);
        QCOMPARE(Scenario::Dialogues().size(), 1);
        FormPrincipal->hide();
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
    }

    // Against a server that takes the request and never answers, showing the
    // main window returns at once and the event loop goes on (timers run, the
    // window is painted) while the check waits; when the server lets go, the
    // check ends silently.
    void neRetientPasLaFenetre()
    {
        ServeurVersion muet;
        muet.Muet = true;
        DefinirAdresseVersion(muet.Adresse());
        int tops = 0;
        QTimer horloge;
        horloge.setInterval(5);
        QObject::connect(&horloge, &QTimer::timeout, [&tops] { ++tops; });
        horloge.start();
        FormPrincipal->MiseAJourVerifiee = false;
        QElapsedTimer chrono;
        chrono.start();
        FormPrincipal->show();
        const qint64 montre = chrono.elapsed();
        const int topsPendantLAffichage = tops;
        OMBRELIS_VERIFIER_MESURE(montre < 3000, qPrintable(QString::number(montre) + QStringLiteral(" ms")));
        QCOMPARE(topsPendantLAffichage, 0);   // show() itself ran no event loop
        QVERIFY(VerificationVersionEnCours());
        QTRY_COMPARE(muet.Requetes.size(), 1);
        QTRY_VERIFY(tops >= 20);
        QVERIFY(VerificationVersionEnCours());
        muet.Lacher();
        QTRY_VERIFY(!VerificationVersionEnCours());
        QVERIFY(Scenario::Dialogues().isEmpty());
        FormPrincipal->hide();
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
    }

    // Where the environment names an HTTP proxy, the request goes to it as an
    // absolute-form GET (a proxy refuses tunnels to port 80), unless no_proxy names
    // the endpoint's host. The proxy answers with a newer version than the server.
    void parUnMandataire_data()
    {
        QTest::addColumn<bool>("contourne");
        QTest::newRow("GET au mandataire") << false;
        QTest::newRow("hôte dans no_proxy") << true;
    }
    void parUnMandataire()
    {
        QFETCH(bool, contourne);
        ServeurVersion serveur;
        serveur.Corps = "WIN64=2.0.0\n";
        Mandataire mandataire;
        mandataire.Corps = "WIN64=3.0.0\n";
        const EnvironnementMandataire environnement(mandataire.Adresse(), {}, contourne ? "127.0.0.1" : "");
        DefinirAdresseVersion(serveur.Adresse());
        VerifierNouvelleVersion();
        QTRY_VERIFY(!VerificationVersionEnCours());
        if (contourne) {
            QVERIFY(mandataire.Requetes.isEmpty());
            QCOMPARE(serveur.Requetes.size(), 1);
            QVERIFY(Scenario::Dialogues().isEmpty());
            return;
        }
        QCOMPARE(mandataire.Requetes.size(), 1);
        const QByteArray requete = mandataire.Requetes.first();
        QVERIFY2(requete.startsWith("GET " + serveur.Adresse().toUtf8() + "?OS=WIN64&VERSION=2.0.0 HTTP/1.1\r\n"),
                 requete.constData());
        QVERIFY2(requete.contains("\r\nUser-Agent: Ombrelis/2.0.0\r\n"), requete.constData());
        QVERIFY(serveur.Requetes.isEmpty());
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(DernierDialogue().texte, kAvertissement);
    }

    // An encrypted endpoint behind an HTTPS proxy is reached through a tunnel to
    // port 443, and its certificate is checked. The tunnel leads to a local TLS
    // server whose certificate an authority made for the test signed.
    void parUnTunnel_data()
    {
        QTest::addColumn<bool>("tunnel");
        QTest::addColumn<bool>("autoriteConnue");      // the test's authority is trusted
        QTest::addColumn<bool>("autoritesSysteme");    // and so are the system's
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("avertit");
        QTest::newRow("réponse par le tunnel") << true << true << false << "/version" << true;
        // Reading a trust store that large takes a while, within the turn that
        // opens the tunnel: the answer still comes.
        QTest::newRow("parmi les autorités du système") << true << true << true << "/version" << true;
        QTest::newRow("tunnel refusé") << false << true << false << "/version" << false;
        QTest::newRow("certificat d'une autorité inconnue") << true << false << true << "/version" << false;
        // The plain server would announce a newer version: never asked.
        QTest::newRow("redirection vers http") << true << true << false << "/ancien" << false;
    }
    void parUnTunnel()
    {
        QFETCH(bool, tunnel);
        QFETCH(bool, autoriteConnue);
        QFETCH(bool, autoritesSysteme);
        QFETCH(QString, chemin);
        QFETCH(bool, avertit);
        static const AutoriteEssai autorite;
        QVERIFY2(autorite.Ok, qPrintable(autorite.Erreur));
        if (autoriteConnue && autoritesSysteme && !autorite.AutoritesDuSysteme)
            QSKIP("no certificate authority on this system");
        ServeurVersion clair;
        clair.Corps = "WIN64=3.0.0\n";
        ServeurVersion chiffre(&autorite.Tls);
        chiffre.Corps = "WIN64=3.0.0\n";
        chiffre.Redirection = clair.Adresse().toUtf8();
        Mandataire mandataire;
        if (tunnel)
            mandataire.Tunnel = chiffre.Port();
        const EnvironnementMandataire environnement({}, mandataire.Adresse());
        // The system's authorities alone are libcurl's default.
        DefinirAutoritesVersion(!autoriteConnue ? QString()
                                : autoritesSysteme ? autorite.FichierAutoritesEtSysteme()
                                                   : autorite.FichierAutorite());
        DefinirAdresseVersion(QStringLiteral("https://127.0.0.1") + chemin);
        VerifierNouvelleVersion();
        QTRY_VERIFY_WITH_TIMEOUT(!VerificationVersionEnCours(), 20000);
        DefinirAutoritesVersion(QString());
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
        QCOMPARE(mandataire.Requetes.size(), 1);
        const QByteArray requete = mandataire.Requetes.first();
        QVERIFY2(requete.startsWith("CONNECT 127.0.0.1:443 HTTP/1.1\r\n"), requete.constData());
        QVERIFY2(requete.contains("\r\nHost: 127.0.0.1:443\r\n"), requete.constData());
        QCOMPARE(chiffre.Requetes.size(), tunnel && autoriteConnue ? 1 : 0);
        if (!chiffre.Requetes.isEmpty()) {
            const QByteArray demande = chiffre.Requetes.first();
            QVERIFY2(demande.startsWith("GET " + chemin.toUtf8() + "?OS=WIN64&VERSION=2.0.0 HTTP/1.1\r\n"),
                     demande.constData());
            QVERIFY(demande.contains("\r\nUser-Agent: Ombrelis/2.0.0\r\n"));
        }
        QVERIFY(clair.Requetes.isEmpty());
        if (avertit) {
            QCOMPARE(Scenario::Dialogues().size(), 1);
            QCOMPARE(DernierDialogue().texte, kAvertissement);
        } else {
            QVERIFY(Scenario::Dialogues().isEmpty());
        }
    }

    // A proxy that answers the tunnel request without end (a refusal with a long
    // body, or with a body in chunks that never ends, endless header lines),
    // sending as fast as the client reads: the check ends soon and silently, and
    // the window's thread is never held long at once meanwhile.
    void tunnelSansFin_data()
    {
        QTest::addColumn<QByteArray>("tete");
        QTest::addColumn<QByteArray>("motif");
        QTest::addColumn<qint64>("suite");
        const QByteArray refus = "HTTP/1.1 407 Proxy Authentication Required\r\n";
        const QByteArray authentification = "Proxy-Authenticate: Basic realm=\"essai\"\r\n";
        constexpr qint64 kVingtMo = 20 * 1024 * 1024;
        QTest::newRow("refus, corps de 20 Mo")
            << refus + authentification + "Content-Length: " + QByteArray::number(kVingtMo) + "\r\n\r\n"
            << QByteArray("0123456789abcdef") << kVingtMo;
        // Sent until the proxy's own time runs out.
        QTest::newRow("refus, corps en morceaux sans fin")
            << refus + authentification + "Transfer-Encoding: chunked\r\n\r\n" << QByteArray("10\r\n0123456789abcdef\r\n")
            << (qint64(1) << 40);
        const QByteArray ligne = "X-Bourrage: a\r\n";
        constexpr qint64 kDeuxMillions = 2'000'000;
        QTest::newRow("refus, deux millions de lignes d'en-tête") << refus << ligne << kDeuxMillions * ligne.size();
        QTest::newRow("tunnel ouvert, deux millions de lignes d'en-tête")
            << QByteArray("HTTP/1.1 200 Connection established\r\n") << ligne << kDeuxMillions * ligne.size();
    }
    void tunnelSansFin()
    {
        QFETCH(QByteArray, tete);
        QFETCH(QByteArray, motif);
        QFETCH(qint64, suite);
        Mandataire mandataire;
        mandataire.ReponseTunnel.Tete = tete;
        mandataire.ReponseTunnel.Motif = motif;
        mandataire.ReponseTunnel.Suite = suite;
        mandataire.ReponseTunnel.DureeMaxMs = 10000;
        const EnvironnementMandataire environnement({}, mandataire.Adresse());
        DefinirAdresseVersion(QStringLiteral("https://127.0.0.1/version"));
        FilMandataire fil(mandataire);
        QElapsedTimer chrono;
        chrono.start();
        const Pouls pouls;
        VerifierNouvelleVersion();
        QVERIFY(AttendreFinVerification(30000));
        const qint64 duree = chrono.elapsed();
        fil.Arreter();
        DefinirAdresseVersion(QStringLiteral("http://127.0.0.1:1/version"));
        QCOMPARE(mandataire.Requetes.size(), 1);
        QVERIFY2(mandataire.Requetes.first().startsWith("CONNECT 127.0.0.1:443 HTTP/1.1\r\n"),
                 mandataire.Requetes.first().constData());
        QVERIFY(Scenario::Dialogues().isEmpty());
        qInfo("ended after %lld ms, the event loop held %lld ms at most, %lld bytes sent", duree,
              pouls.PlusLongueAttente(), mandataire.ReponseTunnel.Envoyes);
        OMBRELIS_VERIFIER_MESURE(pouls.PlusLongueAttente() < 100,
                                 qPrintable(QString::number(pouls.PlusLongueAttente()) + QStringLiteral(" ms")));
        OMBRELIS_VERIFIER_MESURE(duree < 3000, qPrintable(QString::number(duree) + QStringLiteral(" ms")));
    }
};

OMBRELIS_TEST_MAIN(TestMiseAJour)
#include "tst_miseajour.moc"
