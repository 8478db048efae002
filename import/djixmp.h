#pragma once

#include "import/imagemetadata.h"

#include <QtGlobal>

#include <optional>

// The DJI properties the import uses (metakey::djiProperties), read from a JPEG's XMP packet with
// QXmlStreamReader. exiv2's XMP toolkit builds the whole packet's tree and registers every
// namespace in it, which takes most of the time a card's import spends reading; these few
// values need neither.
//
// The map holds exactly what exiv2 would give for the packet read alone: the values under their
// "Xmp.drone-dji.…" keys, as texts. It is only given for packets whose reading by exiv2 leaves no
// doubt: well-formed UTF-8 RDF in the shapes real cameras and editors write (properties as
// attributes of rdf:Description or as simple child elements, arrays and structures elsewhere),
// the DJI namespace bound to "drone-dji" and no other URI to a prefix exiv2 could turn into one
// of DJI's sets. Anything else (another structure, a DTD or entity, extended XMP, a repeated
// property, a value exiv2 might change) gives nothing, and the packet is left to exiv2.
std::optional<MetadataMap> readDjiXmp(const char *packet, qint64 size);
