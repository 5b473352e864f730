/*
 * Holds the SQL text for a collection database and builds lists of statements from it.
 * TablesSchema gives each table's name, CREATE statement and index statements; TableDuSchema finds
 * one entry by name, and GroupesCreation lists every table name in groups. InstructionsMiseANiveau
 * turns a number v into an ordered list of statements, one block for each threshold v is below,
 * taking whole tables through TableDuSchema and seed rows from InsertionsMoteurs. The lists live
 * in function-local statics that are built on the first call and returned by const reference, so
 * every caller shares one copy, and none of these functions runs any SQL.
 */
#include "collection/schema.h"

#include <stdexcept>

// Table with an integer key, a name and a version number; kInsertionOmbredb adds a row to it.
const QString kCreationOmbredb =
    QStringLiteral("CREATE TABLE ombredb ( id INTEGER PRIMARY KEY , nomdb TEXT , databaseversion INTEGER )");
// The :nom and :databaseversion placeholders need values bound before the statement runs; id is
// left out so the INTEGER PRIMARY KEY assigns it.
const QString kInsertionOmbredb =
    QStringLiteral("INSERT INTO ombredb ( nomdb , databaseversion ) VALUES ( :nom, :databaseversion)");

// The upgrade writes this table with its own blanks.
const QString kCreationFichesTechniquesMiseANiveau = QStringLiteral(
    "CREATE TABLE fiches_techniques ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, "
    "remarques TEXT, contraintes TEXT, temps_installation TEXT, temps_desinstallation TEXT, duree_numero TEXT, "
    "type_numero integer,demarrage varchar(255) , CONSTRAINT unique_id UNIQUE ( id ) )");

// Each entry is a table name, its CREATE statement and the CREATE INDEX statements for it, in the
// order they are to be appended. The static list is built once, on the first call, and C++
// guarantees that this construction happens once even when several threads call at the same time.
// There are 21 entries, all with different names, so TableDuSchema's first-match lookup never
// depends on their order.
const QList<TableSchema>& TablesSchema()
{
    // SQLite compares column names without regard to case, so the isImport indexes on materiels,
    // medias and routines name the same column as the iSimport declared in those CREATE
    // statements.
    static const QList<TableSchema> tables = {
    {QStringLiteral("rangement"),
     QStringLiteral("CREATE TABLE rangement( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, description  varchar(255),CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_rangement_nom ON \"rangement\"( nom )",
      "CREATE INDEX idx_rangement_id ON \"rangement\"( id )"}},
    {QStringLiteral("categorie"),
     QStringLiteral("CREATE TABLE categorie( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL,CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_categorie_nom ON \"categorie\"( nom )",
      "CREATE INDEX idx_categorie_id ON \"categorie\"( id )"}},
    {QStringLiteral("techniques"),
     QStringLiteral("CREATE TABLE techniques( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, id_auteur Integer,description TEXT,   CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_techniques_id ON \"techniques\"( id )",
      "CREATE INDEX idx_techniques_id_auteur ON \"techniques\"( id_auteur )",
      "CREATE INDEX idx_techniques_nom ON \"techniques\"( nom )"}},
    {QStringLiteral("auteurs"),
     QStringLiteral("CREATE TABLE auteurs( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL,CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_auteurs_nom ON \"auteurs\"( nom )",
      "CREATE INDEX idx_auteurs_id ON \"auteurs\"( id )"}},
    {QStringLiteral("fournisseurs"),
     QStringLiteral("CREATE TABLE fournisseurs( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, nom_contact varchar(255), adresse varchar(255), adresse_suite varchar(255), codepostal varchar(255), ville  varchar(255), pays varchar(255), tel varchar(255), email varchar(255),site varchar(255),CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_fournisseurs_id ON \"fournisseurs\"( id )",
      "CREATE INDEX idx_fournisseurs_nom ON \"fournisseurs\"( nom )"}},
    {QStringLiteral("contacts"),
     QStringLiteral("CREATE TABLE contacts( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, adresse varchar(255), adresse_suite varchar(255), codepostal varchar(255), ville  varchar(255), pays varchar(255), tel varchar(255), fax varchar(255), email varchar(255),site varchar(255),commentaire varchar(255),isArtiste varchar(1),isProspection varchar(1),isClient varchar(1),isAdministration varchar(1), siret varchar(20), CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_contacts_id ON \"contacts\"( id )",
      "CREATE INDEX idx_contacts_nom ON \"contacts\"( nom )",
      "CREATE INDEX idx_contacts_isArtiste ON \"contacts\"( isArtiste )",
      "CREATE INDEX idx_contacts_isProspection ON \"contacts\"( isProspection )",
      "CREATE INDEX idx_contacts_isClient ON \"contacts\"( isClient )",
      "CREATE INDEX idx_contacts_isAdministration ON \"contacts\"( isAdministration )"}},
    {QStringLiteral("materiels"),
     QStringLiteral("CREATE TABLE materiels ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, visuel BLOB, designation varchar(255), isAcommander varchar (1), isHS varchar (1), isMaintenance varchar (1),isConsommable varchar (1), quantite varchar(100), url varchar(255), date_achat varchar(11), valeur_achat  varchar(255), id_fournisseur integer, id_rangement integer, description TEXT, id_pret integer,iSimport integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_materiels_id ON \"materiels\"( id )",
      "CREATE INDEX idx_materiels_nom ON \"materiels\"( nom )",
      "CREATE INDEX idx_materiels_designation ON \"materiels\"( designation )",
      "CREATE INDEX idx_materiels_isAcommander ON \"materiels\"( isAcommander )",
      "CREATE INDEX idx_materiels_isHS ON \"materiels\"( isHS )",
      "CREATE INDEX idx_materiels_isMaintenance ON \"materiels\"( isMaintenance )",
      "CREATE INDEX idx_materiels_isConsommable ON \"materiels\"( isConsommable )",
      "CREATE INDEX idx_materiels_id_fournisseur ON \"materiels\"( id_fournisseur )",
      "CREATE INDEX idx_materiels_id_pret ON \"materiels\"( id_pret )",
      "CREATE INDEX idx_materiels_id_rangement ON \"materiels\"( id_rangement )",
      "CREATE INDEX idx_materiels_description ON \"materiels\"( description )",
      "CREATE INDEX idx_materiels_isImport ON \"materiels\"( isImport)"}},
    {QStringLiteral("medias"),
     QStringLiteral("CREATE TABLE medias ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, visuel BLOB, description TEXT, commentaire TEXT, isLivre varchar (1), isEbook varchar (1), isDVD varchar (1), isStreaming varchar (1), isK7 varchar (1),isFichier varchar (1),isNotes varchar (1),  isVideo varchar (1),  isNotice varchar (1), nom_fichier varchar(255), url varchar(255),  date_achat varchar(11), valeur_achat  varchar(255), annee_publication varchar(4), id_fournisseur integer, id_rangement integer,id_auteur integer, contenu TEXT, id_pret integer,iSimport integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_medias_id ON \"medias\"( id )",
      "CREATE INDEX idx_medias_nom ON \"medias\"( nom )",
      "CREATE INDEX idx_medias_nom_fichier ON \"medias\"( nom_fichier )",
      "CREATE INDEX idx_medias_contenu ON \"medias\"( contenu )",
      "CREATE INDEX idx_medias_isLivre ON \"medias\"( isLivre)",
      "CREATE INDEX idx_medias_isEbook ON \"medias\"( isEbook)",
      "CREATE INDEX idx_medias_isDVD ON \"medias\"( isDVD)",
      "CREATE INDEX idx_medias_isStreaming ON \"medias\"( isStreaming)",
      "CREATE INDEX idx_medias_isK7 ON \"medias\"( isK7)",
      "CREATE INDEX idx_medias_isFichier ON \"medias\"( isFichier)",
      "CREATE INDEX idx_medias_isNotes ON \"medias\"( isNotes)",
      "CREATE INDEX idx_medias_isVideo ON \"medias\"( isVideo)",
      "CREATE INDEX idx_medias_isImport ON \"medias\"( isImport)",
      "CREATE INDEX idx_medias_isNotice ON \"medias\"( isNotice)",
      "CREATE INDEX idx_medias_id_fournisseur ON \"medias\"( id_fournisseur )",
      "CREATE INDEX idx_medias_id_pret ON \"medias\"( id_pret )",
      "CREATE INDEX idx_medias_id_rangement ON \"medias\"( id_rangement )",
      "CREATE INDEX idx_medias_id_auteur ON \"medias\"( id_auteur )",
      "CREATE INDEX idx_medias_description ON \"medias\"( description )",
      "CREATE INDEX idx_medias_commentaire ON \"medias\"( commentaire )"}},
    {QStringLiteral("routines"),
     QStringLiteral("CREATE TABLE routines ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, id_createur integer, visuel BLOB, isMaitrise varchar (1),isAtravailler varchar (1),isIdee varchar (1),isAbandon varchar (1),isCulture varchar (1), description TEXT, preparation TEXT,modus TEXT, remarques TEXT, fiche_technique varchar(255),demo varchar(255), bande_son varchar(255), nom_fichier varchar(255), url varchar(255),  duree TEXT, evaluation integer, difficulte integer,iSimport integer,fiche_technique_interne integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_routines_nom ON \"routines\"( nom )",
      "CREATE INDEX idx_routines_id_createur ON \"routines\"( id_createur )",
      "CREATE INDEX idx_routines_isMaitrise ON \"routines\"( isMaitrise )",
      "CREATE INDEX idx_routines_isAtravailler ON \"routines\"( isAtravailler )",
      "CREATE INDEX idx_routines_isIdee ON \"routines\"( isIdee )",
      "CREATE INDEX idx_routines_isAbandon ON \"routines\"( isAbandon )",
      "CREATE INDEX idx_routines_isCulture ON \"routines\"( isCulture )",
      "CREATE INDEX idx_routines_preparation ON \"routines\"( preparation )",
      "CREATE INDEX idx_routines_modus ON \"routines\"( modus )",
      "CREATE INDEX idx_routines_remarques ON \"routines\"( remarques)",
      "CREATE INDEX idx_routines_evaluation ON \"routines\"( evaluation )",
      "CREATE INDEX idx_routines_difficulte ON \"routines\"( difficulte )",
      "CREATE INDEX idx_routines_isImport ON \"routines\"( isImport)",
      "CREATE INDEX idx_routines_id ON \"routines\"( id )"}},
    {QStringLiteral("lnk_categories"),
     QStringLiteral("CREATE TABLE lnk_categories ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_categorie integer,  dest integer, id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_categories_id ON \"lnk_categories\"( id )",
      "CREATE INDEX idx_lnk_categories_id_categorie ON \"lnk_categories\"( id_categorie )",
      "CREATE INDEX idx_lnk_categories_dest ON \"lnk_categories\"( dest )",
      "CREATE INDEX idx_lnk_categories_id_dest ON \"lnk_categories\"( id_dest )"}},
    {QStringLiteral("lnk_techniques"),
     QStringLiteral("CREATE TABLE lnk_techniques ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_technique integer,  dest integer, id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_techniques_id ON \"lnk_techniques\"( id )",
      "CREATE INDEX idx_lnk_techniques_id_categorie ON \"lnk_techniques\"( id_technique )",
      "CREATE INDEX idx_lnk_techniques_dest ON \"lnk_techniques\"( dest )",
      "CREATE INDEX idx_lnk_techniques_id_dest ON \"lnk_techniques\"( id_dest )"}},
    {QStringLiteral("lnk_medias"),
     QStringLiteral("CREATE TABLE lnk_medias ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_media integer,  id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_medias_id ON \"lnk_medias\"( id )",
      "CREATE INDEX idx_lnk_medias_id_media ON \"lnk_medias\"( id_media )",
      "CREATE INDEX idx_lnk_medias_id_dest ON \"lnk_medias\"( id_dest )"}},
    {QStringLiteral("lnk_materiels"),
     QStringLiteral("CREATE TABLE lnk_materiels ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_materiel integer,  id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_materiels_id ON \"lnk_materiels\"( id )",
      "CREATE INDEX idx_lnk_materiels_id_materiel ON \"lnk_materiels\"( id_materiel )",
      "CREATE INDEX idx_lnk_materiels_id_dest ON \"lnk_materiels\"( id_dest )"}},
    {QStringLiteral("lnk_spectateurs"),
     QStringLiteral("CREATE TABLE lnk_spectateurs ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_spectateur integer,  id_dest integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_spectateurs_id ON \"lnk_spectateurs\"( id )",
      "CREATE INDEX idx_lnk_spectateurs_id_spectateur ON \"lnk_spectateurs\"( id_spectateur )",
      "CREATE INDEX idx_lnk_spectateurs_id_dest ON \"lnk_spectateurs\"( id_dest )"}},
    {QStringLiteral("enchainements"),
     QStringLiteral("CREATE TABLE enchainements ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  nom varchar(255), description varchar (255),fiche_technique_interne integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_enchainements_id ON \"enchainements\"( id )",
      "CREATE INDEX idx_enchainements_nom ON \"enchainements\"( nom )",
      "CREATE INDEX idx_enchainements_description ON \"enchainements\"( description )"}},
    {QStringLiteral("lnk_enchainements"),
     QStringLiteral("CREATE TABLE lnk_enchainements ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  id_routine integer,  id_enchainement integer, position integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_lnk_enchainements_id ON \"lnk_enchainements\"( id )",
      "CREATE INDEX idx_lnk_enchainements_id_routine ON \"lnk_enchainements\"( id_routine )",
      "CREATE INDEX idx_lnk_enchainements_id_enchainement ON \"lnk_enchainements\"( id_enchainement )"}},
    {QStringLiteral("fiches_techniques"),
     QStringLiteral("CREATE TABLE fiches_techniques ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, nom varchar(255) NOT NULL, remarques TEXT, contraintes TEXT, temps_installation TEXT, temps_desinstallation TEXT,duree_numero TEXT, type_numero integer, demarrage varchar(255) , CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_fiches_techniques_id ON \"fiches_techniques\"( id )",
      "CREATE INDEX idx_fiches_techniques_nom ON \"fiches_techniques\"( nom )"}},
    {QStringLiteral("cues"),
     QStringLiteral("CREATE TABLE cues ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, titre varchar(255) NOT NULL, visuel BLOB,  repere TEXT, lumiere TEXT, son TEXT, id_fiche_technique integer, ordre integer,timecode TEXT, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_cues_id ON \"cues\"( id )",
      "CREATE INDEX idx_cues_id_fiche_technique ON \"cues\"( id_fiche_technique )",
      "CREATE INDEX idx_cues_ordre ON \"cues\"( ordre )"}},
    {QStringLiteral("musiques"),
     QStringLiteral("CREATE TABLE musiques ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT, artiste varchar(255), titre varchar(255), album varchar(255), duree TEXT, id_fiche_technique integer, ordre integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_musiques_id ON \"musiques\"( id )",
      "CREATE INDEX idx_musiques_id_fiche_technique ON \"musiques\"( id_fiche_technique )",
      "CREATE INDEX idx_musiques_ordre ON \"musiques\"( ordre )"}},
    {QStringLiteral("bookmarks"),
     QStringLiteral("CREATE TABLE bookmarks ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  nom varchar(255), url varchar (255), description TEXT, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_bookmarks_id ON \"bookmarks\"( id )",
      "CREATE INDEX idx_bookmarks_nom ON \"bookmarks\"( nom )",
      "CREATE INDEX idx_bookmarks_url ON \"bookmarks\"( url )",
      "CREATE INDEX idx_bookmarks_description ON \"bookmarks\"( description )"}},
    {QStringLiteral("moteurs"),
     QStringLiteral("CREATE TABLE moteurs ( id  Integer NOT NULL PRIMARY KEY AUTOINCREMENT,  nom varchar(255), url varchar (255), actif integer, CONSTRAINT unique_id UNIQUE ( id ) )"),
     {"CREATE INDEX idx_moteurs_id ON \"moteurs\"( id )",
      "CREATE INDEX idx_moteurs_actif ON \"moteurs\"( actif )"}},
    };
    // The reference stays valid for the rest of the program, since it points at the function's
    // static.
    return tables;
}

// Walks the list from the start and returns the first entry whose name equals nom exactly; the
// comparison is case-sensitive, so "Cues" finds nothing while "cues" returns the cues entry.
const TableSchema& TableDuSchema(const QString& nom)
{
    for (const TableSchema& t : TablesSchema())
        if (t.nom == nom)
            return t;
    // Any name not in the list ends here; the exception passes up through ajouterTable, so
    // InstructionsMiseANiveau then returns no list at all.
    throw std::invalid_argument("table inconnue");
}

// Ten seed rows for the moteurs table, each giving a name, a URL that holds the literal token
// [_SEARCH_], and actif: the first four rows set actif to 1 and the other six set it to 0. The
// rows insert by column list, so moteurs must already exist with nom, url and actif;
// InstructionsMiseANiveau appends them right after that table's CREATE and index statements.
const QStringList& InsertionsMoteurs()
{
    static const QStringList lignes = {
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Google','https://www.google.com/search?q=[_SEARCH_]',1)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Youtube','https://www.youtube.com/results?search_query=[_SEARCH_]',1)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('MagicRef','https://www.magicref.net/list/search?keyword=[_SEARCH_]',1)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Art Magique','https://www.artmagique.fr/?s=[_SEARCH_]',1)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Forum Magie','https://www.google.com/search?q=[_SEARCH_]+site%3Ahttps%3A%2F%2Fwww.forum-magie.fr',0)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Chaîne Close-up','https://www.youtube.com/user/closeupmagie/search?query=[_SEARCH_]',0)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Chaîne Cartomagie','https://www.youtube.com/user/cartomagie/search?query=[_SEARCH_]',0)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Chaîne Mentalisme','https://www.youtube.com/user/mentalismeTV/search?query=[_SEARCH_]',0)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Chaîne Scène','https://www.youtube.com/channel/UCm4g1cScNeMagieScene01/search?query=[_SEARCH_]',0)"),
        QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Chaîne Conférences','https://www.youtube.com/user/conferencesmagie/search?query=[_SEARCH_]',0)"),
    };
    // Built once, like TablesSchema's list, so callers get the same ten strings each time.
    return lignes;
}

// Seventeen groups of table names: the first sixteen hold one table each and the last holds five.
// Together they name all 21 TablesSchema entries, once each and in the same order, so a table
// added to TablesSchema but not here belongs to no group. A name here that differs from the
// schema's, even only by case, makes TableDuSchema throw if it is looked up there.
const QList<QStringList>& GroupesCreation()
{
    static const QList<QStringList> groupes = {
        {QStringLiteral("rangement")},
        {QStringLiteral("categorie")},
        {QStringLiteral("techniques")},
        {QStringLiteral("auteurs")},
        {QStringLiteral("fournisseurs")},
        {QStringLiteral("contacts")},
        {QStringLiteral("materiels")},
        {QStringLiteral("medias")},
        {QStringLiteral("routines")},
        {QStringLiteral("lnk_categories")},
        {QStringLiteral("lnk_techniques")},
        {QStringLiteral("lnk_medias")},
        {QStringLiteral("lnk_materiels")},
        {QStringLiteral("lnk_spectateurs")},
        {QStringLiteral("enchainements")},
        {QStringLiteral("lnk_enchainements")},
        {QStringLiteral("fiches_techniques"), QStringLiteral("cues"), QStringLiteral("musiques"),
         QStringLiteral("bookmarks"), QStringLiteral("moteurs")},
    };
    return groupes;
}

namespace {
// Appends one table's statements to l: first its CREATE text, then each of its index statements in
// schema order. For example, ajouterTable(l, "cues") adds four strings, the cues CREATE followed
// by its three CREATE INDEX lines.
void ajouterTable(QStringList& l, const QString& nom, const QString& creation = QString())
{
    const TableSchema& t = TableDuSchema(nom);
    // An empty creation falls back to the schema's own CREATE, so a caller can replace that text
    // but cannot drop it; the index list always comes from the schema, even when the CREATE is
    // replaced.
    l.append(creation.isEmpty() ? t.creation : creation);
    l.append(t.index);
}
} // namespace

// Builds the upgrade list for a number v: each block below adds its statements when v is under its
// threshold, and the checks are independent, so a low v collects every later block too, the lowest
// threshold first. For v = 6 only the last two blocks apply: the moteurs CREATE, its two indexes,
// ten inserts and the demo column, fourteen strings in all. Any v of 8 or more gives an empty
// list, and a v of 1, 0 or any negative number gives every block.
QStringList InstructionsMiseANiveau(int v)
{
    QStringList l;
    // ALTER TABLE ... ADD COLUMN with no DEFAULT leaves the new columns NULL in existing rows, so
    // the two UPDATE statements come after the ALTERs and put 5 in both columns of every row whose
    // id is above zero.
    if (v < 2) {
        l << QStringLiteral("ALTER TABLE routines ADD COLUMN evaluation INTEGER")
          << QStringLiteral("ALTER TABLE routines ADD COLUMN difficulte INTEGER")
          << QStringLiteral("CREATE INDEX idx_routines_evaluation ON \"routines\"( evaluation )")
          << QStringLiteral("CREATE INDEX idx_routines_difficulte ON \"routines\"( difficulte )")
          << QStringLiteral("UPDATE routines SET evaluation=5 WHERE ID>0")
          << QStringLiteral("UPDATE routines SET difficulte=5 WHERE ID>0");
    }
    // Adds the import flag to materiels and indexes it; new databases get the same column from the
    // materiels CREATE in TablesSchema.
    if (v < 3) {
        l << QStringLiteral("ALTER TABLE materiels ADD COLUMN isImport INTEGER")
          << QStringLiteral("CREATE INDEX idx_materiels_isImport ON \"materiels\"( isImport)");
    }
    // Same flag for routines; the index statement has the same text TablesSchema gives for new
    // databases.
    if (v < 4) {
        l << QStringLiteral("ALTER TABLE routines ADD COLUMN isImport INTEGER")
          << QStringLiteral("CREATE INDEX idx_routines_isImport ON \"routines\"( isImport)");
    }
    // Adds the routines id index first, then creates fiches_techniques from the upgrade text and
    // cues and musiques from their schema text, each followed by its indexes: 1 + 3 + 4 + 4 = 12
    // statements. These CREATE statements have no IF NOT EXISTS, so the list expects none of the
    // three tables to be present yet.
    if (v < 5) {
        l << QStringLiteral("CREATE INDEX idx_routines_id ON \"routines\"( id )");
        ajouterTable(l, QStringLiteral("fiches_techniques"), kCreationFichesTechniquesMiseANiveau);
        ajouterTable(l, QStringLiteral("cues"));
        ajouterTable(l, QStringLiteral("musiques"));
    }
    // Adds the same fiche_technique_interne integer column that the routines and enchainements
    // CREATE statements in TablesSchema already declare.
    if (v < 6) {
        l << QStringLiteral("ALTER TABLE routines ADD COLUMN fiche_technique_interne INTEGER")
          << QStringLiteral("ALTER TABLE enchainements ADD COLUMN fiche_technique_interne INTEGER");
    }
    // The inserts must come after the CREATE and its indexes in the list, since they write into
    // moteurs; 1 + 2 + 10 = 13 statements.
    if (v < 7) {
        ajouterTable(l, QStringLiteral("moteurs"));
        // Appending a whole QStringList adds each of its ten strings as a separate entry, in
        // order.
        l.append(InsertionsMoteurs());
    }
    // Adds demo as varchar(255), the type the routines CREATE uses for it.
    if (v < 8)
        l << QStringLiteral("ALTER TABLE routines ADD COLUMN demo varchar(255)");
    return l;
}
