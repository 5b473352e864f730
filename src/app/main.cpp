#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "dialogs/omdialogs.h"

int main(int argc, char** argv)
{
    QApplication::setApplicationName(TitreApplication());
    Application app(argc, argv);
    CreerFenetres();
    FormPrincipal->show();
    return app.exec();
}
