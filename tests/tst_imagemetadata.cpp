// Reading one image's metadata with exiv2: real DJI metadata, images made here, broken files,
// Unicode paths, and exiv2's process-wide XMP prefix table.

#include "importimages.h"

#include "import/imagemetadata.h"
#include "import/metadatareader.h"
#include "import/tiffxmp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace testimages;

namespace {

// ORBISK_TEST_DATA has to be a plain string literal supplied by the build, since it is joined to
// "/import/" by literal concatenation. It names the folder above import/ and carries no trailing
// slash.
QString fixture(const QString &name) {
    return QStringLiteral(ORBISK_TEST_DATA "/import/") + name;
}

// Looks up one property of one DJI set in the XMP map. A key that is not in the map gives an empty
// string, so a comparison with "" holds for an absent property as well as for an empty one.
QString xmp(const ImageMetadata &m, const char *set, const char *property) {
    return checkKey(m.xmp, metakey::djiKey(set, property));
}

// The same lookup for EXIF, with the whole key given as it stands in metakey. An absent key gives
// an empty string here too, which is how empty columns in realImages_data are matched.
QString exif(const ImageMetadata &m, const char *key) {
    return checkKey(m.exif, QLatin1String(key));
}

// A packet binding the DJI namespace to the prefix `prefix`.
QByteArray packetWithPrefix(const QString &prefix, const QString &yaw) {
    // Only the yaw varies between packets, so the yaw found by a test tells which packet it came
    // from. The other four values are fixed filler.
    XmpSet set = djiSet(yaw, QStringLiteral("-1.00"), QStringLiteral("+2.00"), QStringLiteral("+3.00"),
                        QStringLiteral("+4.000"));
    // Only the prefix is replaced and the namespace URI stays the one djiSet gives. Two packets
    // made here with "drone" and "drone-dji" therefore bind one URI to two prefixes, which is the
    // conflict the prefix table tests rely on.
    set.prefix = prefix;
    return xmpPacket({set});
}

} // namespace

// Qt Test runs the private slots in the order declared here, all in one process, and a slot named
// with _data fills the rows that its partner reads with QFETCH. Because exiv2's prefix table
// belongs to the process, each test starts with whatever the tests before it registered. Tests
// about that table therefore take their own reference reading first and compare later readings
// with it, instead of assuming a fresh table.
class TestImageMetadata : public QObject {
    Q_OBJECT
  private slots:
    void realImages_data();
    void realImages();
    void madeJpeg();
    void secondSet();
    void dngLike();
    void nulPaddedModel();
    void brokenPacket();
    void gpsAsText();
    void unreadable_data();
    void unreadable();
    void directoryIsUnreadable();
    void unicodePaths_data();
    void unicodePaths();
    void paddedFileReadsAsUnpadded();
    void laterImageReadsAsAlone();
    void nonDjiImageFirst();
    void repeatedPropertyKeepsFirst();
    void checkKeyOfAbsentKey();
    void unusualPacketsLeaveLaterImagesAlone_data();
    void unusualPacketsLeaveLaterImagesAlone();
    void dngAfterOtherPrefix();
    void imageWithoutPacketKeepsTableUnknown();
    void jpegMetadataLength();
    void jpegPrefixReadsAsWhole_data();
    void jpegPrefixReadsAsWhole();
    void metadataOnlyInTheFirstMegabytes_data();
    void metadataOnlyInTheFirstMegabytes();
    void segmentAtTheEndOfTheFirstPiece_data();
    void segmentAtTheEndOfTheFirstPiece();
    void zeroFilledJpeg_data();
    void zeroFilledJpeg();
    void namedPipeIsNotOpened();
    void tiffXmpLength_data();
    void tiffXmpLength();
    void hugeRawPacketIsRefused();
    void pixelSize();
    void manyThreadsReadAsOne();
};

// Each row gives the raw text expected for one camera file. An empty column means that the key
// yields nothing, be it absent or empty; the reader must not invent a value for it.
void TestImageMetadata::realImages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("focal");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("latitudeRef");
    QTest::addColumn<QString>("longitudeRef");
    QTest::addColumn<QString>("gimbalYaw");
    QTest::addColumn<QString>("altitude");
    // Positions stay as three rationals: 40/1 33/1 496119/10000 is 40 degrees, 33 minutes, 49.6119
    // seconds, about 40.5638 degrees. The direction is not part of that text, so N or S and E or W
    // have to be read along with it.
    QTest::newRow("H20T signed values, west") << "DJI_H20T.jpg"
                                              << "ZH20T"
                                              << "2021:05:28 10:33:46"
                                              << "58"
                                              << "40/1 33/1 496119/10000"
                                              << "N"
                                              << "W"
                                              << "+32.50"
                                              << "+16.508";
    // Numbers are kept as the camera wrote them: "82.400002" has no sign and six decimals, where
    // the H20T row has "+32.50". Parsing must accept both forms, since the reader evens out
    // neither.
    QTest::newRow("XT2 unsigned values") << "DJI_XT2.jpg"
                                         << "FLIR"
                                         << "2018:07:27 14:51:54"
                                         << ""
                                         << "9/1 58/1 197665/10000"
                                         << "N"
                                         << "E"
                                         << "82.400002"
                                         << "1.900000";
    QTest::newRow("XTR south west") << "DJI_XTR.jpg"
                                    << "FLIR"
                                    << "2018:05:16 10:22:57"
                                    << ""
                                    << "20/1 13/1 580667/10000"
                                    << "S"
                                    << "W"
                                    << "153.600006"
                                    << "1.500000";
    QTest::newRow("XTS without DJI properties") << "DJI_XTS.jpg"
                                                << "XT S"
                                                << "2019:12:25 16:10:22"
                                                << ""
                                                << "36/1 43/1 468985/10000"
                                                << "N"
                                                << "E"
                                                << ""
                                                << "";
    // The date has dashes where the other rows have colons, and it must arrive unchanged. Code
    // that parses dates has to cope with both separators.
    QTest::newRow("date with dashes kept") << "H20T_DJI_0001_R.jpg"
                                           << "ZH20T"
                                           << "2020-06-23 15:17:15"
                                           << "58"
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
}

void TestImageMetadata::realImages() {
    QFETCH(QString, file);
    QFETCH(QString, model);
    QFETCH(QString, date);
    QFETCH(QString, focal);
    QFETCH(QString, latitude);
    QFETCH(QString, latitudeRef);
    QFETCH(QString, longitudeRef);
    QFETCH(QString, gimbalYaw);
    QFETCH(QString, altitude);
    const ImageMetadata m = readImageFile(fixture(file));
    // The reader's own problem text is printed on failure, so a file that exiv2 refuses can be
    // told from one whose values differ.
    QVERIFY2(m.readable, qPrintable(m.problem));
    QCOMPARE(exif(m, metakey::model), model);
    QCOMPARE(exif(m, metakey::dateTime), date);
    QCOMPARE(getImageDate(m), date);
    QCOMPARE(exif(m, metakey::focal35), focal);
    QCOMPARE(exif(m, metakey::latitude), latitude);
    QCOMPARE(exif(m, metakey::latitudeRef), latitudeRef);
    QCOMPARE(exif(m, metakey::longitudeRef), longitudeRef);
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), gimbalYaw);
    QCOMPARE(xmp(m, metakey::djiSet, metakey::relativeAltitude), altitude);
    // getExifDNG gathers model, focal length and date from metadata already read. It has to agree
    // with the single key lookups, including the empty focal length of the FLIR rows.
    const ExifTexts texts = getExifDNG(m);
    QCOMPARE(texts.model, exif(m, metakey::model));
    QCOMPARE(texts.focal35, exif(m, metakey::focal35));
    QCOMPARE(texts.date, exif(m, metakey::dateTime));
}

void TestImageMetadata::madeJpeg() {
    // The numbers are gimbal yaw, gimbal pitch, flight yaw and flight pitch, which the helper
    // writes with a sign and two decimals: 12.5 becomes "+12.50" and 2 becomes "+2.00". Altitude,
    // focal length and position are not passed, so the values expected for them below are the
    // helper's own and change with it.
    const ImageMetadata m = readImageBytes(djiJpeg("FC6310", "2024:05:01 10:00:01", 12.5, -30, 100.25, 2));
    QVERIFY2(m.readable, qPrintable(m.problem));
    QCOMPARE(exif(m, metakey::model), QStringLiteral("FC6310"));
    QCOMPARE(exif(m, metakey::dateTime), QStringLiteral("2024:05:01 10:00:01"));
    QCOMPARE(exif(m, metakey::focal35), QStringLiteral("24"));
    QCOMPARE(exif(m, metakey::latitude), QStringLiteral("47/1 22/1 3456/100"));
    QCOMPARE(exif(m, metakey::longitude), QStringLiteral("8/1 32/1 3012/100"));
    QCOMPARE(exif(m, metakey::longitudeRef), QStringLiteral("E"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+12.50"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalPitch), QStringLiteral("-30.00"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::flightYaw), QStringLiteral("+100.25"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::flightPitch), QStringLiteral("+2.00"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::relativeAltitude), QStringLiteral("+52.300"));
    // The five are the DJI properties compared just above. An extra property kept by the reader,
    // or one more that the helper writes and the import uses, changes this count.
    QCOMPARE(m.xmp.size(), 5); // only what the import uses is kept
}

void TestImageMetadata::secondSet() {
    // The second set needs a prefix and a URI of its own. With the first set's URI both would
    // describe one namespace, and the two yaws could not be told apart by key.
    XmpSet second = djiSet("+20.00", "-2.00", "+21.00", "+22.00", "+23.000");
    second.prefix = QStringLiteral("drone-dji_1_");
    second.uri = QStringLiteral("http://www.dji.com/drone-dji/1.0/second/");
    Exif e;
    e.model = "FC6310";
    const ImageMetadata m = readImageBytes(
        jpeg(e, xmpPacket({djiSet("+10.00", "-1.00", "+11.00", "+12.00", "+13.000"), second})));
    QVERIFY(m.readable);
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+10.00"));
    QCOMPARE(xmp(m, metakey::djiSecondSet, metakey::gimbalYaw), QStringLiteral("+20.00"));
    QCOMPARE(xmp(m, metakey::djiSecondSet, metakey::relativeAltitude), QStringLiteral("+23.000"));
}

// The same values as in a JPEG, but carried by a TIFF structure, where the XMP packet is the
// content of tag 700 instead of a JPEG segment. The keys and text forms must not depend on the
// container.
void TestImageMetadata::dngLike() {
    Exif e;
    e.model = "FC6510";
    e.dateTime = "2024:05:01 11:00:00";
    e.focal35 = 24;
    e.latitudeRef = "S";
    e.latitude = dms(33, 51, 3540, 100);
    e.longitudeRef = "E";
    e.longitude = dms(151, 12, 4000, 100);
    const ImageMetadata m =
        readImageBytes(dng(e, xmpPacket({djiSet("-45.30", "-90.00", "+3.10", "+0.50", "+80.100")})));
    QVERIFY2(m.readable, qPrintable(m.problem));
    QCOMPARE(exif(m, metakey::model), QStringLiteral("FC6510"));
    QCOMPARE(exif(m, metakey::dateTime), QStringLiteral("2024:05:01 11:00:00"));
    QCOMPARE(exif(m, metakey::focal35), QStringLiteral("24"));
    QCOMPARE(exif(m, metakey::latitudeRef), QStringLiteral("S"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("-45.30"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::relativeAltitude), QStringLiteral("+80.100"));
}

void TestImageMetadata::nulPaddedModel() {
    // Some cameras pad the model to a fixed length with NULs; exiv2's text form ends at the first.
    Exif e;
    // The explicit length of 12, six letters and six NULs, keeps the padding. Built from the
    // literal alone, the array would end at the first NUL and the test would check an unpadded
    // model.
    e.model = QByteArray("FC3582\0\0\0\0\0\0", 12);
    const ImageMetadata m = readImageBytes(jpeg(e));
    QVERIFY(m.readable);
    // Both outcomes are accepted: a model cut at the first NUL or one that still carries the
    // padding. The first six characters must match, and whatever follows may hold nothing but
    // NULs, which the pattern checks by finding no other character.
    QCOMPARE(exif(m, metakey::model).left(6), QStringLiteral("FC3582"));
    QVERIFY(!exif(m, metakey::model).mid(6).contains(QRegularExpression(QStringLiteral("[^\\x{0}]"))));
}

void TestImageMetadata::brokenPacket() {
    // A packet that does not decode leaves no XMP data, without an error: the image is readable
    // and has no DJI properties.
    Exif e;
    e.model = "FC6310";
    e.dateTime = "2024:05:01 10:00:01";
    // The text stops inside a tag, so it is not well-formed XML and cannot be parsed, although it
    // starts like a genuine packet.
    const QByteArray broken = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF <broken";
    const ImageMetadata m = readImageBytes(jpeg(e, broken));
    QVERIFY2(m.readable, qPrintable(m.problem));
    QVERIFY(m.xmp.isEmpty());
    QCOMPARE(exif(m, metakey::model), QStringLiteral("FC6310"));
    // and the next image reads normally
    const ImageMetadata next = readImageBytes(djiJpeg("FC6310", "2024:05:01 10:00:02", 5));
    // A failed decode must leave nothing behind in the process-wide state that would change the
    // next image's keys.
    QCOMPARE(xmp(next, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+5.00"));
}

void TestImageMetadata::gpsAsText() {
    // A position written as text instead of rationals arrives as that text; the entry builder
    // decides that it is no position.
    Exif e;
    e.latitudeAscii = "47.5";
    e.latitudeRef = "N";
    const ImageMetadata m = readImageBytes(jpeg(e));
    QVERIFY(m.readable);
    // The value is handed on as it stands, so an entry under the latitude key is no proof of three
    // rationals. Callers have to check the form before they calculate with it.
    QCOMPARE(exif(m, metakey::latitude), QStringLiteral("47.5"));
}

void TestImageMetadata::unreadable_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray image = djiJpeg("FC6310", "2024:05:01 10:00:01");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("two bytes of a JPEG") << image.left(2);
    // Forty bytes keep the JPEG start but end before the EXIF segment does, so the format is
    // recognised while its content is incomplete.
    QTest::newRow("truncated in the EXIF segment") << image.left(40);
    QTest::newRow("text") << QByteArray("this is not an image\n");
    QTest::newRow("zeros") << QByteArray(4096, '\0');
    // The header is little-endian and places the first IFD at offset 8, which is also the length
    // of the data. The directory would start right where the bytes end. The length is explicit
    // because the literal contains NULs.
    QTest::newRow("TIFF header only") << QByteArray("II*\0\x08\0\0\0", 8);
}

void TestImageMetadata::unreadable() {
    QFETCH(QByteArray, bytes);
    // A refusal has to come with a reason and with both maps empty, so a caller never meets
    // half-read values beside readable == false.
    const ImageMetadata fromBytes = readImageBytes(bytes);
    QVERIFY(!fromBytes.readable);
    QVERIFY(!fromBytes.problem.isEmpty());
    QVERIFY(fromBytes.exif.isEmpty() && fromBytes.xmp.isEmpty());

    QTemporaryDir dir;
    // Every row is stored under a .JPG name, the text and the TIFF header included, so the file
    // name alone must not make a file count as readable.
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    QVERIFY(writeFile(path, bytes));
    QVERIFY(!readImageFile(path).readable);
}

void TestImageMetadata::directoryIsUnreadable() {
    QTemporaryDir dir;
    // A folder can carry an image's name, and a file can be gone by the time it is read;
    // DJI_0404.JPG is never created here. Both must end as an unreadable result.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DJI_0001.JPG")));
    const ImageMetadata m = readImageFile(dir.filePath(QStringLiteral("DJI_0001.JPG")));
    QVERIFY(!m.readable);
    QVERIFY(!readImageFile(dir.filePath(QStringLiteral("DJI_0404.JPG"))).readable);
    if (::geteuid() != 0) { // root reads any file
        const QString locked = dir.filePath(QStringLiteral("DJI_0002.JPG"));
        QVERIFY(writeFile(locked, djiJpeg("FC6310", "2024:05:01 10:00:01")));
        // An empty permission set takes away all access to the file. The temporary folder can
        // still be removed afterwards, since deleting a file needs write access to its folder and
        // not to the file.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        QVERIFY(!readImageFile(locked).readable);
    }
}

void TestImageMetadata::unicodePaths_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("Überflug") << QStringLiteral("\u00DCberflug") << QStringLiteral("DJI_0001.JPG");
    QTest::newRow("Tokyo") << QStringLiteral("\u6771\u4EAC") << QStringLiteral("DJI_\u6771\u4EAC_0001.JPG");
    // U+1F681 takes two UTF-16 units in a QString and four bytes in UTF-8, so a conversion that
    // handles single units only would spoil the path. The name ends in .dng although the test
    // writes a JPEG to it, so the content has to decide the format.
    QTest::newRow("beyond the BMP") << QStringLiteral("Flug \U0001F681")
                                    << QStringLiteral("PANO \U0001F681.dng");
}

void TestImageMetadata::unicodePaths() {
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString path = dir.path() + QLatin1Char('/') + folder + QLatin1Char('/') + file;
    QVERIFY(writeFile(path, djiJpeg("FC2204", "2024:05:01 10:00:01", 7)));
    const ImageMetadata m = readImageFile(path);
    QVERIFY2(m.readable, qPrintable(m.problem));
    QCOMPARE(exif(m, metakey::model), QStringLiteral("FC2204"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+7.00"));
}

void TestImageMetadata::paddedFileReadsAsUnpadded() {
    // DNGs from the card are large; what follows the metadata is never needed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    const QByteArray image = djiJpeg("FC6310", "2024:05:01 10:00:01", 3);
    QVERIFY(writeFile(path, image));
    const ImageMetadata plain = readImageFile(path);
    QFile f(path);
    // Growing the file appends zeros, so the metadata stays where it was. At 25 MB the file is
    // well over the 8 MB metadata limit, which bounds where the metadata may lie and not how large
    // the file may be.
    QVERIFY(f.resize(25 * 1024 * 1024));
    const ImageMetadata padded = readImageFile(path);
    QVERIFY(padded.readable);
    QCOMPARE(padded.exif, plain.exif);
    QCOMPARE(padded.xmp, plain.xmp);
}

void TestImageMetadata::laterImageReadsAsAlone() {
    // exiv2 remembers the prefix a packet first bound a namespace to. Image A binds the DJI
    // namespace to "drone"; image B to "drone-dji". B must read the same after A as alone.
    const QByteArray a = jpeg(Exif(), packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+11.00")));
    const QByteArray b =
        jpeg(Exif(), packetWithPrefix(QStringLiteral("drone-dji"), QStringLiteral("+22.00")));
    // Earlier tests have already used the prefix table in this process, so the reading is checked
    // against the known yaw before it serves as the reference.
    const ImageMetadata bAlone = readImageBytes(b);
    QCOMPARE(xmp(bAlone, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+22.00"));
    const ImageMetadata aFirst = readImageBytes(a);
    QVERIFY(aFirst.readable);
    QVERIFY(aFirst.xmp.isEmpty()); // "Xmp.drone.GimbalYawDegree" is not a key the import reads
    const ImageMetadata bAfterA = readImageBytes(b);
    QCOMPARE(bAfterA.xmp, bAlone.xmp);
    QCOMPARE(bAfterA.exif, bAlone.exif);
    // and A reads the same after B as before it
    QCOMPARE(readImageBytes(a).xmp, aFirst.xmp);

    // The same with a second set whose namespace an earlier image bound to the plain prefix.
    XmpSet otherFirst = djiSet("+33.00", "-3.00", "+0.00", "+0.00", "+1.000");
    otherFirst.uri = QStringLiteral("http://www.dji.com/drone-dji/1.0/second/");
    // Here the usual prefix belongs to the usual URI and the second URI has "drone-dji_1_", while
    // otherFirst binds the second URI to the usual prefix. If that binding outlived its image, the
    // second set of image c would come out under the first set's keys.
    XmpSet plain = djiSet("+44.00", "-4.00", "+0.00", "+0.00", "+1.000");
    XmpSet second = djiSet("+55.00", "-5.00", "+0.00", "+0.00", "+1.000");
    second.prefix = QStringLiteral("drone-dji_1_");
    second.uri = otherFirst.uri;
    const QByteArray c = jpeg(Exif(), xmpPacket({plain, second}));
    const ImageMetadata cAlone = readImageBytes(c);
    QCOMPARE(xmp(cAlone, metakey::djiSecondSet, metakey::gimbalYaw), QStringLiteral("+55.00"));
    // The result is dropped on purpose: the call is there for what it does to the prefix table.
    // Without it the comparison that follows would only show that reading c twice gives the same.
    readImageBytes(jpeg(Exif(), xmpPacket({otherFirst})));
    QCOMPARE(readImageBytes(c).xmp, cAlone.xmp);
}

void TestImageMetadata::nonDjiImageFirst() {
    // An image with no DJI namespace at all (and one with no XMP) before a DJI image.
    XmpSet other;
    other.prefix = QStringLiteral("xmpDM");
    other.uri = QStringLiteral("http://ns.adobe.com/xmp/1.0/DynamicMedia/");
    other.properties = {{QStringLiteral("album"), QStringLiteral("holiday")}};
    Exif e;
    e.model = "ILCE-7RM2";
    // The first image brings a namespace unrelated to DJI, the second no packet at all. Neither
    // may leave the reader in a state where the DJI prefix of the third is handled differently.
    QVERIFY(readImageBytes(jpeg(e, xmpPacket({other}))).readable);
    QVERIFY(readImageBytes(jpeg(e)).readable);
    const ImageMetadata dji = readImageBytes(djiJpeg("FC6310", "2024:05:01 10:00:01", 9));
    QCOMPARE(xmp(dji, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+9.00"));
}

void TestImageMetadata::repeatedPropertyKeepsFirst() {
    // Two descriptions binding the same prefix: exiv2 gives the property twice under one key.
    XmpSet one = djiSet("+1.00", "-1.00", "+0.00", "+0.00", "+1.000");
    XmpSet two = djiSet("+2.00", "-2.00", "+0.00", "+0.00", "+2.000");
    // The URI differs from the usual one only by the final slash, but XMP compares URIs as plain
    // strings, so these are two namespaces sharing a prefix. The yaws +1.00 and +2.00 show which
    // description won; storing each property over the one before would leave +2.00.
    two.uri = QStringLiteral("http://www.dji.com/drone-dji/1.0");
    const ImageMetadata m = readImageBytes(jpeg(Exif(), xmpPacket({one, two})));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+1.00"));
}

void TestImageMetadata::checkKeyOfAbsentKey() {
    MetadataMap map;
    map.insert(QStringLiteral("Exif.Image.Model"), QStringLiteral("FC220"));
    QCOMPARE(checkKey(map, QStringLiteral("Exif.Image.Model")), QStringLiteral("FC220"));
    // An absent key is answered with an empty string and is no error. QCOMPARE treats null and
    // empty strings as equal, so callers should test with isEmpty() and not rely on the
    // difference.
    QCOMPARE(checkKey(map, QStringLiteral("Exif.Image.DateTime")), QString());
    QVERIFY(checkKey(map, QStringLiteral("Exif.Image.DateTime")).isEmpty());
}

// Each row holds a packet that binds the DJI namespace to "drone" in a form where the declarations
// are hard to find, misleading or incomplete. Whatever the reader makes of them, the images read
// around them must come out the same.
void TestImageMetadata::unusualPacketsLeaveLaterImagesAlone_data() {
    QTest::addColumn<QByteArray>("before");
    const QByteArray other = packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+11.00"));
    QByteArray utf16 = QByteArray("\xfe\xff", 2); // big-endian, which the XMP toolkit decodes
    // Each UTF-16 unit is written high byte first, as the byte order mark announces: '<' becomes
    // 00 3C. A search for "xmlns:" in the raw bytes finds nothing in such a packet, although the
    // toolkit decodes the declaration.
    for (const QChar c : QString::fromUtf8(other))
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    QByteArray doctype = other;
    // A document type has to stand before the root element, hence the position just ahead of
    // x:xmpmeta. The entity holds the DJI URI, so the URI also occurs in the text outside any
    // namespace declaration.
    doctype.insert(doctype.indexOf("<x:xmpmeta"),
                   "<!DOCTYPE x [<!ENTITY dji \"http://www.dji.com/drone-dji/1.0/\">]>");
    QByteArray commented = other;
    // The comment looks like a declaration of drone-dji with a foreign URI. A plain text search
    // would take it for a binding that the XML parser never makes, while the real declaration
    // still says "drone".
    commented.insert(commented.indexOf("<x:xmpmeta"), "<!-- xmlns:drone-dji=\"http://example.com/\" -->");
    QTest::newRow("UTF-16 packet") << jpeg(Exif(), utf16);
    QTest::newRow("packet with a DTD") << jpeg(Exif(), doctype);
    QTest::newRow("declaration in a comment") << jpeg(Exif(), commented);
    QTest::newRow("DNG binding another prefix") << dng(Exif(), other);
    // Half of the packet may already contain the namespace declaration, but the XML is never
    // closed, so it cannot be told from the text alone what has been registered.
    QTest::newRow("packet that does not decode") << jpeg(Exif(), other.left(other.size() / 2));
}

void TestImageMetadata::unusualPacketsLeaveLaterImagesAlone() {
    QFETCH(QByteArray, before);
    const QByteArray b =
        jpeg(Exif(), packetWithPrefix(QStringLiteral("drone-dji"), QStringLiteral("+22.00")));
    const ImageMetadata alone = readImageBytes(b);
    QCOMPARE(xmp(alone, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+22.00"));
    // First order: b, the unusual packet, b again. The yaw of b has to stay under the drone-dji
    // key even though "drone" was used for the same URI in between.
    readImageBytes(before);
    QCOMPARE(readImageBytes(b).xmp, alone.xmp);
    // Second order: the unusual packet is read once right after an image using "drone-dji" and
    // once right after one using "drone". Its own result must be equal both times, so the packet
    // is tested as the one affected and not only as the cause.
    readImageBytes(b);
    const ImageMetadata first = readImageBytes(before);
    readImageBytes(jpeg(Exif(), packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+33.00"))));
    QCOMPARE(readImageBytes(before).xmp, first.xmp);
}

void TestImageMetadata::imageWithoutPacketKeepsTableUnknown() {
    // B; then a packet whose declarations cannot be compared (UTF-16) binding the DJI namespace to
    // "drone"; then an image without any packet; then B again, which must not meet "drone".
    const QByteArray b =
        jpeg(Exif(), packetWithPrefix(QStringLiteral("drone-dji"), QStringLiteral("+22.00")));
    QByteArray utf16 = QByteArray("\xfe\xff", 2);
    for (const QChar c :
         QString::fromUtf8(packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+11.00"))))
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    Exif e;
    e.model = "FC220";
    const ImageMetadata alone = readImageBytes(b);
    readImageBytes(jpeg(Exif(), utf16));
    // An image without a packet declares nothing, so reading it tells nothing about what the table
    // holds. If it were taken as proof that the table is in order, b would meet the "drone"
    // binding and its yaw would land under a key the import does not read.
    readImageBytes(jpeg(e));
    QCOMPARE(readImageBytes(b).xmp, alone.xmp);
}

void TestImageMetadata::dngAfterOtherPrefix() {
    readImageBytes(jpeg(Exif(), packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+11.00"))));
    const ImageMetadata m =
        readImageBytes(dng(Exif(), packetWithPrefix(QStringLiteral("drone-dji"), "+44.00")));
    QVERIFY(m.readable);
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+44.00"));
}

void TestImageMetadata::jpegMetadataLength() {
    const QByteArray image = djiJpeg("FC6310", "2024:05:01 10:00:01");
    // The leading :: is needed because this slot has the same name as the function under test, and
    // an unqualified call would find the slot.
    const qint64 n = ::jpegMetadataLength(image.constData(), image.size());
    const int sos = image.indexOf(QByteArray("\xff\xda", 2));
    // Without this check a failed search, -1, would be passed on as a length below.
    QVERIFY(sos > 0);
    // The length reaches from the file's start over the two bytes of the start-of-scan marker and
    // 64 bytes more, but never past the data. With the marker at offset 700 that is 766, or the
    // image's size if the image ends sooner.
    QCOMPARE(n, qMin<qint64>(image.size(), sos + 2 + 64));
    QCOMPARE(::jpegMetadataLength(image.constData(), sos), qint64(-1)); // ends before the picture data
    // A TIFF does not start with the JPEG marker, so there is no such length for it, and the
    // caller has to size it in another way.
    const QByteArray tiffImage = dng(Exif());
    QCOMPARE(::jpegMetadataLength(tiffImage.constData(), tiffImage.size()), qint64(-1));
}

void TestImageMetadata::jpegPrefixReadsAsWhole_data() {
    QTest::addColumn<QByteArray>("image");
    for (const char *name :
         {"DJI_H20T.jpg", "DJI_XT2.jpg", "DJI_XTR.jpg", "DJI_XTS.jpg", "H20T_DJI_0001_R.jpg"}) {
        QFile f(fixture(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(name) << f.readAll();
    }
    // A byte after 0xFF that is no marker with a length (here 0x03) is skipped, not read as a
    // segment that would swallow the XMP segment after it.
    QByteArray stray = djiJpeg("FC6310", "2024:05:01 10:00:01", 5);
    // The bytes go in right after the two-byte start marker. Taken for a segment, FF 03 would have
    // the length 01 01, which is 257 including the length bytes, and the walk would jump over the
    // 255 bytes after them and land inside the real segments.
    stray.insert(2, QByteArray("\x00\xff\x03\x01\x01", 5));
    QTest::newRow("stray marker byte") << stray;
    QByteArray padded = djiJpeg("FC6310", "2024:05:01 10:00:01", 6);
    // None of the 300 bytes is 0xFF, so no marker can begin among them and the walk has to pass
    // over all of them to reach the first segment.
    padded.insert(2, QByteArray(300, '\x55'));
    QTest::newRow("padding before the first segment") << padded;
}

void TestImageMetadata::jpegPrefixReadsAsWhole() {
    QFETCH(QByteArray, image);
    image += QByteArray(10000, '\0'); // picture data to leave unread
    const qint64 n = ::jpegMetadataLength(image.constData(), image.size());
    // The added zeros make sure that the length is really shorter than the image; otherwise the
    // prefix would be the whole image and the comparison would show nothing.
    QVERIFY(n > 0 && n < image.size());
    const ImageMetadata whole = readImageBytes(image);
    const ImageMetadata prefix = readImageBytes(image.constData(), n);
    QVERIFY(whole.readable);
    QCOMPARE(prefix.readable, whole.readable);
    QCOMPARE(prefix.exif, whole.exif);
    QCOMPARE(prefix.xmp, whole.xmp);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("DJI_0001.JPG")), image));
    // The same bytes are now read from disk, where the reader takes the file in pieces. The result
    // must match the one from memory.
    const ImageMetadata file = readImageFile(dir.filePath(QStringLiteral("DJI_0001.JPG")));
    QCOMPARE(file.exif, whole.exif);
    QCOMPARE(file.xmp, whole.xmp);
}

void TestImageMetadata::metadataOnlyInTheFirstMegabytes_data() {
    // A JPEG header, then `fill` zero bytes, then the image's segments: the walk skips the
    // zeros as it skips any bytes before a marker, but only so far.
    QTest::addColumn<qint64>("fill");
    QTest::addColumn<bool>("readable");
    QTest::newRow("none") << qint64(0) << true;
    // The first segment's 0xFF stands at offset 2 + fill, here 16393. That is beyond the first 16
    // KB, so the search has to go on into a later piece.
    QTest::newRow("across the first pieces") << qint64(16 * 1024 + 7) << true;
    // The 4096 bytes left before the limit have to hold the start marker and all the made image's
    // segments up to its picture data. A helper that writes larger metadata would need more room
    // here.
    QTest::newRow("just inside the limit") << jpegMetadataLimit - 4096 << true;
    // The first segment would start at the limit + 3, so nothing of the metadata lies within the
    // part that is searched.
    QTest::newRow("just beyond the limit") << jpegMetadataLimit + 1 << false;
    QTest::newRow("twelve MB") << qint64(12) * 1024 * 1024 << false;
}

void TestImageMetadata::metadataOnlyInTheFirstMegabytes() {
    QFETCH(qint64, fill);
    QFETCH(bool, readable);
    const QByteArray image = djiJpeg("FC220", "2024:05:01 10:00:01", 12);
    // The start marker stays in front so that the file is still recognised as a JPEG; only the
    // segments move back.
    QByteArray bytes = image.left(2) + QByteArray(int(fill), '\0') + image.mid(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    QVERIFY(writeFile(path, bytes));
    const ImageMetadata m = readImageFile(path);
    QCOMPARE(m.readable, readable);
    if (readable) {
        QCOMPARE(exif(m, metakey::model), QStringLiteral("FC220"));
        QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+12.00"));
    } else {
        // The text is compared literally, and so it is in zeroFilledJpeg. A change to
        // jpegMetadataLimit or to the wording has to be made in both places.
        QCOMPARE(m.problem, QStringLiteral("no JPEG metadata found in the first 8 MB"));
    }
}

void TestImageMetadata::segmentAtTheEndOfTheFirstPiece_data() {
    // A JPEG header, `fill` zero bytes, a preview picture in an APP2 segment (as DJI cameras write
    // one), then the image's segments. The file is read 16 KB first: the fill puts the preview
    // segment's 0xFF, its marker or its length bytes on that piece's end. A walk that resumes a
    // byte off inside the preview meets the preview's own markers and stops at its picture data.
    QTest::addColumn<int>("fill");
    QTest::newRow("no fill") << 0;
    // The preview segment's 0xFF is at offset 2 + fill, and the first piece covers offsets 0 to
    // 16383. A fill of 16381 puts the 0xFF at 16383, so its marker byte is known only after the
    // next read.
    QTest::newRow("0xFF ends the first piece") << 16 * 1024 - 3;
    // Fill 16380: 0xFF at 16382 and the marker at 16383, so both length bytes lie in the second
    // piece.
    QTest::newRow("marker ends the first piece") << 16 * 1024 - 4;
    // Fill 16379: the high length byte is at 16383 and the low one at 16384. A length made from
    // the first piece alone would be wrong.
    QTest::newRow("length split by the first piece's end") << 16 * 1024 - 5;
    QTest::newRow("0xFF starts the second piece") << 16 * 1024 - 2;
    QTest::newRow("marker starts the second piece") << 16 * 1024 - 1;
}

void TestImageMetadata::segmentAtTheEndOfTheFirstPiece() {
    QFETCH(int, fill);
    const QByteArray image = djiJpeg("FC220", "2024:05:01 10:00:01", 12);
    const QByteArray preview = jpeg(Exif());
    // The trap works only if the preview has a start-of-scan marker of its own. Without one, a
    // walk that strays into the preview could still reach the real segments and pass unnoticed.
    QVERIFY(preview.contains("\xff\xda"));
    // A JPEG segment's length counts its own two bytes but not the marker. A preview of 700 bytes
    // gives 702, written high byte first as 02 BE. The sum must stay within 65535, the most that
    // two bytes hold.
    const int length = preview.size() + 2;
    const QByteArray app2 = QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) + preview;
    const QByteArray bytes = image.left(2) + QByteArray(fill, '\0') + app2 + image.mid(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    QVERIFY(writeFile(path, bytes));
    const ImageMetadata m = readImageFile(path);
    QVERIFY2(m.readable, qPrintable(m.problem));
    // The model and the yaw were given only to the outer image, so finding them shows that the
    // walk passed over the preview and went on to the right segments.
    QCOMPARE(exif(m, metakey::model), QStringLiteral("FC220"));
    QCOMPARE(xmp(m, metakey::djiSet, metakey::gimbalYaw), QStringLiteral("+12.00"));
}

void TestImageMetadata::zeroFilledJpeg_data() {
    // A card's file whose content never arrived: a valid start, then zeros up to its size.
    QTest::addColumn<qint64>("size");
    QTest::newRow("one piece and a byte") << qint64(16 * 1024 + 1);
    // A file of exactly the limit still counts as within it; the test below expects a refusal only
    // for larger ones.
    QTest::newRow("the limit") << jpegMetadataLimit;
    QTest::newRow("past the limit") << jpegMetadataLimit + 100;
    // The file takes almost no disk space, but a reader that loaded or walked all of it would run
    // out of memory or time.
    QTest::newRow("100 GB, sparse") << qint64(100) * 1024 * 1024 * 1024;
}

void TestImageMetadata::zeroFilledJpeg() {
    QFETCH(qint64, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    // The 20 bytes are the start marker and one complete APP0 segment: 2 + 2 + 16, where 00 10 is
    // the length 16. The walk therefore ends its first segment exactly where the zeros begin and
    // finds no further marker.
    QVERIFY(writeFile(
        path, QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20)));
    QFile f(path);
    if (!f.resize(size))
        QSKIP(qPrintable(QStringLiteral("this file system holds no sparse file of this size: ") +
                         f.errorString()));
    const ImageMetadata m = readImageFile(path);
    if (size > jpegMetadataLimit) {
        QVERIFY(!m.readable);
        QCOMPARE(m.problem, QStringLiteral("no JPEG metadata found in the first 8 MB"));
    } else {
        // Within the limit exiv2 has the whole file and decides, as for the bytes in memory.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Loading the whole file is acceptable only in this branch, where its size is at most the
        // limit. What exiv2 makes of such a file is not fixed here; file and memory just have to
        // agree.
        const ImageMetadata inMemory = readImageBytes(f.readAll());
        QCOMPARE(m.readable, inMemory.readable);
        QCOMPARE(m.exif, inMemory.exif);
        QVERIFY(m.xmp.isEmpty());
    }
}

void TestImageMetadata::namedPipeIsNotOpened() {
    // Opening a pipe for reading waits for a writer; the reader must not.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.JPG"));
    // encodeName gives the path in the file system's encoding, as the system call needs it. No
    // writer ever opens the pipe, so a blocking open in the reader would make this test hang
    // instead of fail.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ImageMetadata m = readImageFile(path);
    QVERIFY(!m.readable);
    QCOMPARE(m.problem, QStringLiteral("not a regular file"));
}

namespace {

// A TIFF of one IFD with one entry, in either byte order, classic or BigTIFF.
QByteArray oneEntryTiff(bool bigEndian, bool bigTiff, quint16 tag, quint16 type, quint64 count) {
    // The entry's value field and the next-IFD offset are zero and no packet follows, so only the
    // tag, the type and the count can yield a length. That allows huge counts without huge data.
    QByteArray out;
    const auto put = [&](quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // Picks the byte order: tag 700 is 0x02BC, written as 02 BC for big-endian and BC 02
            // for little-endian. The first byte takes the highest shift in the one case and shift
            // 0 in the other.
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out += char((v >> shift) & 0xff);
        }
    };
    out += bigEndian ? "MM" : "II";
    if (bigTiff) {
        // BigTIFF has the number 43 in place of 42, then the offset size 8 and two zero bytes.
        // With the 8-byte offset its header is 16 bytes long, hence the IFD at 16. Entry count,
        // value count and offsets are 8 bytes wide.
        put(43, 2);
        put(8, 2);
        put(0, 2);
        put(16, 8); // the IFD
        put(1, 8);
        put(tag, 2);
        put(type, 2);
        put(count, 8);
        put(0, 8);
        put(0, 8);
    } else {
        // The classic header is 8 bytes, so the IFD starts at 8 with a 2-byte entry count and a
        // 12-byte entry. The result is 26 bytes in all.
        put(42, 2);
        put(8, 4);
        put(1, 2);
        put(tag, 2);
        put(type, 2);
        put(count, 4);
        put(0, 4);
        put(0, 4);
    }
    return out;
}

} // namespace

void TestImageMetadata::tiffXmpLength_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("length");
    const QByteArray packet = xmpPacket({djiSet("+1.00", "-2.00", "+3.00", "+0.00", "+5.000")});
    QTest::newRow("DNG with a packet") << dng(Exif(), packet) << qint64(packet.size());
    QTest::newRow("DNG without one") << dng(Exif()) << qint64(-1);
    QTest::newRow("JPEG") << jpeg(Exif(), packet) << qint64(-1);
    QTest::newRow("too short") << QByteArray("II*\0", 4) << qint64(-1);
    QTest::newRow("big-endian") << oneEntryTiff(true, false, 700, 7, 1000) << qint64(1000);
    // The length is the count times the size of the type: 1000 SHORTs of two bytes make 2000.
    // Taking the count as bytes would report half the size.
    QTest::newRow("as SHORTs") << oneEntryTiff(false, false, 700, 3, 1000) << qint64(2000);
    // A type without a known size gives no length, so the answer is -1 as if there were no packet.
    QTest::newRow("unknown type") << oneEntryTiff(false, false, 700, 99, 1000) << qint64(-1);
    QTest::newRow("other tag") << oneEntryTiff(false, false, 701, 7, 1000) << qint64(-1);
    QTest::newRow("BigTIFF") << oneEntryTiff(false, true, 700, 1, 60000000) << qint64(60000000);
    // Type 16 has eight bytes per value, and the largest 64-bit count times eight does not fit in
    // 64 bits. The length has to stop at the largest qint64; a wrapped product could look small
    // and pass a size limit.
    QTest::newRow("BigTIFF, count beyond reason")
        << oneEntryTiff(true, true, 700, 16, ~quint64(0)) << std::numeric_limits<qint64>::max();
    QByteArray farIfd = oneEntryTiff(false, false, 700, 7, 1000);
    // Byte 4 is the lowest byte of the little-endian IFD offset, so the offset goes from 8 to 255,
    // far past the 26 bytes present.
    farIfd[4] = '\xff';
    QTest::newRow("IFD beyond the data") << farIfd << qint64(-1);
    // Sixteen bytes hold the header, the entry count and six of the entry's twelve bytes. The
    // count promises an entry that must not be read past the end of the data.
    QTest::newRow("entries cut") << oneEntryTiff(false, false, 700, 7, 1000).left(16) << qint64(-1);
}

void TestImageMetadata::tiffXmpLength() {
    QFETCH(QByteArray, data);
    QFETCH(qint64, length);
    QCOMPARE(::tiffXmpLength(data.constData(), data.size()), length);
}

void TestImageMetadata::hugeRawPacketIsRefused() {
    // DJI's packets take a few kilobytes; this one is padded to 50 MB.
    QByteArray packet = xmpPacket({djiSet("+1.00", "-2.00", "+3.00", "+0.00", "+5.000")});
    // Spaces after the packet bring it to exactly 50 MB, the figure the message below has to show.
    packet += QByteArray(50 * 1024 * 1024 - packet.size(), ' ');
    Exif e;
    e.model = "FC6310";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJI_0001.DNG"));
    QVERIFY(writeFile(path, dng(e, packet)));
    const ImageMetadata m = readImageFile(path);
    QVERIFY(!m.readable);
    QCOMPARE(m.problem,
             QStringLiteral("XMP packet of 50 MB, more than the 8 MB an image's metadata may take"));
    // A packet of DJI's size in the same file reads.
    QVERIFY(writeFile(path, dng(e, xmpPacket({djiSet("+1.00", "-2.00", "+3.00", "+0.00", "+5.000")}))));
    // The same path and the same EXIF data with a small packet must read, so the refusal above is
    // due to the packet's size alone.
    QVERIFY(readImageFile(path).readable);
}

void TestImageMetadata::pixelSize() {
    // The picture's own size as exiv2 finds it: a JPEG's frame, a DNG's main image.
    const ImageMetadata fromJpeg = readImageBytes(djiJpeg("FC6310", "2024:05:01 11:00:00"));
    QVERIFY(fromJpeg.readable);
    // QImage decodes the picture independently of exiv2, so the expected size follows the helper's
    // image if that ever changes.
    const QImage frame = QImage::fromData(djiJpeg("FC6310", "2024:05:01 11:00:00"));
    QCOMPARE(fromJpeg.pixelWidth, frame.width());
    QCOMPARE(fromJpeg.pixelHeight, frame.height());
    const ImageMetadata fromDng = readImageBytes(dng(Exif()));
    // The made DNG's main image is 2 by 2 pixels.
    QCOMPARE(fromDng.pixelWidth, 2);
    QCOMPARE(fromDng.pixelHeight, 2);
}

void TestImageMetadata::manyThreadsReadAsOne() {
    // Images that share the prefix table's declarations are read side by side; the others alone.
    // Every one must read on four threads at once, in any order, as it reads alone.
    XmpSet second = djiSet("+55.00", "-5.00", "+0.00", "+0.00", "+1.000");
    second.prefix = QStringLiteral("drone-dji_1_");
    second.uri = QStringLiteral("http://www.dji.com/drone-dji/1.0/second/");
    XmpSet other;
    other.prefix = QStringLiteral("xmpDM");
    other.uri = QStringLiteral("http://ns.adobe.com/xmp/1.0/DynamicMedia/");
    other.properties = {{QStringLiteral("album"), QStringLiteral("holiday")}};
    Exif e;
    e.model = "FC3582";
    e.dateTime = "2024:05:01 10:00:00";
    QVector<QByteArray> images;
    // Twelve ordinary images with yaws from -180 to 150 in steps of 30 and pitches from 0 to -11,
    // so a result that ends up with the wrong image shows as a wrong value. Six unusual ones
    // follow at indexes 12 to 17.
    for (int i = 0; i < 12; ++i)
        images << djiJpeg("FC3582", "2024:05:01 10:00:01", i * 30 - 180, -i);
    images << jpeg(e, packetWithPrefix(QStringLiteral("drone"), QStringLiteral("+11.00")))
           << jpeg(e, xmpPacket({djiSet("+44.00", "-4.00", "+0.00", "+0.00", "+1.000"), second})) << jpeg(e)
           << jpeg(e, xmpPacket({other})) << dng(e, packetWithPrefix(QStringLiteral("drone-dji"), "+7.00"))
           << jpeg(e, QByteArray("<x:xmpmeta broken"));
    // The reference is read on this thread before any worker starts, in the same order as images,
    // so that both lists share their indexes.
    QVector<ImageMetadata> alone;
    for (const QByteArray &image : images)
        alone << readImageBytes(image);
    // Index 13 is the image with two DJI sets. It is checked by value, since a reference that had
    // already lost the second set would agree with equally wrong results.
    QCOMPARE(xmp(alone[13], metakey::djiSecondSet, metakey::gimbalYaw), QStringLiteral("+55.00"));

    const int threads = 4, rounds = 30;
    // Each thread appends only to its own list, and the outer vector has its full size before the
    // threads start, so the results need no lock.
    std::vector<QVector<ImageMetadata>> read(threads);
    std::vector<std::thread> workers;
    // With 18 images, thread t reads image (i * (t + 1) + r) % 18, so the threads step by 1, 2, 3
    // and 4 and ordinary and unusual images keep meeting in new combinations. Steps that skip
    // images within a round reach them in later ones through r, which runs over more than 18
    // values. The lambda copies t because the loop goes on changing it.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r)
                for (int i = 0; i < images.size(); ++i)
                    read[std::size_t(t)] << readImageBytes(images[(i * (t + 1) + r) % images.size()]);
        });
    // All threads are joined before the first comparison. QCOMPARE returns from the function on
    // failure, and destroying a std::thread that is still joinable ends the program.
    for (std::thread &w : workers)
        w.join();
    for (int t = 0; t < threads; ++t) {
        int n = 0;
        // n runs on across the rounds, n = r * 18 + i, in the order the worker appended. For t =
        // 2, r = 1, i = 5 it is 23 and the image is (15 + 1) % 18 = 16, the DNG. The index formula
        // here must stay the same as in the worker.
        for (int r = 0; r < rounds; ++r)
            for (int i = 0; i < images.size(); ++i, ++n) {
                const ImageMetadata &got = read[std::size_t(t)][n];
                const ImageMetadata &want = alone[(i * (t + 1) + r) % images.size()];
                QCOMPARE(got.readable, want.readable);
                QCOMPARE(got.problem, want.problem);
                QCOMPARE(got.exif, want.exif);
                QCOMPARE(got.xmp, want.xmp);
            }
    }
}

// The guiless main creates a QCoreApplication, so the tests run without a display; decoding with
// QImage works without one. The .moc include below is needed because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TestImageMetadata)
#include "tst_imagemetadata.moc"
