/*
 * Reads the program's pictures from the Qt resources by name: JPEG for names starting with "img",
 * PNG for any other. ImageEnregistree decodes each name once and keeps the pixmap in one
 * process-wide cache.
 */
#include "common/images.h"

#include <QFile>
#include <QHash>

namespace {
QString cheminRessource(const QString& nom)
{
    // Background pictures are JPEG, every other picture PNG.
    if (nom.startsWith(QLatin1String("img")))
        return QStringLiteral(":/pictures/%1.jpg").arg(nom);
    return QStringLiteral(":/pictures/%1.png").arg(nom);
}
} // namespace

QByteArray OctetsImage(const QString& nom)
{
    QFile f(cheminRessource(nom));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QPixmap ImageEnregistree(const QString& nom)
{
    // A name with no picture is cached too, as a null pixmap, so later calls do not read the
    // resource again.
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(nom);
    if (it != cache.constEnd())
        return *it;
    QPixmap p;
    p.loadFromData(OctetsImage(nom));
    cache.insert(nom, p);
    return p;
}

bool ImageExiste(const QString& nom) { return QFile::exists(cheminRessource(nom)); }
