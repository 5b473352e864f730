// The dialog that creates a tag.
#pragma once

#include "common/assistantcreation.h"

class TAssistantcategories : public AssistantCreation {
    Q_OBJECT
public:
    TAssistantcategories();

protected:
    FenetreListe* ListeAccueil() const override;
};

extern TAssistantcategories* Assistantcategories;
