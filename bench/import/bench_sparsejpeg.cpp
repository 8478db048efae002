// A folder holding one DJI_*.JPG that starts with a valid JPEG header and goes on with zeros up
// to 100 GB (a sparse file: a card's file whose content never arrived, or a corrupt one) among
// two good images. Times the import of that folder (best of five) and the extra peak memory it takes, against
// the targets: skipped in under 0.1 s with under 50 MB of extra memory. See README.md.

#include "importimages.h"
#include "peakmemory.h"

#include "base/clock.h"
#include "import/folderimport.h"
#include "import/metadatareader.h"
#include "plans/xmlwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"size", "size of the zero-filled JPEG in GB (100)", "GB", "100"});
    parser.addOption({"dir", "folder to make the images in (a temporary one)", "DIR"});
    parser.process(app);
    const qint64 size = parser.value("size").toLongLong() * 1024 * 1024 * 1024;

    QTemporaryDir temporary(parser.isSet("dir") ? parser.value("dir") + QStringLiteral("/bench-XXXXXX")
                                                : QString());
    if (!temporary.isValid()) {
        std::fprintf(stderr, "bench_sparsejpeg: no temporary folder\n");
        return 1;
    }
    using testimages::djiJpeg;
    using testimages::writeFile;
    const QString zero = temporary.filePath(QStringLiteral("DJI_0000.JPG"));
    if (!writeFile(temporary.filePath(QStringLiteral("DJI_0001.JPG")),
                   djiJpeg("FC6310", "2024:05:01 10:00:01", 10)) ||
        !writeFile(temporary.filePath(QStringLiteral("DJI_0002.JPG")),
                   djiJpeg("FC6310", "2024:05:01 10:00:02", 20)) ||
        !writeFile(zero,
                   QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20))) {
        std::fprintf(stderr, "bench_sparsejpeg: cannot write the images\n");
        return 1;
    }
    QFile file(zero);
    if (!file.resize(size)) {
        std::fprintf(stderr, "bench_sparsejpeg: this file system holds no sparse file of %lld bytes: %s\n",
                     size, qPrintable(file.errorString()));
        return 1;
    }

    // Warm up exiv2 and the page cache of the good images.
    readImageFile(temporary.filePath(QStringLiteral("DJI_0001.JPG")));
    const double before = peakMegabytes();
    // Best of five: the machine's other work should not decide the figure; the worst is shown too.
    double best = 1e9, worst = 0;
    ImportResult r;
    for (int run = 0; run < 5; ++run) {
        AppState s = AppState::startValues(systemClock());
        QElapsedTimer timer;
        timer.start();
        // The import as the window runs it: read, applied, and the plan's XML written.
        r = importFolder(s, temporary.path());
        applyImport(s, temporary.path(), r, LensControls());
        completeImportedPlan(s, r);
        const QString xml = planXml(s.plan);
        const double t = timer.nsecsElapsed() / 1e9;
        best = qMin(best, t);
        worst = qMax(worst, t);
    }
    const double seconds = best;
    const double extra = peakMegabytes() - before;

    std::printf("folder: 2 good images and one %.0f GB zero-filled DJI_*.JPG (sparse)\n",
                size / 1073741824.0);
    std::printf("import: %.4f s (best of 5; worst %.4f s), %d images read, %d skipped", seconds, worst,
                r.images, int(r.skipped.size()));
    for (int i = 0; i < r.skipped.size(); ++i)
        std::printf(" (%s)", qPrintable(r.problems.value(i)));
    std::printf("\npeak memory (maxrss): %.1f MB before, %.1f MB extra\n", before, extra);
    const bool ok = seconds < 0.1 && extra < 50 && r.images == 2 && r.skipped.size() == 1;
    std::printf("targets (under 0.1 s, under 50 MB extra, the file skipped): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
