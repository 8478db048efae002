// Makes a folder of small DJI-like JPEGs, imports it, and times the same folder with the
// command-line tools a user would otherwise reach for; then pads every image to 25 MB (sparse)
// and imports again. See README.md.

#include "importimages.h"
#include "peakmemory.h"

#include "import/folderimport.h"
#include "plans/xmlwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

// A DJI-like image: the EXIF a drone writes and a packet with the usual DJI properties.
QByteArray droneImage(int i) {
    using namespace testimages;
    // The index counts seconds from 10:00:00, one image a second, so every image has its own time.
    // Image 3725 gives second 5, minute 2 and hour 11, thus "11:02:05". The hour stays below 24 up
    // to index 50399.
    Exif e;
    e.model = "FC6310";
    const int second = i % 60, minute = (i / 60) % 60, hour = 10 + i / 3600;
    e.dateTime = QStringLiteral("2024:05:01 %1:%2:%3")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(minute, 2, 10, QLatin1Char('0'))
                     .arg(second, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    e.focal35 = 24;
    e.latitudeRef = "N";
    // The third number grows with the index, so that neighbouring images differ in latitude while
    // the longitude stays the same.
    e.latitude = dms(47, 22, 3456 + i, 100);
    e.longitudeRef = "E";
    e.longitude = dms(8, 32, 3012, 100);
    // The first angle moves on by 37 degrees an image and wraps into -180 to 179: image 10 gives
    // 370 % 360 - 180 = -170. As 37 and 360 share no factor, it takes 360 images to repeat. The
    // second runs from 0 down to -89, and the third stays half a degree below the first.
    XmpSet set = djiSet(djiAngle((i * 37) % 360 - 180), djiAngle(-(i % 90)), djiAngle((i * 37) % 360 - 180.5),
                        djiAngle(1.2), QStringLiteral("+52.300"));
    set.properties += djiFlightProperties();
    XmpSet xmpBasic;
    xmpBasic.prefix = QStringLiteral("xmp");
    xmpBasic.uri = QStringLiteral("http://ns.adobe.com/xap/1.0/");
    xmpBasic.properties = {{QStringLiteral("ModifyDate"), QStringLiteral("2024-05-01")},
                           {QStringLiteral("CreateDate"), QStringLiteral("2024-05-01")}};
    return jpeg(e, xmpPacket({tiffSet(QStringLiteral("FC6310")), xmpBasic, set}));
}

// The result of timing one outside program. Negative seconds mean that no run was measured; `note`
// then holds the reason, which row() prints in place of the figures.
struct Timing {
    double seconds = -1;
    QString note;
};

// Best of `runs` runs of an outside program, output thrown away.
Timing timeProgram(const QString &program, const QStringList &arguments, int runs) {
    Timing t;
    // Looked up before the runs, so that a missing tool gives a note of its own and leaves the
    // seconds at -1.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        t.note = program + QStringLiteral(" not installed");
        return t;
    }
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        // Started before the process is, so the time includes launching the program, as a user
        // would feel it.
        QElapsedTimer clock;
        clock.start();
        p.start(exe, arguments);
        // -1 lifts QProcess's usual limit of 30 seconds, which a slow tool on a large folder could
        // pass.
        if (!p.waitForFinished(-1)) {
            t.note = program + QStringLiteral(" did not run");
            return t;
        }
        const double s = clock.nsecsElapsed() / 1e9;
        // The negative start value lets the first run in whatever it took; after that only a
        // faster one replaces it. Runs of 0.9, 0.7 and 0.8 s give 0.7.
        if (t.seconds < 0 || s < t.seconds)
            t.seconds = s;
    }
    return t;
}

// Best of `runs` imports of the folder.
double timeImport(const QString &folder, int runs, int *images) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        // A new state for each run, so that no import starts from the plan the run before it left
        // behind.
        AppState s = AppState::startValues();
        s.mydocs = QDir::tempPath();
        QElapsedTimer clock;
        clock.start();
        // The import as the window runs it: read, applied, and the plan's XML written.
        const ImportResult r = importFolder(s, folder);
        applyImport(s, folder, r, LensControls());
        completeImportedPlan(s, r);
        // The text is built inside the timed stretch but stays in memory, so no disk write enters
        // the figure.
        const QString xml = planXml(s.plan);
        const double seconds = clock.nsecsElapsed() / 1e9;
        *images = r.images;
        // `images` is overwritten by each run and so ends up with the last run's count, which need
        // not be the fastest run's.
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

// Prints one line of the table: the note when `seconds` is negative, otherwise the time and the
// rate. 2000 images in 0.5 s show as 4000 images/s.
void row(const char *what, double seconds, int images, const QString &note = QString()) {
    if (seconds < 0)
        std::printf("%-44s %s\n", what, qPrintable(note));
    else
        std::printf("%-44s %8.3f s %9.0f images/s\n", what, seconds, images / seconds);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the folder import of DJI-like JPEGs."));
    parser.addHelpOption();
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Images to make (2000)."),
                                         QStringLiteral("N"), QStringLiteral("2000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs of each timing, best kept (3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Folder to make the images in (a new temporary one)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption noToolsOption(QStringLiteral("no-tools"),
                                           QStringLiteral("Skip exiv2 and exiftool."));
    parser.addOptions({countOption, runsOption, dirOption, noToolsOption});
    parser.process(app);
    // toInt() gives 0 for text that is no number, so the lower bounds also catch a mistyped value:
    // "abc" becomes 2 images or 1 run.
    const int count = qMax(2, parser.value(countOption).toInt());
    const int runs = qMax(1, parser.value(runsOption).toInt());

    // Removed with its content when main returns. Images made in a --dir folder are outside it and
    // stay, padded if the run got that far.
    QTemporaryDir temporary;
    const QString folder = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/DJI_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        if (!testimages::writeFile(path, droneImage(i))) {
            std::fprintf(stderr, "bench_import: cannot write %s\n", qPrintable(path));
            return 1;
        }
        files << path;
    }
    // Taken now because the padding below changes the size of these same files.
    const qint64 imageBytes = QFileInfo(files.first()).size();
    std::printf("%d DJI-like JPEGs of about %lld bytes in %s\n\n", count, imageBytes, qPrintable(folder));

    int images = 0;
    timeImport(folder, 1, &images); // warm-up: page cache, exiv2 set-up
    // Read after the warm-up, so that one-time set-up is already in it. The peak covers this
    // process alone, not the tools it starts, and can never fall: each later figure is at least as
    // high as this one.
    const double peakBefore = peakMegabytes();
    const double import = timeImport(folder, runs, &images);
    const double peak = peakMegabytes();
    row("orbisk import", import, images);

    Timing exiv2;
    Timing exiftool;
    if (!parser.isSet(noToolsOption)) {
        exiv2 = timeProgram(QStringLiteral("exiv2"), QStringList{QStringLiteral("-PEXkv")} + files, runs);
        row("exiv2 -PEXkv DIR/*.JPG", exiv2.seconds, count, exiv2.note);
        // Given the folder instead of a file list, and run at most twice: the default of 3 runs
        // becomes 2 here.
        exiftool = timeProgram(QStringLiteral("exiftool"),
                               {QStringLiteral("-n"), QStringLiteral("-DateTime"), QStringLiteral("-Model"),
                                QStringLiteral("-XMP-drone-dji:all"), folder},
                               qMin(runs, 2));
        row("exiftool -n -DateTime -Model -XMP-drone-dji:all", exiftool.seconds, count, exiftool.note);
    }

    // The same images as large as DNGs from the card; sparse, so the disk does not fill.
    for (const QString &path : std::as_const(files)) {
        QFile f(path);
        // Done only after the tools have run, since it changes the files in place: their times
        // belong to the small images. At 2000 images the folder then claims about 49 GB without
        // filling that much disk.
        if (!f.resize(25LL * 1024 * 1024)) {
            std::fprintf(stderr, "bench_import: cannot pad %s\n", qPrintable(path));
            return 1;
        }
    }
    int paddedImages = 0;
    // Another uncounted warm-up, as the files have changed since the last import.
    timeImport(folder, 1, &paddedImages);
    const double padded = timeImport(folder, runs, &paddedImages);
    const double paddedPeak = peakMegabytes();
    row("orbisk import, images padded to 25 MB", padded, paddedImages);

    std::printf("\npeak memory (maxrss): %.1f MB before the timed imports, %.1f MB after, %.1f MB after the "
                "padded ones\n",
                peakBefore, peak, paddedPeak);
    std::printf("\ntargets:\n");
    // Prints one target's verdict. It leaves the exit status alone, so a script has to look for
    // MISS in the output.
    auto check = [](const char *what, bool ok, const QString &detail) {
        std::printf("  %-4s %-52s %s\n", ok ? "ok" : "MISS", what, qPrintable(detail));
    };
    check("all images imported", images == count && paddedImages == count,
          QStringLiteral("%1 and %2 of %3").arg(images).arg(paddedImages).arg(count));
    // Without a time from the tool (not installed, or --no-tools) the comparison is left out
    // rather than counted as missed. An import of 0.6 s against 0.5 s shows 1.20 x and is ok.
    if (exiv2.seconds > 0)
        check("import at most 1.5 x the exiv2 tool's time", import <= 1.5 * exiv2.seconds,
              QStringLiteral("%1 x").arg(import / exiv2.seconds, 0, 'f', 2));
    // Multiplied instead of divided, but the same test: an import of 0.25 s needs exiftool to take
    // 2.5 s or more.
    if (exiftool.seconds > 0)
        check("import at least 10 x faster than exiftool", import * 10 <= exiftool.seconds,
              QStringLiteral("%1 x faster").arg(exiftool.seconds / import, 0, 'f', 1));
    // The last peak covers the whole process, so this one check holds for the unpadded imports
    // too.
    check("peak memory under 100 MB", paddedPeak < 100, QStringLiteral("%1 MB").arg(paddedPeak, 0, 'f', 1));
    check("padded images within 2 x the unpadded time", padded <= 2 * import,
          QStringLiteral("%1 x").arg(padded / import, 0, 'f', 2));
    return 0;
}
