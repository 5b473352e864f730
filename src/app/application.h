#pragma once

#include <QApplication>

// The application object: a failure that escapes an event handler is shown in a
// plain message box and the event loop goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
