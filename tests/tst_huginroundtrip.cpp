#include "model/appstate.h"
#include "model/controls.h"
#include "optics/catalogue.h"
#include "session/plansession.h"

#include "stitchshoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

// The Hugin project of an import, judged by Hugin's own renderer: views of a known sphere are
// rendered with nona at a plan's positions, given DJI's gimbal angles with the exiv2 program,
// imported with orbisk-plan, and the project it writes is rendered back with nona. Where the
// pictures cover the sphere, the result must show the sphere again.
class TestHuginRoundTrip : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void folderImportRendersBack();
    void cardImportRendersEachPanoramaBack();
    void zoomChangedWithinTheShootRendersBack();

  private:
    // The views of the plan, written as one shoot of DJI images DJI_<firstNumber>.JPG ... into
    // `folder`, taken two seconds apart from 10:00:00 + startSecond: by default m_views as the
    // Mavic 2 Pro (L1D-20c) takes them, else `views` of the camera `model` at the 35 mm focal
    // lengths `focals`, one per view.
    void writeShoot(const QString &folder, int firstNumber, int startSecond,
                    const QVector<QImage> &views = {}, const QString &model = QStringLiteral("L1D-20c"),
                    const QVector<int> &focals = {});

    QString m_nona, m_exiv2;
    QTemporaryDir m_dir;
    Plan m_plan;             // the plan the views were rendered at
    QVector<QImage> m_views; // one per shot, in the plan's order
};

namespace {

using stitchshoot::rad;

// The known sphere: three waves across the sphere in 3D, one per channel, about 8 degrees from
// crest to crest. Defined on directions, it has detail everywhere and no seam or pole.
QRgb sphereColour(double yawDeg, double pitchDeg) {
    const double x = std::cos(pitchDeg * rad) * std::sin(yawDeg * rad);
    const double y = std::sin(pitchDeg * rad);
    const double z = std::cos(pitchDeg * rad) * std::cos(yawDeg * rad);
    const auto wave = [&](double kx, double ky, double kz, double phase) {
        return int(std::lround(127.5 + 100 * std::sin(kx * x + ky * y + kz * z + phase)));
    };
    return qRgb(wave(40, 17, -9, 0.3), wave(-12, 43, 21, 1.1), wave(23, -8, 38, 2.0));
}

// The sphere as an equirectangular picture: yaw -180 at the left, pitch +90 at the top.
QImage spherePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < width; ++col)
            line[col] = sphereColour((col + 0.5) / width * 360 - 180, 90 - (row + 0.5) / height * 180);
    }
    return image;
}

using stitchshoot::Angles;
using stitchshoot::pitchMatrix;
using stitchshoot::yawMatrix;

// The placement of the sphere picture that shows, straight ahead, the view at `yaw` and `pitch`:
// the inverse of the view's own turn, as yaw, then pitch, then roll.
Angles sphereFacing(double yaw, double pitch) {
    return stitchshoot::anglesOf((yawMatrix(yaw) * pitchMatrix(pitch)).transposed());
}

QString number(double v) {
    return QString::number(v, 'f', 6);
}

bool writeText(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

struct Run {
    bool ok = false;
    QString output;
};

Run run(const QString &program, const QStringList &args, const QString &folder = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1772373909"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    const bool finished = p.waitForFinished(300000);
    Run r;
    r.output = QString::fromLocal8Bit(p.readAll());
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.output = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.output;
    return r;
}

// What a rendering back shows against the known sphere, over the pixels a picture covers fully.
struct Comparison {
    double meanDifference = 0; // mean absolute difference per channel, 8-bit levels
    double coveredShare = 0;   // share of the panorama's pixels that some picture covers
};

// Compares nona's remapped layers (PREFIX0000.png ...) with the sphere.
Comparison compareLayers(const QString &folder, const QString &prefix, int layers) {
    Comparison c;
    double sum = 0;
    qint64 samples = 0;
    std::vector<char> covered; // per pixel of the panorama: some layer shows it
    int width = 0, height = 0;
    for (int i = 0; i < layers; ++i) {
        const QString path = folder + QStringLiteral("/%1%2.png").arg(prefix).arg(i, 4, 10, QLatin1Char('0'));
        const QImage layer = QImage(path).convertToFormat(QImage::Format_ARGB32);
        if (layer.isNull()) {
            qWarning() << "no layer" << path;
            return {};
        }
        if (covered.empty()) {
            width = layer.width();
            height = layer.height();
            covered.assign(size_t(width) * size_t(height), 0);
        }
        for (int row = 0; row < height && row < layer.height(); ++row) {
            const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(row));
            for (int col = 0; col < width && col < layer.width(); ++col) {
                if (qAlpha(line[col]) != 255)
                    continue;
                const QRgb expected =
                    sphereColour((col + 0.5) / width * 360 - 180, 90 - (row + 0.5) / height * 180);
                sum += std::abs(qRed(line[col]) - qRed(expected)) +
                       std::abs(qGreen(line[col]) - qGreen(expected)) +
                       std::abs(qBlue(line[col]) - qBlue(expected));
                samples += 3;
                covered[size_t(row) * size_t(width) + size_t(col)] = 1;
            }
        }
    }
    if (samples == 0)
        return c;
    c.meanDifference = sum / samples;
    c.coveredShare =
        covered.empty() ? 0.0 : double(std::count(covered.begin(), covered.end(), 1)) / covered.size();
    return c;
}

// The project with every picture's yaw moved by `degrees`: what a wrong placement would look like.
QString turned(const QString &project, double degrees) {
    QStringList lines = project.split(QLatin1Char('\n'));
    static const QRegularExpression yaw(QStringLiteral(" y(-?[0-9.]+) "));
    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("i ")))
            continue;
        const QRegularExpressionMatch m = yaw.match(line);
        if (m.hasMatch())
            line.replace(m.capturedStart(1), m.capturedLength(1), number(m.captured(1).toDouble() + degrees));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestHuginRoundTrip::initTestCase() {
    m_nona = QStandardPaths::findExecutable(QStringLiteral("nona"));
    m_exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (m_nona.isEmpty())
        QSKIP("nona (Debian package hugin-tools) is not installed: the Hugin round trip is skipped");
    if (m_exiv2.isEmpty())
        QSKIP("the exiv2 program (Debian package exiv2) is not installed: the Hugin round trip is skipped");
    QVERIFY(m_dir.isValid());
    const QString source = m_dir.filePath(QStringLiteral("sphere.png"));
    QVERIFY(spherePicture(1440, 720).save(source));

    // A column plan of the Mavic 2 Pro (L1D-20c), computed by the program's own generator.
    AppState state = AppState::startValues(systemClock());
    PlanSession session(state);
    Controls controls;
    controls.camera = cameraIndex(QStringLiteral("HAS"));
    controls.app = 0; // Litchi up down
    controls.overlap = 30;
    QVERIFY(controls.camera >= 0);
    session.applyControls(controls);
    QVERIFY(session.create());
    m_plan = session.state().plan;
    const Optics optics = session.state().optics;
    QVERIFY(m_plan.shots.size() >= 6);

    // Small views of the camera's angles: 160 pixels across, as high as the angles make them.
    const int viewWidth = 160;
    const int viewHeight = int(std::lround(viewWidth * std::tan(optics.verticalField / 2 * rad) /
                                           std::tan(optics.horizontalField / 2 * rad)));
    for (int i = 0; i < m_plan.shots.size(); ++i) {
        const Shot &shot = m_plan.shots[i];
        const Angles p = sphereFacing(shot.yaw, shot.pitch);
        const QString pto = m_dir.filePath(QStringLiteral("view%1.pto").arg(i));
        QVERIFY(writeText(pto, QStringLiteral("p f0 w%1 h%2 v%3 n\"PNG\"\nm i0\n"
                                              "i w1440 h720 f4 v360 y%4 p%5 r%6 n\"%7\"\n")
                                   .arg(viewWidth)
                                   .arg(viewHeight)
                                   .arg(number(optics.horizontalField), number(p.yaw), number(p.pitch),
                                        number(p.roll), source)));
        const QString prefix = m_dir.filePath(QStringLiteral("view%1").arg(i));
        const Run rendered = run(m_nona, {QStringLiteral("-o"), prefix, pto});
        QVERIFY2(rendered.ok, qPrintable(rendered.output));
        const QImage view(prefix + QStringLiteral(".png"));
        QCOMPARE(view.size(), QSize(viewWidth, viewHeight));
        m_views.append(view.convertToFormat(QImage::Format_RGB32));
    }
}

void TestHuginRoundTrip::writeShoot(const QString &folder, int firstNumber, int startSecond,
                                    const QVector<QImage> &views, const QString &model,
                                    const QVector<int> &focals) {
    QVERIFY(QDir().mkpath(folder));
    const QVector<QImage> &shown = views.isEmpty() ? m_views : views;
    for (int i = 0; i < shown.size(); ++i) {
        const Shot &shot = m_plan.shots[i];
        const QString jpeg =
            folder + QStringLiteral("/DJI_%1.JPG").arg(firstNumber + i, 4, 10, QLatin1Char('0'));
        QVERIFY(shown[i].save(jpeg, "JPEG", 95));
        if (!focals.isEmpty()) {
            const Run focal = run(
                m_exiv2, {QStringLiteral("-q"),
                          QStringLiteral("-Mset Exif.Photo.FocalLengthIn35mmFilm Short %1").arg(focals[i]),
                          QStringLiteral("mo"), jpeg});
            QVERIFY2(focal.ok, qPrintable(focal.output));
        }
        // Two seconds apart. DJI's angles: yaw as a compass heading in [-180, 180), the gimbal's
        // and the aircraft's.
        const int second = startSecond + 2 * i;
        const double yaw = std::fmod(shot.yaw + 540, 360) - 180;
        const QString yawText = QString::asprintf("%+.2f", yaw);
        const Run tagged =
            run(m_exiv2,
                {QStringLiteral("-q"), QStringLiteral("-Mset Exif.Image.Model Ascii ") + model,
                 QStringLiteral("-Mset Exif.Image.DateTime Ascii 2026:03:01 %1:%2:%3")
                     .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                     .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(second % 60, 2, 10, QLatin1Char('0')),
                 QStringLiteral("-Mreg drone-dji http://www.dji.com/drone-dji/1.0/"),
                 QStringLiteral("-Mset Xmp.drone-dji.GimbalYawDegree ") + yawText,
                 QStringLiteral("-Mset Xmp.drone-dji.GimbalPitchDegree ") +
                     QString::asprintf("%+.2f", shot.pitch),
                 QStringLiteral("-Mset Xmp.drone-dji.GimbalRollDegree +0.00"),
                 QStringLiteral("-Mset Xmp.drone-dji.FlightYawDegree ") + yawText,
                 QStringLiteral("-Mset Xmp.drone-dji.FlightPitchDegree +0.00"),
                 QStringLiteral("-Mset Xmp.drone-dji.RelativeAltitude +40.00"), QStringLiteral("mo"), jpeg});
        QVERIFY2(tagged.ok, qPrintable(tagged.output));
    }
}

void TestHuginRoundTrip::folderImportRendersBack() {
    const QString card = m_dir.filePath(QStringLiteral("card/DCIM/100MEDIA"));
    writeShoot(card, 1, 0);
    if (QTest::currentTestFailed())
        return;

    // The import with its project in another folder: the images are named relative to it.
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString project = out + QStringLiteral("/pano.pto");
    const Run imported = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import"), card, QStringLiteral("--xml"),
                              out + QStringLiteral("/pano.xml"), QStringLiteral("--hugin"), project});
    QVERIFY2(imported.ok, qPrintable(imported.output));
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("n\"../card/DCIM/100MEDIA/DJI_0001.JPG\"")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("\ni ")), m_plan.shots.size());

    const Run back = run(m_nona,
                         {QStringLiteral("-m"), QStringLiteral("PNG_m"), QStringLiteral("-o"),
                          QStringLiteral("back"), project},
                         out);
    QVERIFY2(back.ok, qPrintable(back.output));
    const Comparison c = compareLayers(out, QStringLiteral("back"), m_plan.shots.size());
    qInfo("rendered back: mean difference %.2f levels over %.1f %% of the sphere", c.meanDifference,
          100 * c.coveredShare);
    // The views went through nona twice and a JPEG once: a few levels of the waves' 200.
    // The column plan leaves the zenith open: about three quarters of the sphere are covered.
    QVERIFY2(c.coveredShare > 0.7, qPrintable(QString::number(c.coveredShare)));
    QVERIFY2(c.meanDifference < 4, qPrintable(QString::number(c.meanDifference)));

    // The measure sees a placement two degrees off (the first eight pictures suffice).
    const QString wrong = out + QStringLiteral("/wrong.pto");
    QVERIFY(writeText(wrong, turned(text, 2)));
    QStringList args = {QStringLiteral("-m"), QStringLiteral("PNG_m"), QStringLiteral("-o"),
                        QStringLiteral("wrong")};
    for (int i = 0; i < 8; ++i)
        args << QStringLiteral("-i") << QString::number(i);
    const Run off = run(m_nona, args << wrong, out);
    QVERIFY2(off.ok, qPrintable(off.output));
    const Comparison w = compareLayers(out, QStringLiteral("wrong"), 8);
    qInfo("two degrees off: mean difference %.2f levels", w.meanDifference);
    QVERIFY(w.meanDifference > 4 * c.meanDifference);
}

void TestHuginRoundTrip::cardImportRendersEachPanoramaBack() {
    // Two shoots of the plan on one card, ten minutes apart.
    const QString card = m_dir.filePath(QStringLiteral("sdcard"));
    const QString media = card + QStringLiteral("/DCIM/100MEDIA");
    writeShoot(media, 1, 0);
    writeShoot(media, 101, 600);
    if (QTest::currentTestFailed())
        return;
    const QString out = m_dir.filePath(QStringLiteral("panoramas"));
    QVERIFY(QDir().mkpath(out));
    const Run imported = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), out});
    QVERIFY2(imported.ok, qPrintable(imported.output));

    // Exactly the two panoramas, each of the plan's pictures, each rendering the sphere back.
    const QStringList projects = QDir(out).entryList({QStringLiteral("*.pto")}, QDir::Files, QDir::Name);
    QCOMPARE(projects.size(), 2);
    for (int p = 0; p < projects.size(); ++p) {
        QFile file(out + QLatin1Char('/') + projects[p]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("\ni ")), m_plan.shots.size());
        const QString first = p == 0 ? QStringLiteral("DJI_0001.JPG") : QStringLiteral("DJI_0101.JPG");
        QVERIFY2(text.contains(QStringLiteral("n\"../sdcard/DCIM/100MEDIA/") + first + QLatin1Char('"')),
                 qPrintable(text));
        const QString prefix = QStringLiteral("card%1_").arg(p);
        const Run back = run(m_nona,
                             {QStringLiteral("-m"), QStringLiteral("PNG_m"), QStringLiteral("-o"), prefix,
                              out + QLatin1Char('/') + projects[p]},
                             out);
        QVERIFY2(back.ok, qPrintable(back.output));
        const Comparison c = compareLayers(out, prefix, m_plan.shots.size());
        qInfo("%s rendered back: mean difference %.2f levels over %.1f %% of the sphere",
              qPrintable(projects[p]), c.meanDifference, 100 * c.coveredShare);
        QVERIFY2(c.coveredShare > 0.7, qPrintable(QString::number(c.coveredShare)));
        QVERIFY2(c.meanDifference < 4, qPrintable(QString::number(c.meanDifference)));
    }
}

void TestHuginRoundTrip::zoomChangedWithinTheShootRendersBack() {
    // The plan's views taken with a Mavic 2 Zoom (FC2204), every other one zoomed in to 48 mm,
    // the others at 24 mm: 36 mm across the 4:3 picture's width, as the camera's 35 mm figure
    // counts it.
    const QString source = m_dir.filePath(QStringLiteral("sphere.png"));
    QVector<QImage> views;
    QVector<int> focals;
    for (int i = 0; i < m_plan.shots.size(); ++i) {
        const int focal = i % 2 ? 48 : 24;
        const double across = 2 * std::atan(18.0 / focal) / rad;
        const Angles p = sphereFacing(m_plan.shots[i].yaw, m_plan.shots[i].pitch);
        const QString pto = m_dir.filePath(QStringLiteral("zoomview%1.pto").arg(i));
        QVERIFY(
            writeText(pto, QStringLiteral("p f0 w160 h120 v%1 n\"PNG\"\nm i0\n"
                                          "i w1440 h720 f4 v360 y%2 p%3 r%4 n\"%5\"\n")
                               .arg(number(across), number(p.yaw), number(p.pitch), number(p.roll), source)));
        const QString prefix = m_dir.filePath(QStringLiteral("zoomview%1").arg(i));
        const Run rendered = run(m_nona, {QStringLiteral("-o"), prefix, pto});
        QVERIFY2(rendered.ok, qPrintable(rendered.output));
        views.append(QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32));
        focals.append(focal);
    }
    const QString media = m_dir.filePath(QStringLiteral("zoom/DCIM/100MEDIA"));
    writeShoot(media, 1, 0, views, QStringLiteral("FC2204"), focals);
    if (QTest::currentTestFailed())
        return;

    const QString out = m_dir.filePath(QStringLiteral("zoomout"));
    QVERIFY(QDir().mkpath(out));
    const QString project = out + QStringLiteral("/zoom.pto");
    const Run imported = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import"), media, QStringLiteral("--hugin"), project});
    QVERIFY2(imported.ok, qPrintable(imported.output));
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QCOMPARE(text.count(QStringLiteral("\ni ")), m_plan.shots.size());

    const Run back = run(m_nona,
                         {QStringLiteral("-m"), QStringLiteral("PNG_m"), QStringLiteral("-o"),
                          QStringLiteral("back"), project},
                         out);
    QVERIFY2(back.ok, qPrintable(back.output));
    const Comparison c = compareLayers(out, QStringLiteral("back"), m_plan.shots.size());
    qInfo("zoomed shoot rendered back: mean difference %.2f levels over %.1f %% of the sphere",
          c.meanDifference, 100 * c.coveredShare);
    QVERIFY2(c.coveredShare > 0.7, qPrintable(QString::number(c.coveredShare)));
    QVERIFY2(c.meanDifference < 4, qPrintable(QString::number(c.meanDifference)));

    // One lens for all, the first picture's, renders the zoomed pictures twice too large.
    QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression angle(QStringLiteral(" v([0-9.]+) "));
    bool first = true;
    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("i ")))
            continue;
        if (!first)
            line.replace(angle, QStringLiteral(" v=0 "));
        first = false;
    }
    const QString oneLens = out + QStringLiteral("/onelens.pto");
    QVERIFY(writeText(oneLens, lines.join(QLatin1Char('\n'))));
    QVERIFY(oneLens != project);
    const Run wrong = run(m_nona,
                          {QStringLiteral("-m"), QStringLiteral("PNG_m"), QStringLiteral("-o"),
                           QStringLiteral("onelens"), oneLens},
                          out);
    QVERIFY2(wrong.ok, qPrintable(wrong.output));
    const Comparison w = compareLayers(out, QStringLiteral("onelens"), m_plan.shots.size());
    qInfo("one lens for all: mean difference %.2f levels", w.meanDifference);
    QVERIFY(w.meanDifference > 4 * c.meanDifference);
}

QTEST_GUILESS_MAIN(TestHuginRoundTrip)
#include "tst_huginroundtrip.moc"
