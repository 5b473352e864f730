#include "exchange/unit_import.h"

#include "exchange/unit_export.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"
#include "exchange/rechercherauteur.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

TImport* Import = nullptr;

// ---------------------------------------------------------------- reading rules

namespace {

QDomNode PremierEnfant(const QDomNode& noeud, const QString& nom)
{
    const QString cherche = MajusculesAscii(nom);
    for (QDomNode n = noeud.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (MajusculesAscii(n.nodeName().trimmed()) == cherche)
            return n;
    }
    return {};
}

// The first child element named exactly `nom`.
QDomNode EnfantExact(const QDomNode& noeud, const QString& nom)
{
    for (QDomNode n = noeud.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeName() == nom)
            return n;
    }
    return {};
}

bool EstBase64(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+'
        || c == u'/' || c == u'=';
}

QDomDocument LireDocument(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(f.errorString().toStdString());
    QDomDocument doc;
    QString erreur;
    if (!doc.setContent(&f, &erreur))
        throw std::runtime_error(erreur.toStdString());
    return doc;
}

} // namespace

QString LireNoeud(const QDomNode& noeud, const QString& nom)
{
    // Never a null string: a missing or empty element is stored as empty text, not NULL.
    const QDomNode n = PremierEnfant(noeud, nom);
    const QString texte = n.isNull() ? QString() : n.toElement().text();
    return texte.isNull() ? QStringLiteral("") : texte;
}

bool NoeudExiste(const QDomNode& noeud, const QString& nom) { return !PremierEnfant(noeud, nom).isNull(); }

QString NormaliserBooleen(const QString& texte)
{
    return texte == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

QString NormaliserDuree(const QString& texte)
{
    const QString t = texte.trimmed().left(8);
    if (t.size() == 8 && t[2] == u':' && t[5] == u':') {
        bool ok1 = false, ok2 = false, ok3 = false;
        t.mid(0, 2).toInt(&ok1);
        t.mid(3, 2).toInt(&ok2);
        t.mid(6, 2).toInt(&ok3);
        if (ok1 && ok2 && ok3)
            return t;
    }
    return QStringLiteral("00:00:00");
}


QByteArray DecoderImageBase64(const QString& texte)
{
    QByteArray utiles;
    utiles.reserve(texte.size());
    for (const QChar c : texte) {
        if (EstBase64(c))
            utiles.append(char(c.unicode()));
    }
    const auto r = QByteArray::fromBase64Encoding(utiles, QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        throw std::runtime_error("Le texte de l'image n'est pas un codage Base64 valide.");
    // A picture that decodes to nothing would leave the record without any picture.
    if (r.decoded.isEmpty())
        throw std::runtime_error("Le texte de l'image ne contient aucune donnée.");
    return r.decoded;
}

ExamenFichierImport ExaminerFichierImport(const QString& fichier)
{
    if (!QFileInfo(fichier).isFile())
        return ExamenFichierImport::Absent;
    try {
        const QDomDocument doc = LireDocument(fichier);
        if (!EgalSansCasseAscii(doc.documentElement().nodeName(), QStringLiteral("ombrelis")))
            return ExamenFichierImport::PasUnExport;
        return ExamenFichierImport::Valide;
    } catch (const std::exception&) {
        return ExamenFichierImport::Illisible;
    }
}

// ---------------------------------------------------------------- writing the records

namespace {

using Journal = std::function<void(const QString&)>;

// The picture stored with a record: the file's own picture when its checksum
// matches, else the placeholder.
QByteArray ImageDuRecord(const QDomNode& record, const Journal& journal)
{
    const QByteArray remplacement = OctetsImage(QStringLiteral("nophoto"));
    const QString image = LireNoeud(record, QStringLiteral("image"));
    const QString checksum = LireNoeud(record, QStringLiteral("image_checksum"));
    if (image.isEmpty() || checksum.isEmpty())
        return remplacement;
    if (SommeControleImage(image) != checksum) {
        journal(QStringLiteral("L'image contenue dans le fichier est invalide"));
        return remplacement;
    }
    try {
        return DecoderImageBase64(image);
    } catch (const std::exception& e) {
        MessageSimple(QString::fromUtf8(e.what()));
        return remplacement;
    }
}

// Whether a record of that name is already in `table` (letters A-Z folded).
bool NomPresent(RequeteSql& q, const QString& table, const QString& nom)
{
    q.Close();
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) as nb from ") + table + QStringLiteral(" WHERE nom=:nom COLLATE NOCASE"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.Open();
    const bool present = q.ChampEntier(QStringLiteral("nb")) != 0;
    q.Close();
    return present;
}

// Each record of a section: the section's first record element and every sibling after it.
template <typename F>
void PourChaqueRecord(const QDomNode& racine, const QString& section, const QString& element, F f)
{
    const QDomNode noeudSection = EnfantExact(racine, section);
    if (noeudSection.isNull())
        return;
    for (QDomNode r = EnfantExact(noeudSection, element); !r.isNull(); r = r.nextSibling())
        f(r);
}

void Texte(RequeteSql& q, const char* param, const QDomNode& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), LireNoeud(r, QString::fromLatin1(element)));
}

void Drapeau(RequeteSql& q, const char* param, const QDomNode& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), NormaliserBooleen(LireNoeud(r, QString::fromLatin1(element))));
}

void Chemin(RequeteSql& q, const char* param, const QDomNode& r, const char* element)
{
    q.ParamTexte(QString::fromLatin1(param), VersCheminStocke(LireNoeud(r, QString::fromLatin1(element))));
}

void ImporterMateriel(RequeteSql& q, const QDomNode& r, const QString& marque, const Journal& journal)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom"));
    if (nom.isEmpty())
        return;
    if (NomPresent(q, QStringLiteral("materiels"), nom)) {
        journal(QStringLiteral("[ MATERIEL DEJA EXISTANT ]Import de : ") + nom);
        return;
    }
    journal(QStringLiteral("Import de : ") + nom);
    q.Close();
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:nom,:designation,"
        ":isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,:id_fournisseur,"
        ":id_rangement,:description,:id_pret,:url,:visuel,:isImport)"));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    Texte(q, ":designation", r, "designation");
    Drapeau(q, ":isacommander", r, "a_commander");
    Drapeau(q, ":ishs", r, "hors_service");
    Drapeau(q, ":ismaintenance", r, "en_maintenance");
    Drapeau(q, ":isconsommable", r, "consommable");
    Texte(q, ":quantite", r, "quantite");
    Texte(q, ":date_achat", r, "date_achat");
    q.ParamTexte(QStringLiteral(":valeur_achat"), NormaliserDecimalOuZero(LireNoeud(r, QStringLiteral("valeur_achat"))));
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    Texte(q, ":description", r, "description");
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    Texte(q, ":url", r, "url");
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(r, journal));
    q.ParamTexte(QStringLiteral(":isImport"), marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

void ImporterMedia(RequeteSql& q, const QDomNode& r, const QString& marque, const Journal& journal)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom")).trimmed();
    if (nom.isEmpty())
        return;
    if (NomPresent(q, QStringLiteral("medias"), nom)) {
        journal(QStringLiteral("[ MEDIA DEJA EXISTANT ]Import de : ") + nom);
        return;
    }
    journal(QStringLiteral("Import de : ") + nom);
    q.Close();
    const qint64 idAuteur = RechercherAuteur(LireNoeud(r, QStringLiteral("nom_auteur")).trimmed(), &q);
    const QString nomFichier = LireNoeud(r, QStringLiteral("nom_fichier"));
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
        "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
        "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
        ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
        ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,"
        ":isNotes,:iSimport)"));
    // The id comes from AUTOINCREMENT.
    q.Param(QStringLiteral(":id"), QVariant(QMetaType::fromType<qint64>()));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    Texte(q, ":description", r, "description");
    Texte(q, ":commentaire", r, "commentaire");
    Drapeau(q, ":isLivre", r, "livre");
    Drapeau(q, ":isEbook", r, "ebook");
    Drapeau(q, ":isDVD", r, "dvd");
    Drapeau(q, ":isStreaming", r, "streaming");
    Drapeau(q, ":isK7", r, "k7");
    Drapeau(q, ":isVideo", r, "video");
    Drapeau(q, ":isNotice", r, "notice");
    q.ParamTexte(QStringLiteral(":nom_fichier"), VersCheminStocke(nomFichier));
    Texte(q, ":url", r, "url");
    Texte(q, ":date_achat", r, "date_achat");
    q.ParamTexte(QStringLiteral(":valeur_achat"), NormaliserDecimalOuZero(LireNoeud(r, QStringLiteral("valeur_achat"))));
    Texte(q, ":annee_publication", r, "annee_publication");
    q.ParamEntier(QStringLiteral(":id_fournisseur"), 0);
    q.ParamEntier(QStringLiteral(":id_rangement"), 0);
    q.ParamEntier(QStringLiteral(":id_auteur"), idAuteur);
    Texte(q, ":contenu", r, "contenu");
    q.ParamEntier(QStringLiteral(":id_pret"), 0);
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(r, journal));
    q.ParamTexte(QStringLiteral(":isFichier"), nomFichier.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    Drapeau(q, ":isNotes", r, "notes_de_conf");
    q.ParamTexte(QStringLiteral(":iSimport"), marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

void ImporterRoutine(RequeteSql& q, const QDomNode& r, const QString& marque, const Journal& journal)
{
    const QString nom = LireNoeud(r, QStringLiteral("nom")).trimmed();
    if (nom.isEmpty())
        return;
    if (NomPresent(q, QStringLiteral("routines"), nom)) {
        journal(QStringLiteral("[ ROUTINE DEJA EXISTANTE ]Import de : ") + nom);
        return;
    }
    journal(QStringLiteral("Import de : ") + nom);
    q.Close();
    const qint64 idCreateur = RechercherAuteur(LireNoeud(r, QStringLiteral("nom_auteur")).trimmed(), &q);
    q.ClearSQL();
    q.SetSQL(QStringLiteral(
        "INSERT INTO routines (id,nom,id_createur,visuel, isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,"
        "description,preparation,modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,evaluation,"
        "difficulte,isImport) VALUES (:id,:nom,:id_createur,:visuel, :isMaitrise,:isAtravailler,:isIdee,:isAbandon,"
        ":isCulture,:description,:preparation,:modus,:remarques,:fiche_technique,:bande_son,:nom_fichier,:url,:duree,"
        ":evaluation,:difficulte,:isImport)"));
    q.Param(QStringLiteral(":id"), QVariant(QMetaType::fromType<qint64>()));
    q.ParamTexte(QStringLiteral(":nom"), nom);
    q.ParamEntier(QStringLiteral(":id_createur"), idCreateur);
    q.ParamBlob(QStringLiteral(":visuel"), ImageDuRecord(r, journal));
    Drapeau(q, ":isMaitrise", r, "maitrise");
    Drapeau(q, ":isAtravailler", r, "a_travailler");
    Drapeau(q, ":isIdee", r, "idee");
    Drapeau(q, ":isAbandon", r, "abandon");
    Drapeau(q, ":isCulture", r, "culture");
    Texte(q, ":description", r, "description");
    Texte(q, ":preparation", r, "preparation");
    Texte(q, ":modus", r, "modus");
    Texte(q, ":remarques", r, "remarques");
    Chemin(q, ":fiche_technique", r, "fiche_technique");
    Chemin(q, ":bande_son", r, "bande_son");
    Chemin(q, ":nom_fichier", r, "nom_fichier");
    Texte(q, ":url", r, "url");
    q.ParamTexte(QStringLiteral(":duree"), NormaliserDuree(LireNoeud(r, QStringLiteral("duree"))));
    Texte(q, ":evaluation", r, "evaluation");
    Texte(q, ":difficulte", r, "difficulte");
    q.ParamTexte(QStringLiteral(":isImport"), marque);
    q.ExecSQL();
    q.Close();
    q.ClearSQL();
}

} // namespace

void ImporterFichierXML(const QString& fichier, const SectionsImport& sections, bool marque, const Journal& journal)
{
    const QString mark = marque ? QStringLiteral("1") : QStringLiteral("0");
    const QDomDocument doc = LireDocument(fichier);
    // The root element, also when a comment or processing instruction stands before it.
    const QDomElement racine = doc.documentElement();
    RequeteSql& q = *BaseCollection->SQLQuery1;

    // A section whose element differs from the expected name only in letter case
    // passes the presence test but is not found afterwards: it is skipped.
    if (sections.materiels && NoeudExiste(racine, QStringLiteral("materiels"))) {
        PourChaqueRecord(racine, QStringLiteral("materiels"), QStringLiteral("materiel"),
                         [&](const QDomNode& r) { ImporterMateriel(q, r, mark, journal); });
        BaseCollection->SQLTransaction1->Commit();
    }
    if (sections.medias && NoeudExiste(racine, QStringLiteral("medias"))) {
        PourChaqueRecord(racine, QStringLiteral("medias"), QStringLiteral("media"),
                         [&](const QDomNode& r) { ImporterMedia(q, r, mark, journal); });
        BaseCollection->SQLTransaction1->Commit();
    }
    if (sections.routines && NoeudExiste(racine, QStringLiteral("routines"))) {
        PourChaqueRecord(racine, QStringLiteral("routines"), QStringLiteral("routine"),
                         [&](const QDomNode& r) { ImporterRoutine(q, r, mark, journal); });
        BaseCollection->SQLTransaction1->Commit();
    }
}

// ---------------------------------------------------------------- the window

TImport::TImport()
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(QStringLiteral("Importer depuis un format XML"));
    resize(620, 460);

    auto* libelleContenu = new QLabel(QStringLiteral("Contenu à importer : "), this);
    auto coche = [this](const char* nom, const QString& legende) {
        auto* c = new QCheckBox(legende, this);
        c->setObjectName(QString::fromLatin1(nom));
        c->setChecked(true);
        return c;
    };
    CheckBox1 = coche("CheckBox1", QStringLiteral("Matériel"));
    CheckBox2 = coche("CheckBox2", QStringLiteral("Ressources documentaires"));
    CheckBox3 = coche("CheckBox3", QStringLiteral("Routines"));
    CheckBox4 = coche("CheckBox4",
                      QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"));

    auto* libelleFichier = new QLabel(QStringLiteral("Fichier d'import :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    libelleFichier->setBuddy(Edit1);
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Choisir ..."));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Importer"));
    Button2->setEnabled(false);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* contenu = new QHBoxLayout;
    contenu->addWidget(libelleContenu);
    contenu->addWidget(CheckBox1);
    contenu->addWidget(CheckBox2);
    contenu->addWidget(CheckBox3);
    contenu->addStretch();
    auto* fichier = new QHBoxLayout;
    fichier->addWidget(libelleFichier);
    fichier->addWidget(Edit1, 1);
    fichier->addWidget(Button3);
    auto* bas = new QHBoxLayout;
    bas->addWidget(Button2);
    bas->addStretch();
    bas->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(contenu);
    tout->addWidget(CheckBox4);
    tout->addLayout(fichier);
    tout->addWidget(Memo1, 1);
    tout->addLayout(bas);

    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        Sur(c, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TImport::UneSectionCochee() const
{
    return CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked();
}

void TImport::Button3Click()
{
    const QString choix = ChoisirFichierOuvrir(this, windowTitle(), QStringLiteral("Fichier XML|*.xml"));
    if (choix.isEmpty())
        return;
    switch (ExaminerFichierImport(choix)) {
    case ExamenFichierImport::Valide:
        Edit1->setText(QFileInfo(choix).absoluteFilePath());
        Button2->setEnabled(UneSectionCochee());
        return;
    case ExamenFichierImport::PasUnExport:
        MyShowError(QStringLiteral("Ce fichier n'est pas un export XML provenant de Ombrelis !"));
        break;
    case ExamenFichierImport::Illisible:
        MyShowError(QStringLiteral("Erreur de lecture du fichier XML !"));
        break;
    case ExamenFichierImport::Absent:
        break;
    }
    Edit1->clear();
    Button2->setEnabled(false);
}

void TImport::CheckBox1Change() { Button2->setEnabled(!Edit1->text().isEmpty() && UneSectionCochee()); }

void TImport::Button2Click()
{
    const QString fichier = Edit1->text();
    if (!QFileInfo(fichier).isFile()) {
        MyShowError(QStringLiteral("Fichier introuvable !"));
        return;
    }
    SectionsImport sections;
    sections.materiels = CheckBox1->isChecked();
    sections.medias = CheckBox2->isChecked();
    sections.routines = CheckBox3->isChecked();
    try {
        ImporterFichierXML(fichier, sections, CheckBox4->isChecked(),
                           [this](const QString& ligne) { Memo1->appendPlainText(ligne); });
        Memo1->appendPlainText(QStringLiteral("--------- FIN DE L'IMPORTATION ---------"));
        Button2->setEnabled(false);
        Edit1->clear();
        BaseCollection->SQLQuery1->Close();
    } catch (const std::exception&) {
        MyShowError(QStringLiteral("Erreur d'import du fichier XML !"));
    }
}

void TImport::Button1Click()
{
    Button2->setEnabled(false);
    Edit1->clear();
    Memo1->clear();
    BaseCollection->SQLQuery1->Close();
    close();
}
