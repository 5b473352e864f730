#include "exchange/lecturexml.h"

#include "exchange/decodagexml.h"
#include "exchange/lecteurgeneral.h"
#include "exchange/lecteursimple.h"

#include <QList>
#include <stdexcept>
#include <utility>

// The path a file takes: decoded to UTF-8 unless it is in UTF-8 already, then
// read by a reader that runs the byte scan on each block before it reads it.
NoeudXML ParcourirXML(QIODevice& source, const ParcoursXML& parcours, bool* lueSimple)
{
    if (lueSimple)
        *lueSimple = false;
    const CodageXML codage = CodageDuFichier(source);
    if (!codage.Utf8()) {
        SourceUtf8 utf8(source, codage);
        return ParcourirXMLGeneral(utf8, parcours, codage);
    }
    if (!parcours.formeSimple || source.isSequential())
        return ParcourirXMLGeneral(source, parcours, codage);
    const qint64 debut = source.pos();
    // What the fast reader hands on is counted, with the sections' answers: when it
    // stops, the general reader reads again from the start without handing on a
    // second time what was handed on, and goes on from there.
    qint64 appels = 0;
    QList<bool> reponses;
    ParcoursXML compte = parcours;
    if (parcours.racine)
        compte.racine = [&](const NoeudXML& n) {
            ++appels;
            parcours.racine(n);
        };
    if (parcours.section)
        compte.section = [&](const NoeudXML& n, bool instruction) {
            ++appels;
            const bool voulue = parcours.section(n, instruction);
            reponses.append(voulue);
            return voulue;
        };
    if (parcours.record)
        compte.record = [&](const NoeudXML& n) {
            ++appels;
            parcours.record(n);
        };
    if (parcours.finSection)
        compte.finSection = [&] {
            ++appels;
            parcours.finSection();
        };
    NoeudXML racine;
    if (ParcourirXMLSimple(source, compte, racine)) {
        if (lueSimple)
            *lueSimple = true;
        return racine;
    }
    if (!source.seek(debut))
        throw std::runtime_error(source.errorString().toStdString());
    qsizetype reponse = 0;
    const auto passer = [&] {
        if (appels == 0)
            return false;
        --appels;
        return true;
    };
    ParcoursXML suite = parcours;
    if (parcours.racine)
        suite.racine = [&](const NoeudXML& n) {
            if (!passer())
                parcours.racine(n);
        };
    if (parcours.section)
        suite.section = [&](const NoeudXML& n, bool instruction) {
            if (passer())
                return reponse < reponses.size() && reponses.at(reponse++);
            return parcours.section(n, instruction);
        };
    if (parcours.record)
        suite.record = [&](const NoeudXML& n) {
            if (!passer())
                parcours.record(n);
        };
    if (parcours.finSection)
        suite.finSection = [&] {
            if (!passer())
                parcours.finSection();
        };
    return ParcourirXMLGeneral(source, suite, codage);
}

NoeudXML LireDocumentXML(const QByteArray& octets)
{
    NoeudXML racine;
    if (LireDocumentXMLSimple(octets, racine))
        return racine;
    return LireDocumentXMLGeneral(octets);
}

namespace {

// `cle` (already folded) against `nom` folded A-Z, without building the folded copy.
bool MemeCle(const QString& cle, const QString& nom)
{
    if (cle.size() != nom.size())
        return false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != cle.at(i).unicode())
            return false;
    }
    return true;
}

} // namespace

const NoeudXML* PremierEnfant(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (MemeCle(e.cle, nom))
            return &e;
    }
    return nullptr;
}

QString LireNoeud(const NoeudXML& noeud, const QString& nom)
{
    const NoeudXML* e = PremierEnfant(noeud, nom);
    return e && !e->texte.isNull() ? e->texte : QStringLiteral("");
}

bool NoeudExiste(const NoeudXML& noeud, const QString& nom) { return PremierEnfant(noeud, nom) != nullptr; }

const NoeudXML* EnfantExact(const NoeudXML& noeud, const QString& nom)
{
    for (const NoeudXML& e : noeud.enfants) {
        if (e.nom == nom)
            return &e;
    }
    return nullptr;
}
