// The first stage of reading an exchange file: its encoding, told from its first
// bytes and its XML declaration, and a file in any encoding but UTF-8 turned into
// UTF-8 as it is read. The byte scan and the readers then see UTF-8 only, where
// every ASCII character is its own byte and no other byte looks like one, so that
// the bounds hold in every encoding the import reads.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>

// How a file is read: as UTF-8 from its own bytes (`decodeur` empty), or through
// the toolkit's decoder of that name; and the encoding names its XML declaration
// may carry (compared without regard to letter case), since the parser, given
// UTF-8, does not look at them. In XML an encoding error is fatal: whatever the
// encoding, a byte sequence it does not allow is a read error, not a character
// replaced. (A byte an encoding maps to a character, as windows-1252 maps the
// five it leaves undefined to U+0081 and the like, is a character.)
struct CodageXML {
    QByteArray decodeur;
    QStringList declarables;
    bool Utf8() const { return decodeur.isEmpty(); }
};

// The encoding of the file `source` holds from where it stands, told from its
// first bytes as an XML processor tells it: a byte order mark, a zero byte among
// the first two (UTF-16 without a mark), else the encoding its XML declaration
// names, UTF-8 without one. Reads nothing from `source` (it peeks). Throws
// std::runtime_error for UTF-32 (told by its mark or its first character), an
// encoding the toolkit does not decode, or one that does not read the
// declaration as the ASCII it is written in.
CodageXML CodageDuFichier(QIODevice& source);

// The UTF-8 of what `source` holds in encoding `codage`, decoded a block at a
// time as it is read: nothing but a block and what it decodes to is held. A
// sequence the encoding does not allow, half of a surrogate pair alone (wherever
// the blocks end), a character cut by the end of the file and U+0000, which XML
// never allows and which would make the parser take its UTF-8 for UTF-16, are a
// read error: nothing of the block that holds one is handed on.
class SourceUtf8 : public QIODevice {
public:
    SourceUtf8(QIODevice& source, const CodageXML& codage);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 taille) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // A decoder, with a look at what it keeps of a character not yet whole
    // (a byte of UTF-16, the first bytes of a UTF-8 sequence).
    class AvecReste : public QStringDecoder {
    public:
        using QStringDecoder::QStringDecoder;
        bool Inacheve() const { return state.remainingChars != 0; }
    };

    bool Remplir();
    bool FinDuTexte();
    // Ends the reading on a read error; false, as Remplir then returns.
    bool Echec(const QString& raison);

    QIODevice& m_source;
    AvecReste m_decodeur;
    // The toolkit's own decoders keep a character cut by a block's end where it
    // can be seen; the others keep it out of sight, and are asked at the end.
    const bool m_resteVisible;
    QByteArray m_lu;        // a block of the source
    QByteArray m_utf8;      // what it decoded to, read from m_pos on
    qsizetype m_pos = 0;
    char16_t m_haut = 0;    // the first half of a surrogate pair that ended the last block
    bool m_fin = false;
    bool m_erreur = false;
};
