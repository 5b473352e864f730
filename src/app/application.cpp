#include "app/application.h"

#include "common/garde.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <signal.h>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Under a file-size limit (ulimit -f, a container's setting) the system ends a
    // program at the first byte written past it, before any message and with the
    // user's unsaved input. Caught, the signal leaves the write failing with "File
    // too large", which every writer of the program reports. A handler that does
    // nothing, rather than ignoring the signal, so that the programs the desktop
    // opens for the user start with the system's usual handling of it.
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
    // Qt's own dialogs and context menus (file dialogs, the edit boxes' menu) speak
    // French like the rest of the program. Without the translation files installed
    // they stay in English.
    auto* traduction = new QTranslator(this);
    if (traduction->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(traduction);
}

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
