// The general reader of an exchange file: expat, fed block by block through the
// byte scan, for every form of file the fast reader leaves to it.
#pragma once

#include "exchange/decodagexml.h"
#include "exchange/lecturexml.h"

// One pass over `source`, UTF-8 read from a file in encoding `codage` (the file's
// own bytes, or what the decode stage made of them), by the general reader alone,
// as ParcourirXML describes it: the bounds checked, the calls of `parcours` made
// as it reads. Throws std::runtime_error when the source cannot be read, is beyond
// the bounds or is not well-formed XML, or when the XML declaration names another
// encoding than `codage` allows.
NoeudXML ParcourirXMLGeneral(QIODevice& source, const ParcoursXML& parcours, const CodageXML& codage);

// A whole document held in memory, for small files and for checking the stream:
// ParcourirXML over the bytes with every section kept and `formeSimple` false.
NoeudXML LireDocumentXMLGeneral(const QByteArray& octets);
