/*
 * Shows the wait cursor for as long as a CurseurAttente lives; CurseurNormal puts the arrow over
 * an existing override and removes only the arrow it put.
 */
#include "common/attente.h"

#include <QApplication>
#include <QCursor>

CurseurAttente::CurseurAttente() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CurseurAttente::~CurseurAttente() { QApplication::restoreOverrideCursor(); }

CurseurNormal::CurseurNormal()
{
    // With no override set, nothing is put, so the destructor removes nothing.
    if (QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_pose = true;
    }
}

CurseurNormal::~CurseurNormal()
{
    if (m_pose)
        QApplication::restoreOverrideCursor();
}
