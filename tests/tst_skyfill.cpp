#include "stitch/skyfill.h"
#include "stitch/spherefill.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include <tiffio.h>

// The fill of a sphere's open caps on a synthetic equirectangular sky with a mask, no tools
// needed: a sky brighter toward a sun on one side and deeper blue upward, with a little noise as a
// photo has, whose pictures end at an edge below the zenith (level, wavy, or in the steps of the
// pictures' corners) and above the nadir, with a hole between pictures. Then the same through the
// files: a TIFF as the blender writes it in, the JPEG out.
class TestSkyFill : public QObject {
    Q_OBJECT
  private slots:
    void fillsTheCapsAndNothingElse_data();
    void fillsTheCapsAndNothingElse();
    void noSeamAtTheEdge_data();
    void noSeamAtTheEdge();
    void filesStreamedThroughTheFill_data();
    void filesStreamedThroughTheFill();
    void unreadableBlendIsNamed_data();
    void unreadableBlendIsNamed();
    void cancelStopsTheFill();
};

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// A small hash: the same noise for the same pixel, whatever order it is asked in.
float noise(int col, int row, int channel) {
    quint32 h = quint32(col) * 73856093u ^ quint32(row) * 19349663u ^ quint32(channel + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h % 1000) / 999.0f * 4 - 2; // -2 .. 2 levels
}

// Cloud: a few waves about 4 degrees long in all directions, up to about 60 levels brighter.
double cloud(double yaw, double pitch) {
    static const double waves[][3] = {{83, 20, 0.3}, {-61, 70, 1.7}, {110, -35, 2.9}, {37, 95, 4.1}};
    double v = 0;
    for (const auto &w : waves)
        v += std::sin((w[0] * yaw + w[1] * pitch) * rad + w[2]); // w[0]: whole waves round the sphere
    return 30 * std::max(0.0, v / 2);
}

// The sky in a direction: deeper blue upward, brighter toward the sun at yaw 40, and `clouds`;
// with the noise of a photo unless `clean`.
SkyFill::Pixel skyAt(int col, int row, int width, int height, bool clouds = false, bool clean = false) {
    const double yaw = (col + 0.5) / width * 360 - 180, pitch = 90 - (row + 0.5) / height * 180;
    const double sun = 28 * std::cos((yaw - 40) * rad) * std::cos(pitch * rad);
    const double up = pitch / 90;
    const double white = clouds ? cloud(yaw, pitch) : 0;
    SkyFill::Pixel p;
    const float grain = clean ? 0.0f : 1.0f;
    p.r = float(90 - 40 * up + sun + white) + grain * noise(col, row, 0);
    p.g = float(140 - 30 * up + sun + white) + grain * noise(col, row, 1);
    p.b = float(210 + 20 * up + sun / 2 + white / 3) + grain * noise(col, row, 2);
    p.alpha = 1;
    return p;
}

enum class Edge { Level, Wavy, Corners };

// Rows from the pole to the pictures' edge, per column: at 35 degrees of pitch, waving 8 degrees
// about it, or in the steps of eight pictures' upper corners (each a peak, 12 degrees between
// its corner and its middle, and a jump to the next picture).
std::vector<int> edgeRows(Edge kind, int width, int height) {
    std::vector<int> rows(size_t(width), 0);
    for (int c = 0; c < width; ++c) {
        const double yaw = (c + 0.5) / width * 360;
        double pitch = 35;
        if (kind == Edge::Wavy)
            pitch = 35 + 8 * std::sin(3 * yaw * rad);
        else if (kind == Edge::Corners)
            pitch = 29 + 12 * std::abs(std::fmod(yaw + 10, 45) / 22.5 - 1);
        rows[size_t(c)] = int(std::lround((90 - pitch) / 180 * height));
    }
    return rows;
}

// The synthetic blend: the sky where pictures cover it, transparent black elsewhere. The sky
// edge as `kind`, the nadir open below -50 degrees (its edge waving the other way) and a hole of
// radius 3 degrees at yaw 100 on the horizon.
struct Blend {
    int width = 0, height = 0;
    std::vector<int> skyEdge, nadirEdge; // rows from each pole to the first covered row
    std::vector<SkyFill::Pixel> pixels;
    const SkyFill::Pixel *row(int r) const { return pixels.data() + size_t(r) * size_t(width); }
    bool inHole(int col, int row) const {
        const double yaw = (col + 0.5) / width * 360 - 180, pitch = 90 - (row + 0.5) / height * 180;
        return std::hypot(yaw - 100, pitch) < 3;
    }
    bool covered(int col, int row) const {
        return row >= skyEdge[size_t(col)] && height - 1 - row >= nadirEdge[size_t(col)] && !inHole(col, row);
    }
};

Blend makeBlend(Edge kind, int width = 1440, int height = 720, bool clouds = false) {
    Blend b;
    b.width = width;
    b.height = height;
    b.skyEdge = edgeRows(kind, width, height);
    b.nadirEdge.resize(size_t(width));
    for (int c = 0; c < width; ++c)
        b.nadirEdge[size_t(c)] =
            int(std::lround((90 - 50 - 5 * std::cos(2 * (c + 0.5) / width * 2 * pi)) / 180 * height));
    b.pixels.resize(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            b.pixels[size_t(r) * size_t(width) + size_t(c)] =
                b.covered(c, r) ? skyAt(c, r, width, height, clouds) : SkyFill::Pixel{};
    return b;
}

// The blend through the fill, as 8-bit RGB rows.
struct Filled {
    int width = 0, height = 0;
    std::vector<quint8> rgb;
    FilledShare share;
    int feather = 0;
    const quint8 *at(int col, int row) const {
        return rgb.data() + (size_t(row) * size_t(width) + size_t(col)) * 3;
    }
    bool black(int col, int row) const {
        const quint8 *p = at(col, row);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

Filled runFill(const Blend &b, CapFill what) {
    SkyFill fill(b.width, b.height, what);
    for (int r = 0; r < b.height; ++r)
        fill.gather(b.row(r));
    fill.finish();
    Filled f;
    f.width = b.width;
    f.height = b.height;
    f.feather = fill.featherRows();
    f.rgb.resize(size_t(b.width) * size_t(b.height) * 3);
    for (int r = 0; r < b.height; ++r)
        fill.fill(r, b.row(r), f.rgb.data() + size_t(r) * size_t(b.width) * 3);
    f.share = fill.share();
    return f;
}

// The share of the sphere's surface in percent that the pixels `counted` says take, each row's
// band weighted by its true area: an independent sum over pixels.
template <typename Counted> double surfacePercent(int width, int height, Counted counted) {
    double share = 0;
    for (int r = 0; r < height; ++r) {
        const double top = (90 - 180.0 * r / height) * rad, bottom = (90 - 180.0 * (r + 1) / height) * rad;
        const double band = (std::sin(top) - std::sin(bottom)) / 2 / width;
        for (int c = 0; c < width; ++c)
            if (counted(c, r))
                share += band;
    }
    return 100 * share;
}

// The step between neighbouring rows (the mean over the three channels of |lower - upper|),
// averaged along the yaw, at `k` rows below each column's edge (step from row edge+k-1 to edge+k).
// `colour(col, row, channel)` gives the picture.
template <typename Colour>
double stepAcrossEdge(int width, const std::vector<int> &edge, int k, Colour colour) {
    double sum = 0;
    for (int c = 0; c < width; ++c) {
        const int lower = edge[size_t(c)] + k;
        for (int ch = 0; ch < 3; ++ch)
            sum += std::abs(colour(c, lower, ch) - colour(c, lower - 1, ch));
    }
    return sum / (3.0 * width);
}

} // namespace

void TestSkyFill::fillsTheCapsAndNothingElse_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("sky");
    QTest::addColumn<bool>("nadir");
    for (const auto &e : {std::make_pair(Edge::Level, "level"), std::make_pair(Edge::Wavy, "wavy"),
                          std::make_pair(Edge::Corners, "corners")}) {
        QTest::addRow("%s edge, the sky", e.second) << int(e.first) << true << false;
        QTest::addRow("%s edge, the nadir", e.second) << int(e.first) << false << true;
        QTest::addRow("%s edge, both", e.second) << int(e.first) << true << true;
    }
}

void TestSkyFill::fillsTheCapsAndNothingElse() {
    QFETCH(int, edge);
    QFETCH(bool, sky);
    QFETCH(bool, nadir);
    const Blend b = makeBlend(Edge(edge));
    const Filled f = runFill(b, CapFill{sky, nadir});
    int blackInCap = 0, filledElsewhere = 0, changedInside = 0, holeFilled = 0;
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            const bool inSky = r < b.skyEdge[size_t(c)];
            const bool inNadir = b.height - 1 - r < b.nadirEdge[size_t(c)];
            if ((inSky && sky) || (inNadir && nadir)) {
                blackInCap += f.black(c, r);
            } else if (inSky || inNadir) {
                filledElsewhere += !f.black(c, r);
            } else if (b.inHole(c, r)) {
                holeFilled += !f.black(c, r);
            } else if (r >= b.skyEdge[size_t(c)] + f.feather &&
                       b.height - 1 - r >= b.nadirEdge[size_t(c)] + f.feather) {
                // Beyond the feather the pictures are as they were, to the rounding.
                const SkyFill::Pixel &p = b.row(r)[c];
                const quint8 *o = f.at(c, r);
                changedInside +=
                    o[0] != std::lround(p.r) || o[1] != std::lround(p.g) || o[2] != std::lround(p.b);
            }
        }
    QCOMPARE(blackInCap, 0);
    QCOMPARE(filledElsewhere, 0); // a cap not asked for stays black
    QCOMPARE(holeFilled, 0);      // and so does a hole between pictures
    QCOMPARE(changedInside, 0);

    // The share: the caps' surface, summed here pixel by pixel.
    const double skyPercent =
        surfacePercent(b.width, b.height, [&](int c, int r) { return r < b.skyEdge[size_t(c)]; });
    const double nadirPercent = surfacePercent(
        b.width, b.height, [&](int c, int r) { return b.height - 1 - r < b.nadirEdge[size_t(c)]; });
    QVERIFY(skyPercent > 5 && nadirPercent > 5);
    QCOMPARE(f.share.skyPercent, sky ? skyPercent : 0.0);
    QCOMPARE(f.share.nadirPercent, nadir ? nadirPercent : 0.0);
    if (Edge(edge) == Edge::Level) // the cap above 35 degrees: (1 - sin 35) / 2 of the sphere
        QVERIFY2(std::abs(skyPercent - 50 * (1 - std::sin(35 * rad))) < 0.2,
                 qPrintable(QString::number(skyPercent)));
}

void TestSkyFill::noSeamAtTheEdge_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("clouds");
    // How close the fill between the pictures' corners comes to the sky (levels; below the
    // 2.0 and 1.4 levels of a fill that carries each column's own ring upward); clouds are faded,
    // not continued, and not judged so.
    QTest::addColumn<double>("between");
    QTest::newRow("level, clear") << int(Edge::Level) << false << 0.0;
    QTest::newRow("wavy, clear") << int(Edge::Wavy) << false << 1.75;
    QTest::newRow("corners, clear") << int(Edge::Corners) << false << 0.9;
    // Clouds cut off at the edge would show a line: the feather fades them out.
    QTest::newRow("level, clouds") << int(Edge::Level) << true << 0.0;
    QTest::newRow("corners, clouds") << int(Edge::Corners) << true << 0.0;
}

void TestSkyFill::noSeamAtTheEdge() {
    QFETCH(int, edge);
    QFETCH(bool, clouds);
    QFETCH(double, between);
    const Blend b = makeBlend(Edge(edge), 1440, 720, clouds);
    const Filled f = runFill(b, CapFill{true, true});
    const auto filled = [&](int c, int r, int ch) { return double(f.at(c, r)[ch]); };
    const auto source = [&](int c, int r, int ch) {
        const SkyFill::Pixel p = skyAt(c, r, b.width, b.height, clouds);
        return double(ch == 0 ? p.r : ch == 1 ? p.g : p.b);
    };
    // The bound comes from the source itself: the largest step between neighbouring rows that the
    // sky shows just below the edge (its noise and its rise toward the zenith), plus half a
    // level for the fill's rounding to whole levels. A seam is a step the sky does not have.
    double sourceStep = 0;
    for (int k = 1; k <= 4 * f.feather; ++k)
        sourceStep = std::max(sourceStep, stepAcrossEdge(b.width, b.skyEdge, k, source));
    const double bound = sourceStep + 0.5;
    double worst = 0;
    int worstK = 0;
    for (int k = -3 * f.feather; k <= 3 * f.feather; ++k) {
        const double step = stepAcrossEdge(b.width, b.skyEdge, k, filled);
        if (step > worst)
            worst = step, worstK = k;
    }
    qInfo("row steps across the sky's edge: at most %.2f levels (%d rows from it); the source's own "
          "up to %.2f",
          worst, worstK, sourceStep);
    QVERIFY2(worst <= bound, qPrintable(QStringLiteral("%1 > %2 at %3").arg(worst).arg(bound).arg(worstK)));

    // Inside the cap the fill is smoother still: no ring anywhere between the edge and the pole,
    // no ray between columns.
    double rowStep = 0, columnStep = 0;
    for (int r = 1; r < b.height / 3; ++r) {
        double rows = 0, columns = 0;
        int n = 0;
        for (int c = 0; c < b.width; ++c) {
            if (r >= b.skyEdge[size_t(c)])
                continue;
            const int next = (c + 1) % b.width;
            for (int ch = 0; ch < 3; ++ch) {
                rows += std::abs(filled(c, r, ch) - filled(c, r - 1, ch));
                if (r < b.skyEdge[size_t(next)])
                    columns += std::abs(filled(next, r, ch) - filled(c, r, ch));
            }
            ++n;
        }
        if (n > 0) {
            rowStep = std::max(rowStep, rows / (3.0 * n));
            columnStep = std::max(columnStep, columns / (3.0 * n));
        }
    }
    qInfo("inside the cap: row steps at most %.2f levels, column steps %.2f", rowStep, columnStep);
    QVERIFY2(rowStep <= bound, qPrintable(QString::number(rowStep)));
    QVERIFY2(columnStep <= bound, qPrintable(QString::number(columnStep)));

    // Where the pictures round a column reach nearer the pole than its own edge (between two
    // pictures' corners), the fill there continues their rise toward the zenith rather than
    // carrying the column's lower, darker ring upward: it stays close to the sky it stands in for.
    const int highest = *std::min_element(b.skyEdge.begin(), b.skyEdge.end());
    double off = 0;
    int pixels = 0;
    for (int c = 0; c < b.width; ++c)
        for (int row = highest; row < b.skyEdge[size_t(c)]; ++row) {
            const SkyFill::Pixel truth = skyAt(c, row, b.width, b.height, clouds, true);
            const quint8 *o = f.at(c, row);
            off += (std::abs(o[0] - truth.r) + std::abs(o[1] - truth.g) + std::abs(o[2] - truth.b)) / 3;
            ++pixels;
        }
    if (between > 0) {
        off /= pixels;
        qInfo("between the pictures' corners (%d pixels): %.2f levels from the sky", pixels, off);
        QVERIFY2(off < between, qPrintable(QString::number(off)));
    }

    // The measure sees a hard ring: the cap filled with the pole's single colour (the mean of the
    // ring) steps past the bound at the edge, as the sun's side and the far side differ there.
    double r = 0, g = 0, bl = 0;
    for (int c = 0; c < b.width; ++c) {
        const SkyFill::Pixel p = skyAt(c, b.skyEdge[size_t(c)], b.width, b.height, clouds);
        r += p.r, g += p.g, bl += p.b;
    }
    const double flat[3] = {r / b.width, g / b.width, bl / b.width};
    const auto flatFill = [&](int c, int row, int ch) {
        return row < b.skyEdge[size_t(c)] ? flat[ch] : source(c, row, ch);
    };
    const double hardRing = stepAcrossEdge(b.width, b.skyEdge, 0, flatFill);
    QVERIFY2(hardRing > 2 * bound, qPrintable(QString::number(hardRing)));
}

namespace {

// The blend as a blender writes it: RGBA (or RGB) strips of 8 or 16 bits, unassociated alpha.
bool writeTiff(const QString &path, const Blend &b, int bits, bool alpha, const char *compression) {
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    const int samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(b.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(b.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                 uint16_t(qstrcmp(compression, "lzw") == 0 ? COMPRESSION_LZW : COMPRESSION_NONE));
    if (alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    std::vector<quint16> line(size_t(b.width) * size_t(samples));
    std::vector<quint8> bytes(line.size());
    const double full = bits == 8 ? 255 : 65535;
    bool ok = true;
    for (int r = 0; r < b.height && ok; ++r) {
        for (int c = 0; c < b.width; ++c) {
            const SkyFill::Pixel &p = b.row(r)[c];
            const float v[4] = {p.r, p.g, p.b, p.alpha * 255};
            for (int s = 0; s < samples; ++s)
                line[size_t(c * samples + s)] =
                    quint16(std::lround(std::clamp(v[s], 0.0f, 255.0f) / 255 * full));
        }
        if (bits == 8) {
            std::copy(line.begin(), line.end(), bytes.begin());
            ok = TIFFWriteScanline(tiff, bytes.data(), uint32_t(r), 0) >= 0;
        } else {
            ok = TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0) >= 0;
        }
    }
    TIFFClose(tiff);
    return ok;
}

} // namespace

void TestSkyFill::filesStreamedThroughTheFill_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QByteArray>("compression");
    QTest::newRow("8 bits, LZW as orbisk asks the blender") << 8 << true << QByteArray("lzw");
    QTest::newRow("16 bits, uncompressed") << 16 << true << QByteArray("none");
    QTest::newRow("no alpha: all of it covered") << 8 << false << QByteArray("none");
}

void TestSkyFill::filesStreamedThroughTheFill() {
    QFETCH(int, bits);
    QFETCH(bool, alpha);
    QFETCH(QByteArray, compression);
    QTemporaryDir dir;
    const Blend b = makeBlend(Edge::Corners, 720, 360);
    const QString tiff = dir.filePath(QStringLiteral("sphere.tif"));
    const QString jpeg = dir.filePath(QStringLiteral("sphere.jpg"));
    QVERIFY(writeTiff(tiff, b, bits, alpha, compression.constData()));
    SphereFillRequest request;
    request.what = CapFill{true, true};
    request.width = b.width;
    request.height = b.height;
    FilledShare share;
    QString error;
    QVERIFY2(fillSphere(tiff, jpeg, request, &share, &error), qPrintable(error));
    const QImage picture = QImage(jpeg).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(b.width, b.height));
    if (!alpha) {
        // Without alpha the blend covers everything: its black caps are pictures, left as they are.
        QCOMPARE(share.skyPercent, 0.0);
        QCOMPARE(share.nadirPercent, 0.0);
        QVERIFY(qGray(picture.pixel(b.width / 2, 0)) < 8);
        return;
    }
    // As the fill does it in memory, to JPEG's quality 92.
    const Filled f = runFill(b, request.what);
    QCOMPARE(share.skyPercent, f.share.skyPercent);
    QCOMPARE(share.nadirPercent, f.share.nadirPercent);
    double difference = 0;
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            const QRgb p = picture.pixel(c, r);
            const quint8 *o = f.at(c, r);
            difference += std::abs(qRed(p) - o[0]) + std::abs(qGreen(p) - o[1]) + std::abs(qBlue(p) - o[2]);
        }
    difference /= 3.0 * b.width * b.height;
    QVERIFY2(difference < 2, qPrintable(QString::number(difference)));
}

void TestSkyFill::unreadableBlendIsNamed_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("error");
    QTest::newRow("not a TIFF") << QByteArray("GIF89a and no more") << 720
                                << QStringLiteral("cannot read the blended sphere");
    QTest::newRow("no file") << QByteArray() << 720 << QStringLiteral("cannot read the blended sphere");
    QTest::newRow("another size") << QByteArray("tiff") << 800
                                  << QStringLiteral("the blended sphere is 720 x 360 pixels, not 800 x 400");
}

void TestSkyFill::unreadableBlendIsNamed() {
    QFETCH(QByteArray, content);
    QFETCH(int, width);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString tiff = dir.filePath(QStringLiteral("sphere.tif"));
    const QString jpeg = dir.filePath(QStringLiteral("sphere.jpg"));
    if (content == "tiff") {
        QVERIFY(writeTiff(tiff, makeBlend(Edge::Level, 720, 360), 8, true, "none"));
    } else if (!content.isEmpty()) {
        QFile f(tiff);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }
    SphereFillRequest request;
    request.width = width;
    request.height = width / 2;
    FilledShare share;
    QString said;
    QVERIFY(!fillSphere(tiff, jpeg, request, &share, &said));
    QVERIFY2(said.contains(error), qPrintable(said));
}

void TestSkyFill::cancelStopsTheFill() {
    QTemporaryDir dir;
    const QString tiff = dir.filePath(QStringLiteral("sphere.tif"));
    QVERIFY(writeTiff(tiff, makeBlend(Edge::Level, 720, 360), 8, true, "none"));
    const std::atomic<bool> cancel{true};
    SphereFillRequest request;
    request.width = 720;
    request.height = 360;
    request.cancel = &cancel;
    FilledShare share;
    QString error;
    QVERIFY(!fillSphere(tiff, dir.filePath(QStringLiteral("sphere.jpg")), request, &share, &error));
    QCOMPARE(error, QStringLiteral("cancelled"));
}

QTEST_MAIN(TestSkyFill)
#include "tst_skyfill.moc"
