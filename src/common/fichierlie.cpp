/*
 * Keeps a linked file's two paths in step with its box: the real path for testing and opening, and
 * the stored value for the database. The box shows either a relative path or the full one, red
 * when the file is missing.
 */
#include "common/fichierlie.h"

#include "common/bureau.h"
#include "common/outils.h"
#include "dialogs/omdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>

namespace {
const QString kBulleRelative = QStringLiteral("Ceci est un chemin relatif vers le fichier");
}

void FichierLie::Vider()
{
    CheminNomFichier.clear();
    ValeurNomFichier.clear();
    m_boite->clear();
    m_boite->setToolTip(QString());
    Colorer(false);
}

void FichierLie::Oublier()
{
    CheminNomFichier.clear();
    ValeurNomFichier.clear();
    m_boite->clear();
}

void FichierLie::Charger(const QString& stocke)
{
    ValeurNomFichier = stocke;
    // Example: the prefix followed by "docs\a.pdf" is stored as is and opened through
    // VersCheminReel. It shows as "docs/a.pdf", or as "docs\a.pdf" where the native separator is
    // '\'.
    if (stocke.startsWith(kPrefixeCheminBase, Qt::CaseSensitive)) {
        CheminNomFichier = VersCheminReel(stocke);
        QString reste = stocke.mid(kPrefixeCheminBase.size());
        reste.replace(u'\\', u'/');
        Afficher(QDir::toNativeSeparators(reste), kBulleRelative);
    } else {
        CheminNomFichier = stocke;
        Afficher(stocke, stocke);
    }
}

void FichierLie::Choisir(const QString& chemin)
{
    if (chemin.isEmpty() || !QFileInfo::exists(chemin))
        return;
    CheminNomFichier = chemin;
    ValeurNomFichier = VersCheminStocke(chemin);
    // VersCheminStocke returns a different string only when it made the path relative, so the
    // inequality picks the display.
    if (ValeurNomFichier != chemin)
        Afficher(ValeurNomFichier.mid(kPrefixeCheminBase.size()), kBulleRelative);
    else
        Afficher(chemin, chemin);
}

void FichierLie::Verifier()
{
    // An empty box is never coloured or given a hint.
    if (m_boite->text().isEmpty())
        return;
    const bool existe = QFileInfo::exists(CheminNomFichier);
    Colorer(!existe);
    m_boite->setToolTip(existe ? QString() : QStringLiteral("Fichier introuvable"));
}

void FichierLie::VerifierCouleur()
{
    if (!m_boite->text().isEmpty())
        Colorer(!QFileInfo::exists(CheminNomFichier));
}

void FichierLie::Ouvrir()
{
    if (!CheminNomFichier.isEmpty() && QFileInfo::exists(CheminNomFichier))
        OuvrirFichierBureau(CheminNomFichier);
    else
        MyShowWarning(QStringLiteral("Fichier introuvable"));
}

void FichierLie::Afficher(const QString& texte, const QString& bulle)
{
    m_boite->setText(texte);
    m_boite->setToolTip(BulleTexte(bulle));
}

void FichierLie::Colorer(bool rouge)
{
    QPalette pal = m_boite->palette();
    // The default colour comes from the application palette for this box, not from the box's own
    // palette, which may still hold red.
    pal.setColor(QPalette::Text, rouge ? QColor(Qt::red) : QApplication::palette(m_boite).color(QPalette::Text));
    m_boite->setPalette(pal);
}
