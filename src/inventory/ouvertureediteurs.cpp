#include "inventory/ouvertureediteurs.h"

// The equipment and documentation editors join here as they come.
void OuvrirMaterielEnEdition(qint64 id) { Q_UNUSED(id); }
void OuvrirMediaEnEdition(qint64 id) { Q_UNUSED(id); }
