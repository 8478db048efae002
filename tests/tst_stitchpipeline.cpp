#include "stitch/stitchpipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// A panorama's stitch as a list of steps, printed without running anything: which tools, with
// which arguments, in which order, and what each must leave.
class TestStitchPipeline : public QObject {
    Q_OBJECT
  private slots:
    void listsTheSteps_data();
    void listsTheSteps();
    void sphereSize_data();
    void sphereSize();
    void keptProjectBesideThePhoto();
};

namespace {

// Three imported pictures of 1000 x 750 with the angles their focal length gives.
Plan importedPlan() {
    Plan plan;
    plan.kind = Plan::Kind::Import;
    plan.imageAngles = AnglesOfView{72, 57, 24};
    for (int i = 0; i < 3; ++i) {
        Shot shot;
        shot.role = Shot::Role::Imported;
        shot.yaw = 120.0 * i;
        shot.pitch = -10;
        shot.pixelWidth = 1000;
        shot.pixelHeight = 750;
        shot.fileName = QStringLiteral("DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
        plan.shots.append(shot);
    }
    return plan;
}

HuginTools allTools(bool enblend, bool celeste) {
    HuginTools tools;
    for (const QString &tool : requiredHuginTools())
        tools.paths.insert(tool, QStringLiteral("/usr/bin/") + tool);
    tools.paths.insert(QStringLiteral("verdandi"), QStringLiteral("/usr/bin/verdandi"));
    if (enblend)
        tools.paths.insert(QStringLiteral("enblend"), QStringLiteral("/usr/bin/enblend"));
    tools.celeste = celeste;
    return tools;
}

} // namespace

void TestStitchPipeline::listsTheSteps_data() {
    QTest::addColumn<bool>("enblend");
    QTest::addColumn<bool>("celeste");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("listing");
    const QString start = QStringLiteral("orbisk: placing the pictures by their gimbal angles\n"
                                         "    -> placed.pto\n");
    const QString afterFind = QStringLiteral("    -> points.pto\n"
                                             "cpclean -o cleaned.pto points.pto\n"
                                             "    -> cleaned.pto\n"
                                             "orbisk: choosing the pictures that control points tie\n"
                                             "    -> chosen.pto\n"
                                             "autooptimiser -n -o optimised.pto chosen.pto\n"
                                             "    only when control points tie pictures together\n"
                                             "    -> optimised.pto\n"
                                             "orbisk: levelling to the gimbal angles\n"
                                             "    -> aligned.pto\n");
    const auto output = [](const QString &size, const QString &crop) {
        return QStringLiteral("pano_modify --projection=2 --fov=360x180 --canvas=%1 --crop=%2 "
                              "--output-cropped-tiff -o sphere.pto aligned.pto\n"
                              "    -> sphere.pto\n"
                              "nona -m TIFF_m -z LZW -o layer sphere.pto\n"
                              "    -> layer0000.tif layer0001.tif layer0002.tif\n")
            .arg(size, crop);
    };
    const QString end = QStringLiteral("orbisk: writing the 360 metadata\n"
                                       "    -> sphere.jpg\n"
                                       "orbisk: putting the sphere and its project in place\n"
                                       "    -> '/photos/my pano.jpg' '/photos/my pano.stitched.pto'\n");
    // 1000 pixels across 72 degrees: 12.01 pixels per degree at the centre, 4324 x 2162.
    QTest::newRow("enblend, celeste, the pictures' size")
        << true << true << 0
        << start + QStringLiteral("cpfind --celeste --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4324x2162"), QStringLiteral("0,4324,0,2162")) +
               QStringLiteral(
                   "enblend --wrap=horizontal -f4324x2162 --compression=92 -o sphere.jpg layer0000.tif "
                   "layer0001.tif layer0002.tif\n"
                   "    -> sphere.jpg\n") +
               end;
    QTest::newRow("verdandi, no celeste model, a chosen width")
        << false << false << 4096
        << start + QStringLiteral("cpfind --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4096x2048"), QStringLiteral("0,4096,0,2048")) +
               QStringLiteral(
                   "verdandi --wrap --compression=92 --output=sphere.jpg layer0000.tif layer0001.tif "
                   "layer0002.tif\n"
                   "    -> sphere.jpg\n") +
               end;
}

void TestStitchPipeline::listsTheSteps() {
    QFETCH(bool, enblend);
    QFETCH(bool, celeste);
    QFETCH(int, width);
    QFETCH(QString, listing);
    StitchJob job;
    job.plan = importedPlan();
    for (const Shot &shot : job.plan.shots)
        job.images << QStringLiteral("/card/DCIM/100MEDIA/") + shot.fileName;
    job.output = QStringLiteral("/photos/my pano.jpg");
    job.width = width;
    const QString work = QStringLiteral("/nonexistent/orbisk-stitch");
    const PanoramaStitch stitch(job, allTools(enblend, celeste), work);
    const QString listed = stepListing(stitch.steps());
    if (listed != listing) // QCOMPARE cuts long texts short
        qWarning().noquote() << "listed:\n" << listed;
    QCOMPARE(listed, listing);
    for (const StitchStep &step : stitch.steps())
        QCOMPARE(step.workingFolder, work);
    QVERIFY2(!QFileInfo::exists(work), "listing the steps made their folder");
}

void TestStitchPipeline::sphereSize_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("the pictures' own") << 0 << 4324 << 2162;
    QTest::newRow("odd widths are made even") << 4001 << 4000 << 2000;
    QTest::newRow("at most 16384") << 30000 << 16384 << 8192;
}

void TestStitchPipeline::sphereSize() {
    QFETCH(int, asked);
    QFETCH(int, width);
    QFETCH(int, height);
    const SphereSize size = ::sphereSize(importedPlan(), asked);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

void TestStitchPipeline::keptProjectBesideThePhoto() {
    QCOMPARE(stitchedProjectPath(QStringLiteral("/out/DJI_0001 pano.jpg")),
             QStringLiteral("/out/DJI_0001 pano.stitched.pto"));
    QCOMPARE(stitchedProjectPath(QStringLiteral("/out/a.b.JPG")), QStringLiteral("/out/a.b.stitched.pto"));
}

QTEST_GUILESS_MAIN(TestStitchPipeline)
#include "tst_stitchpipeline.moc"
