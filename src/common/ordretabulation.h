// The order in which Tab walks a window: the order of reading, whatever order the
// controls were created in.
#pragma once

#include <QList>

class QWidget;

// The window's controls in reading order: the layouts give it (a column top to
// bottom, a row left to right, a grid or form row by row); groups standing side
// by side (a column of fields beside one with a picture and a list) are read row
// by row across, a panel's controls together where the panel stands; a control
// placed by hand takes its place by position (top to bottom, then left to
// right); the pages of a tab control follow its tabs. The window's own buttons
// (rows or columns of push or tool buttons, with nothing else but labels and
// blank space, set directly in the window's main layout) come after every other
// control, in their reading order.
QList<QWidget*> OrdreDeLecture(QWidget* fenetre);

// Chains the window's Tab order in the order above.
void OrdonnerTabulation(QWidget* fenetre);
