// One image's picture entry, preview point and coordinates text, and the camera code of a
// model text: pure logic on metadata maps, no image files.

#include "import/cameraidentity.h"
#include "import/imageentry.h"
#include "optics/catalogue.h"
#include "plans/xmlwriter.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <locale>

namespace {

// Property keys are built by gluing a bare property name onto one of these two prefixes, so the
// trailing dot belongs to the prefix. Both sets can be present in one image, and secondSetWins()
// fixes which of them counts.
const QString plain = QStringLiteral("Xmp.drone-dji.");
const QString second = QStringLiteral("Xmp.drone-dji_1_.");

// The five DJI properties of one set; an empty text leaves the property out.
void putSet(ImageMetadata &m, const QString &set, const QString &gimbalYaw, const QString &gimbalPitch,
            const QString &flightYaw, const QString &flightPitch, const QString &altitude) {
    // The two arrays run in parallel: values[i] is stored under names[i]. Their order must stay
    // that of the parameters, or a yaw would be filed as a pitch without anything failing to
    // compile.
    const QString values[] = {gimbalYaw, gimbalPitch, flightYaw, flightPitch, altitude};
    const char *names[] = {"GimbalYawDegree", "GimbalPitchDegree", "FlightYawDegree", "FlightPitchDegree",
                           "RelativeAltitude"};
    // The bound is the length of both arrays. A further property needs an entry in each and a
    // larger bound. Skipped empty texts leave the key absent, which is how the tests build partly
    // filled sets.
    for (int i = 0; i < 5; ++i)
        if (!values[i].isEmpty())
            m.xmp.insert(set + QLatin1String(names[i]), values[i]);
}

// The defaults give a level aircraft heading 0 at 10 m, so a test that passes just the gimbal
// angles still has a complete set. The "10.0m" in the coordinates() rows comes from the altitude
// default.
ImageMetadata image(const QString &gimbalYaw, const QString &gimbalPitch, const QString &flightYaw = "+0.00",
                    const QString &flightPitch = "+0.00", const QString &altitude = "+10.000") {
    ImageMetadata m;
    m.readable = true;
    putSet(m, plain, gimbalYaw, gimbalPitch, flightYaw, flightPitch, altitude);
    return m;
}

void putPosition(ImageMetadata &m, const QString &lat, const QString &latRef, const QString &lon,
                 const QString &lonRef) {
    // Empty texts are inserted too, so an empty reference is a present key with an empty value. A
    // test that wants a key to be absent has to remove it afterwards.
    m.exif.insert(QStringLiteral("Exif.GPSInfo.GPSLatitude"), lat);
    m.exif.insert(QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), latRef);
    m.exif.insert(QStringLiteral("Exif.GPSInfo.GPSLongitude"), lon);
    m.exif.insert(QStringLiteral("Exif.GPSInfo.GPSLongitudeRef"), lonRef);
}

// "<position pitch="P" roll="0" yaw="Y"/></pict>" -> {P, Y}
QPair<QString, QString> position(const QString &entry) {
    // The pattern also demands roll="0" between the two angles. When it does not match, both
    // captures are empty, so the comparison with an expected number text fails rather than passing
    // by accident.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("pitch=\"([^\"]*)\" roll=\"0\" yaw=\"([^\"]*)\"")).match(entry);
    return {m.captured(1), m.captured(2)};
}

} // namespace

// QVector<GeoPosition> is a test data column, and QtTest carries columns as meta types. The macro
// has to stand at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(GeoPosition)

class TestImageEntry : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot it belongs to once per
    // row. Several slots share their name with the free function they test, which they hide inside
    // the class, so their bodies call that function with a leading ::.
    void modelTable();
    void modelName_data();
    void modelName();
    void firstModelText_data();
    void firstModelText();
    void decimalValue_data();
    void decimalValue();
    void decimalValueIgnoresLocale();
    void gps2value_data();
    void gps2value();
    void noPropertiesNoPosition();
    void wholeEntry();
    void secondSetWins();
    void secondSetAlone();
    void presentSetMissingValues();
    void yawAndPitchByCamera_data();
    void yawAndPitchByCamera();
    void osmoPitch_data();
    void osmoPitch();
    void previewRounding_data();
    void previewRounding();
    void coordinates_data();
    void coordinates();
    void brackets();
    void appendsPreviewPoints();
    void meanPosition_data();
    void meanPosition();
    void focalOfImage_data();
    void focalOfImage();
    void anglesOfCatalogueCamera_data();
    void anglesOfCatalogueCamera();
};

void TestImageEntry::modelTable() {
    QCOMPARE(cameras().size(), 35);
    QCOMPARE(models().size(), 35);
    // The two lists are parallel: the code for cameras()[i] is models()[i]. Checking both ends,
    // here FC1102 with SPA and below FC9313 with MMI4, together with the equal sizes, catches an
    // entry added to one list alone.
    QCOMPARE(cameras().first(), QStringLiteral("FC1102"));
    QCOMPARE(models().first(), QStringLiteral("SPA"));
    QCOMPARE(cameras()[32], cameras()[27]); // rows 33 and 34 repeat 28 and 29
    // Indexes count from 0, so index 33 is row 34 and index 28 is row 29. The line above compares
    // the camera names of the first repeated pair, this one the codes of the second.
    QCOMPARE(models()[33], models()[28]);
    QCOMPARE(cameras().last(), QStringLiteral("FC9313"));
    QCOMPARE(models().last(), QStringLiteral("MMI4"));
}

void TestImageEntry::modelName_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("code");
    // Several cameras share a code, for example FC300S, FC300E and FC300X all give P3P, so a code
    // cannot be turned back into one camera name.
    const char *rows[][2] = {
        {"FC1102", "SPA"},  {"FC200", "P2V"},   {"FC220", "MAV"},   {"FC2204", "ZOO"},   {"FC300C", "P3"},
        {"FC300S", "P3P"},  {"FC300E", "P3P"},  {"FC300X", "P3P"},  {"FC300XW", "P3A"},  {"FC330", "P4"},
        {"FC350", "X3"},    {"FC350H", "X3O"},  {"FC350Z", "X3OZ"}, {"FC550", "X5"},     {"FC550RAW", "X5"},
        {"FC6310", "P4P"},  {"FC6510", "X4S"},  {"FC6520", "X5S"},  {"FC6540", "X7"},    {"L1D-20c", "HAS"},
        {"FC7203", "MMI"},  {"FC7303", "MMI"},  {"FC3170", "AI2"},  {"L2D-20c", "HAS2"}, {"FC3411", "AIS"},
        {"FC8482", "MMI4"}, {"FC8282", "AI3"},  {"FC8284", "AI3T"}, {"L3D-100c", "M4P"}, {"FC9284", "M4PT"},
        {"FC4382", "M4PT"}, {"FC9313", "MMI4"},
    };
    // The camera name becomes part of the row's name, so a failing pair can be told apart in the
    // test output.
    for (const auto &row : rows)
        QTest::addRow("table %s", row[0]) << QString(row[0]) << QString(row[1]);
    // The prefix tests come before the table.
    // The Mini 3 Pro and the Mini 3 (real photos carry FC3582 and FC3682) have the Mini 3's
    // sensor, not the Mini 1 and 2's.
    QTest::newRow("Mini 3 Pro") << "FC3582"
                                << "MMI3";
    QTest::newRow("Mini 3") << "FC3682"
                            << "MMI3";
    // For FC3582, FC3682, FC7203, OSMO and FC550 any text that begins with the name is accepted,
    // which the rows with extra characters show. Names matched by the table must be equal to the
    // whole text.
    QTest::newRow("longer FC3582") << "FC3582XYZ"
                                   << "MMI3";
    QTest::newRow("longer FC3682") << "FC3682XYZ"
                                   << "MMI3";
    QTest::newRow("longer FC7203") << "FC7203-2"
                                   << "MMI";
    QTest::newRow("OSMO") << "OSMO"
                          << "OSM";
    QTest::newRow("OSMO POCKET") << "OSMO POCKET"
                                 << "OSM";
    QTest::newRow("longer FC550") << "FC550XYZ"
                                  << "X5";
    // Nothing else matches.
    QTest::newRow("empty") << ""
                           << "";
    // FC6310 is a table entry, so matching it by prefix would give P4P here. An unknown longer
    // name has to give an empty code instead of that of a similar camera.
    QTest::newRow("only begins with a table entry") << "FC6310S"
                                                    << "";
    QTest::newRow("FC1102 is exact") << "FC1102X"
                                     << "";
    // OSM is the code that OSMO leads to, not a camera name, and it is one character short of the
    // prefix.
    QTest::newRow("shorter than a prefix") << "OSM"
                                           << "";
    QTest::newRow("case counts") << "fc6310"
                                 << "";
    QTest::newRow("thermal camera") << "ZH20T"
                                    << "";
    // The explicit length 7 keeps the NUL as a seventh character; without it the text would end at
    // FC6310. The result is empty because modelName() does not strip the NUL. Cutting it off is
    // the work of firstModelText().
    QTest::newRow("with a NUL after") << QString::fromLatin1("FC6310\0", 7) << "";
}

void TestImageEntry::modelName() {
    QFETCH(QString, model);
    QFETCH(QString, code);
    // The leading :: picks the free function; without it the name would mean this slot, which
    // takes no argument.
    QCOMPARE(::modelName(model), code);
}

void TestImageEntry::firstModelText_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "FC6310"
                           << "FC6310";
    QTest::newRow("padded with NULs") << QString::fromLatin1("FC3582\0\0\0\0", 10) << "FC3582";
    // Nine characters go in: FC35, a NUL and 82XY. The text ends at the first NUL, and what
    // follows is dropped, not joined on.
    QTest::newRow("NUL inside") << QString::fromLatin1("FC35\0"
                                                       "82XY",
                                                       9)
                                << "FC35";
    // The length decides whether the text is cut. The rows with 10 and 9 characters lose
    // everything from the NUL on, while this one has 6 and comes back whole. QString compares the
    // NUL like any other character, so the expected text needs it as well.
    QTest::newRow("exactly 6 characters ending in NUL: never cut")
        << QString::fromLatin1("FC358\0", 6) << QString::fromLatin1("FC358\0", 6);
    QTest::newRow("long without NUL") << "L3D-100c"
                                      << "L3D-100c";
    QTest::newRow("empty") << ""
                           << "";
}

void TestImageEntry::firstModelText() {
    QFETCH(QString, model);
    QFETCH(QString, text);
    QCOMPARE(::firstModelText(model), text);
}

void TestImageEntry::decimalValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("signed") << "+32.50" << true << 32.5;
    QTest::newRow("unsigned, float noise") << "153.600006" << true << 153.600006;
    // The sign of zero has to survive parsing. The slot below checks it apart from the value,
    // since -0.0 and 0.0 compare as equal.
    QTest::newRow("negative zero") << "-0.00" << true << -0.0;
    QTest::newRow("negative") << "-90.0" << true << -90.0;
    QTest::newRow("blanks around") << " 1.5\t" << true << 1.5;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("no leading digit") << ".5" << true << 0.5;
    QTest::newRow("integer") << "42" << true << 42.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "+" << false << 0.0;
    // Code that strips a leading plus and parses the rest would read this as -1. A second sign has
    // to make the whole text invalid.
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("two minus") << "--1" << false << 0.0;
    QTest::newRow("decimal comma") << "32,50" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("trailing text") << "12deg" << false << 0.0;
    // This row and the nan and inf rows hold texts that the C library's strtod accepts. They are
    // not plain decimal numbers and must give no value.
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "-inf" << false << 0.0;
    // The number is beyond the range of a double, whose largest value is about 1.8e308. It has to
    // be refused and not turned into infinity.
    QTest::newRow("too large") << "1e400" << false << 0.0;
    // The two characters are digits in Unicode's sense, so a test like QChar::isDigit would let
    // them through. Just ASCII digits count here.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false << 0.0;
}

void TestImageEntry::decimalValue() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> v = ::decimalValue(text);
    QCOMPARE(v.has_value(), isNumber);
    // In the refused rows the value column is a filler, and reading an empty optional would be
    // undefined, so the value is looked at only when one is expected.
    if (isNumber) {
        QCOMPARE(*v, value);
        // QCOMPARE treats 0.0 and -0.0 as equal, so the sign bit needs its own check; the
        // "negative zero" row depends on it.
        QCOMPARE(std::signbit(*v), std::signbit(value));
    }
}

void TestImageEntry::decimalValueIgnoresLocale() {
    // A locale with a decimal comma, for the C library where one is installed and for C++ streams.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // If this locale is not installed, setlocale returns null and changes nothing. The test then
    // still covers C++ streams through the facet below.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet and deletes it with the last locale that uses
    // it, so there is no delete here. The call returns the previous global locale, which is kept
    // for restoring.
    const std::locale oldCpp = std::locale::global(std::locale(std::locale(), new Comma));
    const std::optional<double> v = ::decimalValue(QStringLiteral("+32.50"));
    const std::optional<double> g = ::gps2value(QStringLiteral("47/1 22/1 3456/100"));
    // The C++ locale is put back first, because setting a named global C++ locale also sets the C
    // locale. The setlocale call after it then has the last word.
    std::locale::global(oldCpp);
    // The old name was copied into a string because a later setlocale call may overwrite the text
    // that the first one returned.
    std::setlocale(LC_ALL, oldC.c_str());
    // The checks wait until both locales are restored. A failing QVERIFY or QCOMPARE returns from
    // the slot at once and would otherwise leave the decimal comma in force for the tests that
    // follow.
    QVERIFY(v && g);
    QCOMPARE(*v, 32.5);
    QCOMPARE(*g, 47.376266666666666);
}

void TestImageEntry::gps2value_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isPosition");
    QTest::addColumn<double>("degrees");
    // Degrees, minutes and seconds are rationals: 47 + 22/60 + 34.56/3600 = 47.376266..., where
    // 3456/100 gives the 34.56 seconds.
    QTest::newRow("three rationals") << "47/1 22/1 3456/100" << true << 47.376266666666666;
    QTest::newRow("longitude") << "8/1 32/1 3012/100" << true << 8.5417;
    QTest::newRow("pieces after the third ignored") << "47/1 22/1 3456/100 1/1" << true << 47.376266666666666;
    // The parts of a rational may have decimals themselves: 47.5/1 is 47.5 degrees, with no
    // minutes or seconds to add.
    QTest::newRow("decimal parts") << "47.5/1 0/1 0/1" << true << 47.5;
    QTest::newRow("two rationals") << "47/1 22/1" << false << 0.0;
    // One bad piece spoils the whole text. Dividing by 0 would give infinity, and skipping the
    // minutes would give a plausible but wrong 47.0096.
    QTest::newRow("zero denominator") << "47/1 22/0 3456/100" << false << 0.0;
    QTest::newRow("zero over zero") << "0/0 0/0 0/0" << false << 0.0;
    QTest::newRow("not a rational") << "47 22 34.56" << false << 0.0;
    QTest::newRow("decimal text") << "47.5" << false << 0.0;
    // The second blank leaves an empty piece between the degrees and the minutes. It is not
    // skipped, so the text gives no position.
    QTest::newRow("double blank") << "47/1  22/1 3456/100" << false << 0.0;
    QTest::newRow("three slashes") << "47/1/2 22/1 3456/100" << false << 0.0;
    QTest::newRow("word") << "47/1 x/1 3456/100" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestImageEntry::gps2value() {
    QFETCH(QString, text);
    QFETCH(bool, isPosition);
    QFETCH(double, degrees);
    const std::optional<double> v = ::gps2value(text);
    QCOMPARE(v.has_value(), isPosition);
    if (isPosition)
        QCOMPARE(*v, degrees);
}

void TestImageEntry::noPropertiesNoPosition() {
    ImageMetadata m;
    m.readable = true;
    const ImportedEntry e =
        importedEntry(QStringLiteral("P4P"), m, 1, QStringLiteral("2024:05:01 10:00:01"), false);
    // Without any properties both angles print as 0, not as empty attributes.
    QCOMPARE(position(shotXml(e.shot)), qMakePair(QStringLiteral("0"), QStringLiteral("0")));
    // Yaw 0 lies at x = 0 + 180, and pitch 0 lies 90 degrees below the zenith, so an image without
    // angles lands in the middle of the height.
    QCOMPARE(e.shot.mapPoint, QPointF(180.0, 90));
    // A missing altitude prints as "0m", without a decimal place, while an altitude read from the
    // image keeps one, as in "23.0m" in secondSetWins().
    QCOMPARE(e.coordinates, QStringLiteral("0\u00B0 0\u00B0 0m"));
}

void TestImageEntry::wholeEntry() {
    // The aircraft's angles are far from the gimbal's, so the output shows which were used. HAS
    // takes the gimbal's: 12.30 and -30.60 lose their decimals and print as 12 and -30.
    ImageMetadata m = image("+12.30", "-30.60", "+100.00", "+1.00", "+52.300");
    putPosition(m, "47/1 22/1 3456/100", "N", "8/1 32/1 3012/100", "E");
    const ImportedEntry e =
        importedEntry(QStringLiteral("HAS"), m, 4, QStringLiteral("2024:05:01 10:00:04"), false);
    QCOMPARE(shotXml(e.shot), QStringLiteral("<pict bracket=\"1\" id=\"4\">\n"
                                             "    <time>2024:05:01 10:00:04</time>\n"
                                             "    <position pitch=\"-30\" roll=\"0\" yaw=\"12\"/></pict>\n"));
    // The text has longitude first, then latitude, then altitude, although putPosition() takes the
    // latitude first. The angles keep their full precision; the altitude 52.300 shrinks to 52.3.
    QCOMPARE(e.coordinates, QStringLiteral("8.5417\u00B0 47.376266666666666\u00B0 52.3m"));
}

void TestImageEntry::secondSetWins() {
    // No value occurs in both sets, so a result mixed from the two would fail one of the
    // comparisons below.
    ImageMetadata m = image("+10.00", "-10.00", "+11.00", "+12.00", "+13.000");
    putSet(m, second, "+20.00", "-20.00", "+21.00", "+22.00", "+23.000");
    const ImageValues v = imageValues(m);
    QCOMPARE(v.gimbalYaw, Number::real(20));
    QCOMPARE(v.gimbalPitch, Number::real(-20));
    QCOMPARE(v.flightYaw, Number::real(21));
    QCOMPARE(v.flightPitch, Number::real(22));
    QCOMPARE(v.altitude, Number::real(23));
    QCOMPARE(importedEntry(QStringLiteral("HAS"), m, 1, QString(), false).coordinates,
             QStringLiteral("0\u00B0 0\u00B0 23.0m"));
}

void TestImageEntry::secondSetAlone() {
    ImageMetadata m;
    // Just the second prefix is filled, so its values must be found without a plain set beside it.
    putSet(m, second, "+20.00", "-20.00", "+21.00", "+22.00", "+23.000");
    QCOMPARE(imageValues(m).gimbalYaw, Number::real(20));
}

void TestImageEntry::presentSetMissingValues() {
    // The gimbal yaw says the set is there; what else is missing or not a number reads as 0.
    ImageMetadata m;
    // Four ways of giving no usable value: a word, two absent properties, and 1e300, which fits in
    // a double but is still expected to read as 0.
    putSet(m, plain, "+15.00", "level", "", "1e300", "");
    const ImageValues v = imageValues(m);
    QCOMPARE(v.gimbalYaw, Number::real(15));
    // A missing value is the integer 0, not the real 0 that a parsed "0.00" would be. The kind of
    // number matters for printing: compare "0m" with "10.0m" in the coordinates tests.
    QCOMPARE(v.gimbalPitch, Number::integer(0));
    QCOMPARE(v.flightYaw, Number::integer(0));
    QCOMPARE(v.flightPitch, Number::integer(0));
    QCOMPARE(v.altitude, Number::integer(0));
    // A gimbal yaw that is not a number still marks the set as present.
    ImageMetadata n = image("north", "-5.00");
    // Presence hangs on the gimbal yaw key alone. The second set's -7.00 must therefore be
    // ignored, and the plain set's -5.00 is expected below although the second set wins when it is
    // present.
    putSet(n, second, "", "-7.00", "", "", ""); // no gimbal yaw: the second set is absent
    const ImageValues w = imageValues(n);
    QCOMPARE(w.gimbalYaw, Number::integer(0));
    QCOMPARE(w.gimbalPitch, Number::real(-5));
}

void TestImageEntry::yawAndPitchByCamera_data() {
    QTest::addColumn<QString>("kamera");
    QTest::addColumn<QString>("gimbalPitch");
    QTest::addColumn<QString>("flightPitch");
    QTest::addColumn<QString>("pitch");
    // Pitch and yaw are the printed texts, cut towards zero: -45.5 gives -45 and -120.2 gives
    // -120. Rounding down would give -46 and -121.
    QTest::addColumn<QString>("yaw");
    // gimbal yaw 50.7, aircraft yaw -120.2 throughout
    for (const char *code : {"X7", "X5", "X5S", "HAS", "ZOO"})
        QTest::addRow("%s: the gimbal's angles", code) << code << "-45.5"
                                                       << "+3.0"
                                                       << "-45"
                                                       << "50";
    // The pitch passes through osmoPitch() before it is printed, which turns -90 into 90. The yaw
    // is the gimbal's 50.7, cut to 50.
    QTest::newRow("OSM: gimbal yaw, folded pitch") << "OSM"
                                                   << "-90.0"
                                                   << "+3.0"
                                                   << "90"
                                                   << "50";
    QTest::newRow("OSM: level gimbal folds to -0.0, printed 0") << "OSM"
                                                                << "0.0"
                                                                << "+3.0"
                                                                << "0"
                                                                << "50";
    QTest::newRow("OSM: up 30 reversed") << "OSM"
                                         << "+30.0"
                                         << "+3.0"
                                         << "-30"
                                         << "50";
    // The aircraft's pitch of 35.5 is ignored here because the gimbal's own pitch is not 0. The
    // next row has the same aircraft pitch with a level gimbal and takes it.
    QTest::newRow("P4P: aircraft yaw, gimbal pitch") << "P4P"
                                                     << "-45.5"
                                                     << "+35.5"
                                                     << "-45"
                                                     << "-120";
    QTest::newRow("P4P: gimbal level, aircraft up 35.5") << "P4P"
                                                         << "0.0"
                                                         << "+35.5"
                                                         << "35"
                                                         << "-120";
    // The limit itself is excluded: at exactly 30 the gimbal's 0 is kept, while 30.5 in the next
    // row is taken and printed as 30.
    QTest::newRow("P4P: gimbal level, aircraft up exactly 30") << "P4P"
                                                               << "0.0"
                                                               << "+30.0"
                                                               << "0"
                                                               << "-120";
    QTest::newRow("P4P: gimbal -0.00 counts as level") << "P4P"
                                                       << "-0.00"
                                                       << "+30.5"
                                                       << "30"
                                                       << "-120";
    // An image whose camera has no code follows the same rule as P4P: the aircraft's yaw, and its
    // pitch when the gimbal is level and the aircraft is beyond 30.
    QTest::newRow("empty code: aircraft yaw") << ""
                                              << "0.0"
                                              << "+31.0"
                                              << "31"
                                              << "-120";
    QTest::newRow("MMI: aircraft yaw") << "MMI"
                                       << "-20.0"
                                       << "+0.0"
                                       << "-20"
                                       << "-120";
}

void TestImageEntry::yawAndPitchByCamera() {
    QFETCH(QString, kamera);
    QFETCH(QString, gimbalPitch);
    QFETCH(QString, flightPitch);
    QFETCH(QString, pitch);
    QFETCH(QString, yaw);
    // The yaws 50.70 and -120.20 are fixed here, so the yaw column tells by itself whether the
    // gimbal's or the aircraft's was used.
    const QString entry = shotXml(
        importedEntry(kamera, image("+50.70", gimbalPitch, "-120.20", flightPitch), 1, QString(), false)
            .shot);
    QCOMPARE(position(entry), qMakePair(pitch, yaw));
}

void TestImageEntry::osmoPitch_data() {
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("folded");
    // The sign is reversed, then a half turn brings the result into the range above -90 up to and
    // including 90. Here -90 becomes 90, which is already inside.
    QTest::newRow("nadir") << -90.0 << 90.0;
    QTest::newRow("up 30") << 30.0 << -30.0;
    // Reversed this is 100, which lies outside the range; 100 - 180 = -80.
    QTest::newRow("beyond nadir") << -100.0 << -80.0;
    // The result is rounded to one decimal place: -12.34 becomes -12.3.
    QTest::newRow("one place") << 12.34 << -12.3;
    // Reversing 0.0 gives -0.0, and the slot checks that sign. That it does not reach the printed
    // text is tested in yawAndPitchByCamera().
    QTest::newRow("level") << 0.0 << -0.0;
    // Reversed this is -90, which the range leaves out, so the half turn makes it 90. Straight up
    // and straight down thus give the same value.
    QTest::newRow("zenith") << 90.0 << 90.0;
}

void TestImageEntry::osmoPitch() {
    QFETCH(double, pitch);
    QFETCH(double, folded);
    const double v = ::osmoPitch(pitch);
    QCOMPARE(v, folded);
    QCOMPARE(std::signbit(v), std::signbit(folded));
}

void TestImageEntry::previewRounding_data() {
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QPointF>("point");
    // y: the angle below the zenith on a grid of two thirds of a degree.
    QTest::newRow("0.5: 180.5 rounds to 180") << 0.5 << 0.0 << QPointF(180.0, 90);
    // Together with the row above this fixes how halves round: to the even neighbour. Rounding
    // halves up would also give 182 here but 181 there.
    QTest::newRow("1.5: 181.5 rounds to 182") << 1.5 << 0.0 << QPointF(182.0, 90);
    // The angle below the zenith is 90.3; times 1.5 that is 135.45, rounded 135, and divided by
    // 1.5 again exactly 90.
    QTest::newRow("pitch -0.3: 135.45 rounds to 135") << 0.0 << -0.3 << QPointF(180.0, 90);
    QTest::newRow("nadir") << 0.0 << -90.0 << QPointF(180.0, 180);
    // x is not wrapped at 360, so a yaw of 300 lies at 480. Code that draws these points has to
    // expect values beyond one full turn.
    QTest::newRow("raw yaw, not folded") << 300.0 << 0.0 << QPointF(480.0, 90);
    // 90 - 1/3 = 89.667, times 1.5 is 134.5, a half that goes to the even 134. The yaw of -180
    // gives the x of 0.
    QTest::newRow("pitch 1/3: 134.5 rounds to 134") << -180.0 << 1.0 / 3 << QPointF(0.0, 134 / 1.5);
}

void TestImageEntry::previewRounding() {
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(QPointF, point);
    const QPointF p = previewPoint(yaw, pitch);
    QCOMPARE(p.x(), point.x());
    QCOMPARE(p.y(), point.y());
}

void TestImageEntry::coordinates_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("latitudeRef");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("longitudeRef");
    QTest::addColumn<QString>("coor");
    // 8 + 32/60 + 30.12/3600 = 8.5417 degrees of longitude. The reference letters do no more than
    // set the sign, as the south and west rows show.
    QTest::newRow("north east") << "47/1 22/1 3456/100"
                                << "N"
                                << "8/1 32/1 3012/100"
                                << "E"
                                << "8.5417\u00B0 47.376266666666666\u00B0 10.0m";
    QTest::newRow("south") << "47/1 22/1 3456/100"
                           << "S"
                           << "8/1 32/1 3012/100"
                           << "E"
                           << "8.5417\u00B0 -47.376266666666666\u00B0 10.0m";
    QTest::newRow("west") << "47/1 22/1 3456/100"
                          << "N"
                          << "8/1 32/1 3012/100"
                          << "W"
                          << "-8.5417\u00B0 47.376266666666666\u00B0 10.0m";
    // An empty reference leaves the sign positive, the same as N and E. The reference keys are
    // present here with empty values.
    QTest::newRow("refs absent: north east") << "47/1 22/1 3456/100"
                                             << ""
                                             << "8/1 32/1 3012/100"
                                             << ""
                                             << "8.5417\u00B0 47.376266666666666\u00B0 10.0m";
    // One unreadable coordinate discards the other as well, so a valid longitude is not paired
    // with a latitude of 0. The altitude does not depend on the position and stays.
    QTest::newRow("latitude with zero denominator: no position") << "47/1 22/0 3456/100"
                                                                 << "N"
                                                                 << "8/1 32/1 3012/100"
                                                                 << "E"
                                                                 << "0\u00B0 0\u00B0 10.0m";
    QTest::newRow("longitude not rationals: no position") << "47/1 22/1 3456/100"
                                                          << "N"
                                                          << "8.5417"
                                                          << "E"
                                                          << "0\u00B0 0\u00B0 10.0m";
    QTest::newRow("no latitude: no position") << ""
                                              << "N"
                                              << "8/1 32/1 3012/100"
                                              << "E"
                                              << "0\u00B0 0\u00B0 10.0m";
}

void TestImageEntry::coordinates() {
    QFETCH(QString, latitude);
    QFETCH(QString, latitudeRef);
    QFETCH(QString, longitude);
    QFETCH(QString, longitudeRef);
    QFETCH(QString, coor);
    ImageMetadata m = image("+1.00", "-1.00");
    putPosition(m, latitude, latitudeRef, longitude, longitudeRef);
    // putPosition() has stored an empty latitude, so the key is taken out again to test a latitude
    // that is absent rather than empty.
    if (latitude.isEmpty())
        m.exif.remove(QStringLiteral("Exif.GPSInfo.GPSLatitude"));
    QCOMPARE(importedEntry(QString(), m, 1, QString(), false).coordinates, coor);
}

void TestImageEntry::brackets() {
    QStringList brackets;
    // Six images cover two rounds of three. The bracket is the image's running number cycled
    // through 1 to 3, so number 4 starts again at 1.
    for (int count = 1; count <= 6; ++count) {
        const QString entry =
            shotXml(importedEntry(QString(), image("+1.00", "-1.00"), count, QString(), true).shot);
        // An entry without the attribute would add an empty text here and show up in the joined
        // list as a gap between commas.
        brackets << QRegularExpression(QStringLiteral("bracket=\"(\\d)\"")).match(entry).captured(1);
    }
    QCOMPARE(brackets.join(QLatin1Char(',')), QStringLiteral("1,2,3,1,2,3"));
}

void TestImageEntry::appendsPreviewPoints() {
    // The points of an imported plan follow its shots: one placed before, then two images.
    Plan plan;
    // The kind is set by hand because the shots are appended here without an importer. The test
    // concerns how mapPoints() behaves for an imported plan.
    plan.kind = Plan::Kind::Import;
    Shot before;
    // This point could not come from the rounding in previewPoint(), since y = 2 is the third step
    // of the grid but x = 1 has no matching image here; it must come back as it was set.
    before.mapPoint = QPointF(1, 2);
    plan.shots.append(before);
    plan.shots.append(
        importedEntry(QStringLiteral("HAS"), image("+0.50", "-0.30"), 2, QString(), false).shot);
    plan.shots.append(
        importedEntry(QStringLiteral("HAS"), image("+1.50", "-90.00"), 3, QString(), false).shot);
    // HAS uses the gimbal's angles: 0.50 and -0.30 give (180, 90), and 1.50 and -90.00 give (182,
    // 180). The order is that of the shots.
    QCOMPARE(plan.mapPoints(), (QVector<QPointF>{QPointF(1, 2), QPointF(180.0, 90), QPointF(182.0, 180)}));
}

void TestImageEntry::meanPosition_data() {
    QTest::addColumn<QVector<GeoPosition>>("positions");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("height");
    // The braces fill latitude, longitude and height, in that order.
    QTest::newRow("one") << QVector<GeoPosition>{{47.5, 8.5, 30}} << 47.5 << 8.5 << 30.0;
    QTest::newRow("drift") << QVector<GeoPosition>{{47.0, 8.0, 30}, {48.0, 9.0, 50}} << 47.5 << 8.5 << 40.0;
    // Across the date line the short way round, not through Greenwich.
    QTest::newRow("date line") << QVector<GeoPosition>{{-17.0, 179.9, 10}, {-17.0, -179.9, 10}} << -17.0
                               << -180.0 << 10.0;
    // Seen from the west, 179.9 is the same meridian as -180.1, and the mean of -179.8 and -180.1
    // is -179.95. A plain average of the two numbers would be 0.05, on the other side of the
    // globe.
    QTest::newRow("date line, west first")
        << QVector<GeoPosition>{{0, -179.8, 0}, {0, 179.9, 0}} << 0.0 << -179.95 << 0.0;
}

void TestImageEntry::meanPosition() {
    QFETCH(QVector<GeoPosition>, positions);
    const std::optional<GeoPosition> mean = ::meanPosition(positions);
    // The optional must hold a value before the lines below read it; a failure here ends the slot
    // first.
    QVERIFY(mean);
    QTEST(mean->latitude, "latitude");
    QFETCH(double, longitude);
    // Longitude gets an absolute tolerance because shifting by full turns can leave a small
    // rounding error.
    QVERIFY2(qAbs(mean->longitude - longitude) < 1e-9, qPrintable(QString::number(mean->longitude, 'f', 9)));
    // The range includes -180 and excludes 180. The first date line row depends on this: its mean
    // could be written as either, and -180 is the one expected.
    QVERIFY(mean->longitude >= -180 && mean->longitude < 180);
    QTEST(mean->height, "height");
    // No positions have no mean, so the result is empty instead of a division by zero.
    QVERIFY(!::meanPosition({}));
}

void TestImageEntry::focalOfImage_data() {
    QTest::addColumn<QString>("equivalent"); // Exif.Photo.FocalLengthIn35mmFilm, "" without
    QTest::addColumn<QString>("focal");      // Exif.Photo.FocalLength, "" without
    QTest::addColumn<QString>("camera");     // catalogue code, "" for none
    QTest::addColumn<double>("expected");    // mm, -1 for nothing
    QTest::newRow("35 mm tag") << "48"
                               << ""
                               << "ZOO" << 48.0;
    QTest::newRow("35 mm tag wins over the lens's") << "48"
                                                    << "86/10"
                                                    << "ZOO" << 48.0;
    QTest::newRow("35 mm tag, no camera") << "26"
                                          << ""
                                          << "" << 26.0;
    // 8.6 mm behind the Mavic 2 Zoom's 6.17 mm wide sensor: 36 / 6.17 = 5.835.
    QTest::newRow("lens's own with the sensor's crop") << ""
                                                       << "86/10"
                                                       << "ZOO" << 8.6 * 5.835;
    // A 35 mm tag of 0 counts as absent, so the lens's own length is used: 8.6 * 5.835 is about
    // 50.2 mm.
    QTest::newRow("tag 0 is unknown: the lens's own") << "0"
                                                      << "86/10"
                                                      << "ZOO" << 8.6 * 5.835;
    // An X5S with its 15 mm lens: 36 / 17.3 = 2.081.
    QTest::newRow("interchangeable lens") << ""
                                          << "15/1"
                                          << "X5S" << 15 * 2.081;
    // A real focal length says nothing about the angle of view until the sensor size is known, so
    // without a camera the result is empty and not 4.73.
    QTest::newRow("lens's own, no camera: no sensor to scale by") << ""
                                                                  << "473/100"
                                                                  << "" << -1.0;
    QTest::newRow("neither") << ""
                             << ""
                             << "ZOO" << -1.0;
    // Absurd values stay refused, whichever tag gives them.
    QTest::newRow("65535") << "65535"
                           << "86/10"
                           << "ZOO" << -1.0;
    QTest::newRow("below a lens") << "5"
                                  << ""
                                  << "ZOO" << -1.0;
    // The limit has to catch this length too, although it comes from the lens's own tag and is
    // scaled by the crop factor to 5835 mm.
    QTest::newRow("lens's own beyond a lens") << ""
                                              << "1000/1"
                                              << "ZOO" << -1.0;
    QTest::newRow("lens's own over 0") << ""
                                       << "86/0"
                                       << "ZOO" << -1.0;
    QTest::newRow("lens's own not a number") << ""
                                             << "a/b"
                                             << "ZOO" << -1.0;
}

void TestImageEntry::focalOfImage() {
    QFETCH(QString, equivalent);
    QFETCH(QString, focal);
    QFETCH(QString, camera);
    QFETCH(double, expected);
    ImageMetadata m;
    m.readable = true;
    // An empty column means that the key is left out, so the rows test a missing tag and not an
    // empty one.
    if (!equivalent.isEmpty())
        m.exif.insert(QLatin1String(metakey::focal35), equivalent);
    if (!focal.isEmpty())
        m.exif.insert(QLatin1String(metakey::focalLength), focal);
    const std::optional<double> f = imageFocal35(m, cameraByCode(camera));
    // The -1 in the table is a marker for no result, not a length; real expectations are positive.
    QCOMPARE(f.has_value(), expected >= 0);
    if (f)
        QVERIFY2(std::abs(*f - expected) < 1e-9, qPrintable(QString::number(*f, 'f', 9)));
}

void TestImageEntry::anglesOfCatalogueCamera_data() {
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("focal35");
    QTest::addColumn<int>("width"); // pixels as the image gives them, 0 for unknown
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("across"); // mm of the 36 x 24 frame along the width and the height
    QTest::addColumn<double>("up");
    // The catalogue's crop factor lays 36 mm along the long side; the short side keeps the
    // picture's aspect.
    QTest::newRow("Mavic 2 Zoom at 48, 4:3") << "ZOO" << 48 << 4000 << 3000 << 36.0 << 27.0;
    QTest::newRow("Mavic 2 Zoom at 24, 4:3") << "ZOO" << 24 << 4000 << 3000 << 36.0 << 27.0;
    // The short side follows from the pixels: 36 * 2250 / 4000 = 20.25 mm, where the 4:3 rows give
    // 36 * 3000 / 4000 = 27.
    QTest::newRow("Mavic Pro at 26, 16:9") << "MAV" << 26 << 4000 << 2250 << 36.0 << 20.25;
    // The 36 mm go with the longer side, not with the width, so swapping the pixel counts swaps
    // the two lengths.
    QTest::newRow("stored portrait") << "ZOO" << 48 << 3000 << 4000 << 27.0 << 36.0;
    QTest::newRow("size unknown: the catalogue's") << "ZOO" << 48 << 0 << 0 << 36.0 << 27.0;
    // The expected height is left as a formula because the pixel ratio is not exactly 3:2; it
    // gives about 23.98 mm, not 24.
    QTest::newRow("X7, 3:2") << "X7" << 50 << 6016 << 4008 << 36.0 << 36.0 * 4008 / 6016;
}

void TestImageEntry::anglesOfCatalogueCamera() {
    QFETCH(QString, camera);
    QFETCH(int, focal35);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, across);
    QFETCH(double, up);
    ImageMetadata m;
    m.readable = true;
    m.exif.insert(QLatin1String(metakey::focal35), QString::number(focal35));
    // Width 0 stands for an unknown size. Both pixel keys are then left out, so the aspect has to
    // come from the catalogue.
    if (width > 0) {
        m.exif.insert(QLatin1String(metakey::pixelX), QString::number(width));
        m.exif.insert(QLatin1String(metakey::pixelY), QString::number(height));
    }
    const std::optional<AnglesOfView> a = anglesOfImage(m, cameraByCode(camera));
    QVERIFY(a);
    const double degrees = 180 / 3.14159265358979323846;
    // The angle across a length d at focal length f is 2 * atan(d / 2 / f). For 36 mm at 48 mm
    // that is 2 * atan(0.375), about 41.1 degrees.
    QVERIFY2(std::abs(a->horizontal - 2 * std::atan(across / 2 / focal35) * degrees) < 1e-9,
             qPrintable(QString::number(a->horizontal, 'f', 9)));
    QVERIFY2(std::abs(a->vertical - 2 * std::atan(up / 2 / focal35) * degrees) < 1e-9,
             qPrintable(QString::number(a->vertical, 'f', 9)));
    QCOMPARE(a->focal35, double(focal35));
    if (focal35 == 24 && camera == QLatin1String("ZOO")) {
        // At the zoom's 24 mm the width is the catalogue's own angle of view, as the optics round it.
        QCOMPARE(numtext::round(a->horizontal, 2), 73.74);
    }
    // Without a camera the picture's diagonal is the 35 mm frame's (anglesFromEquivalentFocal).
    if (width > 0 && width != height) {
        // The camera argument is left out, so the same image is measured without a catalogue entry
        // and the diagonal replaces the long side as the reference.
        const std::optional<AnglesOfView> unknown = anglesOfImage(m);
        QVERIFY(unknown);
        // The frame's diagonal is about 43.27 mm. A 4000 x 3000 picture has a diagonal of 5000
        // pixels, so its width covers 0.8 of that, 34.6 mm. At 48 mm this gives about 39.7
        // degrees, against 41.1 with the camera known.
        const double diagonal = std::hypot(36.0, 24.0);
        QVERIFY(std::abs(unknown->horizontal -
                         2 * std::atan(diagonal * width / std::hypot(width, height) / 2 / focal35) *
                             degrees) < 1e-9);
    }
}

// This main creates a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestImageEntry)
#include "tst_imageentry.moc"
