// Every document with its author, storage place and purchase value, and their total.
#pragma once

#include "inventory/listesinventaire.h"

class TInventairecomptabledocs : public ListeDeDocuments {
    Q_OBJECT
public:
    explicit TInventairecomptabledocs(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
};

extern TInventairecomptabledocs* Inventairecomptabledocs;
