// The picture of a record (the `visuel` column) in an editor: shown centred and
// shrunk on a black panel, and kept as the bytes that will be stored.
//
//   Image1 = new BoiteImage(this);                   // placeholder "nophoto"
//   Image1->setObjectName("Image1");
//   Image1->setToolTip("Cliquez pour ajouter une photo");
//   Image1->MontrerPlaceholder();                    // a new record
//   Image1->ChargerStockee(q.ChampBlob("visuel"));   // a loaded record
//   Image1->SetLectureSeule(ModeConsultation);       // a click then does nothing
//   q.ParamBlob(":visuel", Image1->Octets());        // the save
//
// A click asks for a picture file (or, cancelled, offers to remove the picture).
// The bytes are stored exactly as they were read or chosen, never re-encoded: a
// stored picture that cannot be shown is reported and replaced by the placeholder
// on screen, but a later save writes back the bytes that were read, unless the
// user chose another picture or removed it.
#pragma once

#include "common/vueimage.h"

#include <QByteArray>
#include <QColor>
#include <QString>

class BoiteImage : public VueImage {
    Q_OBJECT
public:
    explicit BoiteImage(QWidget* parent = nullptr, const QString& placeholder = QStringLiteral("nophoto"));

    // The bytes a save stores.
    const QByteArray& Octets() const { return m_octets; }
    // The placeholder shown and kept.
    void MontrerPlaceholder();
    // The bytes of a stored picture. Empty bytes show and keep the placeholder.
    // Bytes that cannot be decoded: the plain message "Erreur de lecture de
    // l'image :" with the reason, the placeholder on screen, the bytes kept.
    void ChargerStockee(const QByteArray& octets);
    // Whether what is shown is the placeholder (chosen or standing in for an
    // unreadable picture).
    bool PlaceholderAffiche() const { return m_placeholderAffiche; }

    void SetLectureSeule(bool lectureSeule) { m_lectureSeule = lectureSeule; }
    // The colour around the picture (black unless set).
    void SetFond(const QColor& fond) { m_fond = fond; update(); }
    // What a click does unless read-only: the picture chooser.
    void Choisir();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_placeholder;
    QByteArray m_octets;
    bool m_lectureSeule = false;
    bool m_placeholderAffiche = true;
    QColor m_fond = Qt::black;
};
