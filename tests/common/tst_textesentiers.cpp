// Every text of the program shows whole in the font in use: in every window,
// editor and prompt, no label, check box, radio button or text button has less
// room than its text needs (the sizes the windows were drawn at are minimums).
// On a laptop's screen, the smallest the windows are made for: a smaller screen
// squeezes a window that cannot fit it.
#include "support/fenetres.h"
#include "support/soutien.h"

#include "app/unit_principal.h"
#include "collection/unit_optimizedatabase.h"
#include "common/fenetre.h"
#include "dialogs/omdialogs.h"
#include "reference/gestionauteur.h"
#include "reference/unit_gestioncategories.h"
#include "reference/unit_gestioncontacts.h"
#include "reference/unit_gestionfournisseurs.h"
#include "reference/unit_gestionliens.h"
#include "reference/unit_gestionmoteursderecherche.h"
#include "reference/unit_gestionrangements.h"
#include "reference/unit_gestiontechniques.h"
#include "inventory/unit_inventairemateriel.h"
#include "inventory/unit_inventairemedias.h"
#include "repertoire/unit_editiontour.h"
#include "repertoire/unit_gestionenchainements.h"
#include "repertoire/unit_gestionfichestechniques.h"
#include "repertoire/unit_gestionroutines.h"
#include "search/unit_recherchemotscles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Soutien;

namespace {

QString Nom(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a push button's text and picture need inside its bevel, and the room the style leaves them.
bool BoutonEntier(const QPushButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QRect contenu = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    int besoin = b->fontMetrics().horizontalAdvance(b->text());
    if (!b->icon().isNull())
        besoin += b->iconSize().width() + 4;
    return contenu.width() >= besoin && contenu.height() >= b->fontMetrics().height();
}

// `w`'s text when `w` gives it less room than it needs: "window/name "text" needs WxH, has wxh".
QString Coupe(const QWidget* fenetre, const QWidget* w)
{
    QString texte;
    QSize besoin;
    bool entier = true;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        texte = l->text();
        // A wrapped text needs the height of its lines at the label's width.
        besoin = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->minimumSizeHint();
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        texte = b->text();
        besoin = QSize(b->fontMetrics().horizontalAdvance(texte), b->fontMetrics().height());
        entier = texte.isEmpty() || BoutonEntier(b);
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        texte = static_cast<const QAbstractButton*>(w)->text();
        besoin = w->sizeHint();
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        texte = g->title();
        besoin = QSize(g->fontMetrics().horizontalAdvance(texte), 0);
    }
    if (texte.isEmpty())
        return {};
    entier = entier && w->width() >= besoin.width() && w->height() >= besoin.height();
    if (entier)
        return {};
    return QStringLiteral("%1/%2 \"%3\" needs %4x%5, has %6x%7")
        .arg(Nom(fenetre), Nom(w), texte)
        .arg(besoin.width())
        .arg(besoin.height())
        .arg(w->width())
        .arg(w->height());
}

// Every cut text among the controls `fenetre` shows now.
QStringList TextesCoupes(QWidget* fenetre)
{
    QStringList coupes;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (w->isVisibleTo(fenetre) && !w->isWindow())
            if (const QString c = Coupe(fenetre, w); !c.isEmpty())
                coupes << c;
    return coupes;
}

// The same on every page of every tab control of `fenetre`, shown.
QStringList TextesCoupesSurChaquePage(QWidget* fenetre)
{
    QStringList coupes;
    SurChaquePage(fenetre, [&] { coupes << TextesCoupes(fenetre); });
    coupes.removeDuplicates();
    return coupes;
}

} // namespace

class TestTextesEntiers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

private slots:
    void initTestCase()
    {
        Scenario::Activer();
        NouvelleCollectionOuverte(m_dossier.path());
    }

    // Each window as it first shows, editors as for a new record; the main window too.
    void fenetres()
    {
        QStringList coupes = TextesCoupes(FormPrincipal);
        // The optimisation window works a moment after it shows, then closes: not
        // while it is looked at (on a slow run it closed before it was ever exposed).
        const int intervalle = Optimizedatabase->Timer1->interval();
        Optimizedatabase->Timer1->setInterval(24 * 3600 * 1000);
        const auto remettre = qScopeGuard([intervalle] {
            Optimizedatabase->Timer1->stop();
            Optimizedatabase->Timer1->setInterval(intervalle);
        });
        int vues = 0;
        for (FenetreModale* fenetre : FenetresModales()) {
            CommeALaPremiereOuverture(fenetre);
            fenetre->show();
            QVERIFY(QTest::qWaitForWindowExposed(fenetre, 30000));
            coupes << TextesCoupesSurChaquePage(fenetre);
            fenetre->reject();
            ++vues;
        }
        QVERIFY(vues >= 50);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(u'\n')));
    }

    // The prompts, as laid out for the question (a scripted run answers them unseen).
    void invites_data()
    {
        QTest::addColumn<QString>("invite");
        QTest::addColumn<QWidget*>("fenetre");
        QTest::addColumn<QString>("bouton");
        const auto ligne = [](const char* invite, QWidget* fenetre, const char* bouton) {
            QTest::newRow(invite) << QString::fromUtf8(invite) << fenetre << QString::fromLatin1(bouton);
        };
        ligne("rangements", GestionRangements, "BitBtn4");
        ligne("balises", Gestioncategories, "BitBtn4");
        ligne("auteurs", Gestionauteurs, "BitBtn4");
        ligne("techniques", Gestiontechniques, "BitBtn4");
        ligne("fournisseurs", Gestionfournisseurs, "BitBtn4");
        ligne("contacts", Gestioncontacts, "BitBtn4");
        ligne("liens", Gestionliens, "BitBtn4");
        ligne("moteurs", Gestionmoteursderecherche, "BitBtn4");
        ligne("matériel", Inventairemateriel, "BitBtn4");
        ligne("documentation", Inventairemedias, "BitBtn4");
        ligne("routines", Gestionroutines, "BitBtn4");
        ligne("enchaînements", Gestionenchainements, "BitBtn4");
        ligne("fiches techniques", GestionFichesTechniques, "BitBtn4");
        ligne("mot-clé", Recherchemotscles, "BitBtn1");
        ligne("adresse de démonstration", editiontour, "BitBtn31");
    }
    void invites()
    {
        QFETCH(QWidget*, fenetre);
        QFETCH(QString, bouton);
        QStringList coupes;
        int vues = 0;
        SurMessage([&](TMyMessageForm* form) {
            coupes << TextesCoupes(form);
            ++vues;
        });
        Scenario::Repondre(mrCancel);
        Trouver<QAbstractButton>(fenetre, bouton)->click();
        Scenario::SurDialogue(nullptr);
        QCOMPARE(vues, 1);
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(u'\n')));
    }
};

OMBRELIS_TEST_MAIN_ECRAN(TestTextesEntiers, 1366, 768)
#include "tst_textesentiers.moc"
