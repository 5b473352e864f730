// Length limits of one-line boxes that limit typing only. A QLineEdit's own
// maximum length also cuts text set by code, so a longer value read from the
// database (an imported date of 12 characters in a box of 10) would be shortened
// on screen and then saved shortened.
#pragma once

class QLineEdit;

// The user can no longer type or paste beyond `longueur` characters; text set by
// code is kept whole, and a longer text can still be shortened by hand.
void LimiterSaisie(QLineEdit* boite, int longueur);
