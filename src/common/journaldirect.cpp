#include "common/journaldirect.h"

#include "common/scenario.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

JournalEnDirect::JournalEnDirect(QPlainTextEdit* memo) : m_memo(memo), m_ecrit(Scenario::Millisecondes())
{
    // Nobody undoes a log: its history would only hold a copy of every line, a
    // fifth more memory on an import of hundreds of thousands of records.
    m_memo->setUndoRedoEnabled(false);
}

JournalEnDirect::~JournalEnDirect() { Verser(); }

void JournalEnDirect::Ajouter(const QString& ligne)
{
    m_attente.append(ligne);
    if (Scenario::Millisecondes() - m_ecrit < kIntervalleMs)
        return;
    Verser();
    // The redrawing only: the user's clicks and keys wait for the end of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_ecrit = Scenario::Millisecondes();
}

void JournalEnDirect::Verser()
{
    if (m_attente.isEmpty())
        return;
    m_memo->appendPlainText(m_attente.join(u'\n'));
    m_attente.clear();
}
