#include "exchange/unit_export.h"

#include "app/unit_principal.h"
#include "collection/basecollection.h"
#include "common/attente.h"
#include "common/basedonnees.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/ecriturefichier.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

TExport* Export = nullptr;

namespace {

const QString kVersionFichier = QStringLiteral("2.0.0");

// One field element of a record: its element name, the column it comes from,
// and whether the column holds a stored path.
struct Champ {
    const char* element;
    const char* colonne;
    bool chemin;
};

struct Section {
    const char* nom;           // the section element
    const char* enregistrement; // the record element
    const char* sql;
    std::vector<Champ> champs;
};

const Section kMateriels{
    "materiels",
    "materiel",
    "select nom,description,designation,isConsommable,isAcommander,isMaintenance,isHS,quantite,url,valeur_achat,"
    "date_achat,visuel FROM materiels ORDER BY nom;",
    {{"nom", "nom", false},
     {"designation", "designation", false},
     {"description", "description", false},
     {"consommable", "isConsommable", false},
     {"a_commander", "isAcommander", false},
     {"en_maintenance", "isMaintenance", false},
     {"hors_service", "isHS", false},
     {"quantite", "quantite", false},
     {"url", "url", false},
     {"valeur_achat", "valeur_achat", false},
     {"date_achat", "date_achat", false}}};

const Section kMedias{
    "medias",
    "media",
    "select medias.annee_publication as annee_publication,medias.commentaire as commentaire,medias.contenu as "
    "contenu,medias.date_achat as date_achat,medias.description as description,auteurs.nom as "
    "nom_auteur,medias.isDVD as isDVD, medias.isEbook as isEbook,medias.isFichier as isFichier,medias.isImport as "
    "isImport,medias.isK7 as isK7,medias.isLivre as isLivre,medias.isNotes as isNotes,medias.isNotice as "
    "isNotice,medias.isStreaming as isStreaming,medias.isVideo as isVideo,medias.nom as nom,medias.nom_fichier as "
    "nom_fichier,medias.url as url,medias.valeur_achat as valeur_achat,medias.visuel as visuel FROM medias LEFT "
    "OUTER JOIN auteurs ON (medias.id_auteur=auteurs.id) ORDER BY medias.nom",
    {{"nom", "nom", false},
     {"nom_auteur", "nom_auteur", false},
     {"description", "description", false},
     {"contenu", "contenu", false},
     {"valeur_achat", "valeur_achat", false},
     {"annee_publication", "annee_publication", false},
     {"commentaire", "commentaire", false},
     {"date_achat", "date_achat", false},
     {"dvd", "isDVD", false},
     {"ebook", "isEbook", false},
     {"fichier", "isFichier", false},
     {"k7", "isK7", false},
     {"livre", "isLivre", false},
     {"notes_de_conf", "isNotes", false},
     {"notice", "isNotice", false},
     {"streaming", "isStreaming", false},
     {"video", "isVideo", false},
     {"nom_fichier", "nom_fichier", true},
     {"url", "url", false}}};

const Section kRoutines{
    "routines",
    "routine",
    "SELECT routines.visuel as visuel, routines.url as url, routines.remarques as remarques, routines.preparation as "
    "preparation, routines.nom_fichier as nom_fichier, routines.nom as nom, routines.modus as modus, "
    "routines.isMaitrise as isMaitrise, routines.isIdee as isIdee, routines.isCulture as isCulture, "
    "routines.isAtravailler as isAtravailler, routines.isAbandon as isAbandon, auteurs.nom as nom_auteur, "
    "routines.fiche_technique as fiche_technique, routines.evaluation as evaluation, routines.duree as duree, "
    "routines.difficulte as difficulte, routines.description as description, routines.bande_son as bande_son from "
    "routines  LEFT OUTER JOIN auteurs ON (routines.id_createur=auteurs.id) ORDER by routines.nom",
    {{"nom", "nom", false},
     {"nom_auteur", "nom_auteur", false},
     {"description", "description", false},
     {"preparation", "preparation", false},
     {"modus", "modus", false},
     {"remarques", "remarques", false},
     {"maitrise", "isMaitrise", false},
     {"idee", "isIdee", false},
     {"culture", "isCulture", false},
     {"a_travailler", "isAtravailler", false},
     {"abandon", "isAbandon", false},
     {"url", "url", false},
     {"evaluation", "evaluation", false},
     {"difficulte", "difficulte", false},
     {"duree", "duree", false},
     {"nom_fichier", "nom_fichier", true},
     {"fiche_technique", "fiche_technique", true},
     {"bande_son", "bande_son", true}}};

void AjouterTexte(QDomDocument& doc, QDomElement& parent, const QString& nom, const QString& texte)
{
    QDomElement e = doc.createElement(nom);
    // Even an empty value keeps its text node: the field is then written with
    // both of its tags, like every other field.
    e.appendChild(doc.createTextNode(texte));
    parent.appendChild(e);
}

// The picture pair of one record. A picture that cannot be encoded is reported
// with the failure's own text; one that cannot be read is left out silently. In
// both cases the record goes into the file without it.
void AjouterImage(QDomDocument& doc, QDomElement& enregistrement, const RequeteSql& q)
{
    QByteArray octets;
    try {
        octets = q.ChampBlob(QStringLiteral("visuel"));
    } catch (...) {
        return;
    }
    if (octets.isEmpty())
        return;
    QString base64;
    QString somme;
    try {
        base64 = EncoderImageBase64(octets);
        somme = SommeControleImage(base64);
    } catch (const std::exception& e) {
        MessageSimple(QString::fromUtf8(e.what()));
        return;
    }
    if (somme == SommeControleImageVide())
        return;
    try {
        AjouterTexte(doc, enregistrement, QStringLiteral("image"), base64);
        AjouterTexte(doc, enregistrement, QStringLiteral("image_checksum"), somme);
    } catch (...) {
    }
}

void AjouterSection(QDomDocument& doc, QDomElement& racine, RequeteSql* q, const Section& s,
                    const OptionsExportXML& options)
{
    q->Close();
    q->ClearSQL();
    q->SetSQL(QString::fromUtf8(s.sql));
    q->Open();
    QDomElement section = doc.createElement(QString::fromUtf8(s.nom));
    racine.appendChild(section);
    int n = 1;
    while (!q->Eof()) {
        QDomElement e = doc.createElement(QString::fromUtf8(s.enregistrement));
        e.setAttribute(QStringLiteral("id"), QString::number(n));
        for (const Champ& c : s.champs) {
            QString valeur = NettoyerXML(q->ChampTexte(QString::fromUtf8(c.colonne)));
            if (c.chemin)
                valeur = CheminExporte(valeur, options.dossierCollection);
            AjouterTexte(doc, e, QString::fromUtf8(c.element), valeur);
        }
        if (options.images)
            AjouterImage(doc, e, *q);
        section.appendChild(e);
        ++n;
        q->Next();
    }
    q->Close();
}

// Characters that XML 1.0 cannot carry at all are left out, so that a stray
// control character in a record never makes the whole file unreadable.
bool CaractereXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Line breaks inside a value are written as character references: every line
// of the file then ends with CR LF, and the value reads back exactly.
QString Echapper(const QString& texte, bool attribut)
{
    QString r;
    r.reserve(texte.size() + texte.size() / 8);
    for (char32_t c : texte.toUcs4()) {
        switch (c) {
        case U'&': r += QStringLiteral("&amp;"); break;
        case U'<': r += QStringLiteral("&lt;"); break;
        case U'>': r += QStringLiteral("&gt;"); break;
        case U'\r': r += QStringLiteral("&#xD;"); break;
        case U'\n': r += QStringLiteral("&#xA;"); break;
        case U'"':
            r += attribut ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case U'\t':
            r += attribut ? QStringLiteral("&#x9;") : QStringLiteral("\t");
            break;
        default:
            if (CaractereXml(c))
                r += QString::fromUcs4(&c, 1);
        }
    }
    return r;
}

void EcrireElement(QString& sortie, const QDomElement& e, int niveau)
{
    const QString retrait(niveau * 2, u' ');
    QString ouverture = u'<' + e.tagName();
    const QDomNamedNodeMap attributs = e.attributes();
    for (int i = 0; i < attributs.count(); ++i) {
        const QDomAttr a = attributs.item(i).toAttr();
        ouverture += u' ' + a.name() + QStringLiteral("=\"") + Echapper(a.value(), true) + u'"';
    }
    const QDomNodeList enfants = e.childNodes();
    if (enfants.isEmpty()) {
        sortie += retrait + ouverture + QStringLiteral("/>\r\n");
        return;
    }
    bool texteSeul = true;
    for (int i = 0; i < enfants.count(); ++i)
        if (!enfants.at(i).isText())
            texteSeul = false;
    if (texteSeul) {
        QString texte;
        for (int i = 0; i < enfants.count(); ++i)
            texte += enfants.at(i).toText().data();
        sortie += retrait + ouverture + u'>' + Echapper(texte, false) + QStringLiteral("</") + e.tagName()
                  + QStringLiteral(">\r\n");
        return;
    }
    sortie += retrait + ouverture + QStringLiteral(">\r\n");
    for (int i = 0; i < enfants.count(); ++i)
        if (enfants.at(i).isElement())
            EcrireElement(sortie, enfants.at(i).toElement(), niveau + 1);
    sortie += retrait + QStringLiteral("</") + e.tagName() + QStringLiteral(">\r\n");
}

} // namespace

QString NettoyerXML(const QString& valeur)
{
    QString r = valeur;
    r.remove(QStringLiteral("</"));
    return r;
}

QString CheminExporte(const QString& valeur, const QString& dossier)
{
    QString r = valeur;
    const int i = r.indexOf(kPrefixeCheminBase);
    if (i >= 0) {
        QString reste = r.mid(i + kPrefixeCheminBase.size());
        // The part under the collection's folder may have been written with either
        // separator; it is joined to the folder with the platform's own.
        reste.replace(u'\\', u'/');
        r = r.left(i) + dossier + reste;
    }
    // A path written with "\" on a system whose separator is "/" could not be
    // opened again after an import, so only the platform's separator is used.
    return QDir::toNativeSeparators(r);
}

QString EncoderImageBase64(const QByteArray& octets) { return QString::fromLatin1(octets.toBase64()); }

QString SommeControleImage(const QString& base64)
{
    return QString::fromLatin1(QCryptographicHash::hash(base64.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString SommeControleImageVide()
{
    static const QString somme = SommeControleImage(EncoderImageBase64(OctetsImage(QStringLiteral("nophoto"))));
    return somme;
}

QDomDocument DocumentExportXML(RequeteSql* q, const OptionsExportXML& options)
{
    QDomDocument doc;
    QDomElement racine = doc.createElement(QStringLiteral("ombrelis"));
    racine.setAttribute(QStringLiteral("version"), kVersionFichier);
    doc.appendChild(racine);
    if (options.materiels)
        AjouterSection(doc, racine, q, kMateriels, options);
    if (options.medias)
        AjouterSection(doc, racine, q, kMedias, options);
    if (options.routines)
        AjouterSection(doc, racine, q, kRoutines, options);
    q->Close();
    return doc;
}

QByteArray SerialiserXML(const QDomDocument& document)
{
    QString sortie = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    const QDomElement racine = document.documentElement();
    if (!racine.isNull())
        EcrireElement(sortie, racine, 0);
    return sortie.toUtf8();
}

void EcrireFichierExport(const QString& fichier, const QByteArray& octets)
{
    QString raison;
    if (!EcrireFichier(fichier, octets, &raison)) {
        const QString texte = QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                                  .arg(QDir::toNativeSeparators(fichier), raison);
        throw std::runtime_error(texte.toStdString());
    }
}

TExport::TExport()
{
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Exporter au format XML"));

    auto* libelleContenu = new QLabel(QStringLiteral("Contenu à exporter : "), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Matériel"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Ressources documentaires"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Routines"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        c->setChecked(true);
    CheckBox4 = new QCheckBox(QStringLiteral("Exporter les images (export plus volumineux)"), this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setChecked(false);

    auto* libelleFichier = new QLabel(QStringLiteral("Fichier d'export :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(320);
    libelleFichier->setBuddy(Edit1);
    Button3 = BoutonTexte(this, QStringLiteral("Button3"), QStringLiteral("Choisir ..."));
    Button2 = BoutonTexte(this, QStringLiteral("Button2"), QStringLiteral("Exporter"));
    Button2->setEnabled(false);
    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));

    auto* cases = new QVBoxLayout;
    cases->addWidget(CheckBox1);
    cases->addWidget(CheckBox2);
    cases->addWidget(CheckBox3);
    auto* grille = new QGridLayout;
    grille->addWidget(libelleContenu, 0, 0, Qt::AlignTop);
    grille->addLayout(cases, 0, 1, 1, 2);
    grille->addWidget(CheckBox4, 1, 1, 1, 2);
    grille->addWidget(libelleFichier, 2, 0);
    grille->addWidget(Edit1, 2, 1);
    grille->addWidget(Button3, 2, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addStretch();
    tout->addLayout(boutons);

    Sur(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        Sur(c, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    Sur(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Sur(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TExport::SectionChoisie() const
{
    return CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked();
}

void TExport::Button3Click()
{
    // The name is taken as typed: no extension is added, and an existing file is
    // replaced without a question.
    const QString fichier = ChoisirFichierEnregistrer(this, windowTitle(), QStringLiteral("Fichier XML|*.xml"),
                                                      QString(), false);
    if (fichier.isEmpty()) {
        Edit1->clear();
        Button2->setEnabled(false);
        return;
    }
    Edit1->setText(fichier);
    Button2->setEnabled(SectionChoisie());
}

void TExport::CheckBox1Change() { Button2->setEnabled(!Edit1->text().isEmpty() && SectionChoisie()); }

void TExport::Button2Click()
{
    if (Edit1->text().isEmpty() || !SectionChoisie())
        return;
    RequeteSql* q = BaseCollection->SQLQuery1;
    CheckBox4->setEnabled(false);
    // After a failure the window stays open with its choices, the pictures box
    // usable again so that the export can be retried.
    struct Reactiver {
        QCheckBox* c;
        ~Reactiver() { c->setEnabled(true); }
    } reactiver{CheckBox4};

    OptionsExportXML options;
    options.materiels = CheckBox1->isChecked();
    options.medias = CheckBox2->isChecked();
    options.routines = CheckBox3->isChecked();
    options.images = CheckBox4->isChecked();
    options.dossierCollection = FormPrincipal->DossierCollection;
    {
        const CurseurAttente attente;
        QByteArray octets;
        {
            const QDomDocument document = DocumentExportXML(q, options);
            octets = SerialiserXML(document);
        }
        EcrireFichierExport(Edit1->text(), octets);
    }
    MyShowWarning(QStringLiteral("Export XML effectué"));

    CheckBox4->setEnabled(true);
    CheckBox4->setChecked(false);
    Edit1->clear();
    Button2->setEnabled(false);
    q->Close();
    close();
}

void TExport::Button1Click()
{
    BaseCollection->SQLQuery1->Close();
    close();
}
