// What the two readers of an exchange file share: where a field's text goes, the
// names met in a file, the rule that keeps the first field of a name, and the
// refusal of a file beyond the bounds. For the readers only.
#pragma once

#include "exchange/lecturexml.h"

#include "common/outils.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <stdexcept>
#include <utility>

namespace LectureXML {

// The level of a record's fields (the root is 1): deeper elements only add their text.
constexpr int kNiveauChamp = 3;

// The refusal of a file beyond a bound, for that bound's own reason.
[[noreturn]] inline void RefuserHorsLimites(DepassementXML depassement)
{
    switch (depassement) {
    case DepassementXML::Profondeur:
        throw std::runtime_error("Le fichier imbrique trop profondément ses éléments.");
    case DepassementXML::Attributs:
        throw std::runtime_error("Le fichier donne trop d'attributs à un élément.");
    case DepassementXML::Balisage:
        throw std::runtime_error(
            "Le fichier contient une balise, un commentaire, une instruction ou une déclaration trop longue.");
    case DepassementXML::Developpement:
        throw std::runtime_error("Les entités du fichier y produisent trop de texte.");
    case DepassementXML::ImbricationEntites:
        throw std::runtime_error("Le fichier imbrique trop profondément ses entités.");
    case DepassementXML::Aucun:
        break;
    }
    throw std::logic_error("Aucune borne dépassée.");
}

// Where the text of a field being read goes: nowhere (a record not wanted, an
// attribute), the field's string, or its UTF-8 bytes for a field read as bytes.
// Bytes are kept up to the bound the pass sets: a text beyond it keeps none, the
// field is marked too long, and the rest of the text is read past without being held.
class SortieTexte {
public:
    SortieTexte() = default;
    SortieTexte(NoeudXML& champ, const ParcoursXML& parcours)
    {
        if (!parcours.cleOctets.isEmpty() && champ.cle == parcours.cleOctets) {
            m_champ = &champ;
            m_max = parcours.octetsMax;
        } else {
            m_texte = &champ.texte;
        }
    }
    bool Active() const { return m_texte || m_champ; }

    // Whole UTF-8 characters.
    void Utf8(const char* debut, const char* fin) const
    {
        if (fin == debut)
            return;
        if (m_texte) {
            if (m_texte->isEmpty())
                *m_texte = QString::fromUtf8(debut, fin - debut);
            else
                m_texte->append(QString::fromUtf8(debut, fin - debut));
        } else if (m_champ) {
            Octets(debut, fin - debut);
        }
    }
    void Ascii(char c) const
    {
        if (m_texte)
            m_texte->append(QLatin1Char(c));
        else if (m_champ)
            Octets(&c, 1);
    }
    void Texte(QStringView t) const
    {
        if (m_texte) {
            m_texte->append(t);
        } else if (m_champ && !m_champ->tropLong) {
            // UTF-8 takes at least a byte for each UTF-16 unit: a text already too
            // long is not converted first.
            if (t.size() > m_max - m_champ->octets.size()) {
                Octets(nullptr, t.size());
                return;
            }
            const QByteArray u = t.toUtf8();
            Octets(u.constData(), u.size());
        }
    }

private:
    void Octets(const char* d, qsizetype n) const
    {
        if (m_champ->tropLong)
            return;
        if (n > m_max - m_champ->octets.size()) {
            m_champ->tropLong = true;
            m_champ->octets = QByteArray();
            return;
        }
        m_champ->octets.append(d, n);
    }

    QString* m_texte = nullptr;
    NoeudXML* m_champ = nullptr;
    qsizetype m_max = 0;
};

// The names seen in a file are few: each is kept once with its folded form.
class Noms {
public:
    const std::pair<QString, QString>& operator()(QStringView nom)
    {
        const QString texte = nom.toString();
        auto it = m_noms.find(texte);
        if (it == m_noms.end())
            it = m_noms.insert(texte, {texte, MajusculesAscii(texte)});
        return it.value();
    }

    // The same from the UTF-8 bytes of a name. A file names few elements, in the same
    // order record after record: the names met first are looked up where the last
    // one was found, without building a string.
    const std::pair<QString, QString>& operator()(QByteArrayView nom)
    {
        const qsizetype n = m_recents.size();
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype j = (m_suivant + k) % n;
            if (m_recents.at(j).first == nom) {
                m_suivant = j + 1;
                return m_recents.at(j).second;
            }
        }
        const auto& paire = (*this)(QStringView(QString::fromUtf8(nom)));
        if (n < kRecents) {
            m_recents.append({nom.toByteArray(), paire});
            m_suivant = 0;
        }
        return paire;
    }

private:
    static constexpr qsizetype kRecents = 64;
    QHash<QString, std::pair<QString, QString>> m_noms;
    QList<std::pair<QByteArray, std::pair<QString, QString>>> m_recents;
    qsizetype m_suivant = 0;
};

// Adds `champ` to the fields of `record` unless a field of the same name (letters
// A-Z folded) is there already: the reading rules look at the first field of a
// name only, so the others are passed over, their text with them. False when passed over.
inline bool AjouterChamp(NoeudXML& record, NoeudXML&& champ)
{
    for (const NoeudXML& e : record.enfants) {
        if (e.cle == champ.cle)
            return false;
    }
    record.enfants.append(std::move(champ));
    return true;
}

// What both readers hand on as they read, told by the depth of each element (the
// root is 1): the root, the sections, the records of a section wanted and their
// fields, each kept as the reading rules look at it.
class Aiguillage {
public:
    explicit Aiguillage(const ParcoursXML& parcours) : m_parcours(parcours) {}

    // At the start of an element at depth `profondeur`: true when it is a field
    // kept, the first of its name in a record wanted (ChampOuvert).
    bool Ouvrir(int profondeur, QByteArrayView nom)
    {
        switch (profondeur) {
        case 1:
            m_racine = Noeud(nom);
            if (m_parcours.racine)
                m_parcours.racine(m_racine);
            return false;
        case 2:
            m_voulue = m_parcours.section && m_parcours.section(Noeud(nom), false);
            return false;
        case kNiveauChamp:
            if (m_voulue)
                m_record = Noeud(nom);
            return false;
        case kNiveauChamp + 1:
            return m_voulue && AjouterChamp(m_record, Noeud(nom));
        default:
            return false;
        }
    }
    // At the end of the element at depth `profondeur`.
    void Fermer(int profondeur)
    {
        if (!m_voulue)
            return;
        if (profondeur == kNiveauChamp) {
            m_parcours.record(m_record);
            m_record = {};
        } else if (profondeur == 2) {
            m_voulue = false;
            if (m_parcours.finSection)
                m_parcours.finSection();
        }
    }
    // A processing instruction inside the element at depth `profondeur`, seen as a
    // node of its target's name: a section, a record, or a field without text.
    void Instruction(int profondeur, QByteArrayView cible)
    {
        if (profondeur == 1) {
            if (m_parcours.section)
                m_parcours.section(Noeud(cible), true);
        } else if (m_voulue && profondeur == 2) {
            m_parcours.record(Noeud(cible));
        } else if (m_voulue && profondeur == kNiveauChamp) {
            AjouterChamp(m_record, Noeud(cible));
        }
    }

    NoeudXML& ChampOuvert() { return m_record.enfants.last(); }
    const NoeudXML& Racine() const { return m_racine; }
    const ParcoursXML& Parcours() const { return m_parcours; }

private:
    NoeudXML Noeud(QByteArrayView nom)
    {
        const auto& n = m_noms(nom);
        NoeudXML r;
        r.nom = n.first;
        r.cle = n.second;
        return r;
    }

    const ParcoursXML& m_parcours;
    Noms m_noms;
    NoeudXML m_racine;
    NoeudXML m_record;       // the record being read, when its section is wanted
    bool m_voulue = false;   // the children of the current section are wanted
};

} // namespace LectureXML
