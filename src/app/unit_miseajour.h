// The check for a newer version, run once when the main window is first shown.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr const char* kVersionProgramme = "2.0.0";
constexpr const char* kPlateforme = "WIN64";

// 1 when version a is newer than b, -1 when older, 0 when equal; parts compared as numbers.
int ComparerVersions(const QString& a, const QString& b);
// Restores a text kept scrambled (and scrambles a plain one): each byte XOR the key's bits 8 to 15.
QByteArray DecoderChaine(const QByteArray& stocke, int cle);

// The endpoint's base address: built into the program, and a setting that can point elsewhere.
QString AdresseVersion();
void DefinirAdresseVersion(const QString& adresse);

// The newest version announced by the answer's lines ("" when none).
QString VersionAnnoncee(const QStringList& lignes);
// One GET of the endpoint; the answer's lines, empty on any failure.
QStringList InterrogerServeurVersion(int delaiMs = 4000);
// The whole check: asks, compares, and warns when a newer version exists. Silent on failure.
void VerifierNouvelleVersion();
