/*
 * Holds the global record picker pointer, null until the picker registers.
 */
#include "common/choixenregistrement.h"

ChoixEnregistrement* ChoixReferences = nullptr;
