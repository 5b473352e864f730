// The general reader of an exchange file: expat, fed block by block through the
// byte scan, for every form of file the fast reader leaves to it.
#pragma once

#include "exchange/lecturexml.h"

// One pass over `source` by the general reader alone, as ParcourirXML describes
// it: the bounds checked, the calls of `parcours` made as it reads. Throws
// std::runtime_error when the source cannot be read, is beyond the bounds or is
// not well-formed XML.
NoeudXML ParcourirXMLGeneral(QIODevice& source, const ParcoursXML& parcours);

// A whole document held in memory, for small files and for checking the stream:
// ParcourirXMLGeneral over the bytes with every section kept.
NoeudXML LireDocumentXMLGeneral(const QByteArray& octets);
