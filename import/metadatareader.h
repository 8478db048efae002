#pragma once

#include "import/imagemetadata.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Reading one image's metadata with exiv2: everything the import needs in one parse. Nothing
// here throws, and no exiv2 type shows outside this pair of files.
//
// exiv2's XMP prefix table is global to the process; the reader resets it after every image that
// brought an XMP packet, so each image reads as it would alone. exiv2's own log output is muted.
// Safe to call from several threads at once: images that would change the table are read alone.

// The file is never read whole: of a JPEG only the segments before the picture data, of other
// files (DNG) a memory map whose pages exiv2 touches as it needs them. A JPEG whose picture data
// does not begin within its first jpegMetadataLimit bytes (a corrupt or zero-filled file) comes
// back not readable, as does anything but a regular, non-empty file that exiv2 reads. Opening
// never waits (a named pipe is refused, not opened).
ImageMetadata readImageFile(const QString &path);

// DJI writes its metadata segments into the first 100 KB; thermal cameras add raw readings of a
// few MB. Beyond this nothing is looked for.
inline constexpr qint64 jpegMetadataLimit = 8 * 1024 * 1024;

// DJI's XMP packets take a few kilobytes. A raw file (DNG) whose packet, as its TIFF structure
// declares it, is larger comes back not readable, before exiv2 would decode it.
inline constexpr qint64 xmpPacketLimit = jpegMetadataLimit;

// How a JPEG's XMP packet is read. DjiFirst takes the DJI properties from the packet with
// readDjiXmp (import/djixmp.h) and has exiv2 read the rest with the packet left out; a packet
// that readDjiXmp is unsure of goes to exiv2 whole, as with Exiv2. Both give the same values;
// Exiv2 is there to show that they do.
enum class XmpReading { DjiFirst, Exiv2 };

// The same for an image's bytes in memory.
ImageMetadata readImageBytes(const char *data, qint64 size, XmpReading xmp = XmpReading::DjiFirst);
inline ImageMetadata readImageBytes(const QByteArray &bytes, XmpReading xmp = XmpReading::DjiFirst) {
    return readImageBytes(bytes.constData(), bytes.size(), xmp);
}

// How many leading bytes of a JPEG exiv2 reads for its metadata: up to the start-of-scan (or end)
// marker, found the way exiv2 walks the segments, plus the few bytes exiv2 may read ahead. -1 when
// `data` does not start a JPEG or its segments end (or break) before that marker.
qint64 jpegMetadataLength(const char *data, qint64 size);

// Runs `work` (exiv2 calls of another part of orbisk_exiv, a writer say) while no image is read,
// and has the next image read with a fresh XMP prefix table, as if the work had never run.
void withXmpTableAlone(const std::function<void()> &work);
