/*
 * Opens and closes a collection on BaseCollection's main connection. OuvrirCollection reads the
 * single ombredb identity row and refuses zero or several rows, a version that is not a whole
 * number of at least 1, and a version newer than kVersionSchema. Every accepted file is optimised
 * through Optimizedatabase, which closes and reopens the connection; the open then checks that the
 * connection came back and warns about damage. A current-version file must also hold every schema
 * table. An older file gets the upgrade statements for its version, then its stored version is
 * raised and committed. Refusals and exceptions both abandon the collection and return false.
 */
#include "collection/unit_ouverture.h"

#include "collection/basecollection.h"
#include "collection/schema.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_optimizedatabase.h"
#include "common/basedonnees.h"
#include "dialogs/omdialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
const QString kCaptionOuverture = QStringLiteral("Ouverture de la base Ombrelis");

// After the optimisation the main connection must be back: a file that can no
// longer be opened fails the open here rather than leaving the menus on a dead
// connection.
void verifierReouverture()
{
    // Optimiser reopens the connection only if it was connected; a failed reopening leaves it
    // closed, with the reason in ErreurReouverture.
    if (!BaseCollection->SQLite3Connection1->Connected()) {
        const QString detail = Optimizedatabase->ErreurReouverture.isEmpty()
            ? QStringLiteral("la connexion n'a pas pu être rétablie")
            : Optimizedatabase->ErreurReouverture;
        // Caught by OuvrirCollection, which rolls back, abandons and reports the detail.
        throw ErreurBase(detail);
    }
}

void refuser(const QString& message)
{
    MyShowError(message);
    BaseCollection->Abandonner();
}

// A creation stopped half-way (killed, or a full disk) leaves the identity row of
// the current version with only the first groups of tables: such a file would open
// and then fail in every window.
bool tablesCompletes(RequeteSql& q)
{
    // Table names are lowered on both sides because SQLite matches table names without regard to
    // case.
    q.Close();
    q.SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    q.Open();
    QSet<QString> presentes;
    while (!q.Eof()) {
        presentes.insert(q.ChampTexte(QStringLiteral("name")).toLower());
        q.Next();
    }
    q.Close();
    // Extra tables are allowed; only a missing schema table fails the file.
    for (const TableSchema& t : TablesSchema())
        if (!presentes.contains(t.nom.toLower()))
            return false;
    return true;
}

// The optimisation, or the check after it, found the file damaged: the user is
// told to keep a copy, and the collection still opens so that what can be read
// can be saved.
void signalerDommage()
{
    // When the VACUUM itself reported SQLITE_CORRUPT or SQLITE_NOTADB, no check ran, so its own
    // text is the detail; otherwise the check's first line is used. If both are empty, no warning
    // is shown.
    const QString detail = FichierEndommage(Optimizedatabase->CodeVacuum) ? Optimizedatabase->ErreurVacuum
                                                                           : Optimizedatabase->DommageVerifie;
    if (!detail.isEmpty())
        MyShowWarning(QStringLiteral("La base de données est endommagée : faites-en une copie avant de continuer.\r\n\r\nDétail : ")
                      + detail);
}
} // namespace

bool VerifierALOuverture = true;

void ConnecterFichier(const QString& fichier, ModeOuverture mode)
{
    // The path is changed only while disconnected, and datasets are closed before the new name is
    // set.
    BaseCollection->SQLite3Connection1->Close();
    BaseCollection->SQLTransaction1->CloseDataSets();
    BaseCollection->SQLite3Connection1->SetDatabaseName(fichier);
    // Absolute folder with native separators and a trailing separator, e.g. "/home/u/a.omb" gives
    // "/home/u/" on Unix.
    BaseCollection->DossierCollection = QDir::toNativeSeparators(QFileInfo(fichier).absolutePath());
    if (!BaseCollection->DossierCollection.endsWith(QDir::separator()))
        BaseCollection->DossierCollection += QDir::separator();
    BaseCollection->SQLite3Connection1->Open(mode);
}

bool OuvrirCollection(const QString& fichier)
{
    RequeteSql& q = *BaseCollection->SQLQuery1;
    try {
        // Set before connecting, because the optimisation works on this path.
        BaseCollection->FichierCollection = fichier;
        ConnecterFichier(fichier);

        q.Close();
        q.SetSQL(QStringLiteral("SELECT id, nomdb , databaseversion from ombredb"));
        q.Open();
        int lignes = 0;
        qint64 id = 0;
        QVariant version;
        QString nom;
        // Stops after a second row: lignes is then 2 and the file is refused, as is an empty table
        // (0).
        while (!q.Eof()) {
            ++lignes;
            id = q.ChampEntier(QStringLiteral("id"));
            version = q.Champ(QStringLiteral("databaseversion"));
            nom = q.ChampTexte(QStringLiteral("nomdb"));
            q.Next();
            if (lignes > 1)
                break;
        }
        q.Close();
        if (lignes != 1) {
            refuser(QStringLiteral("Ce fichier n'est pas un fichier Ombrelis valide !"));
            return false;
        }
        // A version that is no whole number, or below 1, is no collection of ours.
        bool entier = false;
        // Read as text so that both an integer and the text "8" written at creation parse; " 8 "
        // passes, "8.0" does not.
        const qint64 v = version.toString().trimmed().toLongLong(&entier);
        if (!entier || v < 1) {
            refuser(QStringLiteral("Ce fichier n'est pas un fichier Ombrelis valide !"));
            return false;
        }

        if (v == kVersionSchema) {
            if (!tablesCompletes(q)) {
                refuser(QStringLiteral("Ce fichier n'est pas un fichier Ombrelis valide !"));
                return false;
            }
            BaseCollection->Signaler(TBaseCollection::Changement::Nommee, nom);
            // Closed before Optimiser, which closes the main connection.
            q.Close();
            Optimizedatabase->Optimiser(kCaptionOuverture,
                                        QStringLiteral("Ouverture et optimisation de la base de données en cours ..."),
                                        VerifierALOuverture);
            verifierReouverture();
            // Damage only warns; the collection still opens.
            signalerDommage();
            BaseCollection->Signaler(TBaseCollection::Changement::Ouverte);
            return true;
        }
        if (v > kVersionSchema) {
            refuser(QStringLiteral("Vous devez mettre à jour votre version de Ombrelis pour pouvoir ouvrir ce fichier"));
            return false;
        }

        // From here on, 1 <= v < kVersionSchema.
        BaseCollection->Signaler(TBaseCollection::Changement::Nommee, nom);
        q.Close();
        // The optimisation runs before the upgrade, on the file as it is.
        Optimizedatabase->Optimiser(kCaptionOuverture, QStringLiteral("Mise à niveau de la base de données en cours ..."),
                                    VerifierALOuverture);
        verifierReouverture();
        signalerDommage();
        // v is at most 7 here, so the cast keeps its value.
        for (const QString& instruction : InstructionsMiseANiveau(int(v)))
            BaseCollection->SQLite3Connection1->ExecuteDirect(instruction);
        q.Close();
        q.ClearSQL();
        // Raises the version on the one identity row found above, by its id.
        q.SetSQL(QStringLiteral("UPDATE ombredb SET databaseversion=:databaseversion WHERE id=:iddb"));
        q.ParamEntier(QStringLiteral(":databaseversion"), kVersionSchema);
        q.ParamEntier(QStringLiteral(":iddb"), id);
        q.ExecSQL();
        BaseCollection->SQLTransaction1->Commit();
        q.Close();
        // On a file that already has pages, SQLite applies a new page size only at the next
        // VACUUM, such as the one run at closing.
        BaseCollection->SQLite3Connection1->ExecuteDirect(QStringLiteral("PRAGMA page_size=4096"));
        BaseCollection->Signaler(TBaseCollection::Changement::Ouverte);
        return true;
    } catch (const std::exception& e) {
        // Errors from the rollback are ignored: the connection may already be closed.
        try {
            BaseCollection->SQLTransaction1->Rollback();
        } catch (...) {
        }
        BaseCollection->Abandonner();
        MyShowError(QStringLiteral("Impossible d'ouvrir ce fichier Ombrelis.\r\n\r\nDétail : ")
                    + QString::fromUtf8(e.what()));
        return false;
    }
}

void FermerLaCollection()
{
    BaseCollection->SQLQuery1->Close();
    BaseCollection->SQLTransaction1->Commit();
    BaseCollection->SQLTransaction1->CloseDataSets();
    // Optimiser closes the main connection and reopens it if it was connected.
    Optimizedatabase->Optimiser(QStringLiteral("Fermeture de la base Ombrelis"),
                                QStringLiteral("Fermeture et optimisation de la base de données en cours ..."));
    // Repeated because the connection was reopened by the optimisation.
    BaseCollection->SQLQuery1->Close();
    BaseCollection->SQLTransaction1->Commit();
    BaseCollection->SQLTransaction1->CloseDataSets();
    BaseCollection->SQLite3Connection1->Close();
    BaseCollection->FichierCollection.clear();
    BaseCollection->Signaler(TBaseCollection::Changement::Fermee);
    // Resets the new-collection wizard for the next use.
    NouvelleCollection->Vider();
}
