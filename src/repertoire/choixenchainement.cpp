/*
 * Turns a read-only line edit into a button for the record picker. A left click lists the ids and
 * names of the given table and keeps a valid choice, and Afficher writes the chosen record's name
 * back into the box.
 */
#include "repertoire/choixenchainement.h"

#include "common/garde.h"
#include "common/referencesfiche.h"
#include "reference/unit_recherchesql.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

ChoixParClic::ChoixParClic(QObject* parent, QLineEdit* boite, const char* table, qint64* id,
                           std::function<void()> apresChoix)
    : QObject(parent), m_boite(boite), m_table(QString::fromUtf8(table)), m_id(id),
      m_apresChoix(std::move(apresChoix))
{
    m_boite->setReadOnly(true);
    m_boite->installEventFilter(this);
}

bool ChoixParClic::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != m_boite || e->type() != QEvent::MouseButtonPress
        || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    Garder([this] {
        const qint64 id = recherchesql->SelectionnerAffectation(
            QStringLiteral("select id,nom from ") + m_table,
            QStringLiteral("select id,nom from ") + m_table + QStringLiteral(" WHERE nom LIKE :recherche"),
            QStringLiteral("nom"), 0, 0);
        // The picker's 0 (no valid row) and -1 (left) both keep the previous id, but m_apresChoix
        // still runs.
        if (id >= 1)
            *m_id = id;
        m_apresChoix();
    });
    // The press is consumed, so it never reaches the box.
    return true;
}

void ChoixParClic::Afficher()
{
    const QString nom = NomDeReference(m_table, *m_id);
    if (nom.isEmpty())
        *m_id = 0;
    m_boite->setText(nom);
}
