#pragma once

#include "stitch/rotation.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A Hugin project as Hugin's tools write it back, read as far as the alignment needs it: the
// images' sizes, angles of view and placements, and the control points. Every other line and
// token stays as the tool wrote it; placements and optimiser variables are edited in place.

struct PtoImage {
    int width = 0, height = 0;
    double fov = 0; // horizontal angle of view, degrees, with links to another image followed
    stitch::Placement placement;
    QString name; // the file as the project names it
};

struct PtoControlPoint {
    int first = 0, second = 0; // image numbers
    double x1 = 0, y1 = 0;     // in the first image, pixels from its top left corner
    double x2 = 0, y2 = 0;     // in the second
    int type = 0;              // 0: a normal point (others are lines Hugin's user drew)
};

class PtoProject {
  public:
    // False with `error` set when the text holds no image or an image line cannot be read.
    bool parse(const QString &text, QString *error);
    bool readFile(const QString &path, QString *error);
    bool writeFile(const QString &path, QString *error) const;
    QString text() const;

    const QVector<PtoImage> &images() const { return m_images; }
    const QVector<PtoControlPoint> &points() const { return m_points; }

    // Moves image `index` to `placement` (its y, p and r tokens are rewritten).
    void setPlacement(int index, const stitch::Placement &placement);
    // Gives image `index` its own angle of view, degrees.
    void setFov(int index, double fov);
    // Renames image `index`'s file.
    void setName(int index, const QString &name);
    // Replaces the optimiser's variables by `variables` ("y1", "v0", ...), one v line each.
    void setOptimised(const QStringList &variables);

  private:
    void setToken(int index, const QString &key, const QString &value);

    QStringList m_lines;
    QVector<int> m_imageLines; // line of each image
    QVector<PtoImage> m_images;
    QVector<PtoControlPoint> m_points;
};

// The direction, in the panorama, that pixel (x, y) of `image` shows when the image is placed at
// `rotation` (a rectilinear picture without lens distortion, as orbisk's projects make them).
stitch::Vector3 pixelDirection(const PtoImage &image, const stitch::Rotation &rotation, double x, double y);

// An image's pixels per degree at its centre.
double centrePixelsPerDegree(const PtoImage &image);
