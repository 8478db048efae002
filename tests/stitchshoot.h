#pragma once

// A drone shoot made for stitching tests and the stitch benchmark: a photo-like sphere, views of it
// rendered with Hugin's nona at true placements a gimbal misreports, written as DJI images; and
// the turns to judge a stitch's placements with. The turns are written here independently of the
// program's own: the view axis z, x to the right, y up; yaw turns z toward x, pitch z toward y,
// and Hugin's roll x toward -y.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

namespace stitchshoot {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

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

Matrix yawMatrix(double deg);
Matrix pitchMatrix(double deg);
Matrix rollMatrix(double deg);
// The turn of a picture placed at yaw, pitch and roll.
Matrix viewMatrix(double yaw, double pitch, double roll);

struct Angles {
    double yaw = 0, pitch = 0, roll = 0;
};
// The yaw, pitch and roll of a turn.
Angles anglesOf(const Matrix &m);
// The rotation nearest to `m` (its polar factor).
Matrix nearestRotation(Matrix m);
// The angle of a turn, degrees.
double turnAngle(const Matrix &m);
// Where the panorama's direction (yaw, pitch) points.
void direction(double yaw, double pitch, double v[3]);

// The photo-like sphere, equirectangular: below `capPitch` rectangles and discs of many colours
// and sizes over a noisy ground; above it a smooth sky. No structure at all when `capPitch` is -90.
QImage photoSphere(int width, int height, double capPitch, quint32 seed);
// The sphere's colour in a direction, sampled bilinearly.
QRgb sample(const QImage &sphere, double yaw, double pitch);

// A picture of a shoot: where the gimbal says it looked (roll 0) and where it truly did.
struct View {
    double yaw = 0, pitch = 0;
    Matrix truth;
};
// Two rows and a ring round the nadir (8 + 8 + 5 pictures; the sky above 35 degrees left open, as
// most drone shoots leave it), each picture truly off its claim by a draw of `seed` (yaw up to 3
// degrees, pitch and roll up to 1.5), then the whole shoot turned so that the mean of the claims'
// errors is none: no stitch can know the heading and the horizon better than the gimbal's mean.
QVector<View> driftingShoot(quint32 seed);

// The camera a shoot is taken with: its angles of view and the views' size in pixels.
struct Camera {
    double hfov = 0, vfov = 0;
    int width = 0, height = 0;
    QByteArray model; // as its pictures name it
    int focal35 = -1; // mm, as its pictures give it
};
// The Mavic 2 Pro's (L1D-20c) at `width` pixels across.
Camera mavic2Pro(int width);

// Renders the views of the equirectangular picture `source` with `nona` into `folder` as
// DJI_0001.JPG ..., tagged with the claimed angles, taken two seconds apart from 10:00:00 +
// startSecond. False with `error` set when a view could not be made.
bool writeShoot(const QString &nona, const QString &source, const Camera &camera, const QVector<View> &views,
                const QString &folder, int startSecond, QString *error);

// `project` (a Hugin project's text) with every picture at the placement of `turns`.
QString placedAt(const QString &project, const QVector<Matrix> &turns);
// The placements of a Hugin project's pictures, as turns, in order.
QVector<Matrix> placementsOf(const QString &project);

QString number(double v);
bool writeText(const QString &path, const QString &text);
QByteArray readFile(const QString &path);

struct Run {
    bool ok = false;
    QString output;
    QString error;
};
Run run(const QString &program, const QStringList &args, const QString &folder = QString());

} // namespace stitchshoot
