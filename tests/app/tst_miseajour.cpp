#include "support/soutien.h"

#include "app/unit_miseajour.h"
#include "app/unit_principal.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Soutien;

namespace {
// A small HTTP server on 127.0.0.1 that answers every request with the status and
// body it is given, and keeps what it was asked.
class ServeurVersion : public QObject {
public:
    ServeurVersion()
    {
        m_serveur.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_serveur.nextPendingConnection()) {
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
                    if (!Brut.isEmpty()) {
                        m_flux = s;
                        QObject::connect(s, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
                            Envoyes += n;
                            Debiter();
                        });
                        QObject::connect(s, &QTcpSocket::disconnected, this, [this] { Termine = true; });
                        QObject::connect(s, &QTcpSocket::errorOccurred, this, [this] { Termine = true; });
                        // The status line at once, the rest once the answer is opened.
                        s->write("HTTP/1.1 200 OK\r\n");
                        Debiter();
                        return;
                    }
                    const QByteArray chemin = requete.split(' ').value(1);
                    QByteArray reponse;
                    if (!Redirection.isEmpty() && chemin.startsWith("/ancien"))
                        reponse = "HTTP/1.1 301 Moved Permanently\r\nLocation: " + Redirection
                            + "\r\nContent-Length: " + QByteArray::number(CorpsRedirection.size()) + "\r\n\r\n" + CorpsRedirection;
                    else
                        reponse = "HTTP/1.1 " + Statut + "\r\nContent-Type: text/plain\r\nContent-Length: "
                            + QByteArray::number(Corps.size()) + "\r\nConnection: close\r\n\r\n" + Corps;
                    s->write(reponse);
                    s->flush();
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Adresse(const QString& chemin = QStringLiteral("/version")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_serveur.serverPort()).arg(chemin);
    }
    QByteArray Statut = "200 OK";
    QByteArray Corps;
    QByteArray Redirection;
    QByteArray CorpsRedirection;
    bool Muet = false;
    QList<QByteArray> Requetes;
    // A hand-written answer: its status line (200) is sent at once; once the answer
    // is opened, `Brut` (the headers and the start of the body) and then `Suite`
    // more bytes of `Motif` repeated, written as fast as the client takes them;
    // then the server closes.
    QByteArray Brut;
    QByteArray Motif;
    qint64 Suite = 0;
    qint64 Envoyes = 0;     // bytes of the hand-written answer handed to the network
    bool Termine = false;   // its connection has ended, by either side
    void Ouvrir()
    {
        m_ouvert = true;
        Debiter();
    }
    // Closes every connection without an answer.
    void Lacher()
    {
        for (QTcpSocket* s : std::as_const(m_connexions))
            if (s)
                s->abort();
    }

private:
    void Debiter()
    {
        constexpr qint64 kMorceau = 64 * 1024;
        if (!m_flux || Termine || !m_ouvert)
            return;
        if (!Brut.isEmpty()) {
            m_flux->write(Brut);
            Brut.clear();
        }
        while (m_restant() > 0 && m_flux->bytesToWrite() < kMorceau) {
            QByteArray morceau;
            while (morceau.size() < kMorceau)
                morceau += Motif;
            morceau.truncate(std::min<qint64>(kMorceau, m_restant()));
            m_ecrits += morceau.size();
            m_flux->write(morceau);
        }
        if (m_restant() == 0 && m_flux->bytesToWrite() == 0)
            m_flux->disconnectFromHost();
    }
    qint64 m_restant() const { return Suite - m_ecrits; }
    QPointer<QTcpSocket> m_flux;
    bool m_ouvert = false;
    qint64 m_ecrits = 0;
    QTcpServer m_serveur;
    QList<QPointer<QTcpSocket>> m_connexions;
    QByteArray m_tampon;
};

const QString kAvertissement = QStringLiteral(
    "Une nouvelle version de Ombrelis est disponible sur le site officiel. Il est conseillé d'appliquer cette mise à jour");
} // namespace

class TestMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Straight to the local server, whatever proxy the machine names.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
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
        QTest::addColumn<QByteArray>("statut");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<bool>("avertit");
        QTest::newRow("plus récente, blancs et minuscules") << QByteArray("200 OK") << QByteArray("bonjour\r\n  win64=2.1.0  \r\n") << true;
        QTest::newRow("même version") << QByteArray("200 OK") << QByteArray("WIN64=2.0.0\n") << false;
        QTest::newRow("plus ancienne") << QByteArray("200 OK") << QByteArray("WIN64=1.9.9\n") << false;
        QTest::newRow("la dernière ligne l'emporte") << QByteArray("200 OK") << QByteArray("WIN64=2.1.0\nWIN64=2.0.0\n") << false;
        QTest::newRow("autre plateforme") << QByteArray("200 OK") << QByteArray("LINUX=9.0.0\n") << false;
        QTest::newRow("introuvable") << QByteArray("404 Not Found") << QByteArray("WIN64=9.0.0\n") << false;
        QTest::newRow("réponse vide") << QByteArray("200 OK") << QByteArray() << false;
        QByteArray quelquesKo;
        for (int i = 0; i < 60; ++i)
            quelquesKo += "# une ligne de commentaire du serveur, sans rien d'autre #\r\n";
        QTest::newRow("quelques Ko") << QByteArray("200 OK") << quelquesKo + "WIN64=2.1.0\r\n" << true;
    }
    void reponseDuServeur()
    {
        QFETCH(QByteArray, statut);
        QFETCH(QByteArray, corps);
        QFETCH(bool, avertit);
        ServeurVersion serveur;
        serveur.Statut = statut;
        serveur.Corps = corps;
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
        serveur.Brut = brut;
        serveur.Motif = motif;
        serveur.Suite = kSuite;
        DefinirAdresseVersion(serveur.Adresse());
        // The rest of the answer is sent only once the check has been seen to let
        // the event loop run for a few rounds.
        int tops = 0;
        QTimer horloge;
        horloge.setInterval(2);
        QObject::connect(&horloge, &QTimer::timeout, [&] {
            if (VerificationVersionEnCours() && ++tops == 3)
                serveur.Ouvrir();
        });
        horloge.start();
        VerifierNouvelleVersion();
        QTRY_VERIFY_WITH_TIMEOUT(!VerificationVersionEnCours(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(serveur.Termine, 30000);
        QVERIFY(tops >= 3);
        QCOMPARE(serveur.Requetes.size(), 1);
        QVERIFY(Scenario::Dialogues().isEmpty());
        QVERIFY2(serveur.Envoyes < kSuite / 8, qPrintable(QString::number(serveur.Envoyes)));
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
        QVERIFY(lignes.isEmpty());
        QVERIFY(chrono.elapsed() < 3000);
        QCOMPARE(muet.Requetes.size(), 1);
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
        QVERIFY2(montre < 3000, qPrintable(QString::number(montre)));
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
};

OMBRELIS_TEST_MAIN(TestMiseAJour)
#include "tst_miseajour.moc"
