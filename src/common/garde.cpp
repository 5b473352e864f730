/*
 * Shows a handler's failure in a plain message: the exception's text, or "Erreur inconnue".
 */
#include "common/garde.h"

#include "dialogs/omdialogs.h"

void MontrerErreurNonGeree(const std::exception& e) { MessageSimple(QString::fromUtf8(e.what())); }

void MontrerErreurInconnue() { MessageSimple(QStringLiteral("Erreur inconnue")); }
