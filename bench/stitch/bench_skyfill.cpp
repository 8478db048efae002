// The open sky's fill on a large sphere: a synthetic blend written as the blender writes it (RGBA,
// 8 bits, LZW strips) with the sky open above the pictures' corners (about 30 to 40 degrees) and
// the ground below -60, then filled into the JPEG as a stitch does it. Prints the time of each
// fill, of a plain pass through the same files with nothing to fill, and the process's peak
// memory. See README.md.

#include "stitch/spherefill.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <tiffio.h>

namespace {

constexpr double pi = 3.14159265358979323846;

// The highest resident memory this process has reached, in the kilobytes Linux reports. It never
// goes down again.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Written a row at a time, so that the bench itself never holds the sphere either.
bool writeBlend(const QString &path, int width, int height) {
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    // The tags have to be set before the first row is written. TIFFSetField takes variable
    // arguments, so the casts matter: each value must have the type libtiff reads for that tag.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    // With 0 libtiff chooses the rows per strip itself. It works from the size of a row, so width,
    // samples and bits must already be set.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // Declares the fourth sample as alpha that the colours are not multiplied by.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    // The first covered row and the first open row below it, worked out once per column so that
    // the pixel loop only compares.
    std::vector<int> skyEdge(static_cast<size_t>(width)), nadirEdge(static_cast<size_t>(width));
    for (int c = 0; c < width; ++c) {
        const double yaw = (c + 0.5) / width * 360;
        // A zigzag between 29 and 41 degrees of elevation that repeats every 45 degrees of yaw:
        // yaw 12.5 gives 29, yaw 35 gives 41. At a height of 4096 these are rows 1388 and 1115.
        const double top = 29 + 12 * std::abs(std::fmod(yaw + 10, 45) / 22.5 - 1);
        skyEdge[size_t(c)] = int((90 - top) / 180 * height);
        // The lower edge swings 4 degrees either way around -60, in two waves per turn.
        nadirEdge[size_t(c)] = int((90 + 60 + 4 * std::sin(yaw * pi / 90)) / 180 * height);
    }
    std::vector<quint8> line(size_t(width) * 4);
    // A fixed seed, so that every run of the bench gets the same picture.
    quint32 random = 12345;
    bool ok = true;
    for (int r = 0; r < height && ok; ++r) {
        // Falls from 1 at the zenith through 0 at the horizon to nearly -1 at the nadir.
        const double up = 1 - double(r) / height * 2;
        for (int c = 0; c < width; ++c) {
            quint8 *p = line.data() + size_t(c) * 4;
            const bool covered = r >= skyEdge[size_t(c)] && r < nadirEdge[size_t(c)];
            // Unsigned arithmetic wraps by definition. The top three bits give 0 to 7, hence a
            // grain of -4 to 3, which keeps the picture from being perfectly smooth.
            random = random * 1664525u + 1013904223u;
            const int grain = int(random >> 29) - 4;
            // One full cosine over the width: 25 at the left edge, -25 in the middle and 25 again
            // at the right, so the brightness meets where the sphere closes.
            const double sun = 25 * std::cos((c + 0.5) / width * 2 * pi);
            p[0] = covered ? quint8(std::clamp(90 - 40 * up + sun + grain, 0.0, 255.0)) : 0;
            p[1] = covered ? quint8(std::clamp(140 - 30 * up + sun + grain, 0.0, 255.0)) : 0;
            p[2] = covered ? quint8(std::clamp(210 + 20 * up + sun / 2 + grain, 0.0, 255.0)) : 0;
            // Alpha alone tells an open pixel from a covered one; open pixels are zero in all four
            // samples.
            p[3] = covered ? 255 : 0;
        }
        ok = TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0) >= 0;
    }
    // Reached after a failed row too, so the handle is released either way.
    TIFFClose(tiff);
    return ok;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("the open sky's fill on a large sphere"));
    parser.addHelpOption();
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("the sphere's width in pixels (default 8192)"),
                                         QStringLiteral("PIXELS"), QStringLiteral("8192"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("times each (default 3)"),
                                        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({widthOption, runsOption});
    parser.process(app);
    // Rounded down to an even width so that the height is exactly half: 1001 becomes 1000 x 500.
    // Text that is no number reads as 0 and ends at 360.
    const int width = std::max(360, parser.value(widthOption).toInt()) / 2 * 2, height = width / 2;
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir dir;
    const QString tiff = dir.filePath(QStringLiteral("sphere.tif"));
    const QString jpeg = dir.filePath(QStringLiteral("sphere.jpg"));
    if (!writeBlend(tiff, width, height)) {
        std::fprintf(stderr, "bench_skyfill: cannot write %s\n", qPrintable(tiff));
        return 2;
    }
    // The leading 4.0 makes the product a double, which a very wide sphere would overflow as an
    // int. The default size gives 134 MB.
    std::printf("a %dx%d blend, %.0f MB as LZW TIFF (%.0f MB as RGBA pixels); peak memory before: %ld MB\n",
                width, height, QFileInfo(tiff).size() / 1e6, 4.0 * width * height / 1e6,
                peakKilobytes() / 1024);
    struct Case {
        const char *name;
        CapFill what;
    };
    // Ordered from the least filling to the most because the peak memory only rises: a heavier
    // case first would hide what the lighter ones need.
    for (const Case &c :
         {Case{"nothing to fill (two passes, the JPEG)", CapFill{false, false}},
          Case{"the sky", CapFill{true, false}}, Case{"sky and nadir", CapFill{true, true}}}) {
        std::vector<double> seconds;
        FilledShare share;
        for (int i = 0; i < runs; ++i) {
            SphereFillRequest request;
            request.what = c.what;
            request.width = width;
            request.height = height;
            QString error;
            QElapsedTimer clock;
            clock.start();
            // Each run writes to the same JPEG path, and `share` is passed anew; the line printed
            // below shows both as the last run left them.
            if (!fillSphere(tiff, jpeg, request, &share, &error)) {
                std::fprintf(stderr, "bench_skyfill: %s\n", qPrintable(error));
                return 1;
            }
            seconds.push_back(clock.elapsed() / 1000.0);
        }
        std::sort(seconds.begin(), seconds.end());
        // The middle of the sorted times; with an even number of runs it is the slower of the two
        // middle ones.
        std::printf("%-40s median %.2f s (best %.2f), filled sky %.1f %%, nadir %.1f %%; JPEG %.1f MB; "
                    "peak memory %ld MB\n",
                    c.name, seconds[seconds.size() / 2], seconds.front(), share.skyPercent,
                    share.nadirPercent, QFileInfo(jpeg).size() / 1e6, peakKilobytes() / 1024);
        // Shows each case as soon as it is done, also when the output goes to a pipe or file and
        // is buffered.
        std::fflush(stdout);
    }
    return 0;
}
