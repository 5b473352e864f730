// What the windows that work on a whole sequence share: read-only boxes whose
// click opens the record picker on sequences or contacts, and the names shown
// for the chosen ids. A chosen record that no longer exists is forgotten, so no
// action runs, and no document is titled, after a deleted record.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

class ChoixParClic : public QObject {
public:
    // A click in `boite` chooses a record of `table` (`id`: 0 = none); a picker
    // left without a choice keeps the previous one; `apresChoix` runs after each use.
    ChoixParClic(QObject* parent, QLineEdit* boite, const char* table, qint64* id, std::function<void()> apresChoix);

    // The chosen record's name in the box; empty, and the id back to 0, when
    // there is none or it was deleted.
    void Afficher();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QLineEdit* m_boite;
    QString m_table;
    qint64* m_id;
    std::function<void()> m_apresChoix;
};
