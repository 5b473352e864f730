// Test seams: in a scripted run, message dialogs, file dialogs and the desktop
// answer from queues and record what the program asked, instead of showing or
// launching anything. A normal run never activates the script.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Scenario {

struct AppelDialogue {
    QString genre;          // "dialogue" (our own message dialog) or "simple" (plain message box)
    QString caption;
    QString texte;
    int dlgType = -1;
    QList<int> boutons;     // button kinds, in order
    QStringList legendes;   // button captions, in order
    int defaut = -1;        // default button kind
    bool bip = false;       // a beep came before the dialog
    int resultat = 0;       // what the script answered
};

struct Reponse {
    int resultat = 0;
    QString saisie;         // put into the edit box of the extra control, if any
    bool avecSaisie = false;
};

bool Actif();
void Activer();      // starts a scripted run and clears every queue and record
void Desactiver();

// Message dialogs
void Repondre(int resultat);                        // next answer
void RepondreAvecSaisie(int resultat, const QString& saisie);
// Called inside the dialog call, before the answer is taken (lets a test look at the
// program's state at that moment or queue further answers).
void SurDialogue(std::function<void(const AppelDialogue&)> f);
QList<AppelDialogue>& Dialogues();
bool ReponseEnAttente();
Reponse ProchaineReponse(int parDefaut);
void EnregistrerDialogue(AppelDialogue appel);
void SignalerBip();
bool PrendreBip();

// File and folder dialogs: the next path; an empty one means "cancelled".
void CheminSuivant(const QString& chemin);
bool CheminEnAttente();
QString ProchainChemin();
QStringList& DemandesFichier();   // the captions/filters the program asked with

// Desktop: what the program asked to open.
QStringList& Ouvertures();

// Time in milliseconds from an arbitrary start, for the program's pacing (how
// often a log is redrawn): the monotonic clock, or the clock a test gave.
qint64 Millisecondes();
void Horloge(std::function<qint64()> horloge);   // an empty one: the real clock

} // namespace Scenario
