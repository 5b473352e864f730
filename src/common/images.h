// The program's own pictures, embedded and looked up by name ("img1", "error",
// "nophoto", "arrow_left" ...).
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

QByteArray OctetsImage(const QString& nom);   // the file bytes as embedded (stored byte for byte)
QPixmap ImageEnregistree(const QString& nom); // null pixmap when there is no such picture
bool ImageExiste(const QString& nom);
