// One file's bytes -> readImageFile, the way the folder import reads the card: the JPEG segment
// walk over pieces of the file, the limit on how far it looks, and the map of other files. The
// last input byte chooses how far the file is padded with zeros (sparse, so sizes past the read
// pieces and past the limit cost nothing on disk). Besides crashes, sanitizer reports and hangs
// it stops on:
// - a file reading differently from the same bytes in memory;
// - a JPEG whose picture data starts within the bytes reading differently once zeros follow;
// - an unreadable file without a reason.
// A walk that looks at the same bytes again and again shows as a slow input (-timeout).

#include "import/metadatareader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_imagefile: %s\n", what);
        std::abort();
    }
}

bool same(const ImageMetadata &a, const ImageMetadata &b) {
    return a.readable == b.readable && a.exif == b.exif && a.xmp == b.xmp;
}

constexpr qint64 piece = 16 * 1024; // the reader's first read

// Sizes the padding takes the file to: around the first pieces, around the limit, far beyond.
const qint64 paddedSizes[] = {0,
                              piece - 1,
                              piece,
                              piece + 1,
                              2 * piece + 3,
                              5 * piece,
                              jpegMetadataLimit - 1,
                              jpegMetadataLimit,
                              jpegMetadataLimit + 1,
                              jpegMetadataLimit + 70,
                              3 * jpegMetadataLimit,
                              qint64(1) << 40};

// What readImageBytes gets for a JPEG: its bytes up to the picture data.
bool jpegEndsWithin(const char *data, qint64 size) {
    return jpegMetadataLength(data, size) > 0;
}

const QString &filePath() {
    static QTemporaryDir *dir = [] {
        // Memory-backed when the system has it: the fuzzer writes a file per input.
        const QString shm = QStringLiteral("/dev/shm");
        auto *d = QDir(shm).exists() ? new QTemporaryDir(shm + QStringLiteral("/fuzz_imagefile-XXXXXX"))
                                     : new QTemporaryDir();
        check(d->isValid(), "no temporary folder");
        return d;
    }();
    static const QString path = dir->filePath(QStringLiteral("DJI_0001.JPG"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    if (size < 1)
        return 0;
    // The last byte, so that the seeds of the other target (images, starting with their
    // signatures) serve here as they are.
    const qint64 wantedSize = paddedSizes[bytes[size - 1] % (sizeof paddedSizes / sizeof paddedSizes[0])];
    const char *data = reinterpret_cast<const char *>(bytes);
    const qint64 n = qint64(size) - 1;

    QFile file(filePath());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
    check(file.write(data, n) == n, "cannot write the file");
    if (wantedSize > n && !file.resize(wantedSize)) {
        file.close();
        return 0; // this file system holds no such sparse file
    }
    file.close();
    const qint64 fileSize = qMax(n, wantedSize);

    const ImageMetadata fromFile = readImageFile(filePath());
    const ImageMetadata unpadded = readImageBytes(data, n);
    const bool jpeg = n >= 2 && uchar(data[0]) == 0xff && uchar(data[1]) == 0xd8;

    if (fileSize == n || fileSize <= 4 * piece) {
        // The bytes as they are on disk, in memory.
        QByteArray whole(data, int(n));
        whole.append(QByteArray(int(fileSize - n), '\0'));
        check(same(fromFile, readImageBytes(whole)), "the file reads differently from its bytes");
    }
    if (jpeg && jpegEndsWithin(data, n))
        check(same(fromFile, unpadded), "zeros after the picture data change what a JPEG reads");
    if (!fromFile.readable)
        check(!fromFile.problem.isEmpty(), "an unreadable file without a reason");
    return 0;
}
