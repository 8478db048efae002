#pragma once

#include "import/imagemetadata.h"

#include <QByteArray>
#include <QString>

// Reading one image's metadata with exiv2: everything the import needs in one parse. Nothing
// here throws, and no exiv2 type shows outside this pair of files.
//
// exiv2's XMP prefix table is global to the process; the reader resets it after every image that
// brought an XMP packet, so each image reads as it would alone. exiv2's own log output is muted.
// Call from one thread at a time.

// The file is opened with Qt (any Unicode path on every platform) and never read whole: of a JPEG
// only the segments before the picture data, of other files (DNG) a memory map whose pages exiv2
// touches as it needs them. Anything but a regular, non-empty file that exiv2 reads comes back not
// readable.
ImageMetadata readImageFile(const QString &path);

// The same for an image's bytes in memory.
ImageMetadata readImageBytes(const char *data, qint64 size);
inline ImageMetadata readImageBytes(const QByteArray &bytes)
{
    return readImageBytes(bytes.constData(), bytes.size());
}

// How many leading bytes of a JPEG exiv2 reads for its metadata: up to the start-of-scan (or end)
// marker, found the way exiv2 walks the segments, plus the few bytes exiv2 may read ahead. -1 when
// `data` does not start a JPEG or its segments end (or break) before that marker.
qint64 jpegMetadataLength(const char *data, qint64 size);
