// Base of the record editors: the caller sets one of the three modes (and, for the
// editors that walk a list, the navigation flags) before showing the window, and
// reads AllerPrecedent / AllerSuivant afterwards.
#pragma once

#include "common/fenetre.h"

class FenetreEdition : public FenetreModale {
    Q_OBJECT
public:
    explicit FenetreEdition(QWidget* parent = nullptr) : FenetreModale(parent) {}

    bool ModeCreation = false;
    bool ModeEdition = false;
    bool ModeConsultation = false;

    // Navigation through the caller's list (set by the caller, read when shown).
    bool APrecedent = false;
    bool ASuivant = false;
    // Left for the caller: open the previous or next record of its list.
    bool AllerPrecedent = false;
    bool AllerSuivant = false;

    void DefinirModeCreation() { ModeCreation = true; ModeEdition = false; ModeConsultation = false; }
    void DefinirModeEdition() { ModeCreation = false; ModeEdition = true; ModeConsultation = false; }
    void DefinirModeConsultation() { ModeCreation = false; ModeEdition = false; ModeConsultation = true; }
    void SansNavigation() { APrecedent = false; ASuivant = false; }
};
