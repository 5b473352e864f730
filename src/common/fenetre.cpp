/*
 * Implements the base modal window. ShowModal applies any fixed size, centres the window over the
 * main window and runs the dialog's own event loop. Every showing that the program asks for (not
 * one raised by the window system) re-applies the fixed size. The steps then run in a set order
 * around the subclass's FormShow: texts kept whole, record loaded, growth to fit the content, kept
 * on the screen, undo dropped, tab order rebuilt. Escape runs the action stored by SurEchap when
 * there is one. CreerPageControl is a free helper that builds the tab pages.
 */
#include "common/fenetre.h"

#include "common/boutons.h"
#include "common/ecran.h"
#include "common/garde.h"
#include "common/images.h"
#include "common/ordretabulation.h"
#include "common/saisie.h"
#include "common/vueimage.h"
#include "dialogs/omdialogs.h"

#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTabWidget>
#include <algorithm>

FenetreModale::FenetreModale(QWidget* parent) : QDialog(parent)
{
    // CustomizeWindowHint with only the title and close hints leaves no minimise or maximise
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
}

int FenetreModale::ShowModal()
{
    // The size is settled first, because the centring below uses width() and height().
    AppliquerTailleFixe();
    CentrerSurPrincipale();
    return exec();
}

void FenetreModale::CentrerSurPrincipale()
{
    // For example, a main window centred on (800,450) and a 400x300 dialog give the position
    // (600,300); there is no move when there is no main window or this is it.
    if (QWidget* p = FenetrePrincipale(); p && p != this)
        move(p->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void FenetreModale::FixerTaille(const QSize& taille)
{
    // Kept so that AppliquerTailleFixe can apply it again at each showing; resize alone still lets
    // the user drag the border.
    m_tailleFixe = taille;
    resize(taille);
}

// Applied when the window shows, once its content is complete.
void FenetreModale::AppliquerTailleFixe()
{
    // A default QSize is invalid, so a window whose FixerTaille was never called stays resizable.
    if (!m_tailleFixe.isValid())
        return;
    QSize taille = m_tailleFixe;
    if (QLayout* l = layout()) {
        l->activate();
        // For example, a fixed 400x300 with a layout needing 450x280 gives 450x300.
        taille = taille.expandedTo(l->minimumSize());
    }
    setFixedSize(taille);
}

void FenetreModale::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and must not reload the record.
    if (!e->spontaneous())
        AppliquerTailleFixe();
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        // Before the showing loads its record: the boxes hold stored texts whole,
        // however long.
        GarderTextesEntiers(this);
        FormShow();
        AgrandirSelonContenu();
        // Wherever it was put and however it grew, it opens whole on the screen.
        GarderDansEcran(this);
        // Each showing starts afresh: no undo into what the boxes held before.
        OublierAnnulations(this);
        // Controls shown, hidden or added since the last showing take their place.
        OrdonnerTabulation(this);
    }
}

void FenetreModale::AgrandirSelonContenu()
{
    QLayout* l = layout();
    if (!l)
        return;
    l->activate();
    QSize besoin = l->totalMinimumSize();
    const int largeur = std::max(width(), besoin.width());
    // Wrapping content needs a height that depends on the width actually used, so the height is
    // measured at that width.
    if (l->hasHeightForWidth())
        besoin.setHeight(l->totalMinimumHeightForWidth(largeur));
    const QSize taille = size().expandedTo(besoin);
    // Equal minimum and maximum mean setFixedSize was applied; a plain resize would stay clamped
    // to them, so the fixed size itself grows.
    if (minimumSize() == maximumSize()) {
        if (taille != size())
            setFixedSize(taille);
        return;
    }
    setMinimumSize(minimumSize().expandedTo(besoin));
    if (taille != size())
        resize(taille);
}

void FenetreModale::SurEchap(std::function<void()> action) { m_surEchap = std::move(action); }

void FenetreModale::keyPressEvent(QKeyEvent* e)
{
    // Accepted here, the Escape key never reaches QDialog, which would otherwise reject and hide
    // the window.
    if (e->key() == Qt::Key_Escape && m_surEchap) {
        e->accept();
        Garder(m_surEchap);
        return;
    }
    if (EntreePresseLeBoutonActif(this, e))
        return;
    QDialog::keyPressEvent(e);
}

VueImage* FenetreModale::FondBlancAvecImage(const QString& image)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The view belongs to this window; the caller places it in its layout.
    auto* vue = new VueImage(this);
    vue->setObjectName(QStringLiteral("Image1"));
    vue->SetImage(ImageEnregistree(image));
    vue->setFixedWidth(150);
    return vue;
}

QTabWidget* CreerPageControl(QWidget* parent, std::initializer_list<std::pair<QWidget**, QString>> pages)
{
    auto* pc = new QTabWidget(parent);
    pc->setObjectName(QStringLiteral("PageControl1"));
    int n = 0;
    for (const auto& [page, titre] : pages) {
        *page = new QWidget;
        (*page)->setObjectName(QStringLiteral("TabSheet%1").arg(++n));
        pc->addTab(*page, titre);
    }
    return pc;
}
