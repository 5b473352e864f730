// Finding an author or creator by name, or creating it: the rule every import
// shares, so that one person is stored once however many records name it.
#pragma once

#include <QString>
#include <QtGlobal>

class RequeteSql;

// The id of the author named `nom` (compared the database's NOCASE way, that is
// A-Z only). A name of exactly two words also finds the author stored with the
// words swapped ("Auteur Exemple" finds "Exemple Auteur"). When none is found the
// author is created under `nom` as given, without a commit of its own. An empty
// name gives 0 and touches nothing. Runs on `requete`, or on the shared query of
// the main window when none is given.
qint64 RechercherAuteur(const QString& nom, RequeteSql* requete = nullptr);

// "Auteur Exemple" gives "Exemple Auteur": the two words of a name holding exactly
// one blank, swapped; the empty text for any other name.
QString NomInverse(const QString& nom);
// Creates the author `nom` (without a commit of its own) and gives its id.
qint64 CreerAuteur(const QString& nom, RequeteSql* requete = nullptr);
