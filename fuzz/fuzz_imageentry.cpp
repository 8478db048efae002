// One image's bytes -> its metadata -> its picture entry, preview point, coordinates and the XML
// of a shoot made of it. Besides crashes and sanitizer reports it stops on:
// - a JPEG read only up to its picture data giving other metadata than the whole file;
// - an image reading differently after other images than after a fresh XMP table;
// - the DJI properties read from the packet differing from exiv2's reading of it;
// - an XML text that is not well-formed, or a preview point that is not finite.

#include "importimages.h"

#include "import/cameraidentity.h"
#include "import/folderimport.h"
#include "import/imageentry.h"
#include "import/metadatareader.h"
#include "plans/xmlwriter.h"

#include <QXmlStreamReader>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_imageentry: %s\n", what);
        std::abort();
    }
}

bool same(const ImageMetadata &a, const ImageMetadata &b) {
    return a.readable == b.readable && a.exif == b.exif && a.xmp == b.xmp;
}

// Everything the import takes from an image, the reason it is unreadable included.
bool sameInAll(const ImageMetadata &a, const ImageMetadata &b) {
    return same(a, b) && a.problem == b.problem && a.pixelWidth == b.pixelWidth &&
           a.pixelHeight == b.pixelHeight;
}

// A JPEG whose DJI packet binds `prefix`.
QByteArray packetJpeg(const char *prefix, const char *encoding = "") {
    QByteArray packet =
        QByteArray("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>") + encoding +
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:" +
        prefix + "=\"http://www.dji.com/drone-dji/1.0/\" " + prefix + ":GimbalYawDegree=\"+12.00\" " +
        prefix + ":GimbalPitchDegree=\"-30.00\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    QByteArray segment("http://ns.adobe.com/xap/1.0/", 29);
    segment += packet;
    QByteArray jpeg("\xff\xd8\xff\xe1", 4);
    jpeg.append(char((segment.size() + 2) >> 8));
    jpeg.append(char((segment.size() + 2) & 0xff));
    jpeg += segment;
    jpeg += QByteArray("\xff\xda\x00\x02\xff\xd9", 6);
    return jpeg;
}

QString xmlError(const QString &xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    static const QByteArray plain = packetJpeg("drone-dji");
    static const QByteArray other = packetJpeg("drone");
    static const QByteArray otherDng = [] {
        testimages::XmpSet set = testimages::djiSet("+1.00", "-1.00", "+1.00", "+1.00", "+1.000");
        set.prefix = QStringLiteral("drone");
        return testimages::dng(testimages::Exif(), testimages::xmpPacket({set}));
    }();
    static const QByteArray noPacket("\xff\xd8\xff\xfe\x00\x04hi\xff\xda\x00\x02\xff\xd9", 14);
    static const ImageMetadata plainAlone = readImageBytes(plain);

    const char *data = reinterpret_cast<const char *>(bytes);
    const qint64 n = qint64(size);

    // The same image after different predecessors.
    readImageBytes(other);
    const ImageMetadata afterOther = readImageBytes(data, n);
    readImageBytes(otherDng);
    const ImageMetadata afterDng = readImageBytes(data, n);
    readImageBytes(plain);
    const ImageMetadata afterPlain = readImageBytes(data, n);
    const ImageMetadata again = readImageBytes(data, n);
    check(same(afterOther, afterPlain) && same(afterDng, afterPlain) && same(afterPlain, again),
          "reading depends on the images before");
    check(same(readImageBytes(plain), plainAlone), "a later image reads differently after this one");
    readImageBytes(data, n);
    readImageBytes(noPacket);
    check(same(readImageBytes(plain), plainAlone), "a later image reads differently after this one");

    // The DJI properties read from the packet directly, or by exiv2 when that reading is unsure.
    check(sameInAll(readImageBytes(data, n, XmpReading::Exiv2), again),
          "the image reads differently with exiv2's XMP decoding alone");

    const qint64 prefix = jpegMetadataLength(data, n);
    if (prefix > 0)
        check(same(readImageBytes(data, prefix), again),
              "the JPEG's metadata segments read differently alone");

    if (!again.readable)
        return 0;

    const ExifTexts texts = getExifDNG(again);
    const QString model = firstModelText(texts.model);
    for (const char *kamera : {"", "HAS", "OSM", "P4P", "X5"}) {
        AppState s;
        s.SYSTEM = QStringLiteral("Linux");
        s.options.camera = modelName(model).isEmpty() ? QString::fromLatin1(kamera) : modelName(model);
        const ImportedEntry entry = importedEntry(s.options.camera, again, 1, texts.date, size % 2 == 1);
        check(std::isfinite(entry.shot.mapPoint.x()) && std::isfinite(entry.shot.mapPoint.y()),
              "preview point not finite");
        // The imported plan of this one image, completed as the import completes its plans.
        ImportResult r;
        r.created = true;
        r.plan.kind = Plan::Kind::Import;
        r.plan.model = model;
        r.plan.lens = texts.focal35;
        r.plan.shots = {entry.shot};
        s.shoot.firstDate = texts.date;
        s.shoot.lastDate = texts.date;
        s.shoot.coordinates = entry.coordinates;
        s.plan = r.plan;
        completeImportedPlan(s, r);
        const QString xml = planXml(s.plan);
        const QString error = xmlError(xml);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n%s\n", qPrintable(error), xml.toUtf8().constData());
        check(error.isEmpty(), "XML not well-formed");
        check(!entry.coordinates.isEmpty() && entry.coordinates.endsWith(QLatin1Char('m')),
              "coordinates text");
    }
    return 0;
}
