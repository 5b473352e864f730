// Following a walk through search results: the record editors opened one after
// the other by the arrows, each showing answered by the next scripted step.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class FenetreEdition;

namespace Soutien {

// Runs one step inside each showing of any record editor (equipment,
// documentation, routine, web link), in order: a walk across kinds is one chain
// of showings. A showing past the last step is closed.
class Marche : public QObject {
public:
    using Etape = std::function<void(FenetreEdition*)>;
    explicit Marche(QList<Etape> etapes);
    ~Marche() override;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    QList<Etape> m_etapes;
};

// What a showing offers: the editor's kind (M, D, R, L), the record's name, its
// arrows, and "(modifiable)" unless read-only.
QString Vu(FenetreEdition* e);

} // namespace Soutien
