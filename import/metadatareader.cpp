#include "import/metadatareader.h"

#include "base/regularfile.h"
#include "import/djixmp.h"
#include "import/exiv2compat.h"
#include "import/jpegsegments.h"
#include "import/tiffxmp.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ExifWanted {
    int ifd;
    std::uint16_t tag;
    QString key;
};

// The EXIF entries the import uses, as IFD and tag numbers: comparing numbers while walking the
// EXIF data is much cheaper than building every entry's key text.
// The XMP toolkit's lock: exiv2 takes it around every registration of a namespace, so that
// images can be decoded on several threads at once.
std::recursive_mutex toolkitMutex;
void lockToolkit(void *, bool lock) {
    if (lock)
        toolkitMutex.lock();
    else
        toolkitMutex.unlock();
}

const std::vector<ExifWanted> &exifWanted() {
    static const std::vector<ExifWanted> wanted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); // broken files are reported as skipped instead
        Exiv2::XmpParser::initialize(lockToolkit, nullptr);
        std::vector<ExifWanted> w;
        for (const char *key : {metakey::model, metakey::dateTime, metakey::focal35, metakey::focalLength,
                                metakey::pixelX, metakey::pixelY, metakey::latitude, metakey::latitudeRef,
                                metakey::longitude, metakey::longitudeRef}) {
            const Exiv2::ExifKey k(key);
            w.push_back({exiv2compat::ifdNumber(k), k.tag(), QString::fromLatin1(key)});
        }
        return w;
    }();
    return wanted;
}

// exiv2 and its XMP toolkit keep one process-wide table of namespace prefixes, filled by every
// packet they decode: the key under which an image's DJI properties appear can depend on the
// images read before it. Resetting the table before every image would make each read as if it were
// the first, but costs a sixth of a read. So the table is reset only when the next packet could meet
// it differently: a packet with the very same namespace declarations as the one that filled a fresh
// table gets the same prefixes again. Such packets, and JPEGs without one, leave the table as it is
// and are read side by side (under a shared hold of tableMutex); every other image is read alone.
enum class XmpTable { Fresh, Known, Unknown };
XmpTable xmpTable = XmpTable::Fresh;
std::string xmpTableDeclarations; // of the packet that filled it, when Known
std::shared_mutex tableMutex;

void resetXmpTable() {
    Exiv2::XmpParser::terminate();
    Exiv2::XmpParser::initialize(lockToolkit, nullptr);
    xmpTable = XmpTable::Fresh;
}

// The namespace declarations of a packet in order, as one text. Nothing when the packet could
// declare namespaces in ways this does not see: not 8-bit text (UTF-16, UTF-32) or with a DTD.
std::optional<std::string> namespaceDeclarations(const char *packet, std::size_t size) {
    const std::string_view text(packet, size);
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        std::string_view close = ">";
        if (rest.substr(0, 4) == "<!--")
            close = "-->";
        else if (rest.substr(0, 9) == "<![CDATA[")
            close = "]]>";
        else if (rest.substr(0, 2) == "<?")
            close = "?>";
        else if (rest.substr(0, 2) == "<!")
            return std::nullopt; // DOCTYPE, ENTITY: declarations could come from elsewhere
        if (close != ">" || rest.substr(0, 2) == "</") {
            const std::size_t end = text.find(close, i + 1);
            if (end == std::string_view::npos)
                break;
            i = end + close.size();
            continue;
        }
        // A start tag: its name, then attributes up to '>' or "/>".
        ++i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
            ++i;
        for (;;) {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || text[i] == '>' || text[i] == '/')
                break;
            const std::size_t nameStart = i;
            while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
                ++i;
            const std::string_view name = text.substr(nameStart, i - nameStart);
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || text[i] != '=')
                break;
            ++i;
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
                break;
            const std::size_t valueEnd = text.find(text[i], i + 1);
            if (valueEnd == std::string_view::npos)
                return out;
            if (name == "xmlns" || name.substr(0, 6) == "xmlns:") {
                out.append(name);
                out += '\1';
                out.append(text.substr(i + 1, valueEnd - i - 1));
                out += '\2';
            }
            i = valueEnd + 1;
        }
    }
    return out;
}

// What a JPEG's first XMP packet declares, found before exiv2 decodes it.
struct PacketPreview {
    bool jpeg = false; // exiv2 keeps the packets of JPEGs only, so only theirs can be checked after
    enum Kind { NoPacket, Packet, Unknown } kind = Unknown;
    std::string declarations;
};

PacketPreview previewPacket(const char *data, qint64 size) {
    PacketPreview preview;
    JpegSegmentWalk walk;
    if (walk.walk(reinterpret_cast<const uchar *>(data), size) == JpegSegmentWalk::Broken)
        return preview; // not a JPEG: anything could be in it
    preview.jpeg = true;
    if (walk.xmpLength() < 0) {
        preview.kind = PacketPreview::NoPacket;
    } else if (walk.xmpStart() + walk.xmpLength() <= size) {
        if (std::optional<std::string> d =
                namespaceDeclarations(data + walk.xmpStart(), std::size_t(walk.xmpLength()))) {
            preview.kind = PacketPreview::Packet;
            preview.declarations = std::move(*d);
        }
    }
    return preview;
}

QString text(const std::string &s) {
    return QString::fromStdString(s);
}

void pickExif(const Exiv2::ExifData &data, MetadataMap &out) {
    const std::vector<ExifWanted> &wanted = exifWanted();
    for (const Exiv2::Exifdatum &d : data) {
        const std::uint16_t tag = d.tag();
        for (const ExifWanted &w : wanted) {
            if (w.tag == tag && w.ifd == exiv2compat::ifdNumber(d)) {
                if (!out.contains(w.key)) // a repeated entry: the first one counts
                    out.insert(w.key, text(d.toString()));
                break;
            }
        }
    }
}

// The picture's size as exiv2 found it in the file.
void pickSize(const Exiv2::Image &image, ImageMetadata &m) {
    // exiv2 0.27 gives int, 0.28 uint32_t.
    m.pixelWidth = int(std::clamp<long long>(image.pixelWidth(), 0, INT_MAX));
    m.pixelHeight = int(std::clamp<long long>(image.pixelHeight(), 0, INT_MAX));
}

// Walks the XMP data and picks the DJI properties by group and tag name. Looking them up by key
// would throw while no packet has registered the "drone-dji" prefix.
void pickXmp(const Exiv2::XmpData &data, MetadataMap &out) {
    for (const Exiv2::Xmpdatum &d : data) {
        const std::string group = d.groupName();
        const char *set = nullptr;
        if (group == metakey::djiSet)
            set = metakey::djiSet;
        else if (group == metakey::djiSecondSet)
            set = metakey::djiSecondSet;
        else
            continue;
        const std::string tag = d.tagName();
        for (const char *property : metakey::djiProperties) {
            if (tag == property) {
                const QString key = metakey::djiKey(set, property);
                if (!out.contains(key))
                    out.insert(key, text(d.toString()));
                break;
            }
        }
    }
}

// A margin after the stopping marker, in case an exiv2 reads a little ahead.
constexpr qint64 jpegReadAhead = 64;
// The first piece read of every file; it takes most JPEG metadata in one go.
constexpr qint64 chunk = 16 * 1024;

ImageMetadata notReadable(const QString &problem) {
    ImageMetadata m;
    m.problem = problem;
    return m;
}

} // namespace

qint64 jpegMetadataLength(const char *data, qint64 size) {
    JpegSegmentWalk walk;
    if (walk.walk(reinterpret_cast<const uchar *>(data), size) != JpegSegmentWalk::Found)
        return -1;
    return qMin(size, walk.end() + jpegReadAhead);
}

namespace {

// Reads the segments of a JPEG (of `size` bytes, `head` read already) up to its picture data,
// never more than jpegMetadataLimit bytes, and hands exactly those to exiv2.
ImageMetadata readJpegHead(QFile &file, qint64 size, QByteArray &head) {
    JpegSegmentWalk walk;
    for (;;) {
        const JpegSegmentWalk::Result r =
            walk.walk(reinterpret_cast<const uchar *>(head.constData()), head.size());
        qint64 wanted = 0;
        if (r == JpegSegmentWalk::Found) {
            wanted = qMin(size, walk.end() + jpegReadAhead);
        } else if (r == JpegSegmentWalk::Broken) {
            // exiv2 meets the same impossible segment length and goes no further: what lies
            // beyond it cannot change what it reads.
            wanted = qMin(size, walk.end() + jpegReadAhead);
        } else if (head.size() >= size) {
            // The file ends before its picture data; exiv2 reads what there is.
            return readImageBytes(head.constData(), head.size());
        } else if (walk.needed() > jpegMetadataLimit) {
            return notReadable(QStringLiteral("no JPEG metadata found in the first %1 MB")
                                   .arg(jpegMetadataLimit / (1024 * 1024)));
        } else {
            // Doubling the piece keeps the number of reads small for long metadata.
            wanted = qMin(qMin(size, jpegMetadataLimit), qMax(walk.needed(), 2 * qint64(head.size())));
        }
        if (wanted <= head.size())
            return readImageBytes(head.constData(), wanted);
        const QByteArray more = file.read(wanted - head.size());
        if (more.isEmpty())
            return notReadable(file.error() == QFileDevice::NoError
                                   ? QStringLiteral("file shorter than its size")
                                   : file.errorString());
        head += more;
    }
}

} // namespace

ImageMetadata readImageFile(const QString &path) {
    QFile file;
    QString problem;
    if (!openRegularFile(path, file, QIODevice::ReadOnly | QIODevice::Unbuffered, &problem))
        return notReadable(problem);
    const qint64 size = qMin<qint64>(file.size(), exiv2compat::maxSize);
    if (size <= 0)
        return notReadable(QStringLiteral("empty file"));

    // A JPEG's metadata sits in the segments before its picture data: read those only. Reading
    // is cheaper here than touching a mapped file, whose page faults cost more than the copy.
    QByteArray head = file.read(qMin(size, chunk));
    if (head.isEmpty())
        return notReadable(file.errorString());
    if (head.size() >= 2 && uchar(head[0]) == 0xff && uchar(head[1]) == 0xd8)
        return readJpegHead(file, size, head);
    if (head.size() >= size)
        return readImageBytes(head.constData(), size);

    // Anything else (DNG, TIFF): exiv2 follows offsets all over the file. A map lets it read
    // just the pages it visits.
    if (const uchar *mapped = file.map(0, size))
        return readImageBytes(reinterpret_cast<const char *>(mapped), size);
    // Some file systems cannot map files; then the bytes are read.
    file.seek(0);
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return notReadable(file.errorString());
    return readImageBytes(bytes);
}

namespace {

// The image's values when reading it leaves the XMP table as it is; nothing when the image must be
// read alone after all (exiv2 decoded another packet than the one looked at, or failed).
std::optional<ImageMetadata> readBesideOthers(const char *data, qint64 size, const PacketPreview &preview) {
    try {
        exiv2compat::ImagePtr image =
            exiv2compat::openMemory(reinterpret_cast<const unsigned char *>(data), size);
        if (!image)
            return std::nullopt;
        image->readMetadata();
        image->writeXmpFromPacket(true);
        const std::string &packet = image->xmpPacket();
        if (preview.kind == PacketPreview::NoPacket) {
            if (!packet.empty())
                return std::nullopt;
        } else if (packet.empty() || image->xmpData().empty() ||
                   namespaceDeclarations(packet.data(), packet.size()) != xmpTableDeclarations) {
            return std::nullopt;
        }
        ImageMetadata m;
        pickExif(image->exifData(), m.exif);
        pickXmp(image->xmpData(), m.xmp);
        pickSize(*image, m);
        m.readable = true;
        return m;
    } catch (...) {
        return std::nullopt;
    }
}

// The image's values with its DJI properties read by readDjiXmp and the rest by exiv2 from a copy
// whose XMP segment holds no packet: exiv2 meets the segment where it was, finds it empty and
// decodes nothing, so the XMP table stays as it is (tableMutex held shared). Nothing when the
// packet is one for exiv2 after all, or exiv2 fails on the copy (the whole image then says why).
std::optional<ImageMetadata> readWithDjiXmp(const char *data, qint64 size) {
    JpegSegmentWalk walk;
    if (walk.walk(reinterpret_cast<const uchar *>(data), size) != JpegSegmentWalk::Found)
        return std::nullopt;
    const qint64 start = walk.xmpStart();
    const qint64 length = walk.xmpLength();
    if (length < 0 || start + length > size)
        return std::nullopt;
    std::optional<MetadataMap> dji = readDjiXmp(data + start, length);
    if (!dji)
        return std::nullopt;

    QByteArray copy;
    copy.reserve(int(size - length));
    copy.append(data, int(start));
    copy.append(data + start + length, int(size - start - length));
    // The segment's length field, before its 29-byte signature, now counts itself and the
    // signature only.
    constexpr int signature = 29;
    const int lengthAt = int(start) - signature - 2;
    copy[lengthAt] = char(0);
    copy[lengthAt + 1] = char(2 + signature);
    try {
        exiv2compat::ImagePtr image =
            exiv2compat::openMemory(reinterpret_cast<const unsigned char *>(copy.constData()), copy.size());
        if (!image)
            return std::nullopt;
        image->readMetadata();
        image->writeXmpFromPacket(true);
        if (!image->xmpPacket().empty() || !image->xmpData().empty())
            return std::nullopt; // exiv2 found a packet that the walk did not
        ImageMetadata m;
        pickExif(image->exifData(), m.exif);
        m.xmp = std::move(*dji);
        pickSize(*image, m);
        m.readable = true;
        return m;
    } catch (...) {
        return std::nullopt;
    }
}

// Reads the image with the table to itself (tableMutex held exclusively).
ImageMetadata readAlone(const char *data, qint64 size) {
    const PacketPreview preview = previewPacket(data, size);
    const bool sameTable = xmpTable == XmpTable::Fresh || preview.kind == PacketPreview::NoPacket ||
                           (preview.kind == PacketPreview::Packet && xmpTable == XmpTable::Known &&
                            preview.declarations == xmpTableDeclarations);
    if (!sameTable)
        resetXmpTable();
    const XmpTable before = xmpTable;
    const bool fresh = before == XmpTable::Fresh;

    ImageMetadata m;
    bool readAgain = false;
    try {
        exiv2compat::ImagePtr image =
            exiv2compat::openMemory(reinterpret_cast<const unsigned char *>(data), size);
        if (!image)
            return notReadable(QStringLiteral("not an image"));
        xmpTable = XmpTable::Unknown; // until the packet is known
        image->readMetadata();
        // xmpPacket() would serialise the decoded data again; the packet as read is what counts.
        image->writeXmpFromPacket(true);
        const std::string &packet = image->xmpPacket();
        if (!preview.jpeg) {
            // Other formats decode their packets without keeping them: what they added is unknown.
        } else if (packet.empty()) {
            xmpTable = before; // nothing decoded
        } else if (!image->xmpData().empty()) {
            const std::optional<std::string> declared = namespaceDeclarations(packet.data(), packet.size());
            if (fresh) {
                if (declared) {
                    xmpTable = XmpTable::Known;
                    xmpTableDeclarations = *declared;
                }
            } else if (before == XmpTable::Known && declared && *declared == xmpTableDeclarations) {
                xmpTable = XmpTable::Known;
            } else {
                // exiv2 decoded another packet than the one looked at beforehand (a malformed
                // file): read it again from a fresh table, once this image is gone.
                readAgain = true;
            }
        }
        if (!readAgain) {
            // A packet that does not decode leaves the XMP data empty without an error (and the
            // table Unknown): such an image reads as one without DJI properties.
            pickExif(image->exifData(), m.exif);
            pickXmp(image->xmpData(), m.xmp);
            pickSize(*image, m);
            m.readable = true;
        }
    } catch (const exiv2compat::Error &e) {
        m = notReadable(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception &e) {
        m = notReadable(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m = notReadable(QStringLiteral("unreadable"));
    }
    if (readAgain) {
        resetXmpTable();
        return readAlone(data, size);
    }
    return m;
}

} // namespace

ImageMetadata readImageBytes(const char *data, qint64 size, XmpReading xmp) {
    if (!data || size <= 0)
        return notReadable(QStringLiteral("empty file"));
    size = qMin(size, exiv2compat::maxSize);
    // exiv2 decodes a raw file's packet whole, at about ten times its size in memory.
    if (!(size >= 2 && uchar(data[0]) == 0xff && uchar(data[1]) == 0xd8)) {
        const qint64 packet = tiffXmpLength(data, size);
        if (packet > xmpPacketLimit)
            return notReadable(
                QStringLiteral("XMP packet of %1 MB, more than the %2 MB an image's metadata may take")
                    .arg(packet / (1024 * 1024) + (packet % (1024 * 1024) != 0))
                    .arg(xmpPacketLimit / (1024 * 1024)));
    }
    exifWanted(); // sets exiv2 up before its first use

    if (xmp == XmpReading::DjiFirst && size >= 2 && uchar(data[0]) == 0xff && uchar(data[1]) == 0xd8) {
        std::shared_lock<std::shared_mutex> shared(tableMutex);
        if (std::optional<ImageMetadata> m = readWithDjiXmp(data, size))
            return std::move(*m);
    }

    const PacketPreview preview = previewPacket(data, size);
    if (preview.jpeg && preview.kind != PacketPreview::Unknown) {
        std::shared_lock<std::shared_mutex> shared(tableMutex);
        if (preview.kind == PacketPreview::NoPacket ||
            (xmpTable == XmpTable::Known && preview.declarations == xmpTableDeclarations)) {
            if (std::optional<ImageMetadata> m = readBesideOthers(data, size, preview))
                return std::move(*m);
        }
    }
    std::unique_lock<std::shared_mutex> alone(tableMutex);
    return readAlone(data, size);
}

void withXmpTableAlone(const std::function<void()> &work) {
    exifWanted(); // sets exiv2 up before its first use
    std::unique_lock<std::shared_mutex> alone(tableMutex);
    work();
    // What the work registered is no part of the table the next image is read with.
    resetXmpTable();
}
