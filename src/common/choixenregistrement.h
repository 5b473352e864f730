// The record picker as the shared boxes see it. The picker is a reference window;
// it registers here when it is created, so that a shared box can offer a choice
// of record without depending on the reference windows.
#pragma once

#include <QString>
#include <QtGlobal>

class ChoixEnregistrement {
public:
    // The chosen id (> 0), 0 when nothing valid was chosen, -1 when the user left.
    virtual qint64 SelectionnerAffectation(const QString& requeteTout, const QString& requeteRecherche,
                                           const QString& champTri, int typeAjout, int avecCreateur) = 0;

protected:
    ~ChoixEnregistrement() = default;
};

// The program's record picker; null until it is created.
extern ChoixEnregistrement* ChoixReferences;
