#include "importimages.h"

#include "model/appstate.h"
#include "model/controls.h"
#include "optics/catalogue.h"
#include "session/plansession.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

// orbisk-plan --stitch with Hugin's real tools. A photo-like sphere (rectangles, discs and noise in
// many colours below an open sky) is rendered with nona into the views of a small shoot whose
// gimbal angles are off by as much as real aircraft are (yaw up to 3 degrees, pitch and roll up to
// 1.5); the views are tagged as DJI images with the angles the gimbal claimed. The stitched sphere
// must show the source again over the covered area, and clearly better than the same pictures
// placed by their claimed angles: the control points and the optimiser did the work.
class TestStitchSphere : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void stitchFindsTheTruePlacements();
    void skyWithoutPointsStitchesByAngles();

  private:
    struct View {
        double yaw = 0, pitch = 0; // as the gimbal claims; its roll is 0
        double truth[3][3];        // the turn the picture was taken at
    };
    // Renders the views of `source` into `folder` as DJI_0001.JPG ..., tagged with the claimed
    // angles, taken two seconds apart from 10:00:00 + startSecond.
    void writeShoot(const QString &source, const QVector<View> &views, const QString &folder,
                    int startSecond = 0);

    QString m_nona;
    QTemporaryDir m_dir;
    double m_hfov = 0, m_vfov = 0; // the camera's angles of view
    int m_viewWidth = 0, m_viewHeight = 0;
    QImage m_sphere; // the photo-like source, equirectangular
};

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// The test's own turns, written independently of the program's: the view axis z, x to the right,
// y up; yaw turns z toward x, pitch z toward y, and Hugin's roll x toward -y.
struct Matrix {
    double m[3][3];
    Matrix operator*(const Matrix &o) const {
        Matrix r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
    Matrix transposed() const {
        Matrix r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[j][i];
        return r;
    }
};
Matrix yawMatrix(double deg) {
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Matrix pitchMatrix(double deg) {
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}
Matrix rollMatrix(double deg) { // Hugin's roll: x toward -y
    const double c = std::cos(deg * rad), s = std::sin(deg * rad);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}
Matrix viewMatrix(double yaw, double pitch, double roll) {
    return yawMatrix(yaw) * pitchMatrix(pitch) * rollMatrix(roll);
}

struct Angles {
    double yaw = 0, pitch = 0, roll = 0;
};
// The yaw, pitch and roll of a turn.
Angles anglesOf(const Matrix &m) {
    Angles a;
    a.yaw = std::atan2(m.m[0][2], m.m[2][2]) / rad;
    a.pitch = std::asin(std::max(-1.0, std::min(1.0, m.m[1][2]))) / rad;
    const Matrix rest = (yawMatrix(a.yaw) * pitchMatrix(a.pitch)).transposed() * m;
    a.roll = std::atan2(rest.m[0][1], rest.m[0][0]) / rad;
    return a;
}

// Where the panorama's direction (yaw, pitch) points.
void direction(double yaw, double pitch, double v[3]) {
    v[0] = std::cos(pitch * rad) * std::sin(yaw * rad);
    v[1] = std::sin(pitch * rad);
    v[2] = std::cos(pitch * rad) * std::cos(yaw * rad);
}

// The photo-like sphere: below `capPitch` rectangles and discs of many colours and sizes over a
// noisy ground; above it a smooth sky. A sphere with no structure at all when `capPitch` is -90.
QImage photoSphere(int width, int height, double capPitch, quint32 seed) {
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const double pitch = 90 - (row + 0.5) / height * 180;
        const int blue = 150 + int(100 * std::max(0.0, pitch) / 90);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < width; ++col)
            line[col] = qRgb(blue / 2, blue * 3 / 4, blue);
    }
    const int capRow = int((90 - capPitch) / 180 * height);
    if (capRow < height) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(0, capRow, width, height - capRow);
        painter.fillRect(0, capRow, width, height - capRow, QColor(110, 100, 80));
        for (int k = 0; k < 2600; ++k) {
            const QColor colour =
                QColor::fromHsv(random.bounded(360), 80 + random.bounded(175), 60 + random.bounded(195));
            const int x = random.bounded(width), y = capRow + random.bounded(height - capRow);
            // Wide near the poles, where the picture stretches the sphere.
            const double pitch = 90 - (y + 0.5) / height * 180;
            const double stretch = 1 / std::max(0.15, std::cos(pitch * rad));
            const int w = int((4 + random.bounded(26)) * stretch), h = 4 + random.bounded(22);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            for (int shift : {0, -width}) // across the seam as well
                if (random.bounded(2) == 0)
                    painter.drawRect(x + shift, y, w, h);
                else
                    painter.drawEllipse(x + shift, y, w, h);
        }
        painter.end();
        for (int row = capRow; row < height; ++row) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int col = 0; col < width; ++col) {
                const int n = int(random.bounded(31)) - 15;
                const QRgb c = line[col];
                line[col] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                                 qBound(0, qBlue(c) + n, 255));
            }
        }
    }
    return image;
}

// The sphere's colour in a direction, sampled bilinearly.
QRgb sample(const QImage &sphere, double yaw, double pitch) {
    const double x = (yaw + 180) / 360 * sphere.width() - 0.5;
    const double y = (90 - pitch) / 180 * sphere.height() - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double channel[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int xx = ((x0 + dx) % sphere.width() + sphere.width()) % sphere.width();
            const int yy = qBound(0, y0 + dy, sphere.height() - 1);
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const QRgb c = sphere.pixel(xx, yy);
            channel[0] += weight * qRed(c);
            channel[1] += weight * qGreen(c);
            channel[2] += weight * qBlue(c);
        }
    return qRgb(int(channel[0] + 0.5), int(channel[1] + 0.5), int(channel[2] + 0.5));
}

QString number(double v) {
    return QString::number(v, 'f', 6);
}

bool writeText(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run {
    bool ok = false;
    QString output;
    QString error;
};

Run run(const QString &program, const QStringList &args, const QString &folder = QString()) {
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    const bool finished = p.waitForFinished(600000);
    Run r;
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.error = QString::fromLocal8Bit(p.readAllStandardError());
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.error;
    return r;
}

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

// `project` with every picture at the placement of `turns` (in the project's order).
QString placedAt(const QString &project, const QVector<Matrix> &turns) {
    QStringList lines = project.split(QLatin1Char('\n'));
    int i = 0;
    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("i ")) || i >= turns.size())
            continue;
        const Angles a = anglesOf(turns[i++]);
        QStringList tokens = line.split(QLatin1Char(' '));
        for (QString &token : tokens) {
            if (token.size() < 2 || !(token[1].isDigit() || token[1] == QLatin1Char('-')))
                continue;
            if (token[0] == QLatin1Char('y'))
                token = QStringLiteral("y") + number(a.yaw);
            else if (token[0] == QLatin1Char('p'))
                token = QStringLiteral("p") + number(a.pitch);
            else if (token[0] == QLatin1Char('r'))
                token = QStringLiteral("r") + number(a.roll);
        }
        line = tokens.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// The rotation nearest to `m` (its polar factor), by Newton's iteration.
Matrix nearestRotation(Matrix m) {
    for (int k = 0; k < 20; ++k) {
        const double(*a)[3] = m.m;
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        Matrix inverseTransposed{}; // the cofactors over the determinant
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inverseTransposed.m[i][j] = (a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3] -
                                             a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3]) /
                                            det;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = (m.m[i][j] + inverseTransposed.m[i][j]) / 2;
    }
    return m;
}

// The placements of a project's pictures, as turns, in order.
QVector<Matrix> placementsOf(const QString &project) {
    QVector<Matrix> turns;
    for (const QString &line : project.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("i ")))
            continue;
        double yaw = 0, pitch = 0, roll = 0;
        for (const QString &token : line.split(QLatin1Char(' '))) {
            if (token.size() < 2 || !(token[1].isDigit() || token[1] == QLatin1Char('-')))
                continue;
            if (token[0] == QLatin1Char('y'))
                yaw = token.mid(1).toDouble();
            else if (token[0] == QLatin1Char('p'))
                pitch = token.mid(1).toDouble();
            else if (token[0] == QLatin1Char('r'))
                roll = token.mid(1).toDouble();
        }
        turns.append(viewMatrix(yaw, pitch, roll));
    }
    return turns;
}

// The angle of a turn, degrees.
double turnAngle(const Matrix &m) {
    return std::acos(std::max(-1.0, std::min(1.0, (m.m[0][0] + m.m[1][1] + m.m[2][2] - 1) / 2))) / rad;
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

    // The Mavic 2 Pro's camera (L1D-20c), as an import of its pictures knows it.
    AppState state = AppState::startValues(systemClock());
    PlanSession session(state);
    Controls controls;
    controls.camera = cameraIndex(QStringLiteral("HAS"));
    QVERIFY(controls.camera >= 0);
    session.applyControls(controls);
    m_hfov = session.state().optics.horizontalField;
    m_vfov = session.state().optics.verticalField;
    QVERIFY(m_hfov > 50 && m_vfov > 30);
    // Small views keep the test quick: 300 pixels across, as high as the angles make them.
    m_viewWidth = 300;
    m_viewHeight = int(std::lround(m_viewWidth * std::tan(m_vfov / 2 * rad) / std::tan(m_hfov / 2 * rad)));
    m_sphere = photoSphere(2048, 1024, 35, 20260301);
    QVERIFY(m_sphere.save(m_dir.filePath(QStringLiteral("sphere.png"))));
}

void TestStitchSphere::writeShoot(const QString &source, const QVector<View> &views, const QString &folder,
                                  int startSecond) {
    QVERIFY(QDir().mkpath(folder));
    const QSize sourceSize = QImage(source).size();
    QVERIFY(!sourceSize.isEmpty());
    for (int i = 0; i < views.size(); ++i) {
        const View &v = views[i];
        // The source placed so that the view straight ahead is the true one: the view's turn taken back.
        Matrix truth;
        std::copy(&v.truth[0][0], &v.truth[0][0] + 9, &truth.m[0][0]);
        const Angles placed = anglesOf(truth.transposed());
        const QString pto = m_dir.filePath(QStringLiteral("view.pto"));
        QVERIFY(
            writeText(pto, QStringLiteral("p f0 w%1 h%2 v%3 n\"PNG\"\nm i0\n"
                                          "i w%4 h%5 f4 v360 y%6 p%7 r%8 n\"%9\"\n")
                               .arg(m_viewWidth)
                               .arg(m_viewHeight)
                               .arg(number(m_hfov))
                               .arg(sourceSize.width())
                               .arg(sourceSize.height())
                               .arg(number(placed.yaw), number(placed.pitch), number(placed.roll), source)));
        const QString prefix = m_dir.filePath(QStringLiteral("view"));
        const Run rendered = run(m_nona, {QStringLiteral("-o"), prefix, pto});
        QVERIFY2(rendered.ok, qPrintable(rendered.error));
        QImage view(prefix + QStringLiteral(".png"));
        QCOMPARE(view.size(), QSize(m_viewWidth, m_viewHeight));
        QByteArray picture;
        QBuffer buffer(&picture);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(view.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 95));
        const int second = startSecond + 2 * i;
        const QByteArray time = QStringLiteral("2026:03:01 %1:%2:%3")
                                    .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(second % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        const double yaw = std::fmod(v.yaw + 540, 360) - 180; // DJI's yaw: a heading in [-180, 180)
        QVERIFY(
            testimages::writeFile(folder + QStringLiteral("/DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                                  testimages::djiPicture(picture, "L1D-20c", time, yaw, v.pitch)));
    }
}

void TestStitchSphere::stitchFindsTheTruePlacements() {
    // Two rows and a ring round the nadir; the sky above 35 degrees is left open, as most drone
    // shoots leave it. Each picture's true turn is off the claimed one by a fixed draw; then the
    // whole shoot is turned so that the mean of the claimed turns against the true ones is none:
    // no stitch can know the heading and the horizon better than the gimbal's mean, and this test
    // judges the alignment, not the compass.
    QVector<View> views;
    for (int k = 0; k < 8; ++k)
        views.append({k * 45.0, 0, {}});
    for (int k = 0; k < 8; ++k)
        views.append({22.5 + k * 45.0, -35, {}});
    for (int k = 0; k < 5; ++k)
        views.append({k * 72.0, -72, {}});
    QRandomGenerator random(7);
    QVector<Matrix> truth;
    Matrix sum{};
    for (const View &v : views) {
        const double dYaw = (random.generateDouble() * 2 - 1) * 3;
        const double dPitch = (random.generateDouble() * 2 - 1) * 1.5;
        const double roll = (random.generateDouble() * 2 - 1) * 1.5;
        truth.append(viewMatrix(v.yaw + dYaw, v.pitch + dPitch, roll));
        const Matrix claimedAgainstTrue = viewMatrix(v.yaw, v.pitch, 0) * truth.last().transposed();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                sum.m[i][j] += claimedAgainstTrue.m[i][j];
    }
    const Matrix meanError = nearestRotation(sum);
    for (int i = 0; i < views.size(); ++i) {
        truth[i] = meanError * truth[i];
        std::copy(&truth[i].m[0][0], &truth[i].m[0][0] + 9, &views[i].truth[0][0]);
    }
    const QString folder = m_dir.filePath(QStringLiteral("shoot/DCIM/100MEDIA"));
    writeShoot(m_dir.filePath(QStringLiteral("sphere.png")), views, folder);
    if (QTest::currentTestFailed())
        return;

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

    const Coverage coverage(truth, m_hfov, m_vfov, sphere.width());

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
    QString error;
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
    for (int k = 0; k < 6; ++k) {
        views.append({k * 60.0, 20, {}});
        const Matrix truth = viewMatrix(k * 60.0 + 2, 21, -1);
        std::copy(&truth.m[0][0], &truth.m[0][0] + 9, &views.last().truth[0][0]);
    }
    const QString card = m_dir.filePath(QStringLiteral("skycard"));
    writeShoot(sky, views, card + QStringLiteral("/DCIM/100MEDIA"));
    if (QTest::currentTestFailed())
        return;
    const QString stitchedOut = m_dir.filePath(QStringLiteral("skystitched"));
    const QString plainOut = m_dir.filePath(QStringLiteral("skyplain"));
    QVERIFY(QDir().mkpath(stitchedOut) && QDir().mkpath(plainOut));
    const Run stitched = run(QStringLiteral(ORBISK_PLAN_EXE),
                             {QStringLiteral("--import-card"), card, QStringLiteral("--out-dir"), stitchedOut,
                              QStringLiteral("--stitch")});
    QVERIFY2(stitched.ok, qPrintable(stitched.error));
    QVERIFY2(stitched.output.contains(QStringLiteral("aligned by gimbal angles")),
             qPrintable(stitched.output + stitched.error));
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
    QVERIFY2(stitchedCsv[0].endsWith(QLatin1String(",note,stitched")), qPrintable(stitchedCsv[0]));
    QVERIFY2(
        stitchedCsv[1].endsWith(
            QStringLiteral(",%1.jpg %2x%3 gimbal angles").arg(stem).arg(sphere.width()).arg(sphere.height())),
        qPrintable(stitchedCsv[1]));
    // Without --stitch the summary is as it was: no column more. With it, the columns before the
    // last hold the same (but the files written, which name the sphere and its project).
    QVERIFY2(plainCsv[0].endsWith(QLatin1String(",note")), qPrintable(plainCsv[0]));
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

QTEST_MAIN(TestStitchSphere)
#include "tst_stitchsphere.moc"
