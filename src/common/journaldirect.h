// An import's log written while the import runs. The lines wait in memory and
// reach the box at most every tenth of a second, the window then being redrawn:
// the user sees the import go on, and a long import does not spend its time on
// the display of each line. Whatever is still waiting reaches the box when the
// object ends.
#pragma once

#include <QStringList>

class QPlainTextEdit;

class JournalEnDirect {
public:
    explicit JournalEnDirect(QPlainTextEdit* memo);
    ~JournalEnDirect();
    JournalEnDirect(const JournalEnDirect&) = delete;
    JournalEnDirect& operator=(const JournalEnDirect&) = delete;

    // One line of plain text.
    void Ajouter(const QString& ligne);

    static constexpr qint64 kIntervalleMs = 100;

private:
    void Verser();
    QPlainTextEdit* m_memo;
    QStringList m_attente;
    qint64 m_ecrit;   // when the box was last written
};
