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
        // An edit that makes the text longer than the limit (or longer than a text
        // loaded longer) loses the end of what it inserted, just before the cursor;
        // one that shortens a text already longer is let through.
        const qsizetype permis = std::max<qsizetype>(m_longueur, m_precedent.size());
        if (saisie.size() <= permis)
            return Acceptable;
        qsizetype exces = saisie.size() - permis;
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
