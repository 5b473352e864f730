#pragma once

class QWidget;

// Creates every window of the program once, the main window first, in the
// program's fixed order.
void CreerFenetres();

// The same in two steps, for the program's start: the main window alone, which
// is shown at once, then the other windows, made right after its first paint,
// so that the user sees the program without waiting for windows not yet opened
// (a menu item reaches its window only once it exists; nobody can choose one
// before the main window is drawn).
void CreerFenetrePrincipale();
void CreerAutresFenetres();   // does nothing when they exist already
void CreerAutresFenetresApresDessin(QWidget* principale);
