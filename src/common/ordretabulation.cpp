#include "common/ordretabulation.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {

// A push or tool button: a command, not a choice a form holds.
bool EstBoutonDeCommande(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w)
           && !qobject_cast<const QRadioButton*>(w);
}

// The items of a layout in the order they are seen on screen.
QList<QLayoutItem*> ItemsEnOrdre(QLayout* l)
{
    struct Place {
        int ligne;
        int colonne;
        QLayoutItem* item;
    };
    QList<Place> places;
    for (int i = 0; i < l->count(); ++i) {
        Place p{0, i, l->itemAt(i)};
        if (auto* g = qobject_cast<QGridLayout*>(l)) {
            int r = 0, c = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &r, &c, &rs, &cs);
            p.ligne = r;
            p.colonne = c;
        } else if (auto* f = qobject_cast<QFormLayout*>(l)) {
            int r = 0;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            f->getItemPosition(i, &r, &role);
            p.ligne = r;
            p.colonne = role == QFormLayout::FieldRole ? 1 : 0;
        } else if (auto* b = qobject_cast<QBoxLayout*>(l)) {
            if (b->direction() == QBoxLayout::RightToLeft || b->direction() == QBoxLayout::BottomToTop)
                p.colonne = -i;
        }
        places.append(p);
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.ligne, a.colonne) < std::tie(b.ligne, b.colonne);
    });
    QList<QLayoutItem*> items;
    for (const Place& p : places)
        items.append(p.item);
    return items;
}

// A row or column holding buttons, with nothing else but labels and blank space.
bool RangeeDeBoutons(QLayout* l)
{
    bool unBouton = false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (EstBoutonDeCommande(w))
                unBouton = true;
            else if (w->focusPolicy() != Qt::NoFocus)
                return false;
        } else if (QLayout* sous = item->layout()) {
            if (!RangeeDeBoutons(sous))
                return false;
            unBouton = true;
        }
    }
    return unBouton;
}

struct Entree {
    QWidget* controle;
    QRect place;   // in the window
};
using Suite = QList<Entree>;

// Several groups side by side (a column of fields beside a column holding the
// picture and a list): their controls are read row by row across the groups, a
// control coming before another when it starts clearly higher (by more than half
// the smaller height), or at the same height further left.
Suite Entrelacer(QList<Suite> groupes)
{
    // A hidden control has no place of its own: it keeps to its neighbours.
    for (Suite& g : groupes) {
        for (qsizetype i = 1; i < g.size(); ++i)
            if (g[i].controle->isHidden())
                g[i].place = g[i - 1].place;
        for (qsizetype i = g.size() - 2; i >= 0; --i)
            if (g[i].controle->isHidden() && g[i + 1].controle->isHidden() == false)
                g[i].place = g[i + 1].place;
    }
    QList<qsizetype> pos(groupes.size(), 0);
    Suite lue;
    for (;;) {
        int choisi = -1;
        for (int g = 0; g < groupes.size(); ++g) {
            if (pos[g] >= groupes[g].size())
                continue;
            if (choisi < 0) {
                choisi = g;
                continue;
            }
            const QRect& a = groupes[choisi][pos[choisi]].place;
            const QRect& b = groupes[g][pos[g]].place;
            if (b.top() < a.top() - std::min(a.height(), b.height()) / 2)
                choisi = g;
        }
        if (choisi < 0)
            return lue;
        lue.append(groupes[choisi][pos[choisi]++]);
    }
}

class Lecture {
public:
    explicit Lecture(QWidget* fenetre) : m_fenetre(fenetre) {}

    QList<QWidget*> Lire()
    {
        QList<QWidget*> ordre;
        for (const Entree& e : Conteneur(m_fenetre, true))
            ordre.append(e.controle);
        for (const Entree& e : m_boutons)
            ordre.append(e.controle);
        return ordre;
    }

private:
    // `fenetre`: the container is the window itself, whose button rows come last.
    Suite Conteneur(QWidget* c, bool fenetre)
    {
        Suite lue;
        if (QLayout* l = c->layout()) {
            l->activate();
            lue = Disposition(l, fenetre);
        }
        // Controls placed by hand, or left out of the layout.
        QList<QWidget*> libres;
        for (QObject* o : c->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !m_vus.contains(w))
                libres.append(w);
        std::stable_sort(libres.begin(), libres.end(), [](const QWidget* a, const QWidget* b) {
            return std::make_tuple(a->y(), a->x()) < std::make_tuple(b->y(), b->x());
        });
        for (QWidget* w : libres)
            lue += Controle(w);
        return lue;
    }

    Suite Disposition(QLayout* l, bool fenetre)
    {
        QList<Suite> groupes;
        for (QLayoutItem* item : ItemsEnOrdre(l)) {
            if (QWidget* w = item->widget()) {
                groupes.append(Controle(w));
            } else if (QLayout* sous = item->layout()) {
                if (fenetre && RangeeDeBoutons(sous)) {
                    // The window's own buttons: after everything else.
                    m_boutons += Disposition(sous, false);
                    continue;
                }
                groupes.append(Disposition(sous, false));
            }
        }
        Suite lue;
        auto* boite = qobject_cast<QBoxLayout*>(l);
        const bool enLigne = boite && (boite->direction() == QBoxLayout::LeftToRight
                                       || boite->direction() == QBoxLayout::RightToLeft);
        int colonnes = 0;
        for (const Suite& g : std::as_const(groupes))
            if (g.size() > 1)
                ++colonnes;
        if (enLigne && colonnes > 1)
            return Entrelacer(groupes);
        for (const Suite& g : std::as_const(groupes))
            lue += g;
        return lue;
    }

    Suite Controle(QWidget* w)
    {
        if (w->isWindow() || m_vus.contains(w))
            return {};
        m_vus.insert(w);
        if (auto* onglets = qobject_cast<QTabWidget*>(w)) {
            // Its tabs first (the tab bar takes the focus for it), then each page in
            // the order of the tabs, each laid out as the page shown is.
            Suite lue{Place(onglets->focusProxy() ? onglets->focusProxy() : onglets)};
            const QRect page = onglets->currentWidget() ? onglets->currentWidget()->geometry() : QRect();
            for (int i = 0; i < onglets->count(); ++i) {
                QWidget* p = onglets->widget(i);
                m_vus.insert(p);
                if (p != onglets->currentWidget() && page.isValid())
                    p->setGeometry(page);
                lue += Conteneur(p, false);
            }
            return lue;
        }
        if (qobject_cast<QGroupBox*>(w)) {
            Suite lue;
            if (w->focusPolicy() & Qt::TabFocus)
                lue.append(Place(w));
            return EnBloc(w, lue + Conteneur(w, false));
        }
        // A control keeps the order of its own parts (a time picker's fields, a list's header).
        if (w->focusPolicy() & Qt::TabFocus)
            return {Place(w)};
        return EnBloc(w, Conteneur(w, false));
    }

    // A panel's controls are read together, where the panel stands.
    Suite EnBloc(QWidget* panneau, Suite lue) const
    {
        const Entree p = Place(panneau);
        for (Entree& e : lue)
            e.place = p.place;
        return lue;
    }

    Entree Place(QWidget* w) const { return {w, QRect(w->mapTo(m_fenetre, QPoint(0, 0)), w->size())}; }

    QWidget* m_fenetre;
    Suite m_boutons;
    QSet<QWidget*> m_vus;
};

} // namespace

QList<QWidget*> OrdreDeLecture(QWidget* fenetre) { return Lecture(fenetre).Lire(); }

void OrdonnerTabulation(QWidget* fenetre)
{
    // While the chain is made the window counts as a stop, so that a control that
    // already follows another round the ring (past the window) is still moved:
    // the chain then starts right after the window, with the first control read.
    const Qt::FocusPolicy politique = fenetre->focusPolicy();
    fenetre->setFocusPolicy(Qt::TabFocus);
    QWidget* precedent = nullptr;
    for (QWidget* w : OrdreDeLecture(fenetre)) {
        if (precedent)
            QWidget::setTabOrder(precedent, w);
        precedent = w;
    }
    fenetre->setFocusPolicy(politique);
}
