/*
 * Writes 360-photo metadata into an existing JPEG through exiv2. writeSphereMetadata runs write
 * inside withXmpTableAlone and turns an exception into a false result with a message. In between,
 * write reads what the image holds, sets the XMP and EXIF values in memory and stores them in one
 * go at the end, so a failure before that point leaves the file as it was.
 */
#include "import/spheremetadata.h"

#include "import/exiv2compat.h"
#include "import/metadatareader.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Degrees as EXIF's three rationals: whole degrees, whole minutes, seconds to a hundredth.
std::string exifDegrees(double value) {
    // Rounding once, in hundredths of a second, lets a carry reach the minutes and degrees:
    // 47.9999999 becomes 17280000 hundredths and so "48/1 0/1 0/100", never 60 seconds. The sign
    // is dropped here; the N/S and E/W references carry it.
    long long hundredths = std::llround(std::abs(value) * 3600 * 100);
    const long long degrees = hundredths / (3600 * 100);
    hundredths -= degrees * 3600 * 100;
    const long long minutes = hundredths / (60 * 100);
    hundredths -= minutes * 60 * 100;
    return std::to_string(degrees) + "/1 " + std::to_string(minutes) + "/1 " + std::to_string(hundredths) +
           "/100";
}

void setXmpText(Exiv2::XmpData &xmp, const char *key, const std::string &text) {
    Exiv2::XmpTextValue value(text);
    xmp.add(Exiv2::XmpKey(key), &value);
}

void write(const QString &path, const SphereMetadata &m) {
    exiv2compat::ImagePtr image = exiv2compat::openFile(QFile::encodeName(path).toStdString());
    // writeMetadata stores the whole set held in memory, so the existing metadata must be read
    // first or it would be lost.
    image->readMetadata();

    Exiv2::XmpData &xmp = image->xmpData();
    const std::string width = std::to_string(m.width), height = std::to_string(m.height);
    setXmpText(xmp, "Xmp.GPano.ProjectionType", "equirectangular");
    setXmpText(xmp, "Xmp.GPano.UsePanoramaViewer", "True");
    setXmpText(xmp, "Xmp.GPano.FullPanoWidthPixels", width);
    setXmpText(xmp, "Xmp.GPano.FullPanoHeightPixels", height);
    // A cropped area as large as the full panorama, at offset 0/0, declares that the picture
    // covers the whole sphere.
    setXmpText(xmp, "Xmp.GPano.CroppedAreaImageWidthPixels", width);
    setXmpText(xmp, "Xmp.GPano.CroppedAreaImageHeightPixels", height);
    setXmpText(xmp, "Xmp.GPano.CroppedAreaLeftPixels", "0");
    setXmpText(xmp, "Xmp.GPano.CroppedAreaTopPixels", "0");
    char heading[32];
    std::snprintf(heading, sizeof heading, "%.1f", m.headingDeg);
    setXmpText(xmp, "Xmp.GPano.PoseHeadingDegrees", heading);

    Exiv2::ExifData &exif = image->exifData();
    if (!m.model.isEmpty())
        exif["Exif.Image.Model"] = m.model.toStdString();
    // Only the shape is checked, not the calendar; an empty or differently written time leaves
    // both date tags untouched.
    static const QRegularExpression exifTime(QStringLiteral("^\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    if (exifTime.match(m.dateTime).hasMatch()) {
        exif["Exif.Image.DateTime"] = m.dateTime.toStdString();
        exif["Exif.Photo.DateTimeOriginal"] = m.dateTime.toStdString();
    }
    // A position needs both coordinates, and finite ones, because exifDegrees rounds to an
    // integer, which has no meaning for NaN or infinity.
    if (m.latitude && m.longitude && std::isfinite(*m.latitude) && std::isfinite(*m.longitude)) {
        exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = *m.latitude < 0 ? "S" : "N";
        exif["Exif.GPSInfo.GPSLatitude"] = exifDegrees(*m.latitude);
        exif["Exif.GPSInfo.GPSLongitudeRef"] = *m.longitude < 0 ? "W" : "E";
        exif["Exif.GPSInfo.GPSLongitude"] = exifDegrees(*m.longitude);
    }
    exif["Exif.Photo.PixelXDimension"] = uint32_t(m.width);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(m.height);
    image->writeMetadata();
}

} // namespace

bool writeSphereMetadata(const QString &path, const SphereMetadata &metadata, QString *error) {
    QString problem;
    // The exceptions are caught inside the callback, and their text leaves it through problem.
    withXmpTableAlone([&] {
        try {
            write(path, metadata);
        } catch (const exiv2compat::Error &e) {
            problem = QString::fromLocal8Bit(e.what());
        } catch (const std::exception &e) {
            problem = QString::fromLocal8Bit(e.what());
        }
    });
    if (problem.isEmpty())
        return true;
    *error = QStringLiteral("cannot write the 360 metadata into %1: %2").arg(path, problem);
    return false;
}
