// Every item of equipment with its purchase value, and their total.
#pragma once

#include "inventory/listesinventaire.h"

class TInventairecomptable : public ListeDeMateriels {
    Q_OBJECT
public:
    explicit TInventairecomptable(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
};

extern TInventairecomptable* Inventairecomptable;
