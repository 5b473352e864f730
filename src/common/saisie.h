// Length limits of one-line boxes that limit typing only. A QLineEdit's own
// maximum length also cuts text set by code, so a longer value read from the
// database (an imported date of 12 characters in a box of 10) would be shortened
// on screen and then saved shortened. That holds for Qt's default maximum too:
// every line box is born limited to 32,767 characters, and an import stores
// texts of any length.
#pragma once

class QLineEdit;
class QWidget;

// Lifts Qt's default maximum length (32,767 characters) of `boite`, so that a
// text set by code of any length is held whole. A maximum set on purpose stays.
void GarderTexteEntier(QLineEdit* boite);

// The same for every one-line box of `fenetre`, but the box inside a time picker
// or a drop-down list, which belongs to that control.
void GarderTextesEntiers(QWidget* fenetre);

// The user can no longer type beyond `longueur` characters, and a paste is cut to
// what fits; text set by code is kept whole, however long. A text set longer can
// be shortened by hand, but what the user brings in never takes it past
// `longueur`: a paste over all of it is cut to the limit. A paste that is cut (by key, menu, middle button
// or drop) stays one step of the box's undo history, as any paste: undo gives
// back the text from before it, whole, and redo the cut paste.
void LimiterSaisie(QLineEdit* boite, int longueur);

// Empties the undo history of every box and memo of `fenetre`, so that Ctrl+Z
// cannot bring back what an earlier showing held (emptying a box with clear() is
// an edit that can be undone). The boxes keep their texts.
void OublierAnnulations(QWidget* fenetre);
