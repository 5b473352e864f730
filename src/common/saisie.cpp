#include "common/saisie.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
// The maximum length QLineEdit gives every box, and the one that holds any text.
constexpr int kLongueurParDefautQt = 32767;
constexpr int kSansLongueurMaximale = std::numeric_limits<int>::max();

// The one-line boxes of `fenetre` that are its own: the box inside a time picker
// or a drop-down list belongs to that control.
QList<QLineEdit*> BoitesDeLigne(QWidget* fenetre)
{
    QList<QLineEdit*> boites;
    for (QLineEdit* boite : fenetre->findChildren<QLineEdit*>()) {
        QWidget* parent = boite->parentWidget();
        if (!qobject_cast<QAbstractSpinBox*>(parent) && !qobject_cast<QComboBox*>(parent))
            boites.append(boite);
    }
    return boites;
}

// How many characters of `avant` the edit that gave `apres` left in place: those
// at the start and at the end that both share (an edit replaces one run).
qsizetype Garde(const QString& avant, const QString& apres)
{
    const qsizetype plusCourt = std::min(avant.size(), apres.size());
    qsizetype debut = 0;
    while (debut < plusCourt && avant.at(debut) == apres.at(debut))
        ++debut;
    qsizetype fin = 0;
    while (fin < plusCourt - debut && avant.at(avant.size() - 1 - fin) == apres.at(apres.size() - 1 - fin))
        ++fin;
    return debut + fin;
}

// The limit holds for what the user brings in. A text loaded longer keeps what
// the edit leaves of it, but it gives no room to new text: an edit that makes the
// text longer than the limit and than what it kept of the text before loses the
// end of what it inserted, just before the cursor. So a key typed into such a
// text is refused, a paste over all of it keeps the limit, and shortening it is
// let through. A text is cut only to the limit itself, so a text already cut
// goes through again unchanged.
QValidator::State Borner(const QString& avant, QString& saisie, int& position, int longueur)
{
    if (saisie.size() <= longueur)
        return QValidator::Acceptable;
    const qsizetype garde = Garde(avant, saisie);
    const qsizetype permis = std::max<qsizetype>(longueur, garde);
    if (saisie.size() <= permis)
        return QValidator::Acceptable;
    qsizetype exces = saisie.size() - permis;
    // Nothing of what it brings fits: the edit is refused whole, so that a key
    // typed over a selection does not just remove the selection.
    if (exces >= saisie.size() - garde)
        return QValidator::Invalid;
    qsizetype debut = position - exces;
    if (debut < 0)
        return QValidator::Invalid;
    // A character written as two code units goes whole.
    if (debut > 0 && saisie.at(debut).isLowSurrogate()) {
        --debut;
        ++exces;
    }
    saisie.remove(debut, exces);
    position = int(debut);
    return saisie == avant ? QValidator::Invalid : QValidator::Acceptable;
}

// The validator of a limited box, which also watches the box's paste gestures:
// a pasted text that must be cut is cut before it goes in. When a validator
// changes the text, QLineEdit sets it anew, which empties its undo history:
// Ctrl+Z would then leave the cut paste in the box, and a longer text loaded
// before it would be lost. Cut first, the paste is one edit, which Ctrl+Z takes
// back and Ctrl+Y brings again. Other input that must be cut (a text typed
// through an input method) is still cut by the validator.
class ValidateurLongueur : public QValidator {
public:
    ValidateurLongueur(QLineEdit* boite, int longueur)
        : QValidator(boite), m_boite(boite), m_precedent(boite->text()), m_longueur(longueur)
    {
        // The text before the user's edit: QLineEdit has already changed its own
        // text when it asks the validator.
        connect(boite, &QLineEdit::textChanged, this, [this](const QString& t) { m_precedent = t; });
        boite->installEventFilter(this);
    }

    State validate(QString& saisie, int& position) const override
    {
        // QLineEdit also asks about text set by code, which is kept whole: that
        // text arrives with an empty undo history, a user's edit with one step.
        // An undo brings back a text the box already held, whole; it is the only
        // change that leaves a step to redo, since an edit drops those. (A redo
        // of the last step is checked again as its edit was, with the same
        // result.)
        if (!m_boite->isUndoAvailable() || m_boite->isRedoAvailable())
            return Acceptable;
        return Borner(m_precedent, saisie, position, m_longueur);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        // While the box is being destroyed it still sends events (it gives up the
        // focus in ~QWidget), but it is no QLineEdit any more: nothing of one is asked then.
        if (qobject_cast<QLineEdit*>(objet) != m_boite || m_boite->isReadOnly())
            return false;
        QClipboard* pressePapiers = QGuiApplication::clipboard();
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* touche = static_cast<QKeyEvent*>(e);
            if (!touche->matches(QKeySequence::Paste))
                return false;
            // Where Ctrl+Shift+Insert is a paste key, it pastes the selection.
            const bool selection = touche->key() == Qt::Key_Insert
                                   && touche->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            if (!CollerSurLaSelection(pressePapiers->text(selection ? QClipboard::Selection : QClipboard::Clipboard)))
                return false;
            touche->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection at the cursor, which its press
            // has placed.
            if (static_cast<QMouseEvent*>(e)->button() != Qt::MiddleButton || !pressePapiers->supportsSelection())
                return false;
            const int curseur = m_boite->cursorPosition();
            return Coller(pressePapiers->text(QClipboard::Selection), curseur, curseur);
        }
        case QEvent::Drop: {
            // A text dropped from elsewhere goes in at the drop point; the box does
            // the drop itself, with the text cut. A text moved within the box is
            // left to it.
            auto* depot = static_cast<QDropEvent*>(e);
            const QString texte = depot->mimeData()->text();
            if (texte.isNull() || depot->source() == m_boite)
                return false;
            const int point = m_boite->cursorPositionAt(depot->position().toPoint());
            const std::optional<QString> morceau = Morceau(texte, point, point);
            if (!morceau)
                return false;
            QMimeData coupe;
            coupe.setText(*morceau);
            QDropEvent copie(depot->position(), depot->possibleActions(), &coupe, depot->buttons(),
                             depot->modifiers());
            QCoreApplication::sendEvent(m_boite, &copie);
            depot->setDropAction(copie.dropAction());
            depot->setAccepted(copie.isAccepted());
            return true;
        }
        case QEvent::ContextMenu: {
            // The box's own menu, whose "Paste" goes through the same cut.
            if (m_boite->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            QMenu* menu = m_boite->createStandardContextMenu();
            for (QAction* action : menu->actions())
                if (QObject::disconnect(action, &QAction::triggered, m_boite, &QLineEdit::paste)
                    || QObject::disconnect(action, SIGNAL(triggered()), m_boite, SLOT(paste())))
                    connect(action, &QAction::triggered, this, [this] {
                        if (!CollerSurLaSelection(QGuiApplication::clipboard()->text()))
                            m_boite->paste();
                    });
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            e->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // What of `texte`, put in place of the characters from `debut` to `fin`, the
    // limit lets in, when it must be cut; nothing when it goes in whole or is
    // refused whole (QLineEdit then does the edit or refuses it by itself, its
    // history kept).
    std::optional<QString> Morceau(QString texte, int debut, int fin) const
    {
        const QString avant = m_boite->text();
        // QLineEdit's own maximum length cuts first. It is the largest int here,
        // so the room it leaves is worked out in qsizetype.
        texte.truncate(std::max<qsizetype>(0, qsizetype(m_boite->maxLength()) - avant.size() + (fin - debut)));
        QString saisie = QString(avant).replace(debut, fin - debut, texte);
        const qsizetype entier = saisie.size();
        int position = debut + int(texte.size());
        if (Borner(avant, saisie, position, m_longueur) == Invalid || saisie.size() == entier || position < debut)
            return std::nullopt;
        return saisie.mid(debut, position - debut);
    }

    bool CollerSurLaSelection(const QString& texte)
    {
        const int debut = m_boite->hasSelectedText() ? m_boite->selectionStart() : m_boite->cursorPosition();
        return Coller(texte, debut, debut + m_boite->selectionLength());
    }

    // Puts what the limit lets in of `texte` in place of the characters from
    // `debut` to `fin`, as one step of the undo history; false when it must not
    // be cut (nothing is done).
    bool Coller(const QString& texte, int debut, int fin)
    {
        const std::optional<QString> morceau = Morceau(texte, debut, fin);
        if (!morceau)
            return false;
        if (fin > debut) {
            // Taking out a selection starts a step of its own.
            if (m_boite->selectionStart() != debut || m_boite->selectionEnd() != fin)
                m_boite->setSelection(debut, fin - debut);
        } else {
            m_boite->setCursorPosition(debut);
            FermerLePas();
        }
        m_boite->insert(*morceau);
        FermerLePas();
        return true;
    }

    // Ends the current step of the undo history, as QLineEdit's own paste does
    // before and after it, so that the paste is not joined to the typing around
    // it. QLineEdit ends a step whenever its cursor moves.
    void FermerLePas()
    {
        const int curseur = m_boite->cursorPosition();
        const int ailleurs = curseur > 0 ? curseur - 1 : curseur + 1;
        if (ailleurs > m_boite->text().size())
            return;
        m_boite->setCursorPosition(ailleurs);
        m_boite->setCursorPosition(curseur);
    }

    QLineEdit* m_boite;
    QString m_precedent;
    int m_longueur;
};
} // namespace

void GarderTexteEntier(QLineEdit* boite)
{
    if (boite->maxLength() == kLongueurParDefautQt)
        boite->setMaxLength(kSansLongueurMaximale);
}

void GarderTextesEntiers(QWidget* fenetre)
{
    for (QLineEdit* boite : BoitesDeLigne(fenetre))
        GarderTexteEntier(boite);
}

void LimiterSaisie(QLineEdit* boite, int longueur)
{
    // The validator limits what the user brings in; the box itself holds any text.
    boite->setMaxLength(kSansLongueurMaximale);
    boite->setValidator(new ValidateurLongueur(boite, longueur));
}

void OublierAnnulations(QWidget* fenetre)
{
    for (QLineEdit* boite : BoitesDeLigne(fenetre)) {
        // setText empties the history; the same text changes nothing else.
        if (boite->isUndoAvailable() || boite->isRedoAvailable())
            boite->setText(boite->text());
    }
    for (QPlainTextEdit* memo : fenetre->findChildren<QPlainTextEdit*>())
        memo->document()->clearUndoRedoStacks();
    for (QTextEdit* memo : fenetre->findChildren<QTextEdit*>())
        memo->document()->clearUndoRedoStacks();
}
