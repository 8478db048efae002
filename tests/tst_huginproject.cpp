/*
 * Checks the text of Hugin projects written for small plans built in memory, without reading
 * pictures or running Hugin. Two builders supply imported shots and a plan around them; a test
 * changes the one field it is about, calls huginProject with file names in shot order, and
 * compares whole lines, picked out by their first letter. Refusals are checked as a pair:
 * huginProjectProblem gives the reason, and huginProject must then return an empty text. The tests
 * share no state, so they can run alone and in any order.
 */
#include "model/plan.h"
#include "plans/huginproject.h"

#include <QtTest>

#include <cmath>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so both types must be
// declared before the tables of shots and plans can hold them.
Q_DECLARE_METATYPE(Shot)
Q_DECLARE_METATYPE(Plan)

// The Hugin project of an imported plan, line by line; nona reads it in tst_huginroundtrip.
class TestHuginProject : public QObject {
    Q_OBJECT
  private slots:
    void wholeProject();
    // Qt Test pairs a slot with the one of the same name plus _data: the table is filled first,
    // then the test runs once per row. Renaming one without the other breaks the pair.
    void imageLines_data();
    void imageLines();
    void outputSize_data();
    void outputSize();
    void fileNames_data();
    void fileNames();
    void refusals_data();
    void refusals();
    void computedShotsAreLeftOut();
    void camerasWithoutCatalogueRowTakeTheImagesAngles();
};

namespace {

// With width and height left at 0 the picture has no size of its own, and the project takes the
// one in the plan's optics, 4000 x 3000 in the plans below. Roll is not a parameter; a test that
// needs it sets it afterwards.
Shot imported(double yaw, double pitch, int width = 0, int height = 0) {
    Shot shot;
    shot.role = Shot::Role::Imported;
    shot.yaw = yaw;
    shot.pitch = pitch;
    shot.pixelWidth = width;
    shot.pixelHeight = height;
    return shot;
}

// An imported plan of a 4:3 camera of 71.6 x 56.1 degrees with 4000 x 3000 pictures.
Plan importedPlan(const QVector<Shot> &shots) {
    Plan plan;
    plan.kind = Plan::Kind::Import;
    plan.options.camera = QStringLiteral("X3");
    plan.optics.horizontalField = 71.6;
    plan.optics.verticalField = 56.1;
    plan.optics.pixelWidth = 4000;
    plan.optics.pixelHeight = 3000;
    plan.shots = shots;
    return plan;
}

// The blank in the prefix belongs to the match, as the letter alone stands for the line type.
// Lines keep the project's order, so index 1 is the second image.
QStringList imageLinesOf(const QString &project) {
    QStringList lines;
    for (const QString &line : project.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("i ")))
            lines << line;
    return lines;
}

QString panoramaLine(const QString &project) {
    for (const QString &line : project.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("p ")))
            return line;
    // A refused project has no such line; the empty result then differs from the expected text and
    // the comparison fails.
    return QString();
}

} // namespace

void TestHuginProject::wholeProject() {
    const Plan plan = importedPlan(
        {imported(0, 0, 5280, 3956), imported(90, -30.5, 5280, 3956), imported(-90, -90, 5280, 3956)});
    // The first picture's lens, v71.6, is shared by the others through v=0, as the sizes are
    // equal. The first picture also has no y, p or r among the variables, so it stays the fixed
    // reference while the others may move. The width is the capped one: 5280 pixels over 71.6
    // degrees would ask for about 23000 columns.
    const QString expected = QStringLiteral("# hugin project file\n"
                                            "#hugin_ptoversion 2\n"
                                            "p f2 w16384 h8192 v360 n\"TIFF_m c:LZW\"\n"
                                            "m i0\n"
                                            "\n"
                                            "# image lines\n"
                                            "i w5280 h3956 f0 v71.6 r0.0 p0.0 y0.0 n\"DJI_0001.JPG\"\n"
                                            "i w5280 h3956 f0 v=0 r0.0 p-30.5 y90.0 n\"DJI_0002.JPG\"\n"
                                            "i w5280 h3956 f0 v=0 r0.0 p-90.0 y-90.0 n\"DJI_0003.JPG\"\n"
                                            "\n"
                                            "# specify variables that should be optimized\n"
                                            "v y1\n"
                                            "v p1\n"
                                            "v r1\n"
                                            "v y2\n"
                                            "v p2\n"
                                            "v r2\n"
                                            "v\n");
    QCOMPARE(huginProject(plan, {QStringLiteral("DJI_0001.JPG"), QStringLiteral("DJI_0002.JPG"),
                                 QStringLiteral("DJI_0003.JPG")}),
             expected);
}

void TestHuginProject::imageLines_data() {
    QTest::addColumn<Shot>("shot");
    QTest::addColumn<QString>("line");
    // Yaw folds into [-180, 180): Hugin shows it so.
    QTest::newRow("yaw 270 is -90") << imported(270, 10)
                                    << "i w4000 h3000 f0 v=0 r0.0 p10.0 y-90.0 n\"b.jpg\"";
    // The upper end of the range is open, so 180 itself has to turn into -180.
    QTest::newRow("yaw 180 is -180") << imported(180, 0)
                                     << "i w4000 h3000 f0 v=0 r0.0 p0.0 y-180.0 n\"b.jpg\"";
    // Negative zero equals zero in a numeric comparison, so only the text can show a stray minus
    // sign.
    QTest::newRow("yaw -0.0 is 0") << imported(-0.0, -0.0)
                                   << "i w4000 h3000 f0 v=0 r0.0 p0.0 y0.0 n\"b.jpg\"";
    // Angles keep their decimals, here two for 12.34, while whole numbers still get one, as in
    // 0.0.
    QTest::newRow("fraction kept") << imported(12.34, -45.6)
                                   << "i w4000 h3000 f0 v=0 r0.0 p-45.6 y12.34 n\"b.jpg\"";
    // A picture of another size gets a lens of its own; one stored upright has the plan's
    // vertical angle across its width.
    QTest::newRow("other size") << imported(0, 0, 4000, 2250)
                                << "i w4000 h2250 f0 v71.6 r0.0 p0.0 y0.0 n\"b.jpg\"";
    QTest::newRow("upright") << imported(0, 0, 3000, 4000)
                             << "i w3000 h4000 f0 v56.1 r0.0 p0.0 y0.0 n\"b.jpg\"";
    // Roll goes into the line as it is and does not count as a different size: the lens is still
    // linked.
    Shot rolled = imported(0, 0);
    rolled.roll = 90;
    QTest::newRow("roll") << rolled << "i w4000 h3000 f0 v=0 r90.0 p0.0 y0.0 n\"b.jpg\"";
}

void TestHuginProject::imageLines() {
    QFETCH(Shot, shot);
    QFETCH(QString, line);
    // The first image has the optics' own size, so the second links its lens when it has too.
    const Plan plan = importedPlan({imported(0, 0), shot});
    const QStringList lines =
        imageLinesOf(huginProject(plan, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // QCOMPARE leaves the function on failure, so the count must come before the two accesses by
    // index.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("i w4000 h3000 f0 v71.6 r0.0 p0.0 y0.0 n\"a.jpg\""));
    QCOMPARE(lines[1], line);
}

void TestHuginProject::outputSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("field");
    QTest::addColumn<QString>("panorama");
    // 2000 pixels over 71.6 degrees: a focal length of 1386.5 pixels, 24.20 pixels per degree at
    // the centre, 4356 rows for 180 degrees.
    QTest::newRow("2000 px, 71.6 degrees") << 2000 << 71.6 << "p f2 w8712 h4356 v360 n\"TIFF_m c:LZW\"";
    // 4000 pixels would give 17424 columns, 5280 over 50 degrees 35572: capped.
    QTest::newRow("4000 px, capped") << 4000 << 71.6 << "p f2 w16384 h8192 v360 n\"TIFF_m c:LZW\"";
    QTest::newRow("5280 px, capped") << 5280 << 50.0 << "p f2 w16384 h8192 v360 n\"TIFF_m c:LZW\"";
    // The focal length is 128 / tan(45 degrees) = 128 pixels; times pi that is 402.1 rows for 180
    // degrees, rounded to 402 and doubled to 804 columns.
    QTest::newRow("small pictures") << 256 << 90.0 << "p f2 w804 h402 v360 n\"TIFF_m c:LZW\"";
}

void TestHuginProject::outputSize() {
    QFETCH(int, width);
    QFETCH(double, field);
    QFETCH(QString, panorama);
    // The shot's own width sets the output size here; the optics keep their 4000 pixels in every
    // row of the table, and yet 2000 gives 8712 columns.
    Plan plan = importedPlan({imported(0, 0, width, width * 3 / 4)});
    plan.optics.horizontalField = field;
    QCOMPARE(panoramaLine(huginProject(plan, {QStringLiteral("a.jpg")})), panorama);
    // The same from the centre's focal length, computed independently.
    const double ppd = width / 2.0 / std::tan(field / 2 * M_PI / 180) * M_PI / 180;
    const HuginOutputSize size = huginOutputSize(ppd);
    QVERIFY(size.width <= huginOutputWidthLimit);
    // An equirectangular picture spans 360 by 180 degrees, so it must stay exactly twice as wide
    // as high, capped or not.
    QCOMPARE(size.width, 2 * size.height);
    // Below the limit the height is 180 degrees' worth of pixels rounded to a whole row, hence the
    // half row of tolerance. At the limit the height follows from the width instead, so that check
    // is waived.
    QVERIFY(size.width == huginOutputWidthLimit || std::abs(size.height - 180 * ppd) <= 0.5);
}

void TestHuginProject::fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // empty: written as given
    QTest::newRow("blanks") << "day one/DJI 0001.JPG"
                            << "";
    // Names stand between double quotes in the project, so a single quote needs no special
    // treatment.
    QTest::newRow("single quote") << "pilot's/DJI_0001.JPG"
                                  << "";
    QTest::newRow("non-ASCII") << QStringLiteral("Z\u00fcrich/\u6771\u4eac DJI_0001.JPG") << "";
    // A double quote inside the name would end it early.
    QTest::newRow("double quote") << "say \"cheese\".jpg"
                                  << "the file name 'say \"cheese\".jpg' holds a double quote, which a Hugin "
                                     "project cannot name";
    // The project is read line by line, so a break in a name would cut the image line in two.
    QTest::newRow("newline") << "two\nlines.jpg"
                             << "the file name 'two\nlines.jpg' holds a line break or another control "
                                "character, which a Hugin project cannot name";
    QTest::newRow("carriage return") << "cr\r.jpg"
                                     << "the file name 'cr\r.jpg' holds a line break or another control "
                                        "character, which a Hugin project cannot name";
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral(".jpg")
                                    << QString(QStringLiteral("the file name '") + QChar(0xd800) +
                                               QStringLiteral(".jpg' is not valid Unicode text"));
    QTest::newRow("empty") << ""
                           << "an image has no file name";
}

void TestHuginProject::fileNames() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    const Plan plan = importedPlan({imported(0, 0), imported(90, 0)});
    // The name under test is the second one, so a check of the first name alone would not pass.
    const QStringList names = {QStringLiteral("first.jpg"), name};
    QCOMPARE(huginProjectProblem(plan, names), problem);
    const QString project = huginProject(plan, names);
    if (problem.isEmpty()) {
        // value(1) gives an empty string when the line is absent, so a wrongly refused name fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(imageLinesOf(project).value(1),
                 QStringLiteral("i w4000 h3000 f0 v=0 r0.0 p0.0 y90.0 n\"%1\"").arg(name));
    } else {
        QVERIFY(project.isEmpty());
    }
}

void TestHuginProject::refusals_data() {
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("problem");
    const QStringList one = {QStringLiteral("a.jpg")};
    // One name against no images is a mismatch in number too; the missing images are what must be
    // reported.
    QTest::newRow("no plan") << Plan() << one << "the plan holds no imported images";
    QTest::newRow("names missing") << importedPlan({imported(0, 0), imported(1, 0)}) << one
                                   << "2 imported images but 1 file names";
    Plan noField = importedPlan({imported(0, 0)});
    noField.optics.horizontalField = 0;
    QTest::newRow("no angle of view") << noField << one << "the camera's angle of view is unknown";
    Plan noSize = importedPlan({imported(0, 0)});
    // The shot brings no size either, so there is nothing to fall back on. The height is still
    // 3000: one unknown side is enough to refuse.
    noSize.optics.pixelWidth = 0;
    QTest::newRow("no size") << noSize << one << "the size of a.jpg in pixels is unknown";
}

void TestHuginProject::refusals() {
    QFETCH(Plan, plan);
    QFETCH(QStringList, names);
    QFETCH(QString, problem);
    QCOMPARE(huginProjectProblem(plan, names), problem);
    QVERIFY(huginProject(plan, names).isEmpty());
}

void TestHuginProject::computedShotsAreLeftOut() {
    Plan plan = importedPlan({imported(0, 0)});
    Shot fix;
    fix.role = Shot::Role::CoverageFix;
    fix.yaw = 45;
    // The plan now has two shots but only one name is passed: names are counted against the
    // imported shots alone, otherwise this would be refused as a mismatch.
    plan.shots.append(fix);
    const QStringList lines = imageLinesOf(huginProject(plan, {QStringLiteral("a.jpg")}));
    QCOMPARE(lines, QStringList{QStringLiteral("i w4000 h3000 f0 v71.6 r0.0 p0.0 y0.0 n\"a.jpg\"")});
}

void TestHuginProject::camerasWithoutCatalogueRowTakeTheImagesAngles() {
    // A Phantom 3 Advanced (P3P, no catalogue row): the optics are still the camera's chosen
    // before, the images give 86.6 x 52.1 degrees from their 20 mm at 4000 x 2250.
    Plan plan = importedPlan({imported(0, 0, 4000, 2250), imported(0, 0, 2250, 4000)});
    // The optics still hold usable angles, 71.6 x 56.1, but they belong to another camera. The
    // project must be refused rather than written with them.
    plan.options.camera = QStringLiteral("P3P");
    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    QCOMPARE(
        huginProjectProblem(plan, names),
        QStringLiteral("the camera of the images (P3P) has no lens in the catalogue, and the images give "
                       "no 35 mm focal length"));
    QVERIFY(huginProject(plan, names).isEmpty());
    // These angles differ from those in the optics, so the lines below show which source was used:
    // 86.5 across the landscape picture, 52.25 across the width of the upright one.
    plan.imageAngles = AnglesOfView{86.5, 52.25, 20};
    QCOMPARE(imageLinesOf(huginProject(plan, names)),
             (QStringList{QStringLiteral("i w4000 h2250 f0 v86.5 r0.0 p0.0 y0.0 n\"a.jpg\""),
                          QStringLiteral("i w2250 h4000 f0 v52.25 r0.0 p0.0 y0.0 n\"b.jpg\"")}));
}

// The tests only handle values and text, so they run without an application object or an event
// loop.
QTEST_APPLESS_MAIN(TestHuginProject)
#include "tst_huginproject.moc"
