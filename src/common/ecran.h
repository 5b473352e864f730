// Windows and the screen they open on: whatever size a window was drawn at or
// grew to, it opens whole inside the screen's available area (the desktop less
// its panels), its title bar and its buttons within reach.
#pragma once

class QWidget;

// Fits the window `fenetre` (about to show or showing) into the available area of
// the screen it stands on (the primary screen when it stands on none), frame
// included: no larger than the area, and moved into it where it overflows. A
// window that fits stays as it is.
void GarderDansEcran(QWidget* fenetre);
