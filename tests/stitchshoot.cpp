/*
 * Makes a synthetic drone shoot and the tools to judge a stitch of it. photoSphere paints the
 * surroundings, driftingShoot draws where each picture claims to look and where it truly does, and
 * writeShoot renders the true views through nona but tags them with the claimed angles. Turns
 * travel between functions as Matrix values; viewMatrix and anglesOf convert to and from angles
 * where a Hugin project is read or written.
 */
#include "stitchshoot.h"

#include "importimages.h"
#include "model/appstate.h"
#include "model/controls.h"
#include "optics/catalogue.h"
#include "session/plansession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace stitchshoot {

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
// The rightmost factor acts first: roll about the picture's own axis, then pitch, then yaw.
// anglesOf takes the turn apart in this same order, so the two must change together.
Matrix viewMatrix(double yaw, double pitch, double roll) {
    return yawMatrix(yaw) * pitchMatrix(pitch) * rollMatrix(roll);
}

// The yaw, pitch and roll of a turn.
Angles anglesOf(const Matrix &m) {
    // Roll leaves the third column, the view axis, untouched. That column is (sin yaw cos pitch,
    // sin pitch, cos yaw cos pitch), so yaw and pitch can be read from it first.
    Angles a;
    a.yaw = std::atan2(m.m[0][2], m.m[2][2]) / rad;
    // Rounding can push the sine just past 1, where asin would return NaN.
    a.pitch = std::asin(std::max(-1.0, std::min(1.0, m.m[1][2]))) / rad;
    // Taking yaw and pitch back out leaves the pure roll matrix. Straight up or down the yaw is
    // arbitrary, but the roll is measured against whatever yaw was picked, so the three angles
    // still rebuild the same turn.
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
    // Shapes and noise all draw from this one generator, so adding or removing a draw changes
    // everything painted after it.
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        // The pitch at the middle of the pixel row, hence the half; sample uses the same
        // half-pixel offset.
        const double pitch = 90 - (row + 0.5) / height * 180;
        const int blue = 150 + int(100 * std::max(0.0, pitch) / 90);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < width; ++col)
            line[col] = qRgb(blue / 2, blue * 3 / 4, blue);
    }
    // The first row of the ground: capPitch 0 on a height of 1000 gives row 500. At -90 it equals
    // the height, and the whole structured part is skipped.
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
            // At pitch -60 the cosine is 0.5 and shapes become twice as wide. The floor of 0.15
            // limits the stretch to about 6.7 within some 8 degrees of the pole, where it would
            // otherwise grow without bound.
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
        // Painting ends before the pixels are changed directly through scanLine.
        painter.end();
        for (int row = capRow; row < height; ++row) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int col = 0; col < width; ++col) {
                // From -15 to 15, the same for all three channels, so the noise changes brightness
                // rather than tint. It also covers the shapes, giving their flat areas some
                // texture.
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
    // Pixel centres lie at half positions, so on a sphere 3600 wide yaw 0 falls at 1799.5 and
    // mixes columns 1799 and 1800 equally.
    const double x = (yaw + 180) / 360 * sphere.width() - 0.5;
    const double y = (90 - pitch) / 180 * sphere.height() - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double channel[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            // Columns wrap, since yaw is periodic. In C++ -1 % 3600 is -1, so the width is added
            // before the second remainder to reach column 3599. Rows are clamped at the poles
            // instead.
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

// Fixed notation with a decimal point, never an exponent; anything under half a millionth is
// rounded away.
QString number(double v) {
    return QString::number(v, 'f', 6);
}

// Writing an empty text returns 0 bytes and still counts as success; only a negative result is a
// failure.
bool writeText(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// An empty result means either an empty file or one that could not be opened.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Run run(const QString &program, const QStringList &args, const QString &folder) {
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    // Up to ten minutes. On a time-out the process is killed when `p` is destroyed at the end of
    // this function.
    const bool finished = p.waitForFinished(600000);
    Run r;
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.error = QString::fromLocal8Bit(p.readAllStandardError());
    // The exit code has a meaning only after a normal exit, so all three conditions are needed. On
    // failure the command line is put before the error text, which would otherwise be empty for a
    // program that never started.
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.error;
    return r;
}

// `project` with every picture at the placement of `turns` (in the project's order).
QString placedAt(const QString &project, const QVector<Matrix> &turns) {
    QStringList lines = project.split(QLatin1Char('\n'));
    int i = 0;
    for (QString &line : lines) {
        // Picture lines beyond the last turn keep their placement.
        if (!line.startsWith(QLatin1String("i ")) || i >= turns.size())
            continue;
        const Angles a = anglesOf(turns[i++]);
        QStringList tokens = line.split(QLatin1Char(' '));
        for (QString &token : tokens) {
            // Only plain numbers are replaced. A value linked to another picture, such as y=0, has
            // '=' in second place and stays as it is.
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
        // Stepping the indices cyclically puts the cofactor's sign into the order of the products,
        // so no separate alternating sign is needed.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inverseTransposed.m[i][j] = (a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3] -
                                             a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3]) /
                                            det;
        // A separate pass, because `a` points into `m`: changing entries earlier would spoil the
        // cofactors still to be computed.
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
    // The trace of a turn is 1 + 2 cos(angle): 3 for no turn, 1 for 90 degrees. The result is 0 to
    // 180 and carries no direction; the clamp keeps rounding from giving NaN.
    return std::acos(std::max(-1.0, std::min(1.0, (m.m[0][0] + m.m[1][1] + m.m[2][2] - 1) / 2))) / rad;
}

QVector<View> driftingShoot(quint32 seed) {
    QVector<View> views;
    for (int k = 0; k < 8; ++k)
        views.append({k * 45.0, 0, {}});
    // Offset by half a step, so these pictures sit below the joints of the level row. The empty
    // third field is filled with the true turn further down.
    for (int k = 0; k < 8; ++k)
        views.append({22.5 + k * 45.0, -35, {}});
    for (int k = 0; k < 5; ++k)
        views.append({k * 72.0, -72, {}});
    QRandomGenerator random(seed);
    Matrix sum{};
    for (View &v : views) {
        const double dYaw = (random.generateDouble() * 2 - 1) * 3;
        const double dPitch = (random.generateDouble() * 2 - 1) * 1.5;
        const double roll = (random.generateDouble() * 2 - 1) * 1.5;
        v.truth = viewMatrix(v.yaw + dYaw, v.pitch + dPitch, roll);
        // The turn that carries the true placement onto the claimed one, in the panorama's frame.
        const Matrix claimedAgainstTrue = viewMatrix(v.yaw, v.pitch, 0) * v.truth.transposed();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                sum.m[i][j] += claimedAgainstTrue.m[i][j];
    }
    const Matrix meanError = nearestRotation(sum);
    for (View &v : views)
        v.truth = meanError * v.truth;
    return views;
}

Camera mavic2Pro(int width) {
    AppState state = AppState::startValues(systemClock());
    PlanSession session(state);
    Controls controls;
    controls.camera = cameraIndex(QStringLiteral("HAS"));
    session.applyControls(controls);
    Camera camera;
    camera.hfov = session.state().optics.horizontalField;
    camera.vfov = session.state().optics.verticalField;
    camera.width = width;
    camera.height =
        int(std::lround(width * std::tan(camera.vfov / 2 * rad) / std::tan(camera.hfov / 2 * rad)));
    camera.model = "L1D-20c";
    camera.focal35 = 28;
    return camera;
}

// `error` must point to a string, as it is written without a check. Pictures already written stay
// in the folder when a later one fails.
bool writeShoot(const QString &nona, const QString &source, const Camera &camera, const QVector<View> &views,
                const QString &folder, int startSecond, QString *error) {
    // An unreadable source gives a null image with an empty size, caught below.
    const QSize sourceSize = QImage(source).size();
    if (!QDir().mkpath(folder) || sourceSize.isEmpty()) {
        *error = QStringLiteral("no folder %1 or no source %2").arg(folder, source);
        return false;
    }
    for (int i = 0; i < views.size(); ++i) {
        const View &v = views[i];
        // The source placed so that the view straight ahead is the true one: the view's turn taken back.
        const Angles placed = anglesOf(v.truth.transposed());
        // The same two scratch names serve every view, so two shoots must not be written into one
        // folder at the same time.
        const QString pto = folder + QStringLiteral("/.view.pto");
        const QString prefix = folder + QStringLiteral("/.view");
        // The output is a flat picture (f0) and the input a full equirectangular one (f4, v360).
        // The path goes in together with the angles in a single arg call, so a percent sign in it
        // isn't taken for a placeholder.
        if (!writeText(pto,
                       QStringLiteral("p f0 w%1 h%2 v%3 n\"PNG\"\nm i0\n"
                                      "i w%4 h%5 f4 v360 y%6 p%7 r%8 n\"%9\"\n")
                           .arg(camera.width)
                           .arg(camera.height)
                           .arg(number(camera.hfov))
                           .arg(sourceSize.width())
                           .arg(sourceSize.height())
                           .arg(number(placed.yaw), number(placed.pitch), number(placed.roll), source))) {
            *error = QStringLiteral("cannot write ") + pto;
            return false;
        }
        const Run rendered = run(nona, {QStringLiteral("-o"), prefix, pto});
        // Loaded into memory before the scratch files go, and these go before the check, so a
        // failed render leaves none behind.
        const QImage view(prefix + QStringLiteral(".png"));
        QFile::remove(pto);
        QFile::remove(prefix + QStringLiteral(".png"));
        if (!rendered.ok || view.size() != QSize(camera.width, camera.height)) {
            *error = rendered.error;
            return false;
        }
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        view.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 95);
        // With startSecond 3590 the sixth picture falls on 3600 and is stamped 11:00:00. The date
        // never advances, so the value must stay below 50400 for the hour to stay under 24.
        const int second = startSecond + 2 * i;
        const QByteArray time = QStringLiteral("2026:03:01 %1:%2:%3")
                                    .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(second % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        // A claimed yaw of 202.5 becomes 742.5, then 22.5, then -157.5.
        const double yaw = std::fmod(v.yaw + 540, 360) - 180; // DJI's yaw: a heading in [-180, 180)
        const QString file = folder + QStringLiteral("/DJI_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
        // The claimed yaw and pitch go into the tags, not the true ones; this difference is what a
        // stitch has to make good.
        if (!testimages::writeFile(
                file, testimages::djiPicture(picture, camera.model, time, yaw, v.pitch, camera.focal35))) {
            *error = QStringLiteral("cannot write ") + file;
            return false;
        }
    }
    return true;
}

} // namespace stitchshoot
