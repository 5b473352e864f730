/*
 * Keeps all scripted-run state in one function-local static Etat, reached only through etat().
 * Activer and Desactiver reset it by assigning a fresh Etat, so queues, records, callback and test
 * clock are cleared together. Answers and paths are taken first in, first out; an empty queue
 * gives the caller's default answer or an empty path. Millisecondes asks the test clock when one
 * is set, else a monotonic timer.
 */
#include "common/scenario.h"

#include <QElapsedTimer>
#include <QQueue>

namespace Scenario {
namespace {
struct Etat {
    bool actif = false;
    QQueue<Reponse> reponses;
    QList<AppelDialogue> dialogues;
    std::function<void(const AppelDialogue&)> surDialogue;
    bool bip = false;
    QQueue<QString> chemins;
    QStringList demandesFichier;
    QStringList ouvertures;
    std::function<qint64()> horloge;
};
Etat& etat()
{
    static Etat e;
    return e;
}
} // namespace

bool Actif() { return etat().actif; }

void Activer()
{
    // The fresh Etat comes first, so nothing from an earlier run survives before actif is set.
    etat() = Etat();
    etat().actif = true;
}

void Desactiver() { etat() = Etat(); }

void Repondre(int resultat) { etat().reponses.enqueue(Reponse{resultat, QString(), false}); }

void RepondreAvecSaisie(int resultat, const QString& saisie)
{
    etat().reponses.enqueue(Reponse{resultat, saisie, true});
}

void SurDialogue(std::function<void(const AppelDialogue&)> f) { etat().surDialogue = std::move(f); }

QList<AppelDialogue>& Dialogues() { return etat().dialogues; }

bool ReponseEnAttente() { return !etat().reponses.isEmpty(); }

Reponse ProchaineReponse(int parDefaut)
{
    if (etat().reponses.isEmpty())
        return Reponse{parDefaut, QString(), false};
    return etat().reponses.dequeue();
}

void EnregistrerDialogue(AppelDialogue appel)
{
    // The record is appended before the callback runs, so the callback sees it in Dialogues() and
    // can still queue the answer that ProchaineReponse then takes.
    etat().dialogues.append(appel);
    if (etat().surDialogue)
        etat().surDialogue(etat().dialogues.last());
}

void SignalerBip() { etat().bip = true; }

bool PrendreBip()
{
    // Reading clears the flag, so one beep is counted for one dialog only.
    const bool b = etat().bip;
    etat().bip = false;
    return b;
}

void CheminSuivant(const QString& chemin) { etat().chemins.enqueue(chemin); }
bool CheminEnAttente() { return !etat().chemins.isEmpty(); }
QString ProchainChemin() { return etat().chemins.isEmpty() ? QString() : etat().chemins.dequeue(); }
QStringList& DemandesFichier() { return etat().demandesFichier; }
QStringList& Ouvertures() { return etat().ouvertures; }

qint64 Millisecondes()
{
    if (etat().horloge)
        return etat().horloge();
    // Started at the first call that finds no test clock; time counts from then.
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed();
}

void Horloge(std::function<qint64()> horloge) { etat().horloge = std::move(horloge); }

} // namespace Scenario
