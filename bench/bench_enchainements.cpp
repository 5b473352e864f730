// Sequences, audiences and the routines by status on a generated collection,
// through the program's own windows:
//   - "Valider" in the sequence editor on a sequence of 200 routines, one of them
//     moved down first (the sequence row, its list of routines rewritten as one
//     group, the sequence list refilled);
//   - "Valider" in the audience window for that sequence, whose routines have
//     already been seen by an audience of CONTACTS contacts (5,000 by default):
//     for one more contact, and for one of that audience;
//   - the list by status filled over every routine, and over the mastered ones.
// Each write is timed beside the sqlite3 command-line tool running the very
// statements the program sent, with their values and their BEGIN and COMMIT (a
// trace of the program's connection taken on a first, unmeasured run), on the
// same file, which is brought back to where it was after every run of either
// side (the disk holds one such file, not a copy). Each list is timed beside the
// in-process floor and the tool running its SELECT. Runs interleaved, medians.
// The collection is left as it was found, but for the sequence the writes use.
//   ombrelis_bench_enchainements FILE [REPETITIONS [CONTACTS]]   (FILE from ombrelis_generer FILE 100000)
#include "mesures.h"
#include "programme.h"

#include "app/application.h"
#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/grille.h"
#include "common/scenario.h"
#include "repertoire/unit_affecterpublic.h"
#include "repertoire/unit_editionenchainement.h"
#include "repertoire/unit_gestionenchainements.h"
#include "repertoire/unit_visualisationroutinespartype.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRoutines = 200;
const QString kNomBanc = QStringLiteral("Banc d'essai : 200 routines");

ConnexionSql& connexion() { return *BaseCollection->SQLite3Connection1; }

sqlite3* moteur()
{
    const QVariant h = connexion().Db().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Every statement the program's connection runs while the trace is on, with its
// values in place, one to a line, into a file: the tool's script.
class Trace {
public:
    // Starts a new script in `script`.
    void Ouvrir(const QString& script)
    {
        m_fichier.setFileName(script);
        m_instructions = 0;
        if (!m_fichier.open(QIODevice::WriteOnly))
            qFatal("écriture impossible : %s", qPrintable(script));
    }
    // The statements written since Ouvrir.
    int Instructions() const { return m_instructions; }
    void Fermer()
    {
        if (!m_fichier.flush())
            qFatal("écriture impossible : %s", qPrintable(m_fichier.fileName()));
        m_fichier.close();
    }
    // On and off around the measured part only; nothing when no script is open.
    void Marche()
    {
        if (!m_fichier.isOpen())
            return;
        // A transaction the program began before (a read when the window showed)
        // holds what follows until the program's next COMMIT: so it does in the script.
        if (!sqlite3_get_autocommit(moteur()))
            m_fichier.write("BEGIN;\n");
        sqlite3_trace_v2(moteur(), SQLITE_TRACE_STMT, &Trace::Rappel, this);
    }
    // A transaction left open when the trace stops is ended as the program's
    // next commit would end it.
    void Arret()
    {
        if (!m_fichier.isOpen())
            return;
        sqlite3_trace_v2(moteur(), 0, nullptr, nullptr);
        if (!sqlite3_get_autocommit(moteur()))
            m_fichier.write("COMMIT;\n");
    }

private:
    static int Rappel(unsigned, void* contexte, void* instruction, void* texte)
    {
        // Statements run by triggers come as comments: the tool runs them by itself.
        if (std::strncmp(static_cast<const char*>(texte), "--", 2) == 0)
            return 0;
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(instruction))) {
            auto* trace = static_cast<Trace*>(contexte);
            trace->m_fichier.write(sql);
            trace->m_fichier.write(";\n");
            ++trace->m_instructions;
            sqlite3_free(sql);
        }
        return 0;
    }
    QFile m_fichier;
    int m_instructions = 0;
};

// Nothing pending on the program's side: the tool may write the file.
void LacherLeFichier()
{
    connexion().FermerRequetes();
    connexion().Commit();
}

// The sequence the writes work on: kRoutines routines spread over the collection.
qint64 CreerEnchainement()
{
    ConnexionSql& c = connexion();
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.SetSQL(QStringLiteral("SELECT id FROM enchainements WHERE nom=:nom"));
    q.ParamTexte(QStringLiteral(":nom"), kNomBanc);
    q.Open();
    const qint64 ancien = q.Eof() ? 0 : q.ChampIndex(0).toLongLong();
    q.Close();
    c.ExecuteDirect(QStringLiteral("DELETE FROM lnk_enchainements WHERE id_enchainement=%1").arg(ancien));
    c.ExecuteDirect(QStringLiteral("DELETE FROM enchainements WHERE id=%1").arg(ancien));
    q.SetSQL(QStringLiteral("INSERT INTO enchainements (nom,description,fiche_technique_interne) VALUES "
                            "(:nom,'Tournée d''été',0)"));
    q.ParamTexte(QStringLiteral(":nom"), kNomBanc);
    q.ExecSQL();
    const qint64 id = q.DernierIdInsere();
    const qint64 routines = Banc::Entier(QStringLiteral("SELECT MAX(id) FROM routines"));
    q.SetSQL(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (:r,:e,:p)"));
    for (int p = 1; p <= kRoutines; ++p) {
        q.ParamEntier(QStringLiteral(":r"), 1 + (p - 1) * (routines / kRoutines));
        q.ParamEntier(QStringLiteral(":e"), id);
        q.ParamEntier(QStringLiteral(":p"), p);
        q.ExecSQL();
    }
    c.Commit();
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    Banc::SansEcran();
    Application app(argc, argv);
    QString fichier;
    int repetitions = 0;
    Banc::Plancher plancher;
    if (!Banc::Demarrer(argc, argv, "ombrelis_bench_enchainements FICHIER [REPETITIONS [CONTACTS]]", 5, fichier,
                        repetitions, plancher))
        return 2;
    int contacts = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5000);
    QTemporaryDir dossier;
    Scenario::Activer();   // the note "Affectation effectuée !" answers at once
    const qint64 idEnchainement = CreerEnchainement();
    // The audience and one contact more, all of them in the collection.
    contacts = int(std::min<qint64>(contacts, Banc::Entier(QStringLiteral("SELECT COUNT(*) FROM contacts")) - 1));
    std::printf("Enchaînement de %d routines, public de %d contacts ; médianes de %d passages alternés.\n",
                kRoutines, contacts, repetitions);
    Banc::EnTete();

    // 1. The sequence editor opened from the list on the sequence, its first routine
    // moved down (so that the list is rewritten), then "Valider".
    Gestionenchainements->show();
    QApplication::processEvents();
    Trace trace;
    const auto instructions = [](int n, int preparees) {
        std::printf("%-44s %8d instructions envoyées, dont %d préparées, au premier passage\n", "", n, preparees);
    };
    const auto enregistrer = [&] {
        Editionenchainement->DefinirModeEdition();
        Editionenchainement->IdEnchainement = idEnchainement;
        Editionenchainement->show();
        QApplication::processEvents();
        Editionenchainement->StringGrid1->SetRow(1);
        Editionenchainement->BitBtn3->click();
        trace.Marche();
        const double t = Banc::Chrono([] {
            Editionenchainement->Button1->click();
            QApplication::processEvents();
        });
        trace.Arret();
        if (Editionenchainement->isVisible() || Editionenchainement->StringGrid1->RowCount() != kRoutines + 1)
            qFatal("l'enchaînement n'a pas été enregistré");
        return t;
    };
    const QString scriptEnchainement = dossier.filePath(QStringLiteral("enchainement.sql"));
    int preparees = connexion().Preparations();
    trace.Ouvrir(scriptEnchainement);
    enregistrer();
    trace.Fermer();
    preparees = connexion().Preparations() - preparees;
    LacherLeFichier();
    Banc::Resultat r = Banc::ComparerEcriture(enregistrer, fichier, scriptEnchainement, LacherLeFichier, repetitions);
    Banc::LigneEcriture("enregistrer un enchaînement de 200 routines", kRoutines, r, 1.5);
    instructions(trace.Instructions(), preparees);
    Gestionenchainements->hide();

    // 2. The audience: the sequence's routines have already been seen by an audience
    // of `contacts` contacts (their pairs written here once, in the order their
    // assignments would have left them). Then, in the audience window, the sequence
    // and one contact are chosen and "Valider" pressed, for a contact who has seen
    // none of it (200 checks, each over the routine's whole audience, and 200 pairs
    // added) and for one of the audience (the checks alone). What a run added is
    // deleted after it; the audience written here goes at the end.
    const qint64 avantPublic = Banc::Entier(QStringLiteral("SELECT MAX(id) FROM lnk_spectateurs"));
    connexion().ExecuteDirect(
        QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) SELECT contacts.id,lnk_enchainements.id_routine "
                       "FROM contacts, lnk_enchainements WHERE contacts.id<=%1 AND lnk_enchainements.id_enchainement=%2 "
                       "ORDER BY contacts.id, lnk_enchainements.position")
            .arg(contacts)
            .arg(idEnchainement));
    LacherLeFichier();
    const qint64 avecPublic = Banc::Entier(QStringLiteral("SELECT MAX(id) FROM lnk_spectateurs"));
    const auto remettre = [&] {
        connexion().ExecuteDirect(QStringLiteral("DELETE FROM lnk_spectateurs WHERE id>%1").arg(avecPublic));
        LacherLeFichier();
    };
    const auto affecter = [&](qint64 contact) {
        Affecterpublic->show();
        Affecterpublic->IdEnchainement = idEnchainement;
        Affecterpublic->IdPublic = contact;
        Affecterpublic->AfficherSelection();
        trace.Marche();
        const double t = Banc::Chrono([] {
            Affecterpublic->Button2->click();
            QApplication::processEvents();
        });
        trace.Arret();
        if (Affecterpublic->isVisible())
            qFatal("l'affectation n'a pas abouti");
        Scenario::Dialogues().clear();
        return t;
    };
    struct Spectateur {
        QString nom;
        qint64 contact;
    };
    const Spectateur spectateurs[] = {
        {QStringLiteral("affecter (public de %1) : nouveau contact").arg(contacts), contacts + 1},
        {QStringLiteral("affecter (public de %1) : contact déjà venu").arg(contacts), 1},
    };
    for (const Spectateur& s : spectateurs) {
        const QString script = dossier.filePath(QStringLiteral("public-%1.sql").arg(s.contact));
        preparees = connexion().Preparations();
        trace.Ouvrir(script);
        affecter(s.contact);
        trace.Fermer();
        preparees = connexion().Preparations() - preparees;
        const qint64 ajoutees =
            Banc::Entier(QStringLiteral("SELECT COUNT(*) FROM lnk_spectateurs WHERE id>%1").arg(avecPublic));
        remettre();
        r = Banc::ComparerEcriture([&] { return affecter(s.contact); }, fichier, script, remettre, repetitions);
        Banc::LigneEcriture(qPrintable(s.nom), long(ajoutees), r, 1.5);
        instructions(trace.Instructions(), preparees);
    }
    connexion().ExecuteDirect(QStringLiteral("DELETE FROM lnk_spectateurs WHERE id>%1").arg(avantPublic));
    LacherLeFichier();

    // 3. The list by status, shown and painted, filled again for each run,
    // beside the statements it sent replayed in this process and by the tool.
    struct Choix {
        const char* nom;
        int index;
    };
    const Choix choix[] = {
        {"routines par statut : toutes", 6},
        {"routines par statut : maîtrisées", 0},
    };
    TVisualisationroutinespartype* liste = Visualisationroutinespartype;
    const QString envoyees = dossier.filePath(QStringLiteral("liste.sql"));
    for (const Choix& c : choix) {
        liste->ComboBox1->setCurrentIndex(c.index);
        const long avant = Banc::RssKo();
        liste->show();
        liste->repaint();
        QApplication::processEvents();
        std::printf("%-44s %+10.1f Mo\n", (QString::fromUtf8(c.nom) + QStringLiteral(" : mémoire au premier affichage")).toUtf8().constData(),
                    (Banc::RssKo() - avant) / 1024.0);
        r = Banc::ComparerEnvoyees(plancher, fichier, envoyees, [&] {
            liste->RemplirGrille();
            liste->repaint();
            QApplication::processEvents();
        }, repetitions);
        Banc::Ligne(c.nom, liste->StringGrid1->RowCount() - 1, r, 1.5);
        liste->hide();
        QApplication::processEvents();
    }
    std::printf("(octets lus par le plancher : %zu)\n", plancher.Octets());
    return 0;
}
