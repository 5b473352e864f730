#include "app/fenetres.h"

#include "app/unit_principal.h"
#include "collection/unit_nouvellecollection.h"
#include "collection/unit_optimizedatabase.h"

void CreerFenetres()
{
    FormPrincipal = new TFormPrincipal;                 // 1
    NouvelleCollection = new TNouvelleCollection;       // 2
    Optimizedatabase = new TOptimizedatabase;           // 18
}
