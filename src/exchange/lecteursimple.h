// The fast reader of an exchange file: the plain form the export writes, read
// straight from its bytes.
#pragma once

#include "exchange/lecturexml.h"

// The fast reader alone: the same calls as the general reader, as it reads, while
// the source is in the plain form; false where it is not (at a block of `bloc`
// bytes that holds a byte not allowed in XML or goes beyond the bounds, which is
// not read at all; at other markup; at the source's end too soon; at a read
// error), what was handed on before staying handed on and `racine` left alone.
// It holds the block, the markup being read and the record being built.
bool ParcourirXMLSimple(QIODevice& source, const ParcoursXML& parcours, NoeudXML& racine,
                        qsizetype bloc = kBlocLectureXML);

// A whole document held in memory, for small files and for checking the stream:
// ParcourirXMLSimple with every section kept, which reads the plain form that the
// export writes straight from the characters, on its own, and gives false,
// leaving `racine` alone, on anything else (a document type, processing
// instructions, other encodings, faults), which the general reader then reads or
// refuses. It must read the same tree as LireDocumentXMLGeneral.
bool LireDocumentXMLSimple(const QByteArray& octets, NoeudXML& racine);
