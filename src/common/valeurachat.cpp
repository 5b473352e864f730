/*
 * Filters a line box that takes a purchase value. The filter is the box's child and watches only
 * that box. It swallows printable keys other than digits, comma, point and the locale's decimal
 * separator. When the box loses the focus, a text that does not read as a number is replaced with
 * "0".
 */
#include "common/valeurachat.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {
class FiltreValeur : public QObject {
public:
    explicit FiltreValeur(QLineEdit* boite) : QObject(boite), m_boite(boite) {}

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (objet != m_boite)
            return false;
        if (e->type() == QEvent::KeyPress) {
            const QString texte = static_cast<QKeyEvent*>(e)->text();
            // Only printable characters are sifted: keys without a character
            // (arrows, Home) and those whose character is a control (Tab, Return,
            // Escape, Backspace, Ctrl+C ...) keep their usual meaning.
            if (texte.isEmpty() || !texte.at(0).isPrint())
                return false;
            // Returning true drops the key before the box sees it.
            return !accepte(texte.at(0));
        }
        if (e->type() == QEvent::FocusOut) {
            const QString valeur = ValeurEnSortie(m_boite->text());
            if (valeur != m_boite->text())
                m_boite->setText(valeur);
        }
        // Focus loss is never consumed, so the box still handles it after the text is replaced.
        return false;
    }

private:
    static bool accepte(QChar c)
    {
        return c == QChar(8) || c == QChar(127) || (c >= u'0' && c <= u'9') || c == u',' || c == u'.'
               || QString(c) == QLocale().decimalPoint();
    }
    QLineEdit* m_boite;
};
} // namespace

void PreparerBoiteValeur(QLineEdit* boite) { boite->installEventFilter(new FiltreValeur(boite)); }

QString ValeurEnSortie(const QString& texte)
{
    const QString separateur = QLocale().decimalPoint();
    QString copie = texte;
    copie.replace(u'.', separateur);
    copie.replace(u',', separateur);
    bool ok = false;
    // Point and comma both become the locale's separator only for this check. A text that reads is
    // returned as typed, so "1.5" stays "1.5" in a comma locale. An empty text does not read and
    // becomes "0", and so does "1,2,3".
    QLocale().toDouble(copie, &ok);
    return ok ? texte : QStringLiteral("0");
}
