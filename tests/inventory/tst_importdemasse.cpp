#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "inventory/unit_importdemassez.h"
#include "common/outils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Soutien;

namespace {
void creer(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Empties the folder open as `fd` and closes it; works below the system's path
// length limit, where a path can no longer name a file.
void viderDossier(int fd)
{
    DIR* d = ::fdopendir(fd);
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nom(e->d_name);
        if (nom == "." || nom == "..")
            continue;
        const int sous = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (sous >= 0) {
            viderDossier(sous);
            ::unlinkat(::dirfd(d), e->d_name, AT_REMOVEDIR);
        } else {
            ::unlinkat(::dirfd(d), e->d_name, 0);
        }
    }
    ::closedir(d);
}

// Creates the file `nom` (bytes, no encoding) in the folder open as `fd`.
bool creerDans(int fd, const QByteArray& nom)
{
    const int f = ::openat(fd, nom.constData(), O_CREAT | O_WRONLY, 0644);
    if (f < 0)
        return false;
    ::close(f);
    return true;
}

// Chooses `dossier` in the mass import and runs it; gives back the log.
QStringList importer(const QString& dossier, const std::function<void()>& avant = {})
{
    QStringList journal;
    DansDialogue(
        Importdemasse,
        [&] {
            Scenario::CheminSuivant(dossier);
            Importdemasse->Button1->click();
            if (avant)
                avant();
            Importdemasse->Button3->click();
            journal = Importdemasse->Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
            QVERIFY(!Importdemasse->Button3->isEnabled());
        },
        [] {
            // The item is reachable only while Ctrl is held in the main window.
            QTest::keyPress(FormPrincipal, Qt::Key_Control);
            Declencher(QStringLiteral("MenuItem53"));
        });
    QTest::keyRelease(FormPrincipal, Qt::Key_Control);
    return journal;
}
} // namespace

class TestImportDeMasse : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_fichier;

private slots:
    void initTestCase() { m_fichier = NouvelleCollectionOuverte(m_dossier.path()); }
    void cleanupTestCase() { FermerCollectionOuverte(); }
    void init()
    {
        Scenario::Activer();
        ExecuterPrincipal({QStringLiteral("DELETE FROM medias"), QStringLiteral("DELETE FROM auteurs")});
    }

    void auteurEtTitre_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<QString>("titre");
        QTest::newRow("tiret entouré") << "Auteur Exemple - Les cartes.pdf" << "Auteur Exemple" << "Les cartes";
        QTest::newRow("by") << "Les cartes by Auteur Exemple.epub" << "Auteur Exemple" << "Les cartes";
        QTest::newRow("PAR") << "Les cartes PAR Auteur Exemple.mp4" << "Auteur Exemple" << "Les cartes";
        QTest::newRow("un tiret") << "Exemple-Les cartes.avi" << "Exemple" << "Les cartes";
        QTest::newRow("deux tirets") << "Exemple-Les-cartes.avi" << "" << "Exemple-Les-cartes";
        QTest::newRow("crochets et soulignés") << "Les_cartes_[1998]_(VF).mkv" << "" << "Les cartes";
        QTest::newRow("tout entre parenthèses") << "(2001).pdf" << "" << "(2001)";
        QTest::newRow("parenthèse ouverte") << "Les cartes (2001.pdf" << "" << "Les cartes (2001";
        QTest::newRow("tiret suivi d'un caractère") << "Abc - X.pdf" << "Abc" << "X";
        QTest::newRow("fermante avant ouvrante") << "a) b (c.pdf" << "" << "a) b (c";
        QTest::newRow("groupes imbriqués") << "Titre {x (y) [z]} fin.pdf" << "" << "Titre fin";
        QTest::newRow("dernier by") << "A by B by C.pdf" << "C" << "A by B";
        QTest::newRow("blancs répétés") << "Jean   Dupont  -   Le   tour.pdf" << "Jean Dupont" << "Le tour";
        QTest::newRow("points dans le nom") << "/un/dossier/Vol. 2 - Les pièces.PDF" << "Vol. 2" << "Les pièces";
        // A blank title keeps the whole cleaned name, without author.
        QTest::newRow("titre vide après tiret") << "Vernon - (1998).mkv" << "" << "Vernon -";
        QTest::newRow("by en tête") << " by Vernon.pdf" << "" << "by Vernon";
        QTest::newRow("rien à nommer") << "___.pdf" << "" << "";
    }

    void auteurEtTitre()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, auteur);
        QFETCH(QString, titre);
        const AuteurTitre r = DeduireAuteurTitre(fichier);
        QCOMPARE(r.auteur, auteur);
        QCOMPARE(r.titre, titre);
    }

    void importDUnDossier()
    {
        const QString base = QDir(m_dossier.path()).filePath(QStringLiteral("import"));
        creer(base + QStringLiteral("/Auteur Exemple - Les cartes.pdf"));
        creer(base + QStringLiteral("/sous/FILM.AVI"));
        creer(base + QStringLiteral("/sous/.cache/Caché by Exemple Auteur.mp4"));
        creer(base + QStringLiteral("/sous/notes.txt"));
        creer(base + QStringLiteral("/___.pdf"));
        creer(base + QStringLiteral("/Existant.odt"));
        creer(base + QStringLiteral("/Autre titre.mkv"));
        creer(base + QStringLiteral("/z/Dupont - Les Cartes.epub"));
        // A link back to the folder itself: walked once, not forever.
        QVERIFY(QFile::link(base, base + QStringLiteral("/sous/boucle")));
        // A name that is not valid UTF-8 cannot be stored so as to find the file again.
        const QByteArray illisible = QFile::encodeName(base) + "/Nom \xE9trange.pdf";
        const int fd = ::open(illisible.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);

        ExecuterPrincipal({QStringLiteral("INSERT INTO auteurs (id,nom) VALUES (9,'Auteur Exemple')"),
                           QStringLiteral("INSERT INTO medias (id,nom) VALUES (1,'EXISTANT')"),
                           QStringLiteral("INSERT INTO medias (id,nom,nom_fichier) VALUES (2,'Déjà lié','%%DATABASE_PATH%%\\"
                                          "IMPORT/autre titre.MKV')")});
        const QStringList journal = importer(base);

        const QString prefixe = QStringLiteral("%%DATABASE_PATH%%\\import/");
        QCOMPARE(Lire(m_fichier, QStringLiteral(
                     "SELECT m.nom, IFNULL(a.nom,'-'), m.isEbook, m.isVideo, m.isFichier, m.iSimport, m.nom_fichier, "
                     "m.isLivre||m.isDVD||m.isK7||m.isStreaming||m.isNotice||m.isNotes, "
                     "m.description||m.contenu||m.commentaire||m.url||m.date_achat||m.valeur_achat||m.annee_publication,"
                     " m.id_fournisseur+m.id_rangement+m.id_pret FROM medias m LEFT JOIN auteurs a ON a.id=m.id_auteur "
                     "WHERE m.id>2 ORDER BY m.nom")),
                 QList<QVariantList>({
                     {"Caché", "Auteur Exemple", "0", "1", "1", "1", prefixe + "sous/.cache/Caché by Exemple Auteur.mp4",
                      "000000", "", 0},
                     {"FILM", "-", "0", "1", "1", "1", prefixe + "sous/FILM.AVI", "000000", "", 0},
                     {"Les cartes", "Auteur Exemple", "1", "0", "1", "1", prefixe + "Auteur Exemple - Les cartes.pdf",
                      "000000", "", 0},
                 }));
        // Authors of skipped files are created all the same.
        QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom FROM auteurs ORDER BY nom")),
                 QList<QVariantList>({{"Auteur Exemple"}, {"Dupont"}}));
        QVERIFY(journal.contains(QStringLiteral("Import de AUTEUR : Auteur Exemple    TITRE : Les cartes")));
        QVERIFY(journal.contains(QStringLiteral("Import de AUTEUR :     TITRE : Existant")));
        QCOMPARE(journal.count(QStringLiteral(
                     "[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé")), 2);
        QCOMPARE(journal.count(QStringLiteral(
                     "[ ATTENTION ] Un document fait déjà référence à ce fichier, il ne sera pas importé")), 1);
        QVERIFY(journal.contains(QStringLiteral("[ ATTENTION ] Aucun titre ne peut être tiré du nom du fichier, il ne "
                                                "sera pas importé : ") + base + QStringLiteral("/___.pdf")));
        QCOMPARE(journal.filter(QStringLiteral("Nom de fichier illisible")).size(), 1);
        QCOMPARE(journal.filter(QStringLiteral("Import de ")).size(), 6);

        // A second run over the same folder creates nothing.
        const int avant = LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM medias")).toInt();
        const QStringList second = importer(base);
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM medias")).toInt(), avant);
        QCOMPARE(second.filter(QStringLiteral("existe déjà")).size(), 5);
        QCOMPARE(::unlink(illisible.constData()), 0);
    }

    // What the folder scan cannot take is named in the log, never dropped without a
    // word: a folder whose name is not UTF-8 (its documents with it), a folder or a
    // document whose path is longer than the system accepts. The rest is imported.
    void cheminsLaissesDeCote_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("nom de répertoire illisible") << "nom";
        QTest::newRow("répertoire au-delà de la limite") << "repertoire";
        QTest::newRow("document au-delà de la limite") << "document";
    }
    void cheminsLaissesDeCote()
    {
        QFETCH(QString, cas);
        QTemporaryDir arbre;
        const QString base = arbre.filePath(QStringLiteral("base"));
        creer(base + QStringLiteral("/Visible.pdf"));
        int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        QString attendu;
        QStringList importes{QStringLiteral("Visible")};
        if (cas == QLatin1String("nom")) {
            QCOMPARE(::mkdirat(fd, "Dossier \xE9t\xE9", 0755), 0);
            const int sous = ::openat(fd, "Dossier \xE9t\xE9", O_RDONLY | O_DIRECTORY);
            QVERIFY(sous >= 0);
            QVERIFY(creerDans(sous, "Perdu - Le document.pdf"));
            ::close(sous);
            attendu = QStringLiteral("[ ATTENTION ] Nom de répertoire illisible, il ne sera pas importé : ") + base
                      + QStringLiteral("/Dossier \uFFFDt\uFFFD");
        } else {
            // Folders of 200 bytes, each made from the one above: their paths soon
            // go past what the system accepts (PATH_MAX counts the final zero byte).
            const QByteArray segment(200, 'p');
            QString chemin = base;
            const bool document = cas == QLatin1String("document");
            // For documents the folders stop early enough for a name to cross the limit.
            const int borne = document ? PATH_MAX - 50 : PATH_MAX;
            while (QFile::encodeName(chemin).size() + 1 + segment.size() < borne) {
                QCOMPARE(::mkdirat(fd, segment.constData(), 0755), 0);
                const int sous = ::openat(fd, segment.constData(), O_RDONLY | O_DIRECTORY);
                QVERIFY(sous >= 0);
                ::close(fd);
                fd = sous;
                chemin += u'/' + QString::fromLatin1(segment);
            }
            if (document) {
                // The longest path the system takes, then one byte more.
                const int place = PATH_MAX - 1 - int(QFile::encodeName(chemin).size()) - 1;
                const QByteArray juste = QByteArray(place - 4, 'a') + ".pdf";
                const QByteArray trop = QByteArray(place + 1 - 4, 'b') + ".pdf";
                QVERIFY(creerDans(fd, juste));
                QVERIFY(creerDans(fd, trop));
                importes << QString::fromLatin1(juste.chopped(4));
                QCOMPARE(QFile::encodeName(chemin + u'/' + QString::fromLatin1(juste)).size(), PATH_MAX - 1);
                attendu = chemin + u'/' + QString::fromLatin1(trop);
            } else {
                QVERIFY(creerDans(fd, "Au fond.pdf"));   // still within the limit
                importes << QStringLiteral("Au fond");
                QCOMPARE(::mkdirat(fd, segment.constData(), 0755), 0);
                const int sous = ::openat(fd, segment.constData(), O_RDONLY | O_DIRECTORY);
                QVERIFY(sous >= 0);
                QVERIFY(creerDans(sous, "Trop loin.pdf"));
                ::close(sous);
                attendu = chemin + u'/' + QString::fromLatin1(segment);
            }
            QVERIFY(QFile::encodeName(attendu).size() >= PATH_MAX);
            attendu.prepend(QStringLiteral("[ ATTENTION ] Chemin trop long, il ne sera pas importé : "));
        }
        ::close(fd);

        const QStringList journal = importer(base);
        // Emptied before the checks: a path past the limit is beyond QTemporaryDir.
        const int racine = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(racine >= 0);
        viderDossier(racine);

        QCOMPARE(journal.filter(QStringLiteral("[ ATTENTION ]")), QStringList{attendu});
        QCOMPARE(journal.filter(QStringLiteral("Import de ")).size(), importes.size());
        QStringList noms;
        for (const QVariantList& r : Lire(m_fichier, QStringLiteral("SELECT nom FROM medias ORDER BY id")))
            noms << r[0].toString();
        QCOMPARE(noms, importes);
    }

    // Files come folder by folder: those of a folder first, then each subfolder
    // in turn, by name as sorted by code unit, with everything under it; a folder
    // reached again through a link is not walked again, and a link met first is
    // walked in its place.
    void ordreDesFichiers()
    {
        QTemporaryDir arbre;
        const QString base = arbre.filePath(QStringLiteral("base"));
        for (const char* f : {"racine.pdf", "notes.txt", ".cache/c.pdf", "10/dix.avi", "9/neuf.avi", "A/A.pdf",
                              "a/a.pdf", "a/z/z.pdf", "a/m/m.pdf", "a/m/profond/p.mkv", "b/b.pdf", "b/b2/b2.pdf",
                              "é/e.pdf", "vide/rien.txt"})
            creer(base + u'/' + QString::fromUtf8(f));
        QVERIFY(QFile::link(QStringLiteral("b"), base + QStringLiteral("/0lien")));
        QVERIFY(QFile::link(QStringLiteral("../m"), base + QStringLiteral("/a/z/vers-m")));

        QStringList notes;
        QStringList fichiers = CollecterFichiers(base, notes);
        for (QString& f : fichiers)
            f = QDir(base).relativeFilePath(f);
        QCOMPARE(fichiers, QStringList({"racine.pdf", ".cache/c.pdf", "0lien/b.pdf", "0lien/b2/b2.pdf", "10/dix.avi",
                                        "9/neuf.avi", "A/A.pdf", "a/a.pdf", "a/m/m.pdf", "a/m/profond/p.mkv",
                                        "a/z/z.pdf", "é/e.pdf"}));
        QVERIFY(notes.isEmpty());
    }

    // A deep tree is walked in a time that grows no faster than the length of the
    // paths it gives (it used to grow with the cube of the depth: 1,500 levels took
    // a minute; now 1,900 take a second or two, more on a busy machine).
    void arbreProfond()
    {
        constexpr int kNiveaux = 1900;
        QTemporaryDir arbre;
        QString dossier = arbre.path();
        QStringList attendus;
        for (int i = 0; i < kNiveaux; ++i) {
            dossier += QStringLiteral("/d");
            attendus << dossier + QStringLiteral("/f.pdf");
        }
        creer(attendus.last());   // the folders above come with it
        for (const QString& f : std::as_const(attendus))
            QVERIFY(QFile(f).open(QIODevice::WriteOnly));

        QElapsedTimer chrono;
        chrono.start();
        QStringList notes;
        const QStringList fichiers = CollecterFichiers(arbre.path(), notes);
        OMBRELIS_VERIFIER_MESURE(chrono.elapsed() < 30000,
                                 qPrintable(QString::number(chrono.elapsed()) + QStringLiteral(" ms")));
        QCOMPARE(fichiers, attendus);
    }

    // A link to a folder outside the chosen one is not followed: nothing under it
    // is imported, and the log says so, link by link. Links inside are walked once.
    // A document name that is no regular file (a link to a device or to nothing, a
    // pipe) is left out with its log line too.
    void liensVersLExterieur()
    {
        QTemporaryDir ailleurs;
        const QString base = ailleurs.filePath(QStringLiteral("choisi"));
        const QString dehors = ailleurs.filePath(QStringLiteral("dehors"));
        creer(base + QStringLiteral("/Dedans.pdf"));
        creer(base + QStringLiteral("/sous/Sous.pdf"));
        creer(dehors + QStringLiteral("/Dehors.pdf"));
        creer(dehors + QStringLiteral("/plus/Loin.pdf"));
        creer(ailleurs.filePath(QStringLiteral("Voisin.pdf")));
        QVERIFY(QFile::link(dehors, base + QStringLiteral("/vers-dehors")));               // absolute target
        QVERIFY(QFile::link(QStringLiteral("../../dehors/plus"), base + QStringLiteral("/sous/plus")));   // relative
        QVERIFY(QFile::link(QStringLiteral(".."), base + QStringLiteral("/parent")));        // holds the chosen folder
        QVERIFY(QFile::link(QStringLiteral("../choisi/sous"), base + QStringLiteral("/aussi-sous")));   // inside
        QVERIFY(QFile::link(QStringLiteral("/dev"), base + QStringLiteral("/sous/peripheriques")));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), base + QStringLiteral("/Nul.pdf")));   // a device
        QVERIFY(QFile::link(QStringLiteral("absent.mkv"), base + QStringLiteral("/Brisé.mkv")));   // nothing
        QCOMPARE(::mkfifo(QFile::encodeName(base + QStringLiteral("/sous/Tube.avi")).constData(), 0644), 0);
        // The chosen folder named through a link of its own: inside is judged on the real folder.
        const QString raccourci = ailleurs.filePath(QStringLiteral("raccourci"));
        QVERIFY(QFile::link(base, raccourci));

        for (const QString& choisi : {base, raccourci}) {
            ExecuterPrincipal({QStringLiteral("DELETE FROM medias")});
            const QStringList journal = importer(choisi);
            // "aussi-sous" sorts before "sous": the folder is walked once, through the link.
            QCOMPARE(Lire(m_fichier, QStringLiteral("SELECT nom, nom_fichier FROM medias ORDER BY id")),
                     QList<QVariantList>({{"Dedans", VersCheminStocke(choisi + QStringLiteral("/Dedans.pdf"))},
                                          {"Sous", VersCheminStocke(choisi + QStringLiteral("/aussi-sous/Sous.pdf"))}}));
            const QString lien = QStringLiteral(
                "[ ATTENTION ] Lien vers un répertoire extérieur au répertoire choisi, il ne sera pas suivi : ");
            const QString pasUnFichier =
                QStringLiteral("[ ATTENTION ] Ce n'est pas un fichier ordinaire, il ne sera pas importé : ");
            QCOMPARE(journal, QStringList({pasUnFichier + choisi + QStringLiteral("/Brisé.mkv"),
                                           pasUnFichier + choisi + QStringLiteral("/Nul.pdf"),
                                           lien + choisi + QStringLiteral("/parent"),
                                           lien + choisi + QStringLiteral("/vers-dehors"),
                                           pasUnFichier + choisi + QStringLiteral("/aussi-sous/Tube.avi"),
                                           lien + choisi + QStringLiteral("/aussi-sous/peripheriques"),
                                           lien + choisi + QStringLiteral("/aussi-sous/plus"),
                                           "Import de AUTEUR :     TITRE : Dedans",
                                           "Import de AUTEUR :     TITRE : Sous"}));
        }
    }

    void dossierDisparuOuAbsent()
    {
        QTemporaryDir ailleurs;
        const QString dossier = ailleurs.filePath(QStringLiteral("parti"));
        creer(dossier + QStringLiteral("/a.pdf"));
        importer(dossier, [&] { QDir(dossier).removeRecursively(); });
        QCOMPARE(Scenario::Dialogues().size(), 1);
        QCOMPARE(Scenario::Dialogues().first().genre, QStringLiteral("simple"));
        QVERIFY(Scenario::Dialogues().first().texte.contains(dossier));
        QCOMPARE(LireValeur(m_fichier, QStringLiteral("SELECT COUNT(*) FROM medias")).toInt(), 0);

        // A folder that does not exist when chosen leaves the button as it was.
        DansDialogue(Importdemasse, [&] {
            Scenario::CheminSuivant(dossier);
            Importdemasse->Button1->click();
            QVERIFY(!Importdemasse->Button3->isEnabled());
        }, [] { Importdemasse->ShowModal(); });
    }
};

OMBRELIS_TEST_MAIN(TestImportDeMasse)
#include "tst_importdemasse.moc"
