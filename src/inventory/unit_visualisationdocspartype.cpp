/*
 * Lists the documents of the kind chosen in a drop-down box. The box's entries and the WHERE
 * conditions both come from kGenres, so entry i of the box matches condition i. Instruction builds
 * the statement from the current index, and each change of selection refills the grid.
 */
#include "inventory/unit_visualisationdocspartype.h"

#include "common/garde.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

TVisualisationdocspartype* Visualisationdocspartype = nullptr;

namespace {
struct Genre {
    const char* libelle;
    const char* condition;
};
// Nine kinds test one flag each; the last entry matches documents whose nine flags all read '0'.
const Genre kGenres[] = {
    {"Livres", "medias.isLivre='1'"},
    {"Notes de conférence", "medias.isNotes='1'"},
    {"Notices", "medias.isNotice='1'"},
    {"Ebook", "medias.isEbook='1'"},
    {"DVD", "medias.isDVD='1'"},
    {"K7", "medias.isK7='1'"},
    {"Vidéo", "medias.isVideo='1'"},
    {"Streaming", "medias.isStreaming='1'"},
    {"Fichier", "medias.isFichier='1'"},
    {"Aucun type affecté",
     "medias.isFichier='0' AND medias.isStreaming='0' AND medias.isVideo='0' AND medias.isK7='0' AND "
     "medias.isDVD='0' AND medias.isEbook='0' AND medias.isNotice='0' AND medias.isNotes='0' AND "
     "medias.isLivre='0'"},
};

QLayout* ligneDuGenre()
{
    QStringList choix;
    // Entries are added in kGenres order, the order Instruction indexes by.
    for (const auto& g : kGenres)
        choix << QString::fromUtf8(g.libelle);
    return LigneDeChoix(QStringLiteral("Type de documents :"), choix);
}
} // namespace

TVisualisationdocspartype::TVisualisationdocspartype(QWidget* parent)
    : ListeDocumentsParRangement(parent, QStringLiteral("Visualisationdocspartype"),
                                 QStringLiteral("Liste par type de documents"), QString(), ligneDuGenre())
{
    // Built before this window's own members were: found again among its children.
    Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    ComboBox1 = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    // The list is refilled as soon as the selection changes, with no button to press.
    Sur(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RemplirGrille(); });
}

QString TVisualisationdocspartype::Instruction() const
{
    // currentIndex is -1 when nothing is chosen; that index, like any index past the end of
    // kGenres, yields an empty statement.
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= int(std::size(kGenres)))
        return QString();
    // Index 4, for example, gives "WHERE medias.isDVD='1' ORDER By medias.nom", which is passed to
    // InstructionPour.
    return InstructionPour(QStringLiteral("WHERE ") + QString::fromUtf8(kGenres[i].condition)
                           + QStringLiteral(" ORDER By medias.nom"));
}
