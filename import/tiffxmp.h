#pragma once

#include <QtGlobal>

// The size of the XMP packet a TIFF-based raw file (DNG) carries in its first IFD (tag 700,
// XMLPacket): its count times the size of its type, read from the TIFF structure alone, so that
// an absurd packet can be refused before exiv2 decodes it whole. -1 when `data` is no TIFF (nor
// BigTIFF) or its first IFD holds no packet or lies beyond the data.
qint64 tiffXmpLength(const char *data, qint64 size);
