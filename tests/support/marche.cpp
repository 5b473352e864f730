/*
 * Lets a test script record editors that the program opens on its own: Marche filters the Show
 * events of the four editors in editeurs(), and each showing, whichever editor it is, takes the
 * next step off one shared list. A walk that crosses kinds therefore uses up the list in order. Vu
 * condenses what one showing offers into a line a test can compare.
 */
#include "marche.h"

#include "common/fenetreedition.h"
#include "inventory/unit_editionmateriel.h"
#include "inventory/unit_editionmedia.h"
#include "reference/unit_editionlien.h"
#include "repertoire/unit_editiontour.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace Soutien {

namespace {
QList<FenetreEdition*> editeurs() { return {Editionmateriel, Editionmedia, editiontour, Editionlien}; }
} // namespace

Marche::Marche(QList<Etape> etapes) : m_etapes(std::move(etapes))
{
    for (FenetreEdition* e : editeurs())
        e->installEventFilter(this);
}

Marche::~Marche()
{
    for (FenetreEdition* e : editeurs())
        e->removeEventFilter(this);
}

bool Marche::eventFilter(QObject* o, QEvent* ev)
{
    if (ev->type() == QEvent::Show) {
        auto* e = static_cast<FenetreEdition*>(o);
        // Once the list is used up, every further showing gets a step that rejects the editor, so
        // a walk ends.
        Etape f = m_etapes.isEmpty() ? Etape([](FenetreEdition* x) { x->reject(); }) : m_etapes.takeFirst();
        // Deferred so the step runs after the editor is shown; with e as context, the call is
        // dropped if the editor is destroyed first.
        QTimer::singleShot(0, e, [f, e] { f(e); });
    }
    return false;
}

QString Vu(FenetreEdition* e)
{
    const QString genre = e == Editionmateriel ? QStringLiteral("M ")
                          : e == Editionmedia  ? QStringLiteral("D ")
                          : e == editiontour   ? QStringLiteral("R ")
                                               : QStringLiteral("L ");
    return genre + e->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text()
           + (e->FlechePrecedente()->isVisible() ? QStringLiteral(" <") : QString())
           + (e->FlecheSuivante()->isVisible() ? QStringLiteral(" >") : QString())
           + (e->ModeConsultation ? QString() : QStringLiteral(" (modifiable)"));
}

} // namespace Soutien
