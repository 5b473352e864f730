// The dialog that creates an author or creator. Unlike the other create-only
// dialogs, "Annuler" forgets the name typed.
#pragma once

#include "common/assistantcreation.h"

class TAssistantauteur : public AssistantCreation {
    Q_OBJECT
public:
    TAssistantauteur();
    void Button2Click() override;

protected:
    FenetreListe* ListeAccueil() const override;
};

extern TAssistantauteur* Assistantauteur;
