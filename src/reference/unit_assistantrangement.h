// The dialog that creates a storage place: a name and a free description.
#pragma once

#include "common/assistantcreation.h"

class TAssistantRangement : public AssistantCreation {
    Q_OBJECT
public:
    TAssistantRangement();

    QLabel* Label2;
    QLineEdit* Edit2;   // description, kept as typed

protected:
    FenetreListe* ListeAccueil() const override;
    void ParametresInsertion(RequeteSql& q) override;
    void ViderSaisie() override;
};

extern TAssistantRangement* AssistantRangement;
