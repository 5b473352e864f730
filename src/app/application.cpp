#include "app/application.h"

#include "common/garde.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        MontrerErreurNonGeree(e);
    } catch (...) {
        MontrerErreurInconnue();
    }
    return false;
}
