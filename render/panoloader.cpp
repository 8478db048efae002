#include "render/panoloader.h"

#include "base/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSize>

#include <cstring>
#include <optional>

namespace {

PanoLoadResult refuse(PanoLoadResult::Status status, const QString &text) {
    PanoLoadResult r;
    r.status = status;
    r.title = QCoreApplication::translate("PanoLoader", "Warning");
    r.text = text;
    return r;
}

// The width test comes first: a too-wide picture gets the size warning whatever its ratio.
// With the ratio, the width limit bounds the height as well.
std::optional<PanoLoadResult> checkSize(const QSize &size, int fitWidth = 0) {
    if (size.width() > kMaxPanoWidth && fitWidth <= 0)
        return refuse(PanoLoadResult::Status::TooBig,
                      QCoreApplication::translate("PanoLoader",
                                                  "Picture is to big! <p> maximum size is 7500x3750 </p>"));
    if (size.width() != 2 * size.height())
        return refuse(PanoLoadResult::Status::NotTwoToOne,
                      QCoreApplication::translate(
                          "PanoLoader", "Picture ratio is not 2:1 <p> this is not a panorama </p>"));
    return std::nullopt;
}

PanoLoadResult unreadable() {
    return refuse(PanoLoadResult::Status::Unreadable,
                  QCoreApplication::translate(
                      "PanoLoader", "Picture could not be read <p> the background is unchanged </p>"));
}

// The raster formats a background may have, told by the file's first bytes; the name's extension
// plays no part. Anything else (SVG above all: it can take minutes to render and reads other
// files it names) gets an empty answer.
QByteArray rasterFormat(const QByteArray &head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    return QByteArray();
}

// Reads a device byte by byte through a buffer of its own.
class ByteStream {
  public:
    explicit ByteStream(QIODevice &device) : m_device(device) {}

    // The next byte, or -1 at the end of the data.
    int next() {
        if (m_pos == m_buffer.size() && !refill())
            return -1;
        return uchar(m_buffer.at(m_pos++));
    }

    // Moves on to the next byte of the given value and returns it, or -1 at the end of the data.
    int find(uchar value) {
        for (;;) {
            if (m_pos == m_buffer.size() && !refill())
                return -1;
            const char *start = m_buffer.constData() + m_pos;
            const void *hit = std::memchr(start, value, size_t(m_buffer.size() - m_pos));
            if (hit) {
                m_pos += int(static_cast<const char *>(hit) - start) + 1;
                return value;
            }
            m_pos = m_buffer.size();
        }
    }

    bool skip(qint64 count) {
        while (count > 0) {
            if (m_pos == m_buffer.size() && !refill())
                return false;
            const qint64 step = qMin<qint64>(count, m_buffer.size() - m_pos);
            m_pos += int(step);
            count -= step;
        }
        return true;
    }

  private:
    bool refill() {
        m_buffer = m_device.read(64 * 1024);
        m_pos = 0;
        return !m_buffer.isEmpty();
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    int m_pos = 0;
};

// Whether the JPEG's markers run on to its end-of-image marker. Qt's decoder fills a cut-off
// JPEG with grey and reports success, so completeness is read from the file's structure: after
// each start-of-scan header comes entropy-coded data in which a 0xFF byte is always followed by
// a stuffed 0x00 or a restart marker, so the first other marker ends the scan. A progressive
// JPEG has many scans; only the end-of-image marker says that all of them are there.
bool jpegIsComplete(QIODevice &device) {
    ByteStream in(device);
    if (in.next() != 0xFF || in.next() != 0xD8)
        return false;
    bool inScan = false;
    for (;;) {
        // Find the next marker: bytes outside a marker are skipped, as the decoder does.
        if (in.find(0xFF) < 0)
            return false;
        int marker = in.next();
        while (marker == 0xFF) // fill bytes before a marker
            marker = in.next();
        if (marker < 0)
            return false;
        if (inScan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)))
            continue; // a stuffed byte or a restart marker: still in the scan's data
        inScan = false;
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        const int high = in.next();
        const int low = in.next();
        if (low < 0)
            return false;
        const int length = high << 8 | low;
        if (length < 2 || !in.skip(length - 2))
            return false;
        inScan = marker == 0xDA;
    }
}

quint32 littleEndian(const QByteArray &bytes, int at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes.at(at + i));
    return value;
}

// Whether the file holds all the pixel data its BMP header promises. Qt's decoder leaves the
// missing rows of a cut-off BMP empty and reports success.
bool bmpIsComplete(const QByteArray &header, qint64 fileSize) {
    if (header.size() < 26)
        return false;
    const qint64 dataStart = littleEndian(header, 10, 4);
    const quint32 infoSize = littleEndian(header, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 imageBytes = 0;
    if (infoSize == 12) { // the old OS/2 header
        width = littleEndian(header, 18, 2);
        height = littleEndian(header, 20, 2);
        bitsPerPixel = littleEndian(header, 24, 2);
    } else {
        if (header.size() < 38)
            return false;
        width = qint32(littleEndian(header, 18, 4));
        height = qint32(littleEndian(header, 22, 4));
        bitsPerPixel = littleEndian(header, 28, 2);
        compression = littleEndian(header, 30, 4);
        imageBytes = littleEndian(header, 34, 4);
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    // Compressed rows have no fixed size; the header must then say how many bytes they take.
    const qint64 needed = uncompressed ? (width * bitsPerPixel + 31) / 32 * 4 * qAbs(height) : imageBytes;
    return needed > 0 && dataStart + needed <= fileSize;
}

// Whether the whole picture is in the file, for the formats whose decoder takes a cut-off file
// without complaint; the other decoders fail on one themselves.
bool isComplete(const QByteArray &format, QFile &file) {
    if (!file.seek(0))
        return false;
    if (format == "jpeg")
        return jpegIsComplete(file);
    if (format == "bmp")
        return bmpIsComplete(file.peek(64), file.size());
    return true;
}

} // namespace

PanoLoadResult loadPano(const QString &path) {
    return loadPano(path, 0);
}

PanoLoadResult loadPano(const QString &path, int fitWidth) {
    fitWidth -= fitWidth % 2; // a sphere stays 2:1
    QFile file;
    if (!openRegularFile(path, file))
        return unreadable();
    const QByteArray format = rasterFormat(file.peek(16));
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        return unreadable();

    // The size comes from the header before anything is decoded, so an oversized picture is
    // refused without allocating its pixels.
    QSize headerSize;
    {
        QImageReader header(&file, format);
        header.setAutoDetectImageFormat(false);
        headerSize = header.size();
    }
    if (headerSize.isValid()) {
        if (auto refused = checkSize(headerSize, fitWidth))
            return *refused;
    } else {
        fitWidth = 0; // without the size read first, the limit holds as it does without fitting
    }
    if (!isComplete(format, file) || !file.seek(0))
        return unreadable();

    // Only the decoder of the format found above may read the file, never one chosen by guess.
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    if (fitWidth > 0 && headerSize.width() > fitWidth)
        reader.setScaledSize(QSize(fitWidth, fitWidth / 2));
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.width() == 0 || image.height() == 0)
        return unreadable();
    // A format whose header does not tell the size is checked after decoding.
    if (auto refused = checkSize(image.size(), fitWidth))
        return *refused;

    PanoLoadResult r;
    r.status = PanoLoadResult::Status::Accepted;
    r.image = image;
    return r;
}
