/*
 * Assembles image files in memory from the metadata a test asks for. An Exif value becomes lists
 * of TIFF entries, which tiff() lays out through writeIfd and links by patching offsets; XmpSet
 * values become the text of a packet. The JPEG functions wrap both in segments in front of
 * compressed picture data, while dng() puts the packet into the TIFF itself. The dji functions
 * fill in typical values and go through the same path, and two helpers write and read back files
 * on disk.
 */
#include "importimages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>

#include <algorithm>

namespace testimages {

namespace {

// The values are the TIFF type codes written to the file. One item takes 1 byte as Byte or Ascii,
// 2 as Short, 4 as Long and 8 as a rational.
enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, RationalType = 5 };

// count is in items of the type, not in bytes: three rationals have count 3 and 24 bytes of data.
struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray data; // little-endian value bytes
};

void put16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// Overwrites four bytes that must already exist; used for offsets that are known only after later
// parts have been laid out.
void patch32(QByteArray &b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// The count includes the terminating NUL, so "N" is stored as two bytes.
Entry ascii(quint16 tag, const QByteArray &text) {
    QByteArray data = text;
    data.append('\0');
    return {tag, Ascii, quint32(data.size()), data};
}

Entry shortValue(quint16 tag, quint16 v) {
    QByteArray data;
    put16(data, v);
    return {tag, Short, 1, data};
}

Entry longValue(quint16 tag, quint32 v) {
    QByteArray data;
    put32(data, v);
    return {tag, Long, 1, data};
}

Entry rationals(quint16 tag, const QVector<Rational> &values) {
    QByteArray data;
    for (const Rational &r : values) {
        put32(data, r.numerator);
        put32(data, r.denominator);
    }
    return {tag, RationalType, quint32(values.size()), data};
}

// Appends an IFD with its out-of-line values; returns where each entry's value field sits.
QHash<quint16, int> writeIfd(QByteArray &out, QVector<Entry> entries) {
    // TIFF wants the tags of an IFD in ascending order, whereas tiff() appends them as convenient.
    // The list is a copy, so the caller's order stays.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    const int start = out.size();
    // Two bytes of entry count, 12 per entry and four for the next IFD's offset come before the
    // values. With start 8 and two entries the values begin at 8 + 2 + 24 + 4 = 38. Offsets count
    // from the beginning of out, which therefore has to be the TIFF header.
    const int dataStart = start + 2 + 12 * entries.size() + 4;
    QByteArray table;
    QByteArray data;
    QHash<quint16, int> valueAt;
    put16(table, quint16(entries.size()));
    for (const Entry &e : entries) {
        put16(table, e.tag);
        put16(table, e.type);
        put32(table, e.count);
        // Tag, type and count are already in the table, so for the first entry this is start + 10.
        valueAt.insert(e.tag, start + table.size());
        // Up to four bytes sit in the value field itself, left-aligned and zero-filled; anything
        // longer goes behind the table and the field holds its offset.
        if (e.data.size() <= 4) {
            table += e.data;
            table += QByteArray(4 - e.data.size(), '\0');
        } else {
            put32(table, quint32(dataStart + data.size()));
            data += e.data;
            // Keeps the next value, and an IFD that follows, on an even offset as TIFF requires.
            // The padding is not part of the entry's count.
            if (data.size() % 2)
                data.append('\0');
        }
    }
    // A next-IFD offset of zero ends the chain; the EXIF and GPS IFDs are reached through tags
    // instead.
    put32(table, 0);
    out += table;
    out += data;
    return valueAt;
}

// The length is big-endian, unlike the TIFF data inside, and counts its own two bytes but not the
// marker: a 10-byte payload gives 00 0c. The payload may have at most 65533 bytes, the limit of
// the 16-bit field.
QByteArray segment(quint8 marker, const QByteArray &payload) {
    QByteArray s;
    s.append(char(0xff));
    s.append(char(marker));
    const int length = payload.size() + 2;
    s.append(char(length >> 8));
    s.append(char(length & 0xff));
    return s + payload;
}

// The compressed picture of a small JPEG, made once by Qt.
const QByteArray &jpegBody() {
    static const QByteArray body = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(0xff808080);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        // The callers write their own SOI so that the metadata segments can come right after it.
        return bytes.mid(2); // without SOI
    }();
    return body;
}

// Has to test the same conditions as tiff(); a new Exif field missing here would not bring about
// an EXIF segment when it is the only one set. A text that is empty but not null counts as set and
// is written as a lone NUL.
bool hasExif(const Exif &e) {
    return !e.model.isNull() || !e.dateTime.isNull() || e.focal35 >= 0 || e.focalLength.denominator != 0 ||
           e.pixelWidth >= 0 || e.pixelHeight >= 0 || !e.latitudeRef.isNull() || !e.latitude.isEmpty() ||
           !e.longitudeRef.isNull() || !e.longitude.isEmpty() || !e.latitudeAscii.isNull();
}

} // namespace

// The denominator lets seconds carry a fraction: 3456 over 100 is 34.56 seconds.
QVector<Rational> dms(quint32 degrees, quint32 minutes, quint32 seconds, quint32 secondsDenominator) {
    return {{degrees, 1}, {minutes, 1}, {seconds, secondsDenominator}};
}

XmpSet djiSet(const QString &gimbalYaw, const QString &gimbalPitch, const QString &flightYaw,
              const QString &flightPitch, const QString &relativeAltitude) {
    XmpSet set;
    set.properties = {{QStringLiteral("GimbalYawDegree"), gimbalYaw},
                      {QStringLiteral("GimbalPitchDegree"), gimbalPitch},
                      {QStringLiteral("FlightYawDegree"), flightYaw},
                      {QStringLiteral("FlightPitchDegree"), flightPitch},
                      {QStringLiteral("RelativeAltitude"), relativeAltitude}};
    return set;
}

QString djiAngle(double degrees) {
    // A negative number brings its own minus sign, so only the plus has to be added.
    return QString::number(degrees, 'f', 2).prepend(degrees >= 0 ? QStringLiteral("+") : QString());
}

// None of these names occurs in djiSet, so the two lists can be joined without a duplicate
// attribute. The position is the one djiJpeg writes to EXIF: 47 + 22/60 + 34.56/3600 = 47.376267.
QVector<QPair<QString, QString>> djiFlightProperties() {
    return {{QStringLiteral("Version"), QStringLiteral("7.0")},
            {QStringLiteral("GpsStatus"), QStringLiteral("RTK")},
            {QStringLiteral("AltitudeType"), QStringLiteral("RtkAlt")},
            {QStringLiteral("GpsLatitude"), QStringLiteral("+47.376266666")},
            {QStringLiteral("GpsLongitude"), QStringLiteral("+8.541700000")},
            {QStringLiteral("AbsoluteAltitude"), QStringLiteral("+452.613")},
            {QStringLiteral("GimbalRollDegree"), QStringLiteral("+0.00")},
            {QStringLiteral("FlightRollDegree"), QStringLiteral("-0.40")},
            {QStringLiteral("FlightXSpeed"), QStringLiteral("+0.00")},
            {QStringLiteral("FlightYSpeed"), QStringLiteral("+0.00")},
            {QStringLiteral("FlightZSpeed"), QStringLiteral("+0.00")},
            {QStringLiteral("CamReverse"), QStringLiteral("0")},
            {QStringLiteral("GimbalReverse"), QStringLiteral("0")},
            {QStringLiteral("SelfData"), QStringLiteral("Undefined")},
            {QStringLiteral("RtkFlag"), QStringLiteral("50")},
            {QStringLiteral("RtkStdLon"), QStringLiteral("0.01")},
            {QStringLiteral("RtkStdLat"), QStringLiteral("0.01")},
            {QStringLiteral("RtkStdHgt"), QStringLiteral("0.02")},
            {QStringLiteral("DewarpFlag"), QStringLiteral("0")},
            {QStringLiteral("PhotoDiff"), QString()}};
}

XmpSet tiffSet(const QString &model) {
    XmpSet set;
    set.prefix = QStringLiteral("tiff");
    set.uri = QStringLiteral("http://ns.adobe.com/tiff/1.0/");
    set.properties = {{QStringLiteral("Make"), QStringLiteral("DJI")}, {QStringLiteral("Model"), model}};
    return set;
}

QByteArray xmpPacket(const QVector<XmpSet> &sets) {
    // U+FEFF in the begin attribute turns into the bytes ef bb bf in UTF-8, which tells a reader
    // the packet's encoding.
    QString xml = QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF) +
                  QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                                 " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    for (const XmpSet &set : sets) {
        xml += QStringLiteral("  <rdf:Description rdf:about=\"DJI Meta Data\" xmlns:") + set.prefix +
               QStringLiteral("=\"") + set.uri + QStringLiteral("\"");
        // Only the values are escaped, so quotes or angle brackets in them cannot end the
        // attribute; prefix, URI and property names go in as given.
        for (const auto &p : set.properties)
            xml += QStringLiteral("\n    ") + set.prefix + QLatin1Char(':') + p.first +
                   QStringLiteral("=\"") + p.second.toHtmlEscaped() + QLatin1Char('"');
        xml += QStringLiteral("/>\n");
    }
    xml += QStringLiteral(" </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xml.toUtf8();
}

// Entries are gathered first because an IFD's size must be known before anything can be placed
// behind it. The GPS entries need their own list, as GPS tag numbers are meaningful only inside
// the GPS IFD. The packet is used only when dng is set.
QByteArray tiff(const Exif &exif, bool dng, const QByteArray &packet) {
    QVector<Entry> ifd0;
    QVector<Entry> exifIfd;
    QVector<Entry> gpsIfd;
    if (!exif.model.isNull())
        ifd0.append(ascii(0x0110, exif.model));
    if (!exif.dateTime.isNull())
        ifd0.append(ascii(0x0132, exif.dateTime));
    if (exif.focal35 >= 0)
        exifIfd.append(shortValue(0xa405, quint16(exif.focal35)));
    if (exif.focalLength.denominator != 0)
        exifIfd.append(rationals(0x920a, {exif.focalLength}));
    if (exif.pixelWidth >= 0)
        exifIfd.append(longValue(0xa002, quint32(exif.pixelWidth)));
    if (exif.pixelHeight >= 0)
        exifIfd.append(longValue(0xa003, quint32(exif.pixelHeight)));
    if (!exif.latitudeRef.isNull())
        gpsIfd.append(ascii(0x0001, exif.latitudeRef));
    if (!exif.latitude.isEmpty())
        gpsIfd.append(rationals(0x0002, exif.latitude));
    // The same tag as the rational latitude but with type Ascii, for a reader that has to cope
    // with the unexpected type.
    if (!exif.latitudeAscii.isNull())
        gpsIfd.append(ascii(0x0002, exif.latitudeAscii));
    if (!exif.longitudeRef.isNull())
        gpsIfd.append(ascii(0x0003, exif.longitudeRef));
    if (!exif.longitude.isEmpty())
        gpsIfd.append(rationals(0x0004, exif.longitude));
    // Added only beside other GPS entries, so it never creates a GPS IFD by itself; the sort in
    // writeIfd moves tag 0 to the front.
    if (!gpsIfd.isEmpty())
        gpsIfd.append({0x0000, Byte, 4, QByteArray("\x02\x03\x00\x00", 4)}); // GPSVersionID
    // The zeros hold the place of the sub-IFD offsets. A single Long lies in the value field
    // itself, so patching that field sets the value.
    if (!exifIfd.isEmpty())
        ifd0.append(longValue(0x8769, 0));
    if (!gpsIfd.isEmpty())
        ifd0.append(longValue(0x8825, 0));
    if (dng) {
        ifd0.append(longValue(0x00fe, 0));                                 // NewSubfileType: main image
        ifd0.append(shortValue(0x0100, 2));                                // width
        ifd0.append(shortValue(0x0101, 2));                                // height
        ifd0.append(shortValue(0x0102, 8));                                // bits per sample
        ifd0.append(shortValue(0x0103, 1));                                // no compression
        ifd0.append(shortValue(0x0106, 1));                                // black is zero
        ifd0.append(longValue(0x0111, 0));                                 // strip offset, set below
        ifd0.append(shortValue(0x0115, 1));                                // samples per pixel
        ifd0.append(shortValue(0x0116, 2));                                // rows per strip
        ifd0.append(longValue(0x0117, 4));                                 // strip byte count
        ifd0.append({0xc612, Byte, 4, QByteArray("\x01\x04\x00\x00", 4)}); // DNGVersion 1.4
        if (!packet.isEmpty())
            ifd0.append({0x02bc, Byte, quint32(packet.size()), packet});
    }

    // The explicit length keeps the NUL byte. The header is this mark plus a four-byte offset, so
    // the first IFD begins at 8.
    QByteArray out("II*\0", 4);
    put32(out, 8);
    const QHash<quint16, int> at0 = writeIfd(out, ifd0);
    if (!exifIfd.isEmpty()) {
        // The size of out is where the next IFD will start, so the patch has to come before
        // writeIfd makes out grow.
        patch32(out, at0.value(0x8769), quint32(out.size()));
        writeIfd(out, exifIfd);
    }
    if (!gpsIfd.isEmpty()) {
        patch32(out, at0.value(0x8825), quint32(out.size()));
        writeIfd(out, gpsIfd);
    }
    if (dng) {
        // The strip comes last: 2 x 2 pixels of one byte each, matching the strip byte count of 4.
        patch32(out, at0.value(0x0111), quint32(out.size()));
        out += QByteArray("\x10\x20\x30\x40", 4);
    }
    return out;
}

// Both kinds of metadata use marker e1, and readers tell them apart by the identifier at the start
// of the payload. The offsets in the TIFF data count from its own header, so the prefix does not
// disturb them.
QByteArray jpeg(const Exif &exif, const QByteArray &packet) {
    QByteArray out("\xff\xd8", 2);
    if (hasExif(exif))
        out += segment(0xe1, QByteArray("Exif\0\0", 6) + tiff(exif));
    // The 29 bytes are the 28 characters of the identifier and its terminating NUL, which belongs
    // to it.
    if (!packet.isEmpty())
        out += segment(0xe1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet);
    return out + jpegBody();
}

QByteArray jpegAround(const QByteArray &picture, const Exif &exif, const QByteArray &packet) {
    QByteArray out("\xff\xd8", 2);
    if (hasExif(exif))
        out += segment(0xe1, QByteArray("Exif\0\0", 6) + tiff(exif));
    if (!packet.isEmpty())
        out += segment(0xe1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet);
    // Drops the picture's own SOI, since one is already written; the picture must therefore begin
    // with those two bytes.
    return out + picture.mid(2);
}

QByteArray dng(const Exif &exif, const QByteArray &packet) {
    return tiff(exif, true, packet);
}

QByteArray djiJpeg(const QByteArray &model, const QByteArray &dateTime, double gimbalYaw, double gimbalPitch,
                   double flightYaw, double flightPitch) {
    Exif e;
    e.model = model;
    e.dateTime = dateTime;
    e.focal35 = 24;
    e.latitudeRef = "N";
    e.latitude = dms(47, 22, 3456, 100);
    e.longitudeRef = "E";
    e.longitude = dms(8, 32, 3012, 100);
    return jpeg(e, xmpPacket({djiSet(djiAngle(gimbalYaw), djiAngle(gimbalPitch), djiAngle(flightYaw),
                                     djiAngle(flightPitch), QStringLiteral("+52.300"))}));
}

// The gimbal yaw is passed for the flight yaw too, and the flight pitch is always +0.00. A
// negative focal35 passes through to tiff(), which then leaves the entry out.
QByteArray djiPicture(const QByteArray &picture, const QByteArray &model, const QByteArray &dateTime,
                      double gimbalYaw, double gimbalPitch, int focal35) {
    Exif e;
    e.focal35 = focal35;
    e.model = model;
    e.dateTime = dateTime;
    e.latitudeRef = "N";
    e.latitude = dms(47, 22, 3456, 100);
    e.longitudeRef = "E";
    e.longitude = dms(8, 32, 3012, 100);
    return jpegAround(picture, e,
                      xmpPacket({djiSet(djiAngle(gimbalYaw), djiAngle(gimbalPitch), djiAngle(gimbalYaw),
                                        djiAngle(0), QStringLiteral("+52.300"))}));
}

// Replaces an existing file; a failed open or a short write gives false.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Subfolders and hidden files are not listed, and a file that cannot be opened is left out. The
// map is sorted by name, so two snapshots of a folder can be compared directly.
QMap<QString, QByteArray> filesOf(const QString &folder) {
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

} // namespace testimages
