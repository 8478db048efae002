#pragma once

// Small DJI-like images made byte by byte, with exactly the metadata a test asks for: a JPEG with
// an EXIF and an XMP segment, or a DNG-like TIFF. Used by the import tests and the import benchmark.

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

namespace testimages {

struct Rational {
    quint32 numerator;
    quint32 denominator;
};

// EXIF entries to write; empty or negative ones are left out.
struct Exif {
    QByteArray model;           // ASCII, written with one terminating NUL
    QByteArray dateTime;        // ASCII, written with one terminating NUL
    int focal35 = -1;           // Exif.Photo.FocalLengthIn35mmFilm, SHORT
    Rational focalLength{0, 0}; // Exif.Photo.FocalLength, RATIONAL; left out with denominator 0
    int pixelWidth = -1;        // Exif.Photo.PixelXDimension and PixelYDimension, LONG
    int pixelHeight = -1;
    QByteArray latitudeRef;     // "N" / "S"
    QVector<Rational> latitude; // RATIONAL, usually three
    QByteArray longitudeRef;    // "E" / "W"
    QVector<Rational> longitude;
    QByteArray latitudeAscii; // GPSLatitude written as ASCII text instead of rationals
};

// 47/1 22/1 3456/100 and friends.
QVector<Rational> dms(quint32 degrees, quint32 minutes, quint32 seconds, quint32 secondsDenominator = 1);

// One rdf:Description binding `prefix` to `uri` with the properties as attributes.
struct XmpSet {
    QString prefix = QStringLiteral("drone-dji");
    QString uri = QStringLiteral("http://www.dji.com/drone-dji/1.0/");
    QVector<QPair<QString, QString>> properties;
};
// The usual five: GimbalYawDegree, GimbalPitchDegree, FlightYawDegree, FlightPitchDegree,
// RelativeAltitude (texts as given).
XmpSet djiSet(const QString &gimbalYaw, const QString &gimbalPitch, const QString &flightYaw,
              const QString &flightPitch, const QString &relativeAltitude);

// An angle as DJI's packets write it: two decimals and a sign ("+1.20", "-30.00").
QString djiAngle(double degrees);
// The other properties a DJI aircraft writes into the same set (version, GPS and RTK state, flight
// speeds ...), with a real image's values: with them a packet has a real image's size.
QVector<QPair<QString, QString>> djiFlightProperties();
// The set of tiff properties naming the camera: Make DJI, Model `model`.
XmpSet tiffSet(const QString &model);

// A whole packet with one rdf:Description per set.
QByteArray xmpPacket(const QVector<XmpSet> &sets);

// The TIFF structure of the EXIF data (little-endian), DNG-like when `dng` (a 2x2 strip, the
// DNG version tag and the XMP packet in tag 700).
QByteArray tiff(const Exif &exif, bool dng = false, const QByteArray &packet = QByteArray());

// A small JPEG with an EXIF segment (when exif has anything) and an XMP segment (when packet is
// not empty). The packet is written as given, so a broken one stays broken.
QByteArray jpeg(const Exif &exif, const QByteArray &packet = QByteArray());
// The same around a real picture: `picture` is a whole JPEG file (as QImage writes it), whose
// segments follow the metadata.
QByteArray jpegAround(const QByteArray &picture, const Exif &exif, const QByteArray &packet);
// A DNG-like TIFF.
QByteArray dng(const Exif &exif, const QByteArray &packet = QByteArray());

// A typical DJI image of the camera `model` taken at `dateTime` with the given angles.
QByteArray djiJpeg(const QByteArray &model, const QByteArray &dateTime, double gimbalYaw = 0,
                   double gimbalPitch = 0, double flightYaw = 0, double flightPitch = 0);

// A DJI image showing `picture` (a whole JPEG file): the camera `model` at `dateTime` with the
// gimbal at the given angles, the aircraft facing the same way; `focal35` the 35 mm-equivalent
// focal length, none when negative.
QByteArray djiPicture(const QByteArray &picture, const QByteArray &model, const QByteArray &dateTime,
                      double gimbalYaw, double gimbalPitch, int focal35 = -1);

bool writeFile(const QString &path, const QByteArray &bytes);

// Every file of `folder` by name with its bytes.
QMap<QString, QByteArray> filesOf(const QString &folder);

} // namespace testimages
