// The check for a newer version, run once when the main window is first shown.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

constexpr const char* kVersionProgramme = "2.0.0";
constexpr const char* kPlateforme = "WIN64";

// 1 when version a is newer than b, -1 when older, 0 when equal; parts compared as numbers.
int ComparerVersions(const QString& a, const QString& b);
// Restores a text kept scrambled (and scrambles a plain one): each byte XOR the key's bits 8 to 15.
QByteArray DecoderChaine(const QByteArray& stocke, int cle);

// The endpoint's base address: built into the program, and a setting that can point elsewhere.
QString AdresseVersion();
void DefinirAdresseVersion(const QString& adresse);
// The certificate authorities an encrypted endpoint is checked against: the
// system's (empty, the default), or those of a PEM file.
void DefinirAutoritesVersion(const QString& fichierPem);

// The newest version announced by the answer's lines ("" when none).
QString VersionAnnoncee(const QStringList& lignes);
// One GET of the endpoint, started at once and answered through the event loop:
// `fin` gets the answer's lines, empty on any failure (time-outs included).
void InterrogerServeurVersion(const std::function<void(const QStringList&)>& fin, int delaiMs = 4000);
// The whole check: asks, and when the answer comes compares and warns if a newer
// version exists. Returns at once; silent on failure.
void VerifierNouvelleVersion();
// A request of the check has not ended yet.
bool VerificationVersionEnCours();
