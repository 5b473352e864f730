#include "common/saisie.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>

namespace {
class ValidateurLongueur : public QValidator {
public:
    ValidateurLongueur(QLineEdit* boite, int longueur)
        : QValidator(boite), m_boite(boite), m_precedent(boite->text()), m_longueur(longueur)
    {
        // The text before the user's edit: QLineEdit has already changed its own
        // text when it asks the validator.
        connect(boite, &QLineEdit::textChanged, this, [this](const QString& t) { m_precedent = t; });
    }

    State validate(QString& saisie, int& position) const override
    {
        // QLineEdit also asks about text set by code, which is kept whole: that
        // text arrives with an empty undo history, a user's edit with one step.
        if (!m_boite->isUndoAvailable())
            return Acceptable;
        // The limit holds for what the user brings in. A text loaded longer keeps
        // what the edit leaves of it, but it gives no room to new text: an edit that
        // makes the text longer than the limit and than what it kept of the text
        // before loses the end of what it inserted, just before the cursor. So a key
        // typed into such a text is refused, a paste over all of it keeps the
        // limit, and shortening it is let through.
        if (saisie.size() <= m_longueur)
            return Acceptable;
        const qsizetype garde = Garde(m_precedent, saisie);
        const qsizetype permis = std::max<qsizetype>(m_longueur, garde);
        if (saisie.size() <= permis)
            return Acceptable;
        qsizetype exces = saisie.size() - permis;
        // Nothing of what it brings fits: the edit is refused whole, so that a key
        // typed over a selection does not just remove the selection.
        if (exces >= saisie.size() - garde)
            return Invalid;
        qsizetype debut = position - exces;
        if (debut < 0)
            return Invalid;
        // A character written as two code units goes whole.
        if (debut > 0 && saisie.at(debut).isLowSurrogate()) {
            --debut;
            ++exces;
        }
        saisie.remove(debut, exces);
        position = int(debut);
        return saisie == m_precedent ? Invalid : Acceptable;
    }

private:
    // How many characters of `avant` the edit that gave `apres` left in place:
    // those at the start and at the end that both share (an edit replaces one run).
    static qsizetype Garde(const QString& avant, const QString& apres)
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

    QLineEdit* m_boite;
    QString m_precedent;
    int m_longueur;
};
} // namespace

void LimiterSaisie(QLineEdit* boite, int longueur)
{
    boite->setMaxLength(32767);
    boite->setValidator(new ValidateurLongueur(boite, longueur));
}

void OublierAnnulations(QWidget* fenetre)
{
    for (QLineEdit* boite : fenetre->findChildren<QLineEdit*>()) {
        // The box inside a time picker or a drop-down list belongs to it.
        QWidget* parent = boite->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            continue;
        // setText empties the history; the same text changes nothing else.
        if (boite->isUndoAvailable() || boite->isRedoAvailable())
            boite->setText(boite->text());
    }
    for (QPlainTextEdit* memo : fenetre->findChildren<QPlainTextEdit*>())
        memo->document()->clearUndoRedoStacks();
    for (QTextEdit* memo : fenetre->findChildren<QTextEdit*>())
        memo->document()->clearUndoRedoStacks();
}
