// Opening a record from the lists of equipment and documentation: the editor in
// edition mode, without arrows, shown modally.
#pragma once

#include <QtGlobal>

void OuvrirMaterielEnEdition(qint64 id);
void OuvrirMediaEnEdition(qint64 id);
