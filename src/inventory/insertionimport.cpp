/*
 * Inserts the rows created by imports, each through the caller's query `q` with every column
 * bound, followed by a commit of the collection's transaction. The placeholder picture is read
 * once and reused for every row. AuteurImporte looks the author up through the import's remembered
 * answers and commits at once. Because every call commits, a failure later in an import leaves the
 * rows already inserted.
 */
#include "inventory/insertionimport.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/images.h"
#include "common/nomsconnus.h"
#include "common/outils.h"

namespace {
// Gives the same "1"/"0" text the flag columns hold.
QString drapeau(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

const QByteArray& imageParDefaut()
{
    // As a function-local static, the placeholder is built on first use and shared by every later
    // insert of both kinds.
    static const QByteArray octets = OctetsImage(QStringLiteral("nophoto"));
    return octets;
}
} // namespace

void InsererMediaImporte(RequeteSql& q, const NouveauMedia& m)
{
    // The query is cleared first so that `q` can be reused whatever statement it last held.
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
        "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
        "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
        ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
        ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,"
        ":isNotes,:iSimport)"));
    // ":id" left NULL: the database numbers the row.
    q.Param(QStringLiteral(":id"), QVariant(QMetaType::fromType<qint64>()));
    q.ParamTexte(QStringLiteral(":nom"), NonNul(m.nom));
    q.ParamTexte(QStringLiteral(":description"), NonNul(m.description));
    // Columns the import does not carry get empty text or a 0 id rather than NULL.
    q.ParamTexte(QStringLiteral(":commentaire"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":isLivre"), drapeau(m.livre));
    q.ParamTexte(QStringLiteral(":isEbook"), drapeau(m.ebook));
    // DVD, streaming, K7, notice and notes are always "0". Only the book, ebook, video and file
    // flags come from `m`.
    q.ParamTexte(QStringLiteral(":isDVD"), drapeau(false));
    q.ParamTexte(QStringLiteral(":isStreaming"), drapeau(false));
    q.ParamTexte(QStringLiteral(":isK7"), drapeau(false));
    q.ParamTexte(QStringLiteral(":isVideo"), drapeau(m.video));
    q.ParamTexte(QStringLiteral(":isNotice"), drapeau(false));
    q.ParamTexte(QStringLiteral(":nom_fichier"), NonNul(m.nomFichier));
    q.ParamTexte(QStringLiteral(":url"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":date_achat"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":valeur_achat"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":annee_publication"), QStringLiteral(""));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    // With no author found, idAuteur keeps its default of 0.
    q.ParamEntier(QStringLiteral(":id_auteur"), m.idAuteur);
    q.ParamTexte(QStringLiteral(":contenu"), QStringLiteral(""));
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    q.ParamBlob(QStringLiteral(":visuel"), imageParDefaut());
    q.ParamTexte(QStringLiteral(":isFichier"), drapeau(m.fichier));
    q.ParamTexte(QStringLiteral(":isNotes"), drapeau(false));
    q.ParamTexte(QStringLiteral(":iSimport"), NonNul(m.marque));
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
    // Each media row is committed on its own, right after the statement is closed and cleared.
    BaseCollection->SQLTransaction1->Commit();
}

void InsererMaterielImporte(RequeteSql& q, const QString& nom, const QString& designation,
                            const QString& valeurAchat, const QString& marque)
{
    q.ClearSQL();
    // Unlike the media insert, this one has no id column. Its flag parameters are lower-case
    // (":ishs" for isHS), so bindings must use exactly these names.
    q.SetSQL(QStringLiteral(
        "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:nom,:designation,"
        ":isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,:id_fournisseur,"
        ":id_rangement,:description,:id_pret,:url,:visuel,:isImport)"));
    q.ParamTexte(QStringLiteral(":nom"), NonNul(nom));
    q.ParamTexte(QStringLiteral(":designation"), NonNul(designation));
    q.ParamTexte(QStringLiteral(":isacommander"), drapeau(false));
    q.ParamTexte(QStringLiteral(":ishs"), drapeau(false));
    q.ParamTexte(QStringLiteral(":ismaintenance"), drapeau(false));
    q.ParamTexte(QStringLiteral(":isconsommable"), drapeau(false));
    // The quantity is stored as empty text, not as 0.
    q.ParamTexte(QStringLiteral(":quantite"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":date_achat"), QStringLiteral(""));
    q.ParamTexte(QStringLiteral(":valeur_achat"), NonNul(valeurAchat));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    q.ParamTexte(QStringLiteral(":description"), QStringLiteral(""));
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    q.ParamTexte(QStringLiteral(":url"), QStringLiteral(""));
    q.ParamBlob(QStringLiteral(":visuel"), imageParDefaut());
    // The material table's mark column is isImport, whereas the media table's is iSimport.
    q.ParamTexte(QStringLiteral(":isImport"), NonNul(marque));
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
    // One commit per material row, as for media.
    BaseCollection->SQLTransaction1->Commit();
}

qint64 AuteurImporte(AuteursConnus& auteurs, const QString& nom, RequeteSql& q)
{
    // The lookup is given `q`, so any author it creates is written through the same query and
    // committed just below.
    const qint64 id = auteurs.Rechercher(nom, &q);
    BaseCollection->SQLTransaction1->Commit();
    return id;
}
