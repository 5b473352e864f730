#include "common/saisie.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// A validator only sees what the user does: text set by code never passes here.
class ValidateurLongueur : public QValidator {
public:
    ValidateurLongueur(QLineEdit* boite, int longueur) : QValidator(boite), m_precedent(boite->text()), m_longueur(longueur)
    {
        // The text before the user's edit: QLineEdit has already changed its own
        // text when it asks the validator.
        connect(boite, &QLineEdit::textChanged, this, [this](const QString& t) { m_precedent = t; });
    }

    State validate(QString& saisie, int&) const override
    {
        // An edit that makes the text longer than the limit is refused; one that
        // shortens a text already longer (loaded so) is let through.
        if (saisie.size() > m_longueur && saisie.size() > m_precedent.size())
            return Invalid;
        return Acceptable;
    }

private:
    QString m_precedent;
    int m_longueur;
};
} // namespace

void LimiterSaisie(QLineEdit* boite, int longueur)
{
    boite->setMaxLength(32767);
    boite->setValidator(new ValidateurLongueur(boite, longueur));
}
