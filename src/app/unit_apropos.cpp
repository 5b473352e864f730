/*
 * Builds the modal about box, with a first tab showing the icon, a large title, the author's name,
 * a clickable web address and the version, and a second tab holding the licence text. The author
 * and the address are stored as XOR-ed bytes and are decoded only in FormShow, which also fills in
 * the version line and returns to the first tab. An event filter on the address label recolours it
 * while the pointer is over it and opens it in the browser when a mouse button is released on it.
 */
#include "app/unit_apropos.h"

#include "app/unit_miseajour.h"
#include "common/boutons.h"
#include "common/bureau.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/textelong.h"
#include "common/vueimage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TApropos* Apropos = nullptr;

namespace {
// The author's name and the web address, as the program keeps them (scrambled).
const char kAuteurStocke[] = "\x63\x41\x4E\x5E\x49\x40\x45\x5F\x0C\x7F\x58\x59\x48\x45\x43";
// DecoderChaine uses only bits 8 to 15 of a key, so the low byte of each key here has no effect.
constexpr int kCleAuteur = 0x2C00;
const char kAdresseStockee[] = "\x2F\x33\x33\x37\x7D\x68\x68\x30\x30\x30\x69\x28\x2A\x25\x35\x22\x2B\x2E\x34\x69"
                               "\x21\x35\x68\x2E\x29\x21\x28";
constexpr int kCleAdresse = 0x4700;

const char kLicence[] =
    "Licence d'utilisation\n\n"
    "Ombrelis est fourni gratuitement, tel quel, sans aucune garantie d'aucune sorte.\n\n"
    "Vous pouvez l'installer et l'utiliser sur autant d'ordinateurs que vous le souhaitez, "
    "pour un usage personnel ou professionnel.\n\n"
    "Vos collections vous appartiennent : elles sont enregistrées dans des fichiers que vous "
    "choisissez, sur vos propres disques. Pensez à en faire des copies de sauvegarde régulières.\n\n"
    "L'auteur ne saurait être tenu responsable d'une perte de données ou de tout autre dommage "
    "résultant de l'utilisation du programme.";

// taille must leave out the terminating zero of the array, which is why callers pass sizeof minus
// one. The decoded bytes are read as UTF-8.
QString decoder(const char* stocke, int taille, int cle)
{
    return QString::fromUtf8(DecoderChaine(QByteArray(stocke, taille), cle));
}

// The plain-text format makes the label show its text literally, with no rich-text markup
// interpreted.
QLabel* libelleCentre(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

TApropos::TApropos()
{
    setObjectName(QStringLiteral("Apropos"));
    setWindowTitle(QStringLiteral("A propos de Ombrelis"));

    PageControl1 = CreerPageControl(this, {{&TabSheet1, QStringLiteral("A propos ...")},
                                           {&TabSheet2, QStringLiteral("Licence")}});

    Image1 = new VueImage(TabSheet1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetImage(ImageEnregistree(QStringLiteral("icone")));
    Image1->SetAgrandir(true);
    Image1->setFixedSize(90, 90);
    Label1 = libelleCentre(TabSheet1, QStringLiteral("Label1"), QStringLiteral("OMBRELIS"));
    QFont titre = Label1->font();
    titre.setBold(true);
    // The title font is 1.6 times the label's default size; for example, 9 points becomes 14.4
    // points.
    titre.setPointSizeF(titre.pointSizeF() * 1.6);
    Label1->setFont(titre);
    // Left empty here, like Label5 below; FormShow fills both with decoded text.
    Label2 = libelleCentre(TabSheet1, QStringLiteral("Label2"), QString());
    Label5 = libelleCentre(TabSheet1, QStringLiteral("Label5"), QString());
    Label5->setCursor(Qt::PointingHandCursor);
    // Routes this label's events through eventFilter, which handles hovering and clicking.
    Label5->installEventFilter(this);
    Label3 = libelleCentre(TabSheet1, QStringLiteral("Label3"), QStringLiteral("Version : "));

    auto* l1 = new QVBoxLayout(TabSheet1);
    l1->addStretch();
    l1->addWidget(Image1, 0, Qt::AlignHCenter);
    l1->addWidget(Label1);
    l1->addWidget(Label2);
    l1->addWidget(Label5);
    l1->addWidget(Label3);
    l1->addStretch();

    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    AdapterRetourALaLigne(Memo1);
    Memo1->setPlainText(QString::fromUtf8(kLicence));
    auto* l2 = new QVBoxLayout(TabSheet2);
    l2->addWidget(Memo1);

    Button1 = BoutonTexte(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(Button1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl1);
    principal->addLayout(bas);
    resize(420, 360);

    // "Fermer" is the cancel button: Escape presses it (the dialog's own reject).
    Sur(Button1, &QPushButton::clicked, this, [this] { reject(); });
    // The address starts in the palette's Highlight colour, the same colour eventFilter restores
    // on Leave.
    CouleurAdresse(palette().color(QPalette::Highlight));
}

void TApropos::FormShow()
{
    Label2->setText(decoder(kAuteurStocke, sizeof kAuteurStocke - 1, kCleAuteur));
    Label5->setText(decoder(kAdresseStockee, sizeof kAdresseStockee - 1, kCleAdresse));
    Label3->setText(QStringLiteral("Version : ") + QString::fromLatin1(kVersionProgramme));
    // The box reopens on the first tab, whichever tab was showing when it was last closed.
    PageControl1->setCurrentIndex(0);
}

void TApropos::CouleurAdresse(const QColor& c)
{
    QPalette p = Label5->palette();
    p.setColor(QPalette::WindowText, c);
    Label5->setPalette(p);
}

// Opens the label's current text, which is the decoded address set by FormShow.
void TApropos::Label5Click() { OuvrirDansNavigateur(Label5->text()); }

bool TApropos::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Label5) {
        switch (e->type()) {
        case QEvent::Enter: CouleurAdresse(Qt::red); break;
        case QEvent::Leave: CouleurAdresse(palette().color(QPalette::Highlight)); break;
        // Returning true consumes the release, so the base filter never sees it. Enter and Leave
        // only recolour the label and still fall through to the base filter.
        case QEvent::MouseButtonRelease: Garder([this] { Label5Click(); }); return true;
        default: break;
        }
    }
    // Every other event, and every event of any other watched object, goes to the base class
    // filter.
    return FenetreModale::eventFilter(objet, e);
}
