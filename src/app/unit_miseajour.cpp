#include "app/unit_miseajour.h"

#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <curl/curl.h>
#include <utility>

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

QString& autoritesReglees()
{
    static QString fichier;
    return fichier;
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

void DefinirAutoritesVersion(const QString& fichierPem) { autoritesReglees() = fichierPem; }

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
// the check counts as unanswered. The headers of one request (interim answers
// included) have their own bound.
constexpr qint64 kTailleReponseMax = 4096;
constexpr qint64 kTailleEnTeteMax = 8192;
constexpr int kRedirectionsMax = 10;

bool ClientWebPret()
{
    // Once per run, on the window's thread at the first check: libcurl's global
    // set-up is thread-safe in the versions the program is built with (7.84 on).
    static const bool pret = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return pret;
}

bool EstRedirection(long statut)
{
    return statut == 301 || statut == 302 || statut == 303 || statut == 307 || statut == 308;
}

// The value of a Content-Length header: a decimal number within the bound of an
// answer. One that cannot be read is refused like one too large (libcurl drops a
// length past 64 bits without a word, and the answer would then read as one that
// ends with the connection).
bool LongueurAdmise(const QByteArray& valeur)
{
    if (valeur.isEmpty())
        return false;
    qint64 n = 0;
    for (const char c : valeur) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
        if (n > kTailleReponseMax)
            return false;
    }
    return true;
}

// One GET through libcurl's multi interface, driven by the window's event loop:
// libcurl names the sockets it waits on and the delay it needs, and each socket
// gets a notifier and the delay a timer of this thread. Nothing here blocks: the
// names are resolved on libcurl's own resolver thread, and abandoning a request
// forgets that thread instead of waiting for it. libcurl also does what HTTP
// clients are expected to do: it asks the proxy named by the environment
// (http_proxy, https_proxy, no_proxy), skips interim answers and checks
// certificates.
class RequeteVersion : public QObject {
public:
    RequeteVersion(std::function<void(const QStringList&)> fin, int delaiMs)
        : QObject(QCoreApplication::instance()), m_fin(std::move(fin)), m_delaiMs(delaiMs)
    {
        m_minuterie.setSingleShot(true);
        QObject::connect(&m_minuterie, &QTimer::timeout, this, [this] { Agir(CURL_SOCKET_TIMEOUT, 0); });
        // The read time-out: no byte (nor room to write) for that long ends the request.
        m_silence.setSingleShot(true);
        m_silence.setInterval(delaiMs);
        QObject::connect(&m_silence, &QTimer::timeout, this, [this] { Terminer({}); });
        m_debut.start();
    }

    ~RequeteVersion() override { Liberer(); }

    void Envoyer(QUrl url)
    {
        // Connecting and reading each have their own limit; past both, the request
        // is abandoned, redirections included.
        const qint64 reste = 2 * qint64(m_delaiMs) - m_debut.elapsed();
        const bool permise = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        if (reste <= 0 || !permise || url.host().isEmpty() || !Preparer()) {
            Terminer({});
            return;
        }
        m_url = url;
        m_enTetes = 0;
        m_longueurAdmise = true;
        m_corps.clear();
        m_lieu.clear();
        m_suivante.clear();
        curl_easy_setopt(m_facile, CURLOPT_URL, url.toEncoded().constData());
        curl_easy_setopt(m_facile, CURLOPT_TIMEOUT_MS, long(reste));
        if (curl_multi_add_handle(m_multi, m_facile) != CURLM_OK) {
            Terminer({});
            return;
        }
        m_silence.start();
    }

private:
    struct Prise {
        QSocketNotifier* lecture = nullptr;
        QSocketNotifier* ecriture = nullptr;
    };

    bool Preparer()
    {
        if (m_facile)
            return true;
        if (!ClientWebPret())
            return false;
        m_multi = curl_multi_init();
        m_facile = curl_easy_init();
        if (!m_multi || !m_facile)
            return false;
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &RequeteVersion::SurPrise);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &RequeteVersion::SurMinuterie);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
        CURL* e = m_facile;
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Abandoning a request while a name is being resolved must not wait for the resolver.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirections are followed here, one request each, so that none leads from
        // encrypted transport to plain.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(e, CURLOPT_USERAGENT, (QByteArray("Ombrelis/") + kVersionProgramme).constData());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(m_delaiMs));
        // The headers of a proxy's answer to a tunnel request come to SurEnTete
        // too, which keeps them apart from the endpoint's answer.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &RequeteVersion::SurEnTete);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &RequeteVersion::SurCorps);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        if (!autoritesReglees().isEmpty())
            curl_easy_setopt(e, CURLOPT_CAINFO, autoritesReglees().toLocal8Bit().constData());
        return true;
    }

    static int SurPrise(CURL*, curl_socket_t s, int quoi, void* moi, void*)
    {
        auto* r = static_cast<RequeteVersion*>(moi);
        if (quoi == CURL_POLL_REMOVE) {
            r->Lacher(s);
            return 0;
        }
        Prise& p = r->m_prises[s];
        if (!p.lecture) {
            p.lecture = new QSocketNotifier(qintptr(s), QSocketNotifier::Read, r);
            p.ecriture = new QSocketNotifier(qintptr(s), QSocketNotifier::Write, r);
            QObject::connect(p.lecture, &QSocketNotifier::activated, r, [r, s] { r->Agir(s, CURL_CSELECT_IN); });
            QObject::connect(p.ecriture, &QSocketNotifier::activated, r, [r, s] { r->Agir(s, CURL_CSELECT_OUT); });
        }
        p.lecture->setEnabled(quoi & CURL_POLL_IN);
        p.ecriture->setEnabled(quoi & CURL_POLL_OUT);
        return 0;
    }

    static int SurMinuterie(CURLM*, long ms, void* moi)
    {
        auto* r = static_cast<RequeteVersion*>(moi);
        if (ms < 0)
            r->m_minuterie.stop();
        else
            r->m_minuterie.start(int(ms));
        return 0;
    }

    // Each header line of each answer, the blank line that ends them included, a
    // proxy's answer to a tunnel request included: the bound holds for all of
    // them. (libcurl hands over whole lines only: one endless line is refused by
    // libcurl itself, past its own bound of 100 KB.)
    static size_t SurEnTete(char* donnees, size_t taille, size_t nombre, void* moi)
    {
        auto* r = static_cast<RequeteVersion*>(moi);
        const size_t n = taille * nombre;
        r->m_enTetes += qint64(n);
        if (r->m_enTetes > kTailleEnTeteMax)
            return 0;
        // The proxy's answer to a tunnel request comes before the request itself
        // is sent, and is no part of the endpoint's answer.
        curl_off_t envoi = 0;
        curl_easy_getinfo(r->m_facile, CURLINFO_PRETRANSFER_TIME_T, &envoi);
        if (envoi == 0) {
            // A refused tunnel ends the request once libcurl has read its status.
            // Nothing follows a refusal here (the only credentials a proxy gets,
            // those its address may carry, go with the first request), and
            // libcurl would read the refusal's body one byte at a time, within one
            // call that no timer of this thread can cut, for as long as it comes.
            long tunnel = 0;
            curl_easy_getinfo(r->m_facile, CURLINFO_HTTP_CONNECTCODE, &tunnel);
            return tunnel == 0 || (tunnel >= 200 && tunnel < 300) ? n : 0;
        }
        const QByteArray ligne = QByteArray(donnees, qsizetype(n)).trimmed();
        if (!ligne.isEmpty()) {
            const QByteArray nom = ligne.left(ligne.indexOf(':') + 1).toLower();
            // libcurl names the address it would go to only once the whole answer
            // has been read: the redirection's header is kept here instead.
            if (nom == "location:")
                r->m_lieu = ligne.mid(nom.size()).trimmed();
            else if (nom == "content-length:")
                r->m_longueurAdmise = r->m_longueurAdmise && LongueurAdmise(ligne.mid(nom.size()).trimmed());
            return n;
        }
        const bool longueurAdmise = std::exchange(r->m_longueurAdmise, true);
        long statut = 0;
        curl_easy_getinfo(r->m_facile, CURLINFO_RESPONSE_CODE, &statut);
        if (statut >= 100 && statut < 200) {
            r->m_lieu.clear();
            return n;   // an interim answer: the real one follows
        }
        if (EstRedirection(statut)) {
            // Followed on its headers alone, whatever body follows them.
            r->m_suivante = r->m_lieu.isEmpty() ? QUrl() : r->m_url.resolved(QUrl::fromEncoded(r->m_lieu));
            return 0;
        }
        // Only a success with a body is an answer: no other status, no 204 (whose
        // body, if a server sends one, is none), no length announced past the
        // bound or that cannot be read. libcurl's own bound on an announced length
        // is not used: it refuses a redirection that carries a page, before its
        // address has been seen.
        if (statut < 200 || statut >= 300 || statut == 204 || !longueurAdmise)
            return 0;
        return n;
    }

    // The body as it arrives, chunks already decoded.
    static size_t SurCorps(char* donnees, size_t taille, size_t nombre, void* moi)
    {
        auto* r = static_cast<RequeteVersion*>(moi);
        const size_t n = taille * nombre;
        if (r->m_corps.size() + qint64(n) > kTailleReponseMax)
            return 0;
        r->m_corps.append(donnees, qsizetype(n));
        return n;
    }

    void Agir(curl_socket_t s, int evenement)
    {
        if (m_fini)
            return;
        if (s != CURL_SOCKET_TIMEOUT)
            m_silence.start();
        int enCours = 0;
        curl_multi_socket_action(m_multi, s, evenement, &enCours);
        Relever();
    }

    // Takes the end of the request, if it has come.
    void Relever()
    {
        int restants = 0;
        while (CURLMsg* m = curl_multi_info_read(m_multi, &restants)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            const CURLcode resultat = m->data.result;
            curl_multi_remove_handle(m_multi, m_facile);
            if (!m_suivante.isEmpty()) {
                // Followed, but never from encrypted transport to plain.
                if (++m_redirections > kRedirectionsMax || !m_suivante.isValid()
                    || (m_url.scheme() == QLatin1String("https") && m_suivante.scheme() != QLatin1String("https")))
                    Terminer({});
                else
                    Envoyer(m_suivante);
            } else if (resultat == CURLE_OK) {
                Terminer(QString::fromUtf8(m_corps).split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
            } else {
                Terminer({});
            }
            return;
        }
    }

    void Lacher(curl_socket_t s)
    {
        const auto it = m_prises.constFind(s);
        if (it == m_prises.cend())
            return;
        // The notifier may be the one being served: it goes once that is over.
        for (QSocketNotifier* n : {it->lecture, it->ecriture}) {
            n->setEnabled(false);
            n->deleteLater();
        }
        m_prises.erase(it);
    }

    void Liberer()
    {
        if (m_multi && m_facile)
            curl_multi_remove_handle(m_multi, m_facile);
        if (m_facile)
            curl_easy_cleanup(m_facile);
        if (m_multi)
            curl_multi_cleanup(m_multi);
        m_facile = nullptr;
        m_multi = nullptr;
        while (!m_prises.isEmpty())
            Lacher(m_prises.cbegin().key());
    }

    void Terminer(const QStringList& lignes)
    {
        if (m_fini)
            return;
        m_fini = true;
        Liberer();
        m_minuterie.stop();
        m_silence.stop();
        m_corps.clear();
        --g_verificationsEnCours;
        deleteLater();
        const auto fin = std::move(m_fin);
        fin(lignes);
    }

    std::function<void(const QStringList&)> m_fin;
    int m_delaiMs;
    QElapsedTimer m_debut;
    QUrl m_url;
    CURLM* m_multi = nullptr;
    CURL* m_facile = nullptr;
    QHash<curl_socket_t, Prise> m_prises;
    QTimer m_minuterie;
    QTimer m_silence;
    qint64 m_enTetes = 0;
    bool m_longueurAdmise = true;   // of the answer whose headers are being read
    QByteArray m_corps;
    QByteArray m_lieu;
    QUrl m_suivante;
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
