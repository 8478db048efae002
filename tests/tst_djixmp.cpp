// The DJI properties read from the XMP packet without exiv2's toolkit: every real fixture and a
// table of packets read both ways (readDjiXmp first, and exiv2 alone) must give the same metadata;
// packets of the usual shapes must be read here, unusual or hostile ones left to exiv2.

#include "importimages.h"

#include "import/djixmp.h"
#include "import/imagemetadata.h"
#include "import/jpegsegments.h"
#include "import/metadatareader.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <optional>

using namespace testimages;

namespace {

// Several rows below edit packets by searching for pieces of this text, such as "drone-dji/1.0/".
// QByteArray::replace does nothing when the text is not found, so a change in spelling here would
// leave those rows holding an ordinary packet, which readPacket accepts.
const QByteArray djiNs = "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\"";

// A whole packet around the given rdf:Description elements.
QByteArray packet(const QByteArray &descriptions) {
    // The wrapper's spelling matters to the tests: rows find "<x:xmpmeta", "</x:xmpmeta>",
    // "</rdf:RDF>" and the x:xmptk attribute in it to insert, cut or replace text. The padding of
    // 200 spaces and the closing instruction follow the root element, so a reader has to accept
    // both there.
    return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"XMP Core 5.1.2\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
           descriptions + "\n </rdf:RDF>\n</x:xmpmeta>\n" + QByteArray(200, ' ') + "\n<?xpacket end=\"w\"?>";
}

// The DJI properties as attributes, the way the cameras write them.
QByteArray attributes(const QByteArray &yaw = "+32.50") {
    // The text "/>" must occur just once, at the end. Rows replace it to add attributes or to open
    // the element for children, and replace() changes every match.
    return "<rdf:Description rdf:about=\"\" " + djiNs + " drone-dji:GimbalYawDegree=\"" + yaw +
           "\" drone-dji:GimbalPitchDegree=\"-10.50\" drone-dji:FlightYawDegree=\"+30.30\" "
           "drone-dji:FlightPitchDegree=\"-0.50\" drone-dji:RelativeAltitude=\"+16.508\"/>";
}

// The same as child elements, the way some editors write them back.
QByteArray elements(const QByteArray &yaw = "+32.50") {
    // The yaw, "-10.50" and the closing rdf:Description tag each occur once here, so a row can
    // replace one of them without touching the rest.
    return "<rdf:Description rdf:about=\"\" " + djiNs + ">\n  <drone-dji:GimbalYawDegree>" + yaw +
           "</drone-dji:GimbalYawDegree>\n  "
           "<drone-dji:GimbalPitchDegree>-10.50</drone-dji:GimbalPitchDegree>\n"
           "  <drone-dji:FlightYawDegree>+30.30</drone-dji:FlightYawDegree>\n"
           "  <drone-dji:FlightPitchDegree>-0.50</drone-dji:FlightPitchDegree>\n"
           "  <drone-dji:RelativeAltitude>+16.508</drone-dji:RelativeAltitude>\n</rdf:Description>";
}

MetadataMap djiValues(const QString &yaw = QStringLiteral("+32.50")) {
    // The values are compared as text, not as numbers: the plus sign and trailing zeros must
    // survive, so "+32.5" would not match "+32.50". The four fixed values have to stay equal to
    // those written by attributes() and elements().
    MetadataMap m;
    m.insert(metakey::djiKey(metakey::djiSet, metakey::gimbalYaw), yaw);
    m.insert(metakey::djiKey(metakey::djiSet, metakey::gimbalPitch), QStringLiteral("-10.50"));
    m.insert(metakey::djiKey(metakey::djiSet, metakey::flightYaw), QStringLiteral("+30.30"));
    m.insert(metakey::djiKey(metakey::djiSet, metakey::flightPitch), QStringLiteral("-0.50"));
    m.insert(metakey::djiKey(metakey::djiSet, metakey::relativeAltitude), QStringLiteral("+16.508"));
    return m;
}

QByteArray imageWith(const QByteArray &xmpPacket) {
    // The Exif fields give compareBothWays something beside the XMP to compare, so a fast reading
    // that disturbed the rest of the metadata would show up too.
    Exif e;
    e.model = "FC6310";
    e.dateTime = "2024:05:01 10:00:01";
    e.focal35 = 24;
    e.latitudeRef = "N";
    e.latitude = dms(47, 22, 3456, 100);
    return jpeg(e, xmpPacket);
}

// The packet exiv2 would decode, as the segment walk finds it; empty when there is none.
QByteArray packetOf(const QByteArray &jpegBytes) {
    JpegSegmentWalk walk;
    walk.walk(reinterpret_cast<const uchar *>(jpegBytes.constData()), jpegBytes.size());
    // A negative length means no packet was found. The second test is needed because mid()
    // silently shortens a range that runs past the end: with start 100, length 50 and 120 bytes of
    // image it would return 20 bytes as if they were the packet.
    if (walk.xmpLength() < 0 || walk.xmpStart() + walk.xmpLength() > jpegBytes.size())
        return QByteArray();
    return jpegBytes.mid(int(walk.xmpStart()), int(walk.xmpLength()));
}

std::optional<MetadataMap> readPacket(const QByteArray &p) {
    // No value means the packet is left to exiv2, while an empty map is a successful reading that
    // found none of the wanted properties; the two tables below depend on this difference. The
    // size is passed along because some packets contain NUL bytes.
    return readDjiXmp(p.constData(), p.size());
}

// Both readings of the image agree in everything the import uses.
void compareBothWays(const QByteArray &bytes) {
    // A failing QCOMPARE returns from this helper, not from the test function that called it. A
    // caller whose later steps make no sense after a failure has to ask QTest::currentTestFailed()
    // itself.
    const ImageMetadata fast = readImageBytes(bytes, XmpReading::DjiFirst);
    const ImageMetadata exiv2 = readImageBytes(bytes, XmpReading::Exiv2);
    QCOMPARE(fast.readable, exiv2.readable);
    QCOMPARE(fast.problem, exiv2.problem);
    QCOMPARE(fast.exif, exiv2.exif);
    QCOMPARE(fast.xmp, exiv2.xmp);
    QCOMPARE(fast.pixelWidth, exiv2.pixelWidth);
    QCOMPARE(fast.pixelHeight, exiv2.pixelHeight);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a test once per row of the slot
// with the same name plus _data. The two names must therefore be changed together.
class TestDjiXmp : public QObject {
    Q_OBJECT
  private slots:
    void fixturesReadBothWaysAlike_data();
    void fixturesReadBothWaysAlike();
    void usualShapesAreRead_data();
    void usualShapesAreRead();
    void unusualPacketsGoToExiv2_data();
    void unusualPacketsGoToExiv2();
    void packetLongerThanASegmentGoesToExiv2();
    void brokenExifAfterReadablePacket();
    void secondXmpSegmentIsNotRead();
};

void TestDjiXmp::fixturesReadBothWaysAlike_data() {
    QTest::addColumn<QString>("path");
    QDirIterator it(QStringLiteral(ORBISK_TEST_DATA "/import"),
                    {QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // The relative path keeps rows from different subfolders apart and the names independent
        // of where the test data lies.
        QTest::newRow(qPrintable(QDir(QStringLiteral(ORBISK_TEST_DATA "/import")).relativeFilePath(path)))
            << path;
        ++count;
    }
    // A missing or wrongly set folder would yield few rows or none, and the comparison would then
    // pass without having checked much. Removing fixtures until fewer than 15 remain fails here.
    QVERIFY(count >= 15);
}

void TestDjiXmp::fixturesReadBothWaysAlike() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    compareBothWays(bytes);
    // The comparison fails inside its helper, so without this return the test would go on and
    // report follow-up failures for the same image.
    if (QTest::currentTestFailed())
        return;
    // Every real packet with DJI angles is one for the fast reading (none of the fixtures needs
    // exiv2's toolkit), and gives exiv2's values.
    const ImageMetadata exiv2 = readImageBytes(bytes, XmpReading::Exiv2);
    // An image for which exiv2 finds no values asks nothing more of the fast reading, which may
    // then refuse the packet or return an empty map.
    if (!exiv2.xmp.isEmpty()) {
        // The comparison above would also succeed if the fast reading refused the packet and exiv2
        // did the work. Calling the reader directly shows that it handles the packet itself.
        const std::optional<MetadataMap> fast = readPacket(packetOf(bytes));
        QVERIFY(fast);
        QCOMPARE(*fast, exiv2.xmp);
    }
}

void TestDjiXmp::usualShapesAreRead_data() {
    QTest::addColumn<QByteArray>("xmpPacket");
    QTest::addColumn<MetadataMap>("values");
    // This description holds no DJI namespace. It serves as a neighbour that must be passed over
    // to reach the DJI one, and further down as a packet with nothing to find.
    const QByteArray others = "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                              "tiff:Make=\"DJI\" tiff:Model=\"FC6310\"/>";
    QTest::newRow("attributes") << packet(attributes()) << djiValues();
    QTest::newRow("child elements") << packet(elements()) << djiValues();
    QTest::newRow("beside another description") << packet(others + "\n" + attributes()) << djiValues();
    QTest::newRow("without x:xmpmeta")
        << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + attributes() +
                      "</rdf:RDF>")
        << djiValues();
    // The five properties are split, two as attributes and three as children of the same element,
    // so the reader has to merge both sources. The non-empty rdf:about is accepted as well, since
    // it is the only subject in the packet.
    QTest::newRow("half attributes, half elements")
        << packet("<rdf:Description rdf:about=\"DJI Meta Data\" " + djiNs +
                  " drone-dji:GimbalYawDegree=\"+32.50\" drone-dji:GimbalPitchDegree=\"-10.50\">"
                  "<drone-dji:FlightYawDegree>+30.30</drone-dji:FlightYawDegree>"
                  "<drone-dji:FlightPitchDegree>-0.50</drone-dji:FlightPitchDegree>"
                  "<drone-dji:RelativeAltitude>+16.508</drone-dji:RelativeAltitude></rdf:Description>")
        << djiValues();
    QTest::newRow("arrays and structures beside")
        << packet("<rdf:Description rdf:about=\"\" " + djiNs +
                  " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                  "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\""
                  " xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\""
                  " xmlns:FLIR=\"http://www.dji.com/FLIR/1.0/\" drone-dji:GimbalYawDegree=\"+32.50\""
                  " drone-dji:GimbalPitchDegree=\"-10.50\" drone-dji:FlightYawDegree=\"+30.30\""
                  " drone-dji:FlightPitchDegree=\"-0.50\" drone-dji:RelativeAltitude=\"+16.508\">"
                  "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">DCIM\\100MEDIA</rdf:li>"
                  "<rdf:li xml:lang=\"de\">Ordner</rdf:li></rdf:Alt></dc:description>"
                  "<xmpMM:History><rdf:Seq><rdf:li stEvt:action=\"saved\" stEvt:when=\"2016-12-10\"/>"
                  "<rdf:li rdf:parseType=\"Resource\"><stEvt:action>edited</stEvt:action></rdf:li>"
                  "</rdf:Seq></xmpMM:History>"
                  "<FLIR:BandName><rdf:Bag><rdf:li>LWIR</rdf:li></rdf:Bag></FLIR:BandName>"
                  "<xmpMM:DerivedFrom><rdf:Description stEvt:action=\"x\"><stEvt:when>now</stEvt:when>"
                  "</rdf:Description></xmpMM:DerivedFrom>"
                  "<xmpMM:Ingredients rdf:parseType=\"Resource\"><stEvt:action>y</stEvt:action>"
                  "</xmpMM:Ingredients></rdf:Description>")
        << djiValues();
    // The reference &#43; is the plus sign, so the reader must decode it to arrive at "+32.50".
    // Unlike an entity from a DTD, a numeric reference needs no declaration.
    QTest::newRow("character references") << packet(attributes("&#43;32.50")) << djiValues();
    // The packet is read although none of its properties is collected: the expected result is an
    // empty map, not a refusal.
    QTest::newRow("other DJI properties only")
        << packet("<rdf:Description rdf:about=\"\" " + djiNs + " drone-dji:AbsoluteAltitude=\"+221.404\"/>")
        << MetadataMap();
    MetadataMap roll;
    roll.insert(metakey::djiKey(metakey::djiSet, metakey::gimbalRoll), QStringLiteral("+0.00"));
    QTest::newRow("the roll beside another DJI property")
        << packet("<rdf:Description rdf:about=\"\" " + djiNs +
                  " drone-dji:GimbalRollDegree=\"+0.00\" drone-dji:AbsoluteAltitude=\"+221.404\"/>")
        << roll;
    QTest::newRow("no DJI namespace") << packet(others) << MetadataMap();
    // The yaw sits inside the drone-dji:Gimbal structure, so it is not a property of the
    // description itself. Its value "+1.00" must not appear in the result, yet the packet still
    // counts as read.
    QTest::newRow("DJI property nested in a structure")
        << packet("<rdf:Description rdf:about=\"\" " + djiNs +
                  "><drone-dji:Gimbal rdf:parseType=\"Resource\"><drone-dji:GimbalYawDegree>+1.00"
                  "</drone-dji:GimbalYawDegree></drone-dji:Gimbal></rdf:Description>")
        << MetadataMap();
}

void TestDjiXmp::usualShapesAreRead() {
    QFETCH(QByteArray, xmpPacket);
    QFETCH(MetadataMap, values);
    const std::optional<MetadataMap> fast = readPacket(xmpPacket);
    QVERIFY(fast);
    QCOMPARE(*fast, values);
    const QByteArray bytes = imageWith(xmpPacket);
    compareBothWays(bytes);
    // Agreement between the two readings does not show that either is right. This ties exiv2 alone
    // to the table's values as well.
    QCOMPARE(readImageBytes(bytes, XmpReading::Exiv2).xmp, values);
}

void TestDjiXmp::unusualPacketsGoToExiv2_data() {
    QTest::addColumn<QByteArray>("xmpPacket");
    // Most rows change one thing in this packet or in its parts. Since the plain form is read in
    // usualShapesAreRead, a refusal here comes from the change.
    const QByteArray usual = packet(attributes());
    QByteArray utf16("\xfe\xff", 2);
    // Each code unit is written high byte first, matching the FE FF mark in front: "<", U+003C,
    // becomes the bytes 00 3C.
    for (const QChar c : QString::fromUtf8(usual))
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    QByteArray doctype = usual;
    // The document type has to stand before the root element. The entity's "+99.00" differs from
    // the usual yaw, so a reading that mixed the two up would show.
    doctype.insert(doctype.indexOf("<x:xmpmeta"), "<!DOCTYPE x [<!ENTITY yaw \"+99.00\">]>");
    doctype.replace("+32.50", "&yaw;");
    QByteArray commented = usual;
    commented.insert(commented.indexOf("<rdf:Description"), "<!-- a note -->");
    QByteArray declared = usual;
    // XML allows this declaration at the very start of a document only, hence prepend rather than
    // an insertion before the root.
    declared.prepend("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const QByteArray second =
        "<rdf:Description rdf:about=\"\" " + djiNs + " drone-dji:GimbalYawDegree=\"+1.00\"/>";

    // The cut falls inside the start tag, after the yaw and pitch attributes. Values already seen
    // must not be returned from a packet that breaks off.
    QTest::newRow("truncated") << usual.left(usual.indexOf("drone-dji:FlightYawDegree"));
    // All five values are complete here, but the closing tags are gone. The reader may therefore
    // not answer as soon as it has found everything; it has to follow the document to its end.
    QTest::newRow("cut after the properties") << usual.left(usual.indexOf("</rdf:RDF>"));
    QTest::newRow("another DJI namespace URI")
        << QByteArray(usual).replace("drone-dji/1.0/", "drone-dji/2.0/");
    QTest::newRow("DJI namespace URI without its slash")
        << QByteArray(usual).replace("drone-dji/1.0/", "drone-dji/1.0");
    QTest::newRow("DJI namespace under another prefix") << QByteArray(usual).replace("drone-dji:", "dji:");
    QTest::newRow("property twice, in two descriptions") << packet(attributes() + second);
    // Replacing "/>" opens the element, so the yaw appears as the attribute "+32.50" and as a
    // child "+1.00". Duplicates must be noticed across the two forms, not just within one.
    QTest::newRow("property twice, attribute and element")
        << packet(QByteArray(attributes())
                      .replace("/>", "><drone-dji:GimbalYawDegree>+1.00"
                                     "</drone-dji:GimbalYawDegree></rdf:Description>"));
    QTest::newRow("property twice, one element per description") << packet(elements() + elements("+1.00"));
    QTest::newRow("second set bound next to the first") << packet(
        attributes() + "<rdf:Description rdf:about=\"\" xmlns:drone-dji_1_=\"http://example.com/d/\" "
                       "drone-dji_1_:GimbalYawDegree=\"+5.00\"/>");
    // Each description binds the prefix for itself, so the second yaw belongs to another namespace
    // despite its identical name. Matching by prefix alone would mix them up.
    QTest::newRow("drone-dji bound to two URIs")
        << packet(attributes() + "<rdf:Description rdf:about=\"\" xmlns:drone-dji=\"http://example.com/d/\" "
                                 "drone-dji:GimbalYawDegree=\"+5.00\"/>");
    QTest::newRow("entity from a DTD") << doctype;
    QTest::newRow("comment") << commented;
    QTest::newRow("UTF-16") << utf16;
    // The byte E9 followed by "t" is not valid UTF-8. It stands in an attribute of the wrapper, so
    // the encoding must be checked outside the DJI values too.
    QTest::newRow("not UTF-8") << QByteArray(usual).replace("x:xmptk=\"XMP Core 5.1.2\"",
                                                            "x:xmptk=\"\xe9t\xe9\"");
    QTest::newRow("Latin-1 declared") << declared;
    QTest::newRow("NUL padding") << usual + QByteArray(16, '\0');
    QTest::newRow("value with spaces") << packet(attributes(" +32.50 "));
    QTest::newRow("value with a line break") << packet(elements("+32.50\n"));
    QTest::newRow("empty value") << packet(attributes(""));
    QTest::newRow("value in CDATA") << packet(elements("<![CDATA[+32.50]]>"));
    QTest::newRow("value with a language")
        << packet(QByteArray(elements())
                      .replace("<drone-dji:GimbalYawDegree>", "<drone-dji:GimbalYawDegree xml:lang=\"en\">"));
    QTest::newRow("value as an array")
        << packet(QByteArray(elements()).replace("+32.50", "<rdf:Seq><rdf:li>+32.50</rdf:li></rdf:Seq>"));
    QTest::newRow("text beside an element")
        << packet(QByteArray(elements()).replace("-10.50", "-10.50<rdf:Bag/>"));
    // The rdf:about values "" and "other" name different subjects. The DJI properties themselves
    // are unchanged, so the refusal rests on the second description.
    QTest::newRow("descriptions of two subjects") << packet(
        QByteArray(attributes()) + "<rdf:Description rdf:about=\"other\" "
                                   "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Make=\"DJI\"/>");
    QTest::newRow("extended XMP") << packet(
        QByteArray(attributes())
            .replace("rdf:about=\"\"", "rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                                       "xmpNote:HasExtendedXMP=\"0123456789ABCDEF0123456789ABCDEF\""));
    QTest::newRow("default namespace")
        << packet("<rdf:Description rdf:about=\"\"><GimbalYawDegree "
                  "xmlns=\"http://www.dji.com/drone-dji/1.0/\">+32.50</GimbalYawDegree></rdf:Description>");
    QTest::newRow("rdf:li outside an array") << packet(
        QByteArray(elements()).replace("</rdf:Description>", "<rdf:li>x</rdf:li></rdf:Description>"));
    QTest::newRow("resource reference")
        << packet(QByteArray(elements())
                      .replace("</rdf:Description>", "<drone-dji:Link rdf:resource=\"http://example.com/\"/>"
                                                     "</rdf:Description>"));
    QTest::newRow("two rdf:RDF") << QByteArray(usual).replace("</x:xmpmeta>", "<rdf:RDF/></x:xmpmeta>");
    QTest::newRow("text after the root") << usual + "trailing text";
    // The toolkit refuses a packet that declares a thousand namespaces.
    QByteArray namespaces;
    for (int i = 0; i < 1000; ++i)
        namespaces += QStringLiteral(" xmlns:n%1=\"http://example.com/n%1/\"").arg(i).toUtf8();
    QTest::newRow("a thousand namespaces")
        << packet(QByteArray(attributes()).replace("/>", namespaces + "/>"));
    QString deep = QStringLiteral("x");
    // Each pass wraps the previous text in an rdf:Bag and an rdf:li, building from the inside out.
    // After 40 passes the "x" lies under 80 elements.
    for (int i = 0; i < 40; ++i)
        deep = QStringLiteral("<rdf:Bag><rdf:li>%1</rdf:li></rdf:Bag>").arg(deep);
    QTest::newRow("arrays nested forty deep")
        << packet(QByteArray(attributes())
                      .replace("/>", " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:subject>" +
                                         deep.toUtf8() + "</dc:subject></rdf:Description>"));
}

void TestDjiXmp::unusualPacketsGoToExiv2() {
    QFETCH(QByteArray, xmpPacket);
    QVERIFY(!readPacket(xmpPacket));
    // The refusal must not be visible to callers: reading with DjiFirst still has to give what
    // exiv2 gives, whether that is values, no values or a problem.
    compareBothWays(imageWith(xmpPacket));
}

void TestDjiXmp::packetLongerThanASegmentGoesToExiv2() {
    // No JPEG segment holds more than 64 KB; a longer packet is no camera's.
    QByteArray many;
    for (int i = 0; many.size() < 70000; ++i)
        many += QStringLiteral(" xmlns:n%1=\"http://example.com/n%1/\" n%1:p=\"v\"").arg(i).toUtf8();
    // The packet goes straight to the reader and is not put into an image, because the two-byte
    // length of a JPEG segment cannot express its size.
    QVERIFY(!readPacket(packet(QByteArray(attributes()).replace("/>", many + "/>"))));
    // Up to the segment's size it is read, and as exiv2 reads it.
    QByteArray some = " xmlns:n=\"http://example.com/n/\"";
    // The loop stops just past 60000 bytes, leaving room below 65535 for the rest of the packet
    // and the segment's header. The attributes share one namespace, since a great number of
    // namespaces is itself a reason for refusal, and are numbered because XML forbids repeating an
    // attribute in a tag.
    for (int i = 0; some.size() < 60000; ++i)
        some += QStringLiteral(" n:p%1=\"v\"").arg(i).toUtf8();
    const QByteArray large = packet(QByteArray(attributes()).replace("/>", some + "/>"));
    const std::optional<MetadataMap> fast = readPacket(large);
    QVERIFY(fast);
    QCOMPARE(*fast, djiValues());
    compareBothWays(imageWith(large));
}

void TestDjiXmp::brokenExifAfterReadablePacket() {
    // The fast reading gives up where exiv2 fails on the rest of the image, so the problem is
    // told as exiv2 tells it.
    QByteArray bytes = imageWith(packet(attributes()));
    const int exifAt = bytes.indexOf("Exif\0\0", 0);
    QVERIFY(exifAt > 0);
    // The marker is "Exif" and two NULs, six bytes in all, so offsets 6 and 7 are the first two
    // bytes of the TIFF header. The XMP packet stays intact and readable.
    bytes[exifAt + 6] = 'X'; // no byte order mark
    bytes[exifAt + 7] = 'X';
    compareBothWays(bytes);
}

void TestDjiXmp::secondXmpSegmentIsNotRead() {
    // exiv2 decodes the first XMP segment only. The fast reading hands exiv2 that segment emptied,
    // which must still count as the first: a second one with other values stays unread.
    const QByteArray first = packet(attributes());
    QByteArray bytes = imageWith(first);
    // The address has 28 characters; the length of 29 takes in the terminating NUL, which is part
    // of the signature that marks an XMP segment.
    QByteArray second("http://ns.adobe.com/xap/1.0/", 29);
    second += packet(attributes("+99.00"));
    const int after = bytes.indexOf(first) + first.size();
    // If the packet is not found, indexOf gives -1 and the sum is one less than the packet's size,
    // so this check catches it before the insertion.
    QVERIFY(after > first.size());
    // The new segment goes directly behind the first packet, which must therefore be the last
    // thing in its own segment. The length is stored high byte first and counts its own two bytes
    // but not the marker: 1000 bytes of content give 1002, written as 03 EA.
    bytes.insert(after, QByteArray("\xff\xe1", 2) + char((second.size() + 2) >> 8) +
                            char((second.size() + 2) & 0xff) + second);
    compareBothWays(bytes);
    // Both readings could agree on the wrong segment, so the values are also checked directly: the
    // yaw must be "+32.50" from the first packet, not "+99.00". The call leaves out the reading
    // mode and so covers the default.
    QCOMPARE(readImageBytes(bytes).xmp, djiValues());
}

// The guiless main creates no GUI application, so the test runs without a display. The moc output
// is included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestDjiXmp)
#include "tst_djixmp.moc"
