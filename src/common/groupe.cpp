/*
 * Commits whatever is pending on the collection's shared SQLite connection, runs the group and
 * commits it. A std::exception from the group closes the connection's queries, rolls back to that
 * first commit and shows its text. Other exceptions pass through uncaught.
 */
#include "common/groupe.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "dialogs/omdialogs.h"

#include <exception>

bool EcrireEnGroupe(const std::function<void()>& ecrire)
{
    ConnexionSql* connexion = BaseCollection->SQLite3Connection1;
    // Whatever was pending belongs to an operation already complete.
    connexion->Commit();
    QString echec;
    try {
        ecrire();
        connexion->Commit();
        return true;
    } catch (const std::exception& e) {
        echec = QString::fromUtf8(e.what());
    }
    connexion->FermerRequetes();
    connexion->Rollback();
    MyShowError(echec);
    return false;
}
