/*
 * Compares the XML and CSV written for a shooting plan with literal expected text. x3State() gives
 * a state with a fixed clock, a test changes the options it is about, and planOf() or
 * importedPlan() turns the state into a plan for the writers. Single shots go straight to
 * shotXml(). headerText() holds the whole expected header; tests interested in one element split
 * the header and pick a line by its index, so adding or removing a header line shifts those
 * indexes.
 */
#include "model/appstate.h"
#include "planfixtures.h"
#include "plans/plangeometry.h"
#include "plans/xmlwriter.h"

#include <QtTest>

// The writers against texts written out from the file format, line by line.
class TestXmlWriter : public QObject {
    Q_OBJECT
  private slots:
    void computedHeaderOfX3();
    void shortTitles_data();
    void shortTitles();
    void portraitAndBracketingHeader();
    void coefficient_data();
    void coefficient();
    void focalTexts();
    void entry_data();
    void entry();
    void bracketingGivesNineLinesAndReadsTheClockEachTime();
    void csvLines_data();
    void csvLines();
    void csvHeading();
    void importedHeaderEscapesOutsideText();
    void importedModelControlCharacters_data();
    void importedModelControlCharacters();
    void importedEntries();
    void footerAndComments();
};

using namespace planfixtures;

namespace {

// The X3 as the window shows it after start: skarvel left right spherical.
AppState x3State() {
    // The fixed clock makes the start and end times in the header repeatable: both read 14h05m09s.
    AppState s = AppState::startValues(fixedClock(when));
    // The platform is written into the header's comment element, so it is set here instead of
    // being left to the machine running the test.
    s.SYSTEM = QStringLiteral("Linux");
    s.options.camera = QStringLiteral("X3");
    s.options.gridDirection = QStringLiteral("skarvelSpherical");
    s.options.raster = QStringLiteral("spherical");
    // Crop times focal length gives the length shown in titles: 5.835 x 3.428 = 20.002, hence
    // "20mm".
    s.optics.crop = 5.835;
    s.optics.focal = Number::real(3.428);
    s.optics.pixelWidth = 4000;
    s.optics.pixelHeight = 3000;
    s.optics.overlap = 30.0;
    return s;
}

QString headerText(const QString &title, const QString &gps, const QString &orientation,
                   const QString &nbPicts, const QString &coef, const QString &ratio, const QString &focal,
                   const QString &preset) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                          "<papywizard version=\"c\">\n"
                          "<header>\n"
                          "<general>\n"
                          "    <title>%1</title>\n"
                          "    <gps>%2</gps>\n"
                          "    <comment>generated from orbisk Pro 2.5.4 on platform Linux</comment>\n"
                          "</general>\n"
                          "<shooting mode=\"preset\">\n"
                          "    <headOrientation>up</headOrientation>\n"
                          "    <cameraOrientation>%3</cameraOrientation>\n"
                          "    <stabilizationDelay>0</stabilizationDelay>\n"
                          "    <counter>10</counter>\n"
                          "    <startTime>2026-03-01_14h05m09s</startTime>\n"
                          "    <endTime>2026-03-01_14h05m09s</endTime>\n"
                          "</shooting>\n"
                          "<camera>\n"
                          "    <timeValue>1</timeValue>\n"
                          "    <bracketing nbPicts=\"%4\"/><sensor coef=\"%5\" ratio=\"%6\"/>\n"
                          "</camera>\n"
                          "<lens type=\"rectilinear\">\n"
                          "    <focal>%7</focal>\n"
                          "</lens>\n"
                          "<preset>%8</preset></header>\n"
                          "<shoot>\n")
        .arg(title, gps, orientation, nbPicts, coef, ratio, focal, preset);
}

// A computed plan of the state with the grid values the title prints, no shots yet.
Plan planOf(const AppState &s, int aho, int ave, int cutH, int cutV, double wb = 80.0, double wh = 60.0,
            const QString &label = QStringLiteral("L")) {
    // The cut values show up in the long title as CUTH and CUTV. The wb and wh values show up in
    // the CSV heading as FOH and FOV, which is why only csvHeading() passes its own.
    PlanGeometry g;
    g.aho = aho;
    g.ave = ave;
    g.cut_h_real = cutH;
    g.cut_v_real = cutV;
    g.wb = wb;
    g.wh = wh;
    return computedPlan(s, Plan::Kind::Row, g, label);
}

QString headerOf(const AppState &s, int aho, int ave, int cutH, int cutV) {
    return planXmlHeader(planOf(s, aho, ave, cutH, cutV));
}

// A picture of the plan with one exposure at the fixed time.
Shot computedShot(double yaw, double pitch, int number, int roll = 0) {
    // Both yaw fields get the same value here, though the XML is written from yaw and the CSV from
    // listYaw; csvLines() sets them apart. The single time makes shotXml() write a single pict
    // element.
    Shot shot;
    shot.yaw = yaw;
    shot.listYaw = yaw;
    shot.pitch = pitch;
    shot.number = number;
    shot.roll = roll;
    shot.times = QStringList{QStringLiteral("2026-03-01_14h05m09s")};
    return shot;
}

// An imported plan of the state (pattern GENERIC) with the images' texts.
Plan importedPlan(const AppState &s, const QString &model, const QString &lens, int images,
                  const QString &coor) {
    // Filled by hand instead of through computedPlan(), because model, lens and coordinates come
    // from the images and not from the state.
    Plan plan;
    plan.kind = Plan::Kind::Import;
    plan.options = s.options;
    plan.optics = s.optics;
    plan.platform = s.SYSTEM;
    plan.firstDate = s.shoot.firstDate;
    plan.lastDate = s.shoot.lastDate;
    plan.coordinates = coor;
    plan.model = model;
    plan.lens = lens;
    // The shots serve to give the plan its picture count: 12 of them make the title end in "12
    // pictures".
    for (int i = 1; i <= images; ++i) {
        Shot shot;
        shot.role = Shot::Role::Imported;
        shot.number = i;
        shot.bracket = 1;
        // This is a list with one empty text, not an empty list, so the shot still has one
        // exposure.
        shot.times = QStringList{QString()};
        plan.shots.append(shot);
    }
    return plan;
}

} // namespace

void TestXmlWriter::computedHeaderOfX3() {
    const AppState s = x3State();
    // An ave of 4 appears in the title as 3 rows plus 1 Nadir, hence "6x3 + 1 Nadir"; 34 and 40
    // are the two cut percentages.
    const QString xml = headerOf(s, 6, 4, 34, 40);
    QCOMPARE(xml,
             headerText(QStringLiteral("skarvelSpherical X3 6x3 + 1 Nadir 0 Zenith 20mm CUTH 34% CUTV 40%"),
                        QStringLiteral(" generic coordinates "), QStringLiteral("landscape"),
                        QStringLiteral("1"), QStringLiteral("5.8"), QStringLiteral("4:3"),
                        QStringLiteral("3"), QStringLiteral("skarvelSpherical X3 Raster spherical 20mm")));
    // The header ends with a line break after the shoot tag, so the first shot or mark starts on a
    // line of its own.
    QCOMPARE(xml.count(QLatin1Char('\n')), 25);
}

void TestXmlWriter::shortTitles_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("title");
    // For the preset and import patterns the title is just the pattern and the camera, without
    // grid, length or cut values.
    QTest::newRow("preset") << "DJI GO4"
                            << "DJI GO4 X3";
    QTest::newRow("import") << "GENERIC"
                            << "GENERIC X3";
    QTest::newRow("litchi keeps the long title") << "Litchi"
                                                 << "Litchi X3 7x3 + 1 Nadir 9 Zenith 20mm CUTH 30% CUTV 30%";
}

void TestXmlWriter::shortTitles() {
    QFETCH(QString, grid);
    QFETCH(QString, title);
    AppState s = x3State();
    s.options.gridDirection = grid;
    // Nine is a value that shows in the long title as "9 Zenith", so the Litchi row also checks
    // that the count gets there.
    s.options.zenithPictures = 9;
    const QString xml = headerOf(s, 7, 4, 30, 30);
    QCOMPARE(xml.split(QLatin1Char('\n')).at(4),
             QStringLiteral("    <title>") + title + QStringLiteral("</title>"));
}

void TestXmlWriter::portraitAndBracketingHeader() {
    AppState s = x3State();
    s.options.portrait = true;
    // Bracketing raises nbPicts from 1 to 3, while the ratio text is passed on unchanged.
    s.options.aeb = true;
    s.optics.ratio = QStringLiteral("1:1");
    const QStringList lines = headerOf(s, 6, 4, 34, 40).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(10), QStringLiteral("    <cameraOrientation>portrait</cameraOrientation>"));
    QCOMPARE(lines.at(18),
             QStringLiteral("    <bracketing nbPicts=\"3\"/><sensor coef=\"5.8\" ratio=\"1:1\"/>"));
}

void TestXmlWriter::coefficient_data() {
    QTest::addColumn<double>("crop");
    QTest::addColumn<QString>("coef");
    QTest::newRow("x3") << 5.835 << "5.8";
    QTest::newRow("stored below the tie") << 5.625 << "5.6";
    // 3.75 is exact in binary, so it lies truly halfway between 3.7 and 3.8; the result is the one
    // with the even last digit.
    QTest::newRow("exact tie to even") << 3.75 << "3.8";
    // A whole number keeps its decimal: the text is "1.0", not "1".
    QTest::newRow("full frame") << 1.0 << "1.0";
    QTest::newRow("x5") << 2.081 << "2.1";
}

void TestXmlWriter::coefficient() {
    QFETCH(double, crop);
    QFETCH(QString, coef);
    AppState s = x3State();
    s.optics.crop = crop;
    const QStringList lines = headerOf(s, 6, 4, 34, 40).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(18),
             QStringLiteral("    <bracketing nbPicts=\"1\"/><sensor coef=\"%1\" ratio=\"4:3\"/>").arg(coef));
}

void TestXmlWriter::focalTexts() {
    // X5 with the 12 mm lens: 12 x 2.081 = 24.972 is 25 in the XML (half up), 24 in the CSV (cut).
    AppState s = x3State();
    s.options.camera = QStringLiteral("X5");
    s.optics.focal = Number::integer(12);
    s.optics.crop = 2.081;
    const QStringList lines = headerOf(s, 6, 4, 34, 40).split(QLatin1Char('\n'));
    // The focal element holds the lens's own length, without the crop factor that the title and
    // the preset include.
    QCOMPARE(lines.at(21), QStringLiteral("    <focal>12</focal>"));
    QCOMPARE(lines.at(23),
             QStringLiteral("<preset>skarvelSpherical X5 Raster spherical 25mm</preset></header>"));
    QVERIFY(lines.at(4).contains(QStringLiteral(" 25mm CUTH ")));
    // The 30% is the overlap from the state, not one of the cut values 34 and 40 passed here.
    QVERIFY(planCsv(planOf(s, 6, 4, 34, 40)).startsWith(QStringLiteral("L 6x3 30% 24mm;")));
}

void TestXmlWriter::entry_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("position");
    // Yaw is brought into the range from -180 up to but not including 180: 216 - 360 = -144, and
    // 180 itself becomes -180.
    QTest::newRow("216 to -144") << 216.0 << 30.0 << 0 << "pitch=\"30\" roll=\"0\" yaw=\"-144\"";
    QTest::newRow("360 to 0") << 360.0 << -10.0 << 0 << "pitch=\"-10\" roll=\"0\" yaw=\"0\"";
    QTest::newRow("180 to -180") << 180.0 << 0.0 << 0 << "pitch=\"0\" roll=\"0\" yaw=\"-180\"";
    QTest::newRow("-180 stays") << -180.0 << -90.0 << 0 << "pitch=\"-90\" roll=\"0\" yaw=\"-180\"";
    // The turn comes before the cut: 300.5 - 360 = -59.5, cut to -59. Cutting first would give 300
    // - 360 = -60.
    QTest::newRow("300.5 to -59") << 300.5 << 0.0 << 0 << "pitch=\"0\" roll=\"0\" yaw=\"-59\"";
    // Cutting toward zero gives -36, where rounding down or to the nearest would give -37.
    QTest::newRow("pitch cut toward zero") << 0.0 << -36.67 << 0 << "pitch=\"-36\" roll=\"0\" yaw=\"0\"";
    QTest::newRow("portrait roll") << 72.0 << 12.86 << 90 << "pitch=\"12\" roll=\"90\" yaw=\"72\"";
}

void TestXmlWriter::entry() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, roll);
    QFETCH(QString, position);
    // The shot's number 7 becomes the id; with a single time the bracket is 1.
    QCOMPARE(shotXml(computedShot(x, y, 7, roll)),
             QStringLiteral("<pict bracket=\"1\" id=\"7\">\n    <time>2026-03-01_14h05m09s</time>\n"
                            "    <position ") +
                 position + QStringLiteral("/></pict>\n"));
}

void TestXmlWriter::bracketingGivesNineLinesAndReadsTheClockEachTime() {
    AppState s = x3State();
    s.options.aeb = true;
    int reads = 0;
    // Each read returns the fixed time plus the number of reads before it, so the first read gives
    // second 09 and the next ones 10 and 11. Reading the clock once for all three exposures would
    // repeat 09 and fail.
    s.clock = [&reads] { return when.addSecs(reads++); };
    Plan plan;
    PlanPictures pictures(s, plan);
    // Adding one picture appends one shot to the plan, whatever the bracketing; the three
    // exposures are the times held in that shot.
    pictures.add(Shot::Role::RowPicture, 0, 216, 30, 4, QPointF(216, 60));
    QCOMPARE(plan.shots.size(), 1);
    const QString xml = shotXml(plan.shots.first());
    // The three pict elements share id 4 and the position; only the bracket number and the time
    // change. At three lines each they make the nine lines counted below.
    QCOMPARE(xml, QStringLiteral("<pict bracket=\"1\" id=\"4\">\n    <time>2026-03-01_14h05m09s</time>\n"
                                 "    <position pitch=\"30\" roll=\"0\" yaw=\"-144\"/></pict>\n"
                                 "<pict bracket=\"2\" id=\"4\">\n    <time>2026-03-01_14h05m10s</time>\n"
                                 "    <position pitch=\"30\" roll=\"0\" yaw=\"-144\"/></pict>\n"
                                 "<pict bracket=\"3\" id=\"4\">\n    <time>2026-03-01_14h05m11s</time>\n"
                                 "    <position pitch=\"30\" roll=\"0\" yaw=\"-144\"/></pict>\n"));
    QCOMPARE(xml.count(QLatin1Char('\n')), 9);
}

void TestXmlWriter::csvLines_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("line");
    // Unlike the XML entries, the list keeps yaw outside the -180 to 180 range: 216 stays 216 and
    // 360 stays 360. The cut toward zero is the same in both.
    QTest::newRow("216 not normalised") << 216.0 << 30.0 << "216;30\n";
    QTest::newRow("360 not normalised") << 360.0 << -10.0 << "360;-10\n";
    QTest::newRow("-180") << -180.0 << -90.0 << "-180;-90\n";
    QTest::newRow("cut toward zero") << 102.86 << -36.67 << "102;-36\n";
}

void TestXmlWriter::csvLines() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, line);
    // The CSV lists the yaw as computed: a split plan's XML turns it, its list does not.
    const AppState s = x3State();
    Plan plan = planOf(s, 6, 4, 34, 40);
    // The yaw is moved half a turn away from listYaw, so a CSV written from the wrong field would
    // show 396 instead of 216.
    Shot shot = computedShot(x + 180, y, 1);
    shot.listYaw = x;
    plan.shots.append(shot);
    // section() drops the first line, which csvHeading() checks, and keeps the rest with its
    // closing line break.
    QCOMPARE(planCsv(plan).section(QLatin1Char('\n'), 1), QStringLiteral("YAW;PITCH\n") + line);
}

void TestXmlWriter::csvHeading() {
    const AppState s = x3State();
    // The pixel totals match a full turn and a half turn at this field of view, cut to whole
    // numbers: 4000 x 360 / 83.97 = 17148.98 gives 17148, and 3000 x 180 / 67.14 = 8042.9 gives
    // 8042.
    QCOMPARE(planCsv(planOf(s, 6, 4, 34, 40, 83.97, 67.14, QStringLiteral("skarvelSpherical X3"))),
             QStringLiteral(
                 "skarvelSpherical X3 6x3 30% 20mm;;;FOH;83.97;FOV;67.14;PIXH;17148;PIXV;8042\nYAW;PITCH\n"));
}

void TestXmlWriter::importedHeaderEscapesOutsideText() {
    AppState s = x3State();
    s.options.gridDirection = QStringLiteral("GENERIC");
    s.options.camera = QStringLiteral("MAV");
    s.options.raster = QStringLiteral("linear");
    // With the crop of 5.835 kept from x3State() this is 28.002, the "28mm" of the preset line.
    // The title and the focal element show the image's lens text, 26, instead.
    s.optics.focal = Number::real(4.799);
    // The model holds markup characters, which must come out escaped, and two trailing null
    // characters, which must vanish from the title.
    const QString model = QStringLiteral("FC220</title><x a=\"1\">&") + QChar(0) + QChar(0);
    const QString lens = QStringLiteral("26");
    const QString coor = QStringLiteral("8.5° 47.3° 512.1m");
    // An imported plan writes the sensor coefficient as "1" even though the state's crop is 5.835,
    // and its title ends in the picture count instead of the grid.
    QCOMPARE(
        planXmlHeader(importedPlan(s, model, lens, 12, coor)),
        headerText(QStringLiteral(
                       "26mm model FC220&lt;/title&gt;&lt;x a=&quot;1&quot;&gt;&amp; CAM MAV 12 pictures"),
                   QStringLiteral("8.5° 47.3° 512.1m"), QStringLiteral("landscape"), QStringLiteral("1"),
                   QStringLiteral("1"), QStringLiteral("4:3"), QStringLiteral("26"),
                   QStringLiteral("GENERIC MAV Raster linear 28mm")));
    // A line break from outside must not break the one-line elements.
    const QString header = planXmlHeader(importedPlan(s, QStringLiteral("a\nb"), lens, 2, QString()));
    QVERIFY(header.contains(QStringLiteral("model a&#10;b CAM")));
}

void TestXmlWriter::importedModelControlCharacters_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("title");
    // XML readers turn a literal carriage return, alone or before a line feed, into a line feed.
    // Written as numeric references, both characters reach the reader unchanged.
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a&#13;b");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a&#10;b");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a&#13;&#10;b");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a&#9;b");
    QTest::newRow("apostrophe") << QStringLiteral("a'b") << QStringLiteral("a&apos;b");
    // XML 1.0 does not allow these characters even as numeric references, so they are left out and
    // the letters around them close up.
    QTest::newRow("other controls dropped")
        << QStringLiteral("a\x01\x1f") + QChar(0xFFFE) + QStringLiteral("b") << QStringLiteral("ab");
}

void TestXmlWriter::importedModelControlCharacters() {
    QFETCH(QString, model);
    QFETCH(QString, title);
    AppState s = x3State();
    s.options.gridDirection = QStringLiteral("GENERIC");
    s.options.camera = QStringLiteral("MAV");
    const QString header = planXmlHeader(importedPlan(s, model, QStringLiteral("26"), 2, QString()));
    // The expected text runs from the indent to the line break after the closing tag, so a raw
    // line break or anything extra in the title fails. On failure the title line, index 4, is
    // printed.
    QVERIFY2(header.contains(QStringLiteral("    <title>26mm model ") + title +
                             QStringLiteral(" CAM MAV 2 pictures</title>\n")),
             qPrintable(header.section(QLatin1Char('\n'), 4, 4)));
}

namespace {

// An imported image's entry as the import makes it.
QString importedEntryXml(double yaw, double pitch, int counter, bool aeb, const QString &date) {
    Shot shot;
    shot.role = Shot::Role::Imported;
    shot.yaw = yaw;
    shot.pitch = pitch;
    shot.number = counter;
    // With bracketing the images count 1, 2, 3 and start again: counter 4 gives 4 % 3 = 1, and
    // counter 6 gives 0, which stands for 3. Without bracketing the value stays 1.
    shot.bracket = aeb ? (counter % 3 == 0 ? 3 : counter % 3) : 1;
    shot.times = QStringList{date};
    return shotXml(shot);
}

} // namespace

void TestXmlWriter::importedEntries() {
    QString xml;
    for (int counter = 1; counter <= 6; ++counter)
        xml +=
            importedEntryXml(216, -36.67, counter, true, QStringLiteral("2019:05:01 10:00:0%1").arg(counter));
    // Each group matches a single digit, so the counters in the loop above must stay below 10.
    QRegularExpression bracket(QStringLiteral("bracket=\"(\\d)\" id=\"(\\d)\""));
    QStringList seen;
    auto it = bracket.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        seen << m.captured(1) + QLatin1Char('/') + m.captured(2);
    }
    // The bracket starts again after three images while the id runs on, unlike a computed
    // bracketing shot, whose three entries share one id.
    QCOMPARE(seen, QStringList({"1/1", "2/2", "3/3", "1/4", "2/5", "3/6"}));
    QCOMPARE(xml.count(QStringLiteral("<position pitch=\"-36\" roll=\"0\" yaw=\"-144\"/></pict>")), 6);
    // The image's date text is written as it came, with its colons, not in the form used for
    // computed times.
    QVERIFY(xml.contains(QStringLiteral("    <time>2019:05:01 10:00:03</time>\n")));

    // The date comes from outside, so markup in it must be escaped. Counter 3 without bracketing
    // still gives bracket 1.
    QCOMPARE(importedEntryXml(10, 20, 3, false, QStringLiteral("<d>")),
             QStringLiteral("<pict bracket=\"1\" id=\"3\">\n    <time>&lt;d&gt;</time>\n"
                            "    <position pitch=\"20\" roll=\"0\" yaw=\"10\"/></pict>\n"));
}

void TestXmlWriter::footerAndComments() {
    // Marks go before the shot they stand in front of; those after the last shot close the list.
    const AppState s = x3State();
    Plan plan = planOf(s, 6, 4, 34, 40);
    // The number in a mark is the index of the shot it precedes. With one shot, 0 stands before it
    // and 1 after it; the two marks at 1 keep their order in the list.
    plan.marks = {{0, PlanMark::Kind::LeftToRight}, {1, PlanMark::Kind::Nadir}, {1, PlanMark::Kind::Zenith2}};
    plan.shots = {computedShot(0, 30, 1)};
    // Cutting off the header by its length relies on planXml() starting with exactly what
    // planXmlHeader() returns.
    const QString body = planXml(plan).mid(planXmlHeader(plan).size());
    QCOMPARE(body, QStringLiteral("<!-- >>>>>>>> left to right  >>>>>>>> -->\n"
                                  "<pict bracket=\"1\" id=\"1\">\n    <time>2026-03-01_14h05m09s</time>\n"
                                  "    <position pitch=\"30\" roll=\"0\" yaw=\"0\"/></pict>\n"
                                  "<!-- <<<<<<<< NADIR  <<<<<<<< -->\n"
                                  "<!-- <<<<<<<< 2 ZENITH  <<<<<<<< -->\n"
                                  "</shoot>\n</papywizard>\n"));
    // A default plan gives an empty text, not a header and footer with nothing between them.
    QVERIFY(planXml(Plan()).isEmpty());
    QCOMPARE(QString::fromLatin1(xmlcomment::leftToRight),
             QStringLiteral("<!-- >>>>>>>> left to right  >>>>>>>> -->"));
    // The right to left and hand-held zenith comments do not occur in the plan above, so their
    // texts are checked directly.
    QCOMPARE(QString::fromLatin1(xmlcomment::rightToLeft),
             QStringLiteral("<!-- <<<<<<<< right to left  <<<<<<<< -->"));
    QCOMPARE(QString::fromLatin1(xmlcomment::nadir), QStringLiteral("<!-- <<<<<<<< NADIR  <<<<<<<< -->"));
    QCOMPARE(QString::fromLatin1(xmlcomment::zenithHandHeld),
             QStringLiteral("<!-- <<<<<<<< ZENITH  <<<<<<<< -->"));
}

// The writers work on plain data and texts, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
