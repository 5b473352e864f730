// Every document with its author, storage place and purchase value, and their total.
#pragma once

#include "common/listefiltree.h"

class TInventairecomptabledocs : public ListeFiltree {
    Q_OBJECT
public:
    explicit TInventairecomptabledocs(QWidget* parent = nullptr);

protected:
    void Completer(int n) override;
    void OuvrirEditeur(qint64 id) override;
};

extern TInventairecomptabledocs* Inventairecomptabledocs;
