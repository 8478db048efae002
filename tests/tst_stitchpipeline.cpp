/*
 * Checks the stitching pipeline without Hugin. One part builds a stitch from a made-up plan and
 * compares its printed steps with expected text, so no tool is started. The other part runs
 * stitchPanorama() with shell scripts in place of the tools and inspects the photo, the project
 * and the folders it leaves. These runs share one temporary folder and point TMPDIR into it, so
 * leftovers of a failed or cancelled stitch can be seen. The tool scripts are rewritten on each
 * use, because a test may need a blender that fails, hangs or hands over a prepared TIFF.
 */
#include "stitch/stitchpipeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <tiffio.h>

// A panorama's stitch as a list of steps, printed without running anything: which tools, with
// which arguments, in which order, and what each must leave.
class TestStitchPipeline : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs a slot with its rows by name: X_data() runs before X(), which then runs once
    // per row. Renaming only one of the two leaves QFETCH without data.
    void listsTheSteps_data();
    void listsTheSteps();
    void sphereSize_data();
    void sphereSize();
    void keptProjectBesideThePhoto();
    void stitchPutsPhotoAndProjectInPlace();
    void failureOrCancelLeavesNothing_data();
    void failureOrCancelLeavesNothing();
    void fillReadsTheBlendersTiff();

  private:
    // Stand-ins for Hugin's tools in a folder of their own: each copies its input project to its
    // output, nona writes a layer per picture and the blender a small JPEG. `blender` replaces the
    // blender's script.
    HuginTools fakeTools(const QByteArray &blender = QByteArray());
    // A job whose blender writes the JPEG itself (no fill) unless `fill` says otherwise.
    StitchJob job(const QString &output, CapFill fill = CapFill{false, false}) const;

    // Holds the scripts, blended pictures, working folders and results of the tests that run a
    // stitch. It lives as long as the test object, so files from one test are still there in the
    // next; hence the separate folder names and the removed marker file further down.
    QTemporaryDir m_dir;
};

namespace {

// Three imported pictures of 1000 x 750 with the angles their focal length gives.
Plan importedPlan() {
    // The listing test, the size test and job() share this plan, so its numbers are tied to their
    // expectations: another picture width or horizontal angle changes the 4324 x 2162 sphere, and
    // another number of shots changes the layer names and the count of image lines.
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
        // Padded to four digits, so i = 0 gives DJI_0001.JPG, the name looked for later in the
        // finished project.
        shot.fileName = QStringLiteral("DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
        plan.shots.append(shot);
    }
    return plan;
}

// A tool set for listings only, as its paths are never started. verdandi is present in each case
// and enblend only on request, so a row with enblend also shows that it is preferred when both are
// there.
HuginTools allTools(bool enblend, bool celeste) {
    HuginTools tools;
    for (const QString &tool : requiredHuginTools())
        tools.paths.insert(tool, QStringLiteral("/usr/bin/") + tool);
    tools.paths.insert(QStringLiteral("verdandi"), QStringLiteral("/usr/bin/verdandi"));
    if (enblend)
        tools.paths.insert(QStringLiteral("enblend"), QStringLiteral("/usr/bin/enblend"));
    // Decides whether the listed cpfind call carries --celeste.
    tools.celeste = celeste;
    return tools;
}

} // namespace

// Each expected listing is put together from shared pieces: start, the row's cpfind line,
// afterFind, the canvas and layers from output(), the blender with an optional fill, and end. A
// changed step therefore needs editing in one piece, while what depends on the row stays spelled
// out in it.
void TestStitchPipeline::listsTheSteps_data() {
    QTest::addColumn<bool>("enblend");
    QTest::addColumn<bool>("celeste");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sky");
    QTest::addColumn<bool>("nadir");
    QTest::addColumn<QString>("listing");
    const QString start = QStringLiteral("orbisk: placing the pictures by their gimbal angles\n"
                                         "    -> placed.pto\n");
    // Starts with the output of cpfind, whose command line is left to the row because --celeste
    // comes and goes.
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
    // The layer kind depends on the blender: enblend gets cropped layers and is told the canvas
    // with -f, while verdandi gets uncropped ones and no size. The crop spans the whole canvas, so
    // the sphere stays 2:1 even where no picture reaches.
    const auto output = [](const QString &size, const QString &crop, const QString &layers) {
        return QStringLiteral("pano_modify --projection=2 --fov=360x180 --canvas=%1 --crop=%2 "
                              "--output-%3-tiff -o sphere.pto aligned.pto\n"
                              "    -> sphere.pto\n"
                              "nona -m TIFF_m -z LZW -o layer sphere.pto\n"
                              "    -> layer0000.tif layer0001.tif layer0002.tif\n")
            .arg(size, crop, layers);
    };
    // The output path holds a space, so the listing must show it in quotes; the plain names inside
    // the working folder stay unquoted.
    const QString end = QStringLiteral("orbisk: writing the 360 metadata\n"
                                       "    -> sphere.jpg\n"
                                       "orbisk: putting the sphere and its project in place\n"
                                       "    -> '/photos/my pano.jpg' '/photos/my pano.stitched.pto'\n");
    const QString layers = QStringLiteral("layer0000.tif layer0001.tif layer0002.tif");
    // 1000 pixels across 72 degrees: 12.01 pixels per degree at the centre, 4324 x 2162. The
    // blender writes a TIFF, whose alpha the fill reads, and the fill the JPEG.
    QTest::newRow("enblend, celeste, the pictures' size, the sky filled")
        << true << true << 0 << true << false
        << start + QStringLiteral("cpfind --celeste --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4324x2162"), QStringLiteral("0,4324,0,2162"),
                      QStringLiteral("cropped")) +
               QStringLiteral("enblend --wrap=horizontal -f4324x2162 --compression=LZW -o sphere.tif ") +
               layers +
               QStringLiteral("\n"
                              "    -> sphere.tif\n"
                              "orbisk: filling the open sky\n"
                              "    -> sphere.jpg\n") +
               end;
    // A chosen width replaces the one derived from the pictures: 4096 gives a 4096 x 2048 canvas.
    // With both caps asked for there is still a single fill step, and its title names both.
    QTest::newRow("verdandi, no celeste model, a chosen width, sky and nadir filled")
        << false << false << 4096 << true << true
        << start + QStringLiteral("cpfind --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4096x2048"), QStringLiteral("0,4096,0,2048"),
                      QStringLiteral("uncropped")) +
               QStringLiteral("verdandi --wrap --compression=LZW --output=sphere.tif ") + layers +
               QStringLiteral("\n"
                              "    -> sphere.tif\n"
                              "orbisk: filling the open sky and nadir\n"
                              "    -> sphere.jpg\n") +
               end;
    // One cap is enough to make the blender write a TIFF first; only with neither does it write
    // sphere.jpg directly.
    QTest::newRow("enblend, the nadir alone")
        << true << false << 4096 << false << true
        << start + QStringLiteral("cpfind --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4096x2048"), QStringLiteral("0,4096,0,2048"),
                      QStringLiteral("cropped")) +
               QStringLiteral("enblend --wrap=horizontal -f4096x2048 --compression=LZW -o sphere.tif ") +
               layers +
               QStringLiteral("\n"
                              "    -> sphere.tif\n"
                              "orbisk: filling the open nadir\n"
                              "    -> sphere.jpg\n") +
               end;
    // Nothing to fill: the blender writes the JPEG, and what no picture covers stays black.
    QTest::newRow("enblend, nothing filled")
        << true << false << 4096 << false << false
        << start + QStringLiteral("cpfind --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4096x2048"), QStringLiteral("0,4096,0,2048"),
                      QStringLiteral("cropped")) +
               QStringLiteral("enblend --wrap=horizontal -f4096x2048 --compression=92 -o sphere.jpg ") +
               layers +
               QStringLiteral("\n"
                              "    -> sphere.jpg\n") +
               end;
    QTest::newRow("verdandi, nothing filled")
        << false << false << 4096 << false << false
        << start + QStringLiteral("cpfind --prealigned -o points.pto placed.pto\n") + afterFind +
               output(QStringLiteral("4096x2048"), QStringLiteral("0,4096,0,2048"),
                      QStringLiteral("uncropped")) +
               QStringLiteral("verdandi --wrap --compression=92 --output=sphere.jpg ") + layers +
               QStringLiteral("\n"
                              "    -> sphere.jpg\n") +
               end;
}

// Builds the stitch and reads its steps without running them. The printed text covers tools,
// arguments, order and outputs; the working folder is not part of it and is checked separately.
void TestStitchPipeline::listsTheSteps() {
    QFETCH(bool, enblend);
    QFETCH(bool, celeste);
    QFETCH(int, width);
    QFETCH(bool, sky);
    QFETCH(bool, nadir);
    QFETCH(QString, listing);
    StitchJob job;
    job.fill = CapFill{sky, nadir};
    job.plan = importedPlan();
    // The pictures are listed in the order of the plan's shots, so both lists match by index.
    for (const Shot &shot : job.plan.shots)
        job.images << QStringLiteral("/card/DCIM/100MEDIA/") + shot.fileName;
    job.output = QStringLiteral("/photos/my pano.jpg");
    job.width = width;
    // A folder that does not exist, so that the last check can tell whether building or listing
    // the steps created it.
    const QString work = QStringLiteral("/nonexistent/orbisk-stitch");
    const PanoramaStitch stitch(job, allTools(enblend, celeste), work);
    const QString listed = stepListing(stitch.steps());
    if (listed != listing) // QCOMPARE cuts long texts short
        qWarning().noquote() << "listed:\n" << listed;
    QCOMPARE(listed, listing);
    // The listing uses bare names such as placed.pto, which lead to the right files only when each
    // step runs in this folder.
    for (const StitchStep &step : stitch.steps())
        QCOMPARE(step.workingFolder, work);
    QVERIFY2(!QFileInfo::exists(work), "listing the steps made their folder");
}

// Zero asks for the pictures' own resolution. 1000 pixels across 72 degrees put the focal length
// at 500 / tan 36 = 688.2 pixels, and a full turn at that scale is 2 pi x 688.2 = 4324 pixels. The
// height is half the width in each row.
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
    // The leading :: is needed: inside the class, the test slot of the same name hides the
    // function under test.
    const SphereSize size = ::sphereSize(importedPlan(), asked);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

// Only the last suffix is replaced, whatever its case: a.b.JPG keeps its inner dot and becomes
// a.b.stitched.pto.
void TestStitchPipeline::keptProjectBesideThePhoto() {
    QCOMPARE(stitchedProjectPath(QStringLiteral("/out/DJI_0001 pano.jpg")),
             QStringLiteral("/out/DJI_0001 pano.stitched.pto"));
    QCOMPARE(stitchedProjectPath(QStringLiteral("/out/a.b.JPG")), QStringLiteral("/out/a.b.stitched.pto"));
}

// Writes the scripts anew on each call, into the same bin folder, so the set returned last is the
// one on disk. A blender passed in replaces the whole enblend script and has to find its output
// name itself. There is no verdandi here, so the stitch has to blend with enblend.
HuginTools TestStitchPipeline::fakeTools(const QByteArray &blender) {
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString jpeg = m_dir.filePath(QStringLiteral("blended.jpg"));
    // The finished photo is later expected at 64 x 32, which shows that its pixels came from this
    // picture.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(jpeg, "JPEG");
    // The last argument is the input; -o FILE or --output=FILE the output.
    const QByteArray copy = "out=\nwhile [ $# -gt 1 ]; do case \"$1\" in -o) out=$2; shift;; --output=*) "
                            "out=${1#--output=};; esac; shift; done\n";
    const QMap<QString, QByteArray> scripts = {
        {QStringLiteral("cpfind"), copy + "cp \"$1\" \"$out\"\n"},
        {QStringLiteral("cpclean"), copy + "cp \"$1\" \"$out\"\n"},
        {QStringLiteral("autooptimiser"), copy + "cp \"$1\" \"$out\"\n"},
        {QStringLiteral("pano_modify"), copy + "cp \"$1\" \"$out\"\n"},
        {QStringLiteral("nona"), copy + "n=0\ngrep '^i ' \"$1\" | while read -r line; do printf layer > "
                                        "\"$out$(printf %04d $n)\".tif; n=$((n+1)); done\n"},
        {QStringLiteral("enblend"),
         blender.isEmpty() ? copy + "cp '" + jpeg.toLocal8Bit() + "' \"$out\"\n" : blender},
    };
    HuginTools tools;
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
        QFile f(bin + QLatin1Char('/') + it.key());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("#!/bin/sh\n" + it.value());
        f.close();
        // Without the execute bit the script could not be started as a program. The file is closed
        // first, so its buffered text is on disk before anything runs it.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        tools.paths.insert(it.key(), f.fileName());
    }
    return tools;
}

StitchJob TestStitchPipeline::job(const QString &output, CapFill fill) const {
    StitchJob j;
    j.fill = fill;
    j.plan = importedPlan();
    j.plan.model = QStringLiteral("L1D-20c");
    // Searched for as text in the finished JPEG, to show that the capture date reaches the
    // metadata.
    j.plan.firstDate = QStringLiteral("2026:03:01 10:00:00");
    for (const Shot &shot : j.plan.shots)
        j.images << m_dir.filePath(QStringLiteral("card/DCIM/100MEDIA/") + shot.fileName);
    j.output = output;
    return j;
}

// The whole run with working tools. The output name starts with a dash and holds a space and
// quotes, so a step that mistook it for an option or split it would fail here.
void TestStitchPipeline::stitchPutsPhotoAndProjectInPlace() {
    // The working folder goes where temporary files go; it must be gone afterwards.
    const QString temp = m_dir.filePath(QStringLiteral("temp-ok"));
    QVERIFY(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString out = m_dir.filePath(QStringLiteral("out dir"));
    QVERIFY(QDir().mkpath(out));
    const StitchResult result = stitchPanorama(job(out + QStringLiteral("/-pano \"1\".jpg")), fakeTools());
    // Cleared before the first check, because a failing check returns at once and would leave
    // later tests with this folder as their TMPDIR.
    qunsetenv("TMPDIR");
    QVERIFY2(result.written, qPrintable(result.error));
    QCOMPARE(result.jpeg, out + QStringLiteral("/-pano \"1\".jpg"));
    QCOMPARE(result.project, out + QStringLiteral("/-pano \"1\".stitched.pto"));
    QCOMPARE(result.alignment.text(), QStringLiteral("gimbal angles"));
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The blended picture with the sphere's metadata; the project naming the pictures from its folder.
    QFile photo(result.jpeg);
    QVERIFY(photo.open(QIODevice::ReadOnly));
    const QByteArray bytes = photo.readAll();
    // XMP may hold a property as an attribute or as an element; either form is accepted.
    QVERIFY(bytes.contains("GPano:ProjectionType=\"equirectangular\"") ||
            bytes.contains("<GPano:ProjectionType>equirectangular"));
    QVERIFY(bytes.contains("2026:03:01 10:00:00"));
    QCOMPARE(QImage(result.jpeg).size(), QSize(64, 32));
    QFile project(result.project);
    QVERIFY(project.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(project.readAll());
    // The project is written in one folder and kept in another, so its picture paths must be
    // relative to where it ends up: from "out dir" one level up, then into card.
    QVERIFY2(text.contains(QStringLiteral("n\"../card/DCIM/100MEDIA/DJI_0001.JPG\"")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("\ni ")), 3);
}

// Three ways for the blender to end badly. The expected error names the tool and its package, and
// for a plain exit also the status and what the tool wrote to stderr.
void TestStitchPipeline::failureOrCancelLeavesNothing_data() {
    QTest::addColumn<QByteArray>("blender");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");
    QTest::newRow("the blender fails")
        << QByteArray("echo 'out of memory' >&2\nexit 1\n") << false
        << QStringLiteral("enblend (Debian package enblend) exited with status 1: out of memory");
    // The blender leaves the first two bytes of a JPEG under the expected name and then kills
    // itself, so a file merely being there must not pass for success. Death by a signal is
    // reported as a crash, not as an exit status.
    QTest::newRow("the blender writes half a picture and dies")
        << QByteArray("for a; do :; done\nprintf '\\377\\330' > sphere.jpg\nkill -KILL $$\n") << false
        << QStringLiteral("enblend (Debian package enblend) crashed");
    // The marker lands beside the TMPDIR folder, so it does not count as a leftover in it. exec
    // turns the shell into sleep, so stopping the started process ends the sleep as well and no
    // child lives on.
    QTest::newRow("cancelled while blending")
        << QByteArray("echo $$ > \"$TMPDIR/../blending\"\nexec sleep 60\n") << true
        << QStringLiteral("cancelled");
}

// Runs a stitch that cannot succeed over an existing photo. Afterwards the old photo must be
// unchanged and alone in its folder, and the temporary folder empty.
void TestStitchPipeline::failureOrCancelLeavesNothing() {
    QFETCH(QByteArray, blender);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    const QString temp = m_dir.filePath(QStringLiteral("temp-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(temp));
    const QString out = m_dir.filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(out));
    // A photo from before stays as it was.
    QFile before(out + QStringLiteral("/pano.jpg"));
    QVERIFY(before.open(QIODevice::WriteOnly | QIODevice::Truncate) && before.write("the old photo") > 0);
    before.close();
    // A marker left by an earlier cancelled run would make the canceller stop this one before
    // blending began.
    QFile::remove(m_dir.filePath(QStringLiteral("blending")));
    qputenv("TMPDIR", QFile::encodeName(temp));
    // Set by the canceller thread while stitchPanorama() polls it through a pointer, so it has to
    // be atomic and outlive the call.
    std::atomic<bool> stop{false};
    const QString started = m_dir.filePath(QStringLiteral("blending"));
    std::thread canceller([&] {
        if (!cancel)
            return;
        // Waits for the blender to start, so that the cancel hits a running tool. It gives up
        // after 400 x 50 ms = 20 s and cancels anyway, well before the blender's 60 s of sleep are
        // over.
        for (int i = 0; i < 400 && !QFile::exists(started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    StepRunOptions options;
    options.cancel = &stop;
    const StitchResult result =
        stitchPanorama(job(out + QStringLiteral("/pano.jpg")), fakeTools(blender), options);
    // Joined before any check can return: destroying a thread that is still joinable ends the
    // program, and this one uses local variables by reference.
    canceller.join();
    qunsetenv("TMPDIR");
    QVERIFY(!result.written);
    QCOMPARE(result.cancelled, cancel);
    QCOMPARE(result.error, error);
    // Hidden files are listed too, so a partly written photo under a temporary name would show up,
    // as would a project without its photo.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pano.jpg")});
    QFile after(out + QStringLiteral("/pano.jpg"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("the old photo"));
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Takes the path through the TIFF: the blender's alpha tells the fill which pixels are open, and
// the result is checked for its reported share, its colours and its metadata.
void TestStitchPipeline::fillReadsTheBlendersTiff() {
    // The blender's stand-in leaves a 64 x 32 sphere as a TIFF whose rows above 45 degrees no
    // picture covers: the fill makes the JPEG from it, the sky continued in the pictures' colour.
    const QString tiffPath = m_dir.filePath(QStringLiteral("blended.tif"));
    TIFF *tiff = TIFFOpen(QFile::encodeName(tiffPath).constData(), "w");
    QVERIFY(tiff);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(64));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(32));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // Marks the fourth sample as alpha that is not multiplied into the colours; without the tag,
    // readers would not know what the extra channel is.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    for (uint32_t row = 0; row < 32; ++row) {
        quint8 line[64 * 4];
        for (int c = 0; c < 64; ++c) {
            // Each row spans 180 / 32 = 5.625 degrees, so the eight rows 0 to 7 reach from the
            // zenith down to 90 - 45 = 45 degrees. They are black with alpha 0; from row 8 on the
            // pixels are opaque in one colour.
            const bool covered = row >= 8;
            line[4 * c] = covered ? 40 : 0;
            line[4 * c + 1] = covered ? 90 : 0;
            line[4 * c + 2] = covered ? 200 : 0;
            line[4 * c + 3] = covered ? 255 : 0;
        }
        QVERIFY(TIFFWriteScanline(tiff, line, row, 0) >= 0);
    }
    // Closing writes the TIFF's directory, so it must come before the blender script copies the
    // file.
    TIFFClose(tiff);
    const QByteArray copy =
        "out=\nwhile [ $# -gt 1 ]; do case \"$1\" in -o) out=$2; shift;; esac; shift; done\n";
    const HuginTools tools = fakeTools(copy + "cp '" + QFile::encodeName(tiffPath) + "' \"$out\"\n");
    const QString out = m_dir.filePath(QStringLiteral("filled"));
    QVERIFY(QDir().mkpath(out));
    StitchJob filled = job(out + QStringLiteral("/pano.jpg"), CapFill{true, false});
    filled.width = 64;
    QStringList titles;
    StepRunOptions options;
    // Collects the step titles, to prove that the fill really ran as a step of its own.
    options.progress = [&titles](const StepProgress &p) { titles << p.title; };
    const StitchResult result = stitchPanorama(filled, tools, options);
    QVERIFY2(result.written, qPrintable(result.error));
    QVERIFY2(titles.contains(QStringLiteral("filling the open sky")),
             qPrintable(titles.join(QLatin1Char('|'))));
    QVERIFY(result.fill.sky && !result.fill.nadir);
    // The eight rows above 45 degrees: (1 - sin 45) / 2 of the sphere.
    QVERIFY2(std::abs(result.filled.skyPercent - 50 * (1 - std::sqrt(0.5))) < 1e-9,
             qPrintable(QString::number(result.filled.skyPercent)));
    QCOMPARE(result.filled.nadirPercent, 0.0);
    const QImage photo(result.jpeg);
    QCOMPARE(photo.size(), QSize(64, 32));
    // The first two points lie in the open rows 0 to 7 and must have taken on the pictures'
    // colour; the third lies in the covered part. The margin of 12 levels summed over the channels
    // leaves room for JPEG's losses.
    for (const QPoint &at : {QPoint(5, 0), QPoint(40, 4), QPoint(20, 20)}) {
        const QRgb p = photo.pixel(at);
        QVERIFY2(std::abs(qRed(p) - 40) + std::abs(qGreen(p) - 90) + std::abs(qBlue(p) - 200) < 12,
                 qPrintable(QStringLiteral("%1,%2: %3").arg(at.x()).arg(at.y()).arg(p, 0, 16)));
    }
    QFile photoFile(result.jpeg);
    QVERIFY(photoFile.open(QIODevice::ReadOnly));
    QVERIFY(photoFile.readAll().contains("equirectangular"));
}

// The test class is declared in a .cpp file, so the code moc makes for its Q_OBJECT has to be
// included at the end here; without it the slots would not be found and the program would not
// link.
QTEST_MAIN(TestStitchPipeline)
#include "tst_stitchpipeline.moc"
