/*
 * Starts the program: names it and sets its icon, builds and shows the main window alone, and
 * creates the other windows only after that window's first paint.
 */
#include "app/application.h"
#include "app/fenetres.h"
#include "app/unit_principal.h"
#include "common/images.h"
#include "dialogs/omdialogs.h"

#include <QIcon>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(TitreApplication());
    Application app(argc, argv);
    QApplication::setWindowIcon(QIcon(ImageEnregistree(QStringLiteral("icone"))));
    CreerFenetrePrincipale();
    FormPrincipal->show();
    CreerAutresFenetresApresDessin(FormPrincipal);
    return app.exec();
}
