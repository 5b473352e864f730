// Every item of equipment with its purchase value, and their total.
#pragma once

#include "common/listefiltree.h"

class TInventairecomptable : public ListeFiltree {
    Q_OBJECT
public:
    explicit TInventairecomptable(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TInventairecomptable* Inventairecomptable;
