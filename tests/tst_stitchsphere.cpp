#include "stitchshoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

// orbisk-plan --stitch with Hugin's real tools. A photo-like sphere (rectangles, discs and noise in
// many colours below an open sky) is rendered with nona into the views of a small shoot whose
// gimbal angles are off by as much as real aircraft are (yaw up to 3 degrees, pitch and roll up to
// 1.5; stitchshoot.h); the views are tagged as DJI images with the angles the gimbal claimed. The stitched
// sphere must show the source again over the covered area, and clearly better than the same pictures placed
// by their claimed angles: the control points and the optimiser did the work.
class TestStitchSphere : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void stitchFindsTheTruePlacements();
    void skyWithoutPointsStitchesByAngles();
    void withoutEnblendVerdandiBlendsTheWholeSphere();
    void openSkyFilledWithoutSeam();

  private:
    QString m_nona;
    QTemporaryDir m_dir;
    stitchshoot::Camera m_camera;
    QImage m_sphere; // the photo-like source, equirectangular
};

using namespace stitchshoot;

namespace {

// Which pixels of a `width` x width/2 sphere the true views show, a little inside their frames:
// where a stitch can be judged.
class Coverage {
  public:
    Coverage(const QVector<Matrix> &views, double hfov, double vfov, int width)
        : m_width(width), m_mask(size_t(width) * size_t(width / 2), 0) {
        const double tanX = std::tan(hfov / 2 * rad) * 0.92, tanY = std::tan(vfov / 2 * rad) * 0.92;
        for (int row = 0; row < width / 2; ++row)
            for (int col = 0; col < width; ++col) {
                double d[3];
                direction((col + 0.5) / width * 360 - 180, 90 - (row + 0.5) / (width / 2) * 180, d);
                for (const Matrix &m : views) {
                    // The view's own coordinates: its turn taken back.
                    const double x = m.m[0][0] * d[0] + m.m[1][0] * d[1] + m.m[2][0] * d[2];
                    const double y = m.m[0][1] * d[0] + m.m[1][1] * d[1] + m.m[2][1] * d[2];
                    const double z = m.m[0][2] * d[0] + m.m[1][2] * d[1] + m.m[2][2] * d[2];
                    if (z > 0 && std::abs(x / z) < tanX && std::abs(y / z) < tanY) {
                        m_mask[size_t(row) * size_t(width) + size_t(col)] = 1;
                        break;
                    }
                }
            }
    }
    int width() const { return m_width; }
    bool covers(int col, int row) const { return m_mask[size_t(row) * size_t(m_width) + size_t(col)] != 0; }

  private:
    int m_width;
    std::vector<char> m_mask;
};

// How far an equirectangular picture is from the source sphere over the covered directions:
// the mean absolute difference per channel in 8-bit levels, and the share of covered pixels it
// fills (not black).
struct Difference {
    double mean = 0;
    double filled = 0;
    qint64 pixels = 0;
};

Difference compareSphere(const QImage &picture, const QImage &sphere, const Coverage &coverage) {
    Difference d;
    double sum = 0;
    qint64 covered = 0, filled = 0;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < image.height(); ++row) {
        const double pitch = 90 - (row + 0.5) / image.height() * 180;
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            if (!coverage.covers(col, row))
                continue;
            const double yaw = (col + 0.5) / image.width() * 360 - 180;
            ++covered;
            const QRgb c = line[col];
            if (qRed(c) + qGreen(c) + qBlue(c) < 6)
                continue;
            ++filled;
            const QRgb e = sample(sphere, yaw, pitch);
            sum +=
                std::abs(qRed(c) - qRed(e)) + std::abs(qGreen(c) - qGreen(e)) + std::abs(qBlue(c) - qBlue(e));
        }
    }
    if (filled > 0)
        d.mean = sum / (3.0 * filled);
    d.filled = covered > 0 ? double(filled) / covered : 0;
    d.pixels = covered;
    return d;
}

// nona's remapped layers of a project (PREFIX0000.png ...) against the source, each pixel that a
// layer shows fully counted once per layer: the placement of every picture, without a blender's
// choice of seams.
double compareLayers(const QString &folder, const QString &prefix, int layers, const QImage &sphere,
                     const Coverage &coverage) {
    double sum = 0;
    qint64 samples = 0;
    for (int i = 0; i < layers; ++i) {
        const QImage layer =
            QImage(folder + QStringLiteral("/%1%2.png").arg(prefix).arg(i, 4, 10, QLatin1Char('0')))
                .convertToFormat(QImage::Format_ARGB32);
        if (layer.isNull())
            return -1;
        for (int row = 0; row < layer.height(); ++row) {
            const double pitch = 90 - (row + 0.5) / layer.height() * 180;
            const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(row));
            for (int col = 0; col < layer.width(); ++col) {
                if (qAlpha(line[col]) != 255)
                    continue;
                if (!coverage.covers(col, row))
                    continue;
                const double yaw = (col + 0.5) / layer.width() * 360 - 180;
                const QRgb e = sample(sphere, yaw, pitch);
                sum += std::abs(qRed(line[col]) - qRed(e)) + std::abs(qGreen(line[col]) - qGreen(e)) +
                       std::abs(qBlue(line[col]) - qBlue(e));
                samples += 3;
            }
        }
    }
    return samples > 0 ? sum / samples : -1;
}

// A project's pictures rendered by nona as layers of a `width` x width/2 sphere.
bool renderLayers(const QString &nona, const QString &project, const QString &prefix, int width,
                  QString *error) {
    QFile f(project);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The same canvas for every project compared, uncropped, as PNG layers.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("p ")))
            line = QStringLiteral("p f2 w%1 h%2 v360 n\"PNG_m\"").arg(width).arg(width / 2);
    const QString copy = project + QStringLiteral(".layers.pto");
    if (!writeText(copy, lines.join(QLatin1Char('\n'))))
        return false;
    const Run r = run(nona, {QStringLiteral("-o"), prefix, copy}, QFileInfo(project).absolutePath());
    *error = r.error;
    return r.ok;
}

} // namespace

void TestStitchSphere::initTestCase() {
    m_nona = QStandardPaths::findExecutable(QStringLiteral("nona"));
    for (const char *tool : {"nona", "cpfind", "cpclean", "autooptimiser", "pano_modify"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 (Debian package hugin-tools) is not installed: the stitch "
                                            "with Hugin's tools is skipped")
                                 .arg(QLatin1String(tool))));
    if (QStandardPaths::findExecutable(QStringLiteral("enblend")).isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("verdandi")).isEmpty())
        QSKIP("no blender (Debian package enblend, or hugin-tools' verdandi): the stitch is skipped");
    QVERIFY(m_dir.isValid());

    // The Mavic 2 Pro's camera, small views keeping the test quick: 300 pixels across.
    m_camera = mavic2Pro(300);
    QVERIFY(m_camera.hfov > 50 && m_camera.vfov > 30);
    m_sphere = photoSphere(2048, 1024, 35, 20260301);
    QVERIFY(m_sphere.save(m_dir.filePath(QStringLiteral("sphere.png"))));
}

void TestStitchSphere::stitchFindsTheTruePlacements() {
    const QVector<View> views = driftingShoot(7);
    QVector<Matrix> truth;
    for (const View &v : views)
        truth.append(v.truth);
    const QString folder = m_dir.filePath(QStringLiteral("shoot/DCIM/100MEDIA"));
    QString error;
    QVERIFY2(
        writeShoot(m_nona, m_dir.filePath(QStringLiteral("sphere.png")), m_camera, views, folder, 0, &error),
        qPrintable(error));

    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString jpeg = out + QStringLiteral("/pano.jpg");
    QElapsedTimer clock;
    clock.start();
    const Run stitched = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import"), folder, QStringLiteral("--hugin"),
                              out + QStringLiteral("/placed.pto"), QStringLiteral("--stitch"), jpeg});
    QVERIFY2(stitched.ok, qPrintable(stitched.error));
    qInfo("%s in %.1f s", qPrintable(stitched.error.trimmed().section(QLatin1Char('\n'), -1)),
          clock.elapsed() / 1000.0);
    QVERIFY2(stitched.error.contains(QStringLiteral("aligned by control points")),
             qPrintable(stitched.error));

    // A 2:1 sphere with the metadata of a 360 photo, and its project beside it.
    const QImage sphere(jpeg);
    QVERIFY(!sphere.isNull());
    QCOMPARE(sphere.width(), 2 * sphere.height());
    const QByteArray bytes = readFile(jpeg);
    for (const char *property : {"GPano:ProjectionType", "equirectangular", "GPano:UsePanoramaViewer",
                                 "GPano:FullPanoWidthPixels", "GPano:CroppedAreaTopPixels"})
        QVERIFY2(bytes.contains(property), property);
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/pano.stitched.pto")));

    const Coverage coverage(truth, m_camera.hfov, m_camera.vfov, sphere.width());

    // Each picture's placement against the truth.
    const QVector<Matrix> placed =
        placementsOf(QString::fromUtf8(readFile(out + QStringLiteral("/pano.stitched.pto"))));
    QCOMPARE(placed.size(), truth.size());
    double worst = 0, worstClaimed = 0;
    for (int i = 0; i < placed.size(); ++i) {
        worst = std::max(worst, turnAngle(truth[i] * placed[i].transposed()));
        worstClaimed = std::max(
            worstClaimed, turnAngle(truth[i] * viewMatrix(views[i].yaw, views[i].pitch, 0).transposed()));
    }
    qInfo("placements against the truth: at most %.2f degrees off (the gimbal's claims: %.2f)", worst,
          worstClaimed);
    // Measured: 0.07 degrees, a third of a pixel of these pictures; the claims are off by up to 3.
    QVERIFY2(worst < 0.25, qPrintable(QString::number(worst)));

    // The pictures as the stitch placed them, and as the gimbal claimed, on the same canvas.
    QVERIFY2(renderLayers(m_nona, out + QStringLiteral("/pano.stitched.pto"), QStringLiteral("optimised"),
                          sphere.width(), &error),
             qPrintable(error));
    QVERIFY2(renderLayers(m_nona, out + QStringLiteral("/placed.pto"), QStringLiteral("gimbal"),
                          sphere.width(), &error),
             qPrintable(error));
    // The floor: the same pictures at their true placements. What a placement adds above it is its error.
    const QString truthProject = out + QStringLiteral("/truth.pto");
    QVERIFY(writeText(truthProject,
                      placedAt(QString::fromUtf8(readFile(out + QStringLiteral("/placed.pto"))), truth)));
    QVERIFY2(renderLayers(m_nona, truthProject, QStringLiteral("truth"), sphere.width(), &error),
             qPrintable(error));
    const double floor = compareLayers(out, QStringLiteral("truth"), views.size(), m_sphere, coverage);
    const double optimised =
        compareLayers(out, QStringLiteral("optimised"), views.size(), m_sphere, coverage);
    const double gimbal = compareLayers(out, QStringLiteral("gimbal"), views.size(), m_sphere, coverage);
    const Difference blended = compareSphere(sphere, m_sphere, coverage);
    qInfo("layers at the true placements: %.2f levels; placed by the stitch: %.2f; by the gimbal's angles: "
          "%.2f; the blended sphere: %.2f over %.1f %% filled of %lld covered pixels",
          floor, optimised, gimbal, blended.mean, 100 * blended.filled, blended.pixels);
    // Measured: the floor 9.6 levels (the views are smaller than the source, and JPEGs), the stitch
    // 0.2 above it, the claimed angles 21 above it; the blended sphere 9.1, as blending averages
    // the overlaps. The bounds leave room for another libjpeg or Hugin without letting a stitch
    // that is a pixel off pass.
    QVERIFY(floor >= 0 && optimised >= 0 && gimbal >= 0);
    QVERIFY2(gimbal - floor > 10, "the measure does not see the gimbal's errors");
    QVERIFY2(optimised - floor < 1.5, "the stitch is not as close as the true placements");
    QVERIFY2(optimised - floor < (gimbal - floor) / 8,
             "the stitch is not clearly closer than the gimbal's angles");
    QVERIFY2(blended.mean < floor + 2, qPrintable(QString::number(blended.mean)));
    QVERIFY2(blended.filled > 0.99, qPrintable(QString::number(blended.filled)));
}

void TestStitchSphere::skyWithoutPointsStitchesByAngles() {
    // Six pictures (a card's smallest panorama) of a cloudless sky: no control point to find. Read
    // as a card, stitched and not.
    const QString sky = m_dir.filePath(QStringLiteral("sky.png"));
    QVERIFY(photoSphere(1024, 512, -90, 1).save(sky));
    QVector<View> views;
    for (int k = 0; k < 6; ++k)
        views.append({k * 60.0, 20, viewMatrix(k * 60.0 + 2, 21, -1)});
    const QString card = m_dir.filePath(QStringLiteral("skycard"));
    QString error;
    QVERIFY2(writeShoot(m_nona, sky, m_camera, views, card + QStringLiteral("/DCIM/100MEDIA"), 0, &error),
             qPrintable(error));
    const QString stitchedOut = m_dir.filePath(QStringLiteral("skystitched"));
    const QString plainOut = m_dir.filePath(QStringLiteral("skyplain"));
    QVERIFY(QDir().mkpath(stitchedOut) && QDir().mkpath(plainOut));
    const Run stitched = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), stitchedOut,
                              QStringLiteral("--stitch"), QStringLiteral("--fill-nadir")});
    QVERIFY2(stitched.ok, qPrintable(stitched.error));
    QVERIFY2(stitched.output.contains(QStringLiteral("aligned by gimbal angles, sky filled ")),
             qPrintable(stitched.output + stitched.error));
    QVERIFY2(stitched.error.contains(QStringLiteral("filling the open sky and nadir")),
             qPrintable(stitched.error));
    const Run plain = run(QStringLiteral(ORBISK_PLAN_EXE),
                          {QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), plainOut});
    QVERIFY2(plain.ok, qPrintable(plain.error));

    // The sphere beside the panorama's other files, named in the summary's last column.
    const QStringList jpegs = QDir(stitchedOut).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    QCOMPARE(jpegs.size(), 1);
    const QString stem = QFileInfo(jpegs.first()).completeBaseName();
    QVERIFY(QFileInfo::exists(stitchedOut + QLatin1Char('/') + stem + QStringLiteral(".stitched.pto")));
    const QImage sphere(stitchedOut + QLatin1Char('/') + jpegs.first());
    QCOMPARE(sphere.width(), 2 * sphere.height());
    QVERIFY(readFile(stitchedOut + QLatin1Char('/') + jpegs.first()).contains("GPano:ProjectionType"));
    const QStringList stitchedCsv =
        QString::fromUtf8(readFile(stitchedOut + QStringLiteral("/panoramas.csv"))).split(QLatin1Char('\n'));
    const QStringList plainCsv =
        QString::fromUtf8(readFile(plainOut + QStringLiteral("/panoramas.csv"))).split(QLatin1Char('\n'));
    QVERIFY(stitchedCsv.size() >= 2);
    QVERIFY2(stitchedCsv[0].endsWith(QLatin1String(",note,coverage,stitched")), qPrintable(stitchedCsv[0]));
    // The fill's shares after the alignment, in the last column (quoted: it holds commas).
    const QRegularExpression last(
        QStringLiteral(
            ",\"%1\\.jpg %2x%3 gimbal angles, sky filled (\\d+\\.\\d) %, nadir filled (\\d+\\.\\d) %\"$")
            .arg(stem)
            .arg(sphere.width())
            .arg(sphere.height()));
    const QRegularExpressionMatch shares = last.match(stitchedCsv[1]);
    QVERIFY2(shares.hasMatch(), qPrintable(stitchedCsv[1]));
    // Without --stitch the summary is as it was: no column more. With it, the columns before the
    // last hold the same (but the files written, which name the sphere and its project).
    QVERIFY2(plainCsv[0].endsWith(QLatin1String(",note,coverage")), qPrintable(plainCsv[0]));
    QCOMPARE(stitchedCsv[0], plainCsv[0] + QStringLiteral(",stitched"));
    const QJsonObject panorama =
        QJsonDocument::fromJson(readFile(stitchedOut + QStringLiteral("/panoramas.json")))
            .object()
            .value(QStringLiteral("panoramas"))
            .toArray()
            .at(0)
            .toObject();
    const QJsonObject stitch = panorama.value(QStringLiteral("stitched")).toObject();
    QCOMPARE(stitch.value(QStringLiteral("file")).toString(), jpegs.first());
    QCOMPARE(stitch.value(QStringLiteral("alignment")).toString(), QStringLiteral("gimbal angles"));
    QCOMPARE(stitch.value(QStringLiteral("pictures_by_angles")).toInt(), 6);
    // Pictures from -8 to 48 degrees of pitch leave a sky cap of about a sixth of the sphere and a
    // nadir cap of almost half.
    const double skyFilled = stitch.value(QStringLiteral("sky_filled_percent")).toDouble();
    const double nadirFilled = stitch.value(QStringLiteral("nadir_filled_percent")).toDouble();
    QVERIFY2(skyFilled > 8 && skyFilled < 20, qPrintable(QString::number(skyFilled)));
    QVERIFY2(nadirFilled > 35 && nadirFilled < 50, qPrintable(QString::number(nadirFilled)));
    QCOMPARE(shares.captured(1), QString::number(skyFilled, 'f', 1));
    QCOMPARE(shares.captured(2), QString::number(nadirFilled, 'f', 1));
    QVERIFY(!QDir(plainOut).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
    QVERIFY(!QJsonDocument::fromJson(readFile(plainOut + QStringLiteral("/panoramas.json")))
                 .object()
                 .value(QStringLiteral("panoramas"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .contains(QStringLiteral("stitched")));
    // The same XML, project and coverage check either way.
    for (const QString &suffix :
         {QStringLiteral(".xml"), QStringLiteral(".pto"), QStringLiteral(".coverage.json")})
        QCOMPARE(readFile(stitchedOut + QLatin1Char('/') + stem + suffix),
                 readFile(plainOut + QLatin1Char('/') + stem + suffix));
}

void TestStitchSphere::withoutEnblendVerdandiBlendsTheWholeSphere() {
    // Hugin's tools but no enblend on the PATH: Hugin's verdandi blends, and the sphere is whole
    // (2:1) although the pictures leave its sky open.
    for (const char *tool : {"nona", "cpfind", "cpclean", "autooptimiser", "pano_modify", "verdandi"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("verdandi (Debian package hugin-tools) is not installed");
    const QString bin = m_dir.filePath(QStringLiteral("no-enblend"));
    QVERIFY(QDir().mkpath(bin));
    for (const char *tool : {"nona", "cpfind", "cpclean", "autooptimiser", "pano_modify", "verdandi"})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)),
                            bin + QLatin1Char('/') + QLatin1String(tool)));
    const QString sky = m_dir.filePath(QStringLiteral("sky2.png"));
    QVERIFY(photoSphere(1024, 512, -90, 2).save(sky));
    QVector<View> views;
    for (int k = 0; k < 6; ++k)
        views.append({k * 60.0, 20, viewMatrix(k * 60.0, 20, 0)});
    const QString folder = m_dir.filePath(QStringLiteral("skyshoot"));
    QString error;
    QVERIFY2(writeShoot(m_nona, sky, m_camera, views, folder, 0, &error), qPrintable(error));
    const QString jpeg = m_dir.filePath(QStringLiteral("verdandi.jpg"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORBISK_PLAN_EXE), {QStringLiteral("--import"), folder, QStringLiteral("--stitch"),
                                              jpeg, QStringLiteral("--stitch-width"), QStringLiteral("800")});
    QVERIFY(p.waitForFinished(600000));
    const QString said = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("step 9/12 blending")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("step 10/12 filling the open sky")), qPrintable(said));
    const QImage sphere(jpeg);
    QCOMPARE(sphere.size(), QSize(800, 400));
    // verdandi's TIFF carries the pictures' coverage as well: the zenith is filled.
    QVERIFY(qGray(sphere.pixel(400, 0)) > 100);
}

namespace {

// Per column, how many rows from the top (or from the bottom) are black before the first lit one.
std::vector<int> blackRows(const QImage &image, bool fromTop) {
    std::vector<int> rows(size_t(image.width()), image.height());
    for (int c = 0; c < image.width(); ++c)
        for (int k = 0; k < image.height(); ++k) {
            const QRgb p = image.pixel(c, fromTop ? k : image.height() - 1 - k);
            if (qRed(p) + qGreen(p) + qBlue(p) > 60) {
                rows[size_t(c)] = k;
                break;
            }
        }
    return rows;
}

// The step between neighbouring rows (the mean over the channels of their difference), averaged
// along the yaw, `k` rows inside the pictures from each column's `edge` (counted from the top, or
// from the bottom).
double stepAcrossEdge(const QImage &image, const std::vector<int> &edge, int k, bool fromTop) {
    double sum = 0;
    int n = 0;
    for (int c = 0; c < image.width(); ++c) {
        const int inside = edge[size_t(c)] + k, outside = inside - 1;
        if (outside < 0 || inside >= image.height())
            continue;
        const QRgb a = image.pixel(c, fromTop ? inside : image.height() - 1 - inside);
        const QRgb b = image.pixel(c, fromTop ? outside : image.height() - 1 - outside);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        ++n;
    }
    return n > 0 ? sum / (3.0 * n) : 0;
}

// The lit pixels among the rows of `image` whose centre lies above `pitch` (or below it).
int litBeyond(const QImage &image, double pitch, bool above) {
    int lit = 0;
    for (int r = 0; r < image.height(); ++r) {
        const double p = 90 - (r + 0.5) / image.height() * 180;
        if (above ? p <= pitch : p >= pitch)
            continue;
        for (int c = 0; c < image.width(); ++c) {
            const QRgb q = image.pixel(c, r);
            lit += qRed(q) + qGreen(q) + qBlue(q) > 60;
        }
    }
    return lit;
}

} // namespace

void TestStitchSphere::openSkyFilledWithoutSeam() {
    // Six pictures of a sky at pitch 20 (from -8 to 48 degrees, corners higher): both caps open.
    // Stitched as they come (the sky filled, the nadir left) and with --no-sky-fill --fill-nadir,
    // each run showing where the other's cap begins.
    const QString source = m_dir.filePath(QStringLiteral("sky3.png"));
    const QImage sky = photoSphere(1024, 512, -90, 3);
    QVERIFY(sky.save(source));
    QVector<View> views;
    for (int k = 0; k < 6; ++k)
        views.append({k * 60.0, 20, viewMatrix(k * 60.0, 20, 0)});
    const QString folder = m_dir.filePath(QStringLiteral("openshoot"));
    QString error;
    QVERIFY2(writeShoot(m_nona, source, m_camera, views, folder, 0, &error), qPrintable(error));
    const QString skyJpeg = m_dir.filePath(QStringLiteral("sky-filled.jpg"));
    const QString nadirJpeg = m_dir.filePath(QStringLiteral("nadir-filled.jpg"));
    const QStringList common{QStringLiteral("--import"), folder, QStringLiteral("--stitch-width"),
                             QStringLiteral("800")};
    const Run skyRun =
        run(QStringLiteral(ORBISK_PLAN_EXE), common + QStringList{QStringLiteral("--stitch"), skyJpeg});
    QVERIFY2(skyRun.ok, qPrintable(skyRun.error));
    QVERIFY2(skyRun.error.contains(QStringLiteral(", sky filled ")), qPrintable(skyRun.error));
    QVERIFY2(!skyRun.error.contains(QStringLiteral("nadir filled")), qPrintable(skyRun.error));
    const Run nadirRun =
        run(QStringLiteral(ORBISK_PLAN_EXE),
            common + QStringList{QStringLiteral("--stitch"), nadirJpeg, QStringLiteral("--no-sky-fill"),
                                 QStringLiteral("--fill-nadir")});
    QVERIFY2(nadirRun.ok, qPrintable(nadirRun.error));
    QVERIFY2(nadirRun.error.contains(QStringLiteral("filling the open nadir")), qPrintable(nadirRun.error));
    QVERIFY2(!nadirRun.error.contains(QStringLiteral("sky filled")), qPrintable(nadirRun.error));
    const QImage skyFilled = QImage(skyJpeg).convertToFormat(QImage::Format_RGB32);
    const QImage nadirFilled = QImage(nadirJpeg).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(skyFilled.size(), QSize(800, 400));
    QCOMPARE(nadirFilled.size(), QSize(800, 400));

    // Each cap left open where it is not asked for: the sky above 60 degrees with --no-sky-fill,
    // the ground below -20 without --fill-nadir.
    QCOMPARE(litBeyond(nadirFilled, 60, true), 0);
    QCOMPARE(litBeyond(skyFilled, -20, false), 0);
    // Where the one run leaves its cap, the other has no black pixel left, up to the pole.
    const std::vector<int> skyEdge = blackRows(nadirFilled, true);
    const std::vector<int> nadirEdge = blackRows(skyFilled, false);
    int darkInSky = 0, darkInNadir = 0, skyRows = 0;
    for (int c = 0; c < 800; ++c) {
        skyRows += skyEdge[size_t(c)];
        for (int k = 0; k < skyEdge[size_t(c)]; ++k)
            darkInSky += qGray(skyFilled.pixel(c, k)) < 40;
        for (int k = 0; k < nadirEdge[size_t(c)]; ++k)
            darkInNadir += qGray(nadirFilled.pixel(c, 399 - k)) < 40;
    }
    QVERIFY2(skyRows > 800 * 40, "the shoot leaves no sky open");
    QCOMPARE(darkInSky, 0);
    QCOMPARE(darkInNadir, 0);

    // No seam: across the edge, the steps between neighbouring rows stay within what the stitched
    // pictures themselves show a little inside it (the sky's rise toward the zenith, the views' and
    // the sphere's JPEG noise), with half a level for the fill's rounding. A hard ring's step is
    // many times that: the black cap's own edge shows what the measure sees.
    for (const bool top : {true, false}) {
        const QImage &image = top ? skyFilled : nadirFilled;
        const std::vector<int> &edge = top ? skyEdge : nadirEdge;
        const int feather = 3; // the fill's feather at 400 rows
        double own = 0;
        for (int k = 3 * feather; k <= 8 * feather; ++k)
            own = std::max(own, stepAcrossEdge(image, edge, k, top));
        double worst = 0;
        for (int k = -3 * feather; k <= 3 * feather; ++k)
            worst = std::max(worst, stepAcrossEdge(image, edge, k, top));
        const double hardRing = stepAcrossEdge(top ? nadirFilled : skyFilled, edge, 0, top);
        qInfo("%s: row steps across the edge at most %.2f levels; the pictures' own %.2f; the open cap's "
              "edge %.1f",
              top ? "sky" : "nadir", worst, own, hardRing);
        QVERIFY2(worst <= own + 0.5, qPrintable(QStringLiteral("%1 > %2 + 0.5").arg(worst).arg(own)));
        QVERIFY2(hardRing > 10 * (own + 0.5), qPrintable(QString::number(hardRing)));
    }
}

QTEST_MAIN(TestStitchSphere)
#include "tst_stitchsphere.moc"
