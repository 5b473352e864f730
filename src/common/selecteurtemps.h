// A time picker for the stored durations "hh:nn:ss" (24-hour, leading zeros).
// Stored text that does not read as a time (an import's "25:00:00") is shown as
// well as it can be and written back as it was, unless the user changes the
// picker; a load never keeps the previous record's value.
#pragma once

#include <QString>
#include <QTimeEdit>

class SelecteurTemps : public QTimeEdit {
    Q_OBJECT
public:
    explicit SelecteurTemps(QWidget* parent = nullptr);

    // 00:00:00, nothing stored.
    void Vider();
    // Shows the stored text.
    void Charger(const QString& stocke);
    // What to store: the picker's time as "hh:nn:ss", or the stored text unchanged
    // when it did not read as a time and the user left the picker alone.
    QString ValeurAEcrire() const;
    bool ModifieParUtilisateur() const { return m_modifie; }

private:
    void Montrer(const QTime& t);
    QString m_stocke;
    bool m_illisible = false;
    bool m_modifie = false;
    bool m_chargement = false;
};

// Reads "hh:nn:ss" strictly; an invalid QTime otherwise.
QTime LireTemps(const QString& texte);
