// The first stage of reading an exchange file: its encoding, told from its first
// bytes and its XML declaration, and a file in any encoding but UTF-8 turned into
// UTF-8 as it is read. The byte scan and the readers then see UTF-8 only, where
// every ASCII character is its own byte and no other byte looks like one, so that
// the bounds hold in every encoding the import reads.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

// How a file is read: as UTF-8 from its own bytes (`decodeur` empty), or through
// the toolkit's decoder of that name; and the encoding names its XML declaration
// may carry (compared without regard to letter case), since the parser, given
// UTF-8, does not look at them. UTF-16 is read as XML reads it, a sequence it
// does not allow refused; an encoding the declaration names is read as the
// toolkit reads it, a byte it does not map read as U+FFFD.
struct CodageXML {
    QByteArray decodeur;
    QStringList declarables;
    bool exact = false;
    bool Utf8() const { return decodeur.isEmpty(); }
};

// The encoding of the file `source` holds from where it stands, told from its
// first bytes as an XML processor tells it: a byte order mark, a zero byte among
// the first two (UTF-16 without a mark), else the encoding its XML declaration
// names, UTF-8 without one. Reads nothing from `source` (it peeks). Throws
// std::runtime_error for an encoding the toolkit does not decode, or one that
// does not read the declaration as the ASCII it is written in.
CodageXML CodageDuFichier(QIODevice& source);

// The UTF-8 of what `source` holds in encoding `codage`, decoded a block at a
// time as it is read: nothing but a block and what it decodes to is held. In an
// exact encoding, a sequence it does not allow and a character cut by the end of
// the file are a read error.
class SourceUtf8 : public QIODevice {
public:
    SourceUtf8(QIODevice& source, const CodageXML& codage);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 taille) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // A converter, with a look at what it keeps of a character not yet whole
    // (a byte of UTF-16, the first half of a surrogate pair).
    template <typename Convertisseur>
    class AvecReste : public Convertisseur {
    public:
        using Convertisseur::Convertisseur;
        bool Inacheve() const { return this->state.remainingChars != 0; }
    };

    bool Remplir();
    void Echec(const QString& raison);

    QIODevice& m_source;
    const bool m_exact;
    AvecReste<QStringDecoder> m_decodeur;
    // One encoder for the whole file: a surrogate pair cut by the end of a block stays whole.
    AvecReste<QStringEncoder> m_encodeur{QStringEncoder::Utf8};
    QByteArray m_lu;        // a block of the source
    QByteArray m_utf8;      // what it decoded to, read from m_pos on
    qsizetype m_pos = 0;
    bool m_fin = false;
    bool m_erreur = false;
};
