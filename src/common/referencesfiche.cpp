/*
 * Links an edited record's reference ids to read-only line edits that show the referenced names.
 * An event filter turns a left click on one of these edits into a run of the record picker.
 * Choisir writes the picked id through the Reference's pointer, and the caller's `apresChoix`
 * callback then takes over. The names are read from each table's `nom` column through the main
 * window's shared query.
 */
#include "common/referencesfiche.h"

#include "collection/basecollection.h"
#include "common/basedonnees.h"
#include "common/choixenregistrement.h"
#include "common/garde.h"
#include "dialogs/omdialogs.h"
#include "common/grille.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

ReferencesFiche::ReferencesFiche(QObject* parent, QList<Reference> references, std::function<bool()> lectureSeule,
                                 std::function<void()> apresChoix)
    : QObject(parent), m_references(std::move(references)), m_lectureSeule(std::move(lectureSeule)),
      m_apresChoix(std::move(apresChoix))
{
    for (const Reference& r : m_references) {
        r.boite->setReadOnly(true);
        // The boxes cannot be typed into, and their clicks reach eventFilter.
        r.boite->installEventFilter(this);
    }
}

bool ReferencesFiche::eventFilter(QObject* objet, QEvent* e)
{
    // Only left-button presses are handled. Every other event goes on to the box.
    if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    for (const Reference& r : m_references)
        if (objet == r.boite) {
            Garder([&] { Choisir(r); });
            // The press is consumed, so the box itself never handles it.
            return true;
        }
    return false;
}

void ReferencesFiche::Choisir(const Reference& r)
{
    // Read-only mode is checked at click time, so a later change of mode takes effect.
    if (m_lectureSeule())
        return;
    const QString table = QString::fromUtf8(r.table);
    // The picker gets a full list and a LIKE search over the table's id and nom, shown by nom.
    const qint64 id = ChoixReferences->SelectionnerAffectation(
        QStringLiteral("select id,nom from ") + table,
        QStringLiteral("select id,nom from ") + table + QStringLiteral(" WHERE nom LIKE :recherche"),
        QStringLiteral("nom"), r.genreAjout, 0);
    // A result of 0 or less (nothing picked) leaves the reference as it was, but m_apresChoix
    // still runs.
    if (id > 0)
        *r.id = id;
    m_apresChoix();
}

void ReferencesFiche::Choisir(const QLineEdit* boite)
{
    for (const Reference& r : m_references)
        if (r.boite == boite)
            Choisir(r);
}

void ReferencesFiche::AfficherNoms()
{
    for (const Reference& r : m_references)
        r.boite->setText(NomDeReference(QString::fromUtf8(r.table), *r.id));
}

void ReferencesFiche::AfficherNomsOuOublier()
{
    for (const Reference& r : m_references) {
        const QString nom = NomDeReference(QString::fromUtf8(r.table), *r.id);
        // A nonzero id whose name comes back empty is reset to 0.
        if (nom.isEmpty())
            *r.id = 0;
        r.boite->setText(nom);
    }
}

QString NomDeReference(const QString& table, qint64 id)
{
    // An id of 0 returns the empty text without querying the database.
    if (id == 0)
        return {};
    RequeteSql& q = *BaseCollection->SQLQuery1;
    q.ClearSQL();
    q.SetSQL(QStringLiteral("SELECT nom from ") + table + QStringLiteral(" WHERE id=:id"));
    q.ParamEntier(QStringLiteral(":id"), id);
    q.Open();
    QString nom;
    if (!q.Eof())
        nom = q.ChampTexte(QStringLiteral("nom"));
    q.Close();
    return nom;
}

void ProposerMoteurs(QMenu* menu, QPushButton* bouton, QString& texteRecherche, const QString& mots)
{
    // The words are stored even when empty. The menu pops up just under the button's bottom-left
    // corner.
    texteRecherche = mots;
    if (!texteRecherche.isEmpty())
        menu->popup(bouton->mapToGlobal(QPoint(0, bouton->height())));
}
