#pragma once

// Creates every window of the program once, the main window first, in the
// program's fixed order.
void CreerFenetres();
