#include "common/basedonnees.h"

#include "common/outils.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sqlite3.h>
#include <vector>

ErreurBase::ErreurBase(const QString& texte) : std::runtime_error(texte.toStdString()) {}

namespace {
QString texteErreur(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

// The system's error number behind a failure of the engine on its files, 0 when
// none is known to be this failure's own: the engine's text says only "disk I/O
// error" for a write past a file-size limit, where the system said "File too
// large". The engine keeps that number on the handle and on the collection file,
// from the last failed call that updated each; how it is read depends on the call
// that failed. A full disk is reported by the engine as such, with no number.

// A failure met while a statement runs: the handle's number, which each failure on
// a file (an I/O error, a file that cannot be opened) sets as it happens.
int erreurInstruction(sqlite3* handle, const QSqlError& e)
{
    bool entier = false;
    const int code = e.nativeErrorCode().toInt(&entier) & 0xff;
    if (!handle || !entier || (code != SQLITE_IOERR && code != SQLITE_CANTOPEN))
        return 0;
    return sqlite3_system_errno(handle);
}

// The number the collection file keeps from its last failed call, for as long as
// it is open (0 for none).
int erreurFichier(sqlite3* handle)
{
    int numero = 0;
    if (!handle || sqlite3_file_control(handle, "main", SQLITE_FCNTL_LAST_ERRNO, &numero) != SQLITE_OK)
        return 0;
    return numero;
}

// The handle's number is not updated when a commit fails. The collection file's is,
// but only by a failed call on that file, and it is never cleared otherwise: a
// journal that cannot be deleted would leave there the number of a failure met
// long before. A read at the file's end sets it back to 0, the end of a file being
// no failure of the system; made just before a commit, it leaves any number found
// afterwards to that commit. Returns the number then kept, 0 unless the read could
// not be made.
int oublierErreurFichier(sqlite3* handle)
{
    sqlite3_file* f = nullptr;
    if (handle && sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f
        && f->pMethods) {
        sqlite3_int64 taille = 0;
        unsigned char octet = 0;
        if (f->pMethods->xFileSize(f, &taille) == SQLITE_OK)
            f->pMethods->xRead(f, &octet, 1, taille);
    }
    return erreurFichier(handle);
}

// A failed commit (the driver gives no code for it: the handle's is the commit's):
// the collection file's number is this failure's when the call that failed is one
// an open file makes on itself (a journal deleted, a folder synced or a file opened
// leave no number on any file) and the number was set during the commit (`avant`:
// the one kept just before it).
int erreurValidation(sqlite3* handle, int avant)
{
    if (!handle)
        return 0;
    switch (sqlite3_extended_errcode(handle)) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_FSTAT:
    case SQLITE_IOERR_LOCK:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_UNLOCK:
    case SQLITE_IOERR_CHECKRESERVEDLOCK:
        break;
    default:
        return 0;
    }
    const int numero = erreurFichier(handle);
    return numero != avant ? numero : 0;
}

// A failed open: the driver closes the engine's handle, and the number goes with
// it. The same open is made again (the same name, the same way, so that it does
// nothing the driver's open would not have done); when it fails the same way, its
// number is this failure's.
int erreurOuverture(const QSqlDatabase& db, const QSqlError& e)
{
    bool entier = false;
    const int code = e.nativeErrorCode().toInt(&entier);
    if (!entier || ((code & 0xff) != SQLITE_CANTOPEN && (code & 0xff) != SQLITE_IOERR))
        return 0;
    int drapeaux = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_URI")))
        drapeaux |= SQLITE_OPEN_URI;
    sqlite3* essai = nullptr;
    const int rc = sqlite3_open_v2(db.databaseName().toUtf8().constData(), &essai, drapeaux, nullptr);
    const int numero = rc == code ? sqlite3_system_errno(essai) : 0;
    sqlite3_close(essai);
    return numero;
}

// ---------------------------------------------------------------- LIKE
//
// The engine refuses a LIKE pattern longer than its compiled-in bound (50,000 bytes
// in the system's SQLite, above which sqlite3_limit cannot go), yet a search box
// holds 32,767 characters: 17,000 pasted "€" already fail. The connection's `like`
// is therefore this one, which does what the engine's does on every pattern (ASCII
// letters alike in both cases, "%" any run, "_" one character, an optional ESCAPE
// character, blobs never matching) without a length bound: the pattern is read
// once per statement, and the comparison keeps no recursion and no stack that grows
// with the pattern.

// The engine's reading of one UTF-8 character: lenient, a faulty sequence gives U+FFFD.
// Texts and patterns are read within their bytes (from `z`, which is before `fin`);
// a NUL inside ends them, as it does for the engine.
const unsigned char kValeurTete[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

inline quint32 lireCaractere(const unsigned char*& z, const unsigned char* fin)
{
    quint32 c = *z++;
    if (c >= 0xc0) {
        c = kValeurTete[c - 0xc0];
        while (z != fin && (*z & 0xc0) == 0x80)
            c = (c << 6) + (0x3f & *z++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
            c = 0xFFFD;
    }
    return c;
}

inline bool auBout(const unsigned char* z, const unsigned char* fin) { return z == fin || *z == 0; }

inline quint32 minusculeAscii(quint32 c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The first byte of [s, fin) on which `arret` stops, or `fin`; [debut, fin) is the
// text (or its start), `s` within it. With SSE2, blocks of 16 bytes are read whole,
// never past `fin`: the last stretch, shorter than a block, is read as the block
// that ends at `fin` when the text holds one (its bytes before `s` are left out of
// the answer), else byte by byte. `bloc` gives the mask of the bytes of a block on
// which `arret` stops.
#ifdef __SSE2__
template <typename Bloc, typename Arret>
inline const unsigned char* premierArret(const unsigned char* debut, const unsigned char* s, const unsigned char* fin,
                                         Bloc bloc, Arret arret)
{
    for (; fin - s >= 16; s += 16) {
        if (const unsigned m = unsigned(bloc(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)))))
            return s + __builtin_ctz(m);
    }
    if (s == fin)
        return fin;
    if (fin - debut >= 16) {
        const unsigned char* const dernier = fin - 16;
        const unsigned m = unsigned(bloc(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dernier)))) >> (s - dernier);
        return m != 0 ? s + __builtin_ctz(m) : fin;
    }
    while (s != fin && !arret(*s))
        ++s;
    return s;
}
#endif

// The first byte of [s, fin) that is not ASCII or is a NUL, or `fin`.
inline const unsigned char* PasserAscii(const unsigned char* debut, const unsigned char* s, const unsigned char* fin)
{
#ifdef __SSE2__
    return premierArret(
        debut, s, fin,
        [](__m128i b) { return _mm_movemask_epi8(b) | _mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())); },
        [](unsigned char o) { return o == 0 || o >= 0x80; });
#else
    Q_UNUSED(debut);
    while (s != fin && *s != 0 && *s < 0x80)
        ++s;
    return s;
#endif
}

// The first byte of [s, fin) that is `a`, `b` or a NUL, or `fin`.
inline const unsigned char* ChercherAscii(const unsigned char* debut, const unsigned char* s, const unsigned char* fin,
                                          unsigned char a, unsigned char b)
{
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(char(a)), vb = _mm_set1_epi8(char(b));
    return premierArret(
        debut, s, fin,
        [&](__m128i x) {
            return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                                  _mm_cmpeq_epi8(x, _mm_setzero_si128())));
        },
        [&](unsigned char o) { return o == a || o == b || o == 0; });
#else
    Q_UNUSED(debut);
    while (s != fin && *s != 0 && *s != a && *s != b)
        ++s;
    return s;
#endif
}

// A pattern read once: each element a run of "%", a run of "_" or one character to find.
struct MotifLike {
    enum Genre : quint8 { Tout, Un, Caractere };
    struct Element {
        Genre genre;
        quint32 c;   // the character to find; for a run of "_", its length
    };
    std::vector<Element> elements;
    bool jamais = false;     // ends with the escape character alone: nothing matches
    quint32 echappement;     // the escape character it was read with, 0 for none

    MotifLike(const unsigned char* z, const unsigned char* fin, quint32 echap, bool avecTout, bool avecUn)
        : echappement(echap)
    {
        while (!auBout(z, fin)) {
            const quint32 c = lireCaractere(z, fin);
            if (avecTout && c == '%') {
                if (elements.empty() || elements.back().genre != Tout)
                    elements.push_back({Tout, 0});
            } else if (echap != 0 && c == echap) {
                if (auBout(z, fin)) {
                    jamais = true;
                    return;
                }
                elements.push_back({Caractere, lireCaractere(z, fin)});
            } else if (avecUn && c == '_') {
                // "%_" means "_%": the "_" is taken first, so that a "%" is always
                // followed by a character to look for (or nothing). Otherwise every
                // start the "%" tries would walk the whole run of "_" again.
                size_t ici = elements.size();
                if (ici > 0 && elements[ici - 1].genre == Tout)
                    --ici;
                if (ici > 0 && elements[ici - 1].genre == Un)
                    ++elements[ici - 1].c;
                else
                    elements.insert(elements.begin() + qsizetype(ici), {Un, 1});
            } else {
                elements.push_back({Caractere, c});
            }
        }
    }

    // The text [debut, fin) against the pattern, the last "%" taking one more
    // character each time what follows it fails.
    bool Correspond(const unsigned char* const debut, const unsigned char* const fin) const
    {
        if (jamais)
            return false;
        const size_t n = elements.size();
        size_t p = 0;
        size_t apresTout = n;                // the element after the last "%" met, n for none
        const unsigned char* s = debut;
        const unsigned char* reprise = nullptr;   // where that "%" stops for now
        while (!auBout(s, fin)) {
            if (p < n && elements[p].genre == Tout) {
                if (++p == n)
                    return true;
                apresTout = p;
                reprise = s = VersCandidat(debut, s, fin, elements[p]);
                continue;
            }
            if (p < n && elements[p].genre == Un) {
                // A run of "_": as many characters, whatever they are, ASCII bytes a
                // block at a time (each is one character). A text that ends first
                // cannot match from any later start either.
                for (qsizetype k = elements[p].c; k > 0;) {
                    const unsigned char* const ascii = PasserAscii(debut, s, fin - s > k ? s + k : fin);
                    k -= ascii - s;
                    s = ascii;
                    if (k == 0)
                        break;
                    if (auBout(s, fin))
                        return false;
                    lireCaractere(s, fin);
                    --k;
                }
                ++p;
                continue;
            }
            if (p < n) {
                const unsigned char* suivant = s;
                const quint32 c2 = lireCaractere(suivant, fin);
                const Element& e = elements[p];
                if (e.c == c2 || (e.c < 0x80 && c2 < 0x80 && minusculeAscii(e.c) == minusculeAscii(c2))) {
                    ++p;
                    s = suivant;
                    continue;
                }
            }
            if (apresTout == n)
                return false;
            lireCaractere(reprise, fin);
            reprise = s = VersCandidat(debut, reprise, fin, elements[apresTout]);
            p = apresTout;
        }
        while (p < n && elements[p].genre == Tout)
            ++p;
        return p == n;
    }

private:
    // Where the element after a "%" can first match from `s`, or the end of the
    // text. For an ASCII character: its next occurrence in either case (an ASCII
    // byte always starts a character, and always reads as itself). For any other
    // character: the next character that reads as it, passing over ASCII bytes a
    // block at a time, since none of them can (even a faulty sequence read as the
    // engine reads it starts with a byte of 0x80 or more).
    static const unsigned char* VersCandidat(const unsigned char* debut, const unsigned char* s,
                                             const unsigned char* fin, const Element& e)
    {
        if (e.genre != Caractere)
            return s;
        if (e.c < 0x80) {
            const unsigned char c = static_cast<unsigned char>(e.c);
            const unsigned char autre = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A'))
                                                               : static_cast<unsigned char>(minusculeAscii(c));
            return ChercherAscii(debut, s, fin, c, autre);
        }
        for (;;) {
            s = PasserAscii(debut, s, fin);
            if (auBout(s, fin))
                return s;
            const unsigned char* suivant = s;
            if (lireCaractere(suivant, fin) == e.c)
                return s;
            s = suivant;
        }
    }
};

// The bytes of a text argument, as the engine gives them with their length.
struct TexteLike {
    const unsigned char* debut = nullptr;
    const unsigned char* fin = nullptr;
};

TexteLike texteArgument(sqlite3_value* v)
{
    // The text first, then its length, as the engine asks: reading the text may
    // convert the value.
    const unsigned char* t = sqlite3_value_text(v);
    if (!t)
        return {};
    return {t, t + sqlite3_value_bytes(v)};
}

void likeSansBorne(sqlite3_context* contexte, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        sqlite3_result_int(contexte, 0);
        return;
    }
    quint32 echappement = 0;
    if (argc == 3) {
        const TexteLike e = texteArgument(argv[2]);
        if (!e.debut)
            return;
        const unsigned char* z = e.debut;
        const quint32 c = auBout(z, e.fin) ? 0 : lireCaractere(z, e.fin);
        if (c == 0 || !auBout(z, e.fin)) {
            sqlite3_result_error(contexte, "ESCAPE expression must be a single character", -1);
            return;
        }
        echappement = c;
    }
    const TexteLike motif = texteArgument(argv[0]);
    const TexteLike texte = texteArgument(argv[1]);
    if (!motif.debut || !texte.debut)
        return;
    // The same pattern on every row of a statement is read once: the engine keeps
    // what is attached to an argument only while that argument stays the same.
    if (const auto* lu = static_cast<const MotifLike*>(sqlite3_get_auxdata(contexte, 0));
        lu && lu->echappement == echappement) {
        sqlite3_result_int(contexte, lu->Correspond(texte.debut, texte.fin) ? 1 : 0);
        return;
    }
    auto* lu = new MotifLike(motif.debut, motif.fin, echappement, echappement != '%', echappement != '_');
    sqlite3_result_int(contexte, lu->Correspond(texte.debut, texte.fin) ? 1 : 0);
    // Handed over last: the engine may free it at once.
    sqlite3_set_auxdata(contexte, 0, lu, [](void* p) { delete static_cast<MotifLike*>(p); });
}

void installerLikeSansBorne(sqlite3* handle)
{
    for (const int arguments : {2, 3}) {
        const int rc = sqlite3_create_function_v2(handle, "like", arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  nullptr, likeSansBorne, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw ErreurBase(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
}
} // namespace

bool CorrespondLike(QByteArrayView motif, QByteArrayView texte)
{
    const auto octets = [](QByteArrayView v) { return reinterpret_cast<const unsigned char*>(v.data()); };
    const MotifLike lu(octets(motif), octets(motif) + motif.size(), 0, true, true);
    return lu.Correspond(octets(texte), octets(texte) + texte.size());
}

void NommerFichierExistant(QSqlDatabase& db, const QString& fichier)
{
    // SQLite creates a missing file unless told otherwise, and the driver always
    // asks it to: a URI with "mode=rw" takes that flag away.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
}

QString NomPlaceholder(const QString& nom) { return nom.startsWith(u':') ? nom : u':' + nom; }

// ---------------------------------------------------------------- ConnexionSql

ConnexionSql::ConnexionSql(const QString& nomConnexion) : m_nom(nomConnexion)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nom);
}

ConnexionSql::~ConnexionSql()
{
    LibererInstructions();
    for (RequeteSql* r : m_requetes)
        r->m_connexion = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nom, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nom);
}

QSqlDatabase ConnexionSql::Db() const { return QSqlDatabase::database(m_nom, false); }

void ConnexionSql::Open(ModeOuverture mode)
{
    QSqlDatabase db = Db();
    if (db.isOpen())
        return;
    if (mode == ModeOuverture::Existant) {
        NommerFichierExistant(db, m_fichier);
    } else {
        db.setConnectOptions();
        db.setDatabaseName(m_fichier);
    }
    m_transaction = false;
    if (!db.open())
        throw ErreurBase(TexteEchec(db.lastError(), Appel::Ouverture));
    m_handle = nullptr;
    if (QSqlDriver* d = db.driver()) {
        const QVariant h = d->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3* const*>(h.constData());
    }
    // The lists' searches bind the whole text typed as a LIKE pattern.
    if (m_handle) {
        try {
            installerLikeSansBorne(m_handle);
        } catch (...) {
            Close();
            throw;
        }
    }
}

void ConnexionSql::Close()
{
    FermerRequetes();
    LibererInstructions();
    QSqlDatabase db = Db();
    if (db.isOpen()) {
        // The transaction ends by a commit, as it does everywhere else: closing never
        // throws away work. What cannot be committed is rolled back by the engine.
        if (TransactionActive() && !db.commit())
            db.rollback();
        db.close();
    }
    m_transaction = false;
    m_handle = nullptr;
}

QString ConnexionSql::TexteEchec(const QSqlError& erreur, Appel appel) const
{
    const QString texte = texteErreur(erreur);
    int numero = 0;
    switch (appel) {
    case Appel::Instruction:
        numero = erreurInstruction(m_handle, erreur);
        break;
    case Appel::Validation:
        numero = erreurValidation(m_handle, m_erreurFichierAvant);
        break;
    case Appel::Ouverture:
        numero = erreurOuverture(Db(), erreur);
        break;
    }
    return numero == 0 ? texte : texte + QStringLiteral(" : ") + TexteSysteme(numero);
}

bool ConnexionSql::Connected() const { return Db().isOpen(); }

bool ConnexionSql::TransactionActive() const
{
    return m_transaction && m_handle && !sqlite3_get_autocommit(m_handle);
}

void ConnexionSql::SuivreMoteur()
{
    if (m_transaction && !TransactionActive())
        m_transaction = false;
}

void ConnexionSql::DemarrerTransaction()
{
    SuivreMoteur();
    if (m_transaction)
        return;
    QSqlDatabase db = Db();
    if (!db.isOpen())
        throw ErreurBase(QStringLiteral("Base de données non connectée"));
    if (!db.transaction())
        throw ErreurBase(TexteEchec(db.lastError()));
    m_transaction = true;
}

void ConnexionSql::Commit()
{
    SuivreMoteur();
    if (!m_transaction)
        return;
    QSqlDatabase db = Db();
    m_erreurFichierAvant = oublierErreurFichier(m_handle);
    if (!db.commit()) {
        const QString texte = TexteEchec(db.lastError(), Appel::Validation);
        // The engine may keep the transaction open after a failed commit (the file
        // locked by another program): it is rolled back, so that the writes the
        // caller now reports as failed are not committed later with the next ones.
        if (TransactionActive()) {
            FermerRequetes();
            db.rollback();
        }
        m_transaction = false;
        throw ErreurBase(texte);
    }
    m_transaction = false;
}

void ConnexionSql::Rollback()
{
    SuivreMoteur();
    if (!m_transaction)
        return;
    // Read statements still stepping would keep the rollback from ending them cleanly.
    FermerRequetes();
    Db().rollback();
    m_transaction = false;
}

void ConnexionSql::ExecuteDirect(const QString& sql)
{
    DemarrerTransaction();
    QSqlQuery q(Db());
    if (!q.exec(sql))
        throw ErreurBase(TexteEchec(q.lastError()));
}

void ConnexionSql::FermerRequetes()
{
    for (RequeteSql* r : m_requetes)
        r->Close();
}

ConnexionSql::Instruction ConnexionSql::Emprunter(const QString& sql)
{
    for (auto it = m_cache.rbegin(); it != m_cache.rend(); ++it) {
        if (it->sql == sql) {
            Instruction trouvee = std::move(*it);
            m_cache.erase(std::next(it).base());
            return trouvee;
        }
    }
    Instruction n{sql, QSqlQuery(Db()), {}};
    n.requete.setForwardOnly(true);
    if (!n.requete.prepare(sql))
        throw ErreurBase(TexteEchec(n.requete.lastError()));
    ++m_preparations;
    return n;
}

void ConnexionSql::Rendre(Instruction&& instruction)
{
    if (!m_handle)
        return;
    instruction.requete.finish();
    m_cache.push_back(std::move(instruction));
    if (m_cache.size() > size_t(kTailleCache))
        m_cache.erase(m_cache.begin());
}

void ConnexionSql::LibererInstructions()
{
    for (RequeteSql* r : m_requetes) {
        r->m_requete = QSqlQuery();
        r->m_sqlPrepare.clear();
        r->m_nomsLies.clear();
    }
    m_cache.clear();
}

// ---------------------------------------------------------------- RequeteSql

RequeteSql::RequeteSql(ConnexionSql* connexion) : m_connexion(connexion)
{
    m_connexion->m_requetes.append(this);
}

RequeteSql::~RequeteSql()
{
    if (m_connexion) {
        Close();
        RendreInstruction();
        m_connexion->m_requetes.removeAll(this);
    }
}

void RequeteSql::RendreInstruction()
{
    if (m_connexion && !m_sqlPrepare.isEmpty())
        m_connexion->Rendre({m_sqlPrepare, std::move(m_requete), m_nomsLies});
    m_requete = QSqlQuery();
    m_sqlPrepare.clear();
    m_nomsLies.clear();
}

void RequeteSql::Close()
{
    if (m_actif || m_requete.isActive())
        m_requete.finish();
    m_actif = false;
    m_surLigne = false;
    m_index.clear();
}

void RequeteSql::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    m_parametres.clear();
}

void RequeteSql::Param(const QString& nom, const QVariant& valeur)
{
    const QString p = NomPlaceholder(nom);
    for (auto& paire : m_parametres) {
        if (paire.first == p) {
            paire.second = valeur;
            return;
        }
    }
    m_parametres.append({p, valeur});
}

void RequeteSql::Preparer()
{
    if (!m_connexion)
        throw ErreurBase(QStringLiteral("Requête sans connexion"));
    Close();
    m_connexion->DemarrerTransaction();
    if (m_sqlPrepare.isEmpty() || m_sqlPrepare != m_sql) {
        RendreInstruction();
        ConnexionSql::Instruction i = m_connexion->Emprunter(m_sql);
        m_requete = std::move(i.requete);
        m_nomsLies = std::move(i.noms);
        m_sqlPrepare = m_sql;
    }
    // A statement used before keeps its values: what this run does not bind is
    // NULL, as on a statement just prepared.
    for (const QString& nom : std::as_const(m_nomsLies)) {
        bool lie = false;
        for (const auto& paire : m_parametres)
            lie = lie || paire.first == nom;
        if (!lie)
            m_requete.bindValue(nom, QVariant());
    }
    m_nomsLies.clear();
    for (const auto& paire : m_parametres) {
        m_requete.bindValue(paire.first, paire.second);
        m_nomsLies.append(paire.first);
    }
}

void RequeteSql::Open()
{
    Preparer();
    if (!m_requete.exec())
        throw ErreurBase(m_connexion->TexteEchec(m_requete.lastError()));
    m_actif = true;
    m_lignesTouchees = 0;
    m_surLigne = m_requete.next();
    if (!m_surLigne && m_requete.lastError().isValid())
        throw ErreurBase(m_connexion->TexteEchec(m_requete.lastError()));
}

void RequeteSql::ExecSQL()
{
    Preparer();
    const bool ok = m_requete.exec();
    if (!ok) {
        const QString t = m_connexion->TexteEchec(m_requete.lastError());
        m_requete.finish();
        throw ErreurBase(t);
    }
    m_lignesTouchees = m_requete.numRowsAffected();
    // Read before finish(): the driver answers only while the statement is active.
    m_dernierId = m_requete.lastInsertId().toLongLong();
    m_requete.finish();
    m_actif = false;
    m_surLigne = false;
}

void RequeteSql::Next()
{
    if (!m_actif)
        return;
    m_surLigne = m_requete.next();
    if (!m_surLigne && m_requete.lastError().isValid())
        throw ErreurBase(m_connexion->TexteEchec(m_requete.lastError()));
}

sqlite3_stmt* RequeteSql::InstructionMoteur() const
{
    if (!m_actif)
        return nullptr;
    const QSqlResult* r = m_requete.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

int RequeteSql::IndexChamp(const QString& nom) const
{
    const QString cle = nom.toLower();
    auto it = m_index.constFind(cle);
    if (it != m_index.constEnd())
        return *it;
    const QSqlRecord rec = m_requete.record();
    int i = -1;
    for (int c = 0; c < rec.count(); ++c) {
        if (rec.fieldName(c).compare(nom, Qt::CaseInsensitive) == 0) {
            i = c;
            break;
        }
    }
    m_index.insert(cle, i);
    return i;
}

bool RequeteSql::AChamp(const QString& nom) const { return IndexChamp(nom) >= 0; }

QVariant RequeteSql::Champ(const QString& nom) const
{
    const int i = IndexChamp(nom);
    if (i < 0)
        throw ErreurBase(QStringLiteral("Champ introuvable : %1").arg(nom));
    return m_requete.value(i);
}

qint64 RequeteSql::ChampEntier(const QString& nom) const
{
    const QVariant v = Champ(nom);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}
