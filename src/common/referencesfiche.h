// The references of an edited record to records of other tables (supplier,
// storage place, borrower, author): each shown by name in a read-only box whose
// click opens the record picker, plus the web-search menu that the equipment,
// documentation and routine editors share.
//
//   m_references = new ReferencesFiche(this, {
//       {Edit6, "fournisseurs", 5, &IdFournisseur},
//       {Edit7, "rangement", 1, &IdRangement},
//       {Edit8, "contacts", 4, &IdPret}},
//       [this] { return ModeConsultation; }, [this] { AfficherLiens(); });
//   m_references->AfficherNoms();             // in AfficherLiens
//   ProposerMoteurs(PopupMenu1, BitBtn16, TexteRecherche, Edit1->text());
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;

struct Reference {
    QLineEdit* boite;      // shows the name
    const char* table;     // holds "id" and "nom"
    int genreAjout;        // what the picker's add button creates
    qint64* id;            // the reference being edited, 0 = none
};

class ReferencesFiche : public QObject {
public:
    // `lectureSeule` tells whether a click must do nothing; `apresChoix` runs after
    // each use of the picker, whatever its result.
    ReferencesFiche(QObject* parent, QList<Reference> references, std::function<bool()> lectureSeule,
                    std::function<void()> apresChoix);

    // Each box gets its record's name ("SELECT nom from <table> WHERE id=:id"),
    // empty for 0 or a record that no longer exists.
    void AfficherNoms();
    // The same, and a reference whose record no longer exists is forgotten (back
    // to 0), so that nothing is done, or titled, after a deleted record.
    void AfficherNomsOuOublier();

    // What a click on `boite` does: the picker for the reference it shows.
    void Choisir(const QLineEdit* boite);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Choisir(const Reference& r);
    QList<Reference> m_references;
    std::function<bool()> m_lectureSeule;
    std::function<void()> m_apresChoix;
};

// The name of record `id` of `table`, empty when there is none.
QString NomDeReference(const QString& table, qint64 id);

// Hands `mots` to the search-engine menu and pops it up under `bouton`; nothing
// for empty words.
void ProposerMoteurs(QMenu* menu, QPushButton* bouton, QString& texteRecherche, const QString& mots);
