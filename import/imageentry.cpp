/*
 * Turns the metadata texts of one image into a shot of the plan, its coordinates text and, where
 * there is one, its GPS position. The texts are parsed into numbers first, with 0 standing for
 * what is missing or unusable; the camera code then decides which of the angles become yaw and
 * pitch, and these also give the preview point. Focal length, pixel size and angles of view are
 * worked out separately from the same metadata, with a catalogue camera filling gaps. Failed
 * parses come back as empty optionals or zeros.
 */
#include "import/imageentry.h"

#include "base/numbertext.h"
#include "optics/equivalentfocal.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Beyond this no angle or altitude lies, and every integer conversion of the entry stays defined.
constexpr double valueLimit = 1e9;

// Zero of the integer kind marks a missing, malformed or oversized value, so a real reading of 0,
// which is of the floating kind, stays distinguishable from it.
Number readValue(const MetadataMap &xmp, const char *set, const char *property) {
    const std::optional<double> v = decimalValue(checkKey(xmp, metakey::djiKey(set, property)));
    if (!v || std::fabs(*v) > valueLimit)
        return Number::integer(0);
    return Number::real(*v);
}

void readSet(const MetadataMap &xmp, const char *set, ImageValues &out) {
    // The gimbal yaw decides whether the set counts as present. Once it does, all six values are
    // overwritten, even with integer 0 for a missing one, so two sets are never mixed.
    if (checkKey(xmp, metakey::djiKey(set, metakey::gimbalYaw)).isEmpty())
        return;
    out.altitude = readValue(xmp, set, metakey::relativeAltitude);
    out.gimbalYaw = readValue(xmp, set, metakey::gimbalYaw);
    out.gimbalPitch = readValue(xmp, set, metakey::gimbalPitch);
    out.flightYaw = readValue(xmp, set, metakey::flightYaw);
    out.flightPitch = readValue(xmp, set, metakey::flightPitch);
    out.gimbalRoll = readValue(xmp, set, metakey::gimbalRoll);
}

// The reference tags hold one letter; some writers pad it with blanks or NULs.
bool refIs(const MetadataMap &exif, const char *key, char letter) {
    QString ref = checkKey(exif, QLatin1String(key));
    // NULs go before the blanks because trimmed() does not count a NUL as white space and would
    // stop at one.
    ref.remove(QChar(0));
    return ref.trimmed() == QLatin1Char(letter);
}

} // namespace

std::optional<double> decimalValue(const QString &text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars takes a leading '-' but not a '+'.
    if (begin != end && *begin == '+') {
        ++begin;
        // Without this test "+-5" would pass, since from_chars accepts the minus left after the
        // skipped plus.
        if (begin != end && (*begin == '+' || *begin == '-'))
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const std::from_chars_result r = std::from_chars(begin, end, value, std::chars_format::general);
    // Text left over after the number, as in "12abc", leaves r.ptr short of the end and is
    // refused. The finite test is needed because from_chars also reads "inf" and "nan".
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> gps2value(const QString &text) {
    const QStringList pieces = text.split(QLatin1Char(' ')); // single blanks: a double one is an empty piece
    if (pieces.size() < 3)
        return std::nullopt;
    double part[3];
    for (int i = 0; i < 3; ++i) {
        const QStringList fraction = pieces[i].split(QLatin1Char('/'));
        if (fraction.size() != 2)
            return std::nullopt;
        const std::optional<double> numerator = decimalValue(fraction[0]);
        const std::optional<double> denominator = decimalValue(fraction[1]);
        if (!numerator || !denominator || *denominator == 0)
            return std::nullopt;
        part[i] = *numerator / *denominator;
    }
    // "47/1 22/1 3456/100" gives 47 + 22 / 60 + 34.56 / 3600, about 47.376267.
    const double degrees = (part[0] + part[1] / 60) + part[2] / 3600;
    // Finite numerators and denominators can still overflow when divided, as 1e300/1e-300 does.
    if (!std::isfinite(degrees))
        return std::nullopt;
    return degrees;
}

ImageValues imageValues(const ImageMetadata &image) {
    ImageValues v;
    readSet(image.xmp, metakey::djiSet, v);
    readSet(image.xmp, metakey::djiSecondSet, v); // the second set, when there, wins
    if (!checkKey(image.exif, QLatin1String(metakey::latitude)).isEmpty()) {
        const std::optional<double> lat = gps2value(checkKey(image.exif, QLatin1String(metakey::latitude)));
        const std::optional<double> lon = gps2value(checkKey(image.exif, QLatin1String(metakey::longitude)));
        // Both coordinates are set or neither, so half a position never gets through. The
        // rationals carry no hemisphere, so the reference letter supplies the sign; a missing or
        // other letter leaves the value as read.
        if (lat && lon) {
            v.latitude = Number::real(refIs(image.exif, metakey::latitudeRef, 'S') ? -*lat : *lat);
            v.longitude = Number::real(refIs(image.exif, metakey::longitudeRef, 'W') ? -*lon : *lon);
        }
    }
    return v;
}

// Tests the same two keys that readSet requires, so it is true exactly when imageValues takes
// angles from at least one set.
bool hasDjiAngles(const ImageMetadata &image) {
    return !checkKey(image.xmp, metakey::djiKey(metakey::djiSet, metakey::gimbalYaw)).isEmpty() ||
           !checkKey(image.xmp, metakey::djiKey(metakey::djiSecondSet, metakey::gimbalYaw)).isEmpty();
}

double osmoPitch(double pitch) {
    // A pitch of -30 gives 240, then 60 after the modulo, then -30, and the negation makes it 30.
    return -numtext::round(numtext::mod(pitch + 270, 180) - 90, 1);
}

EntryAngles entryAngles(const QString &kamera, const ImageValues &values) {
    static const QStringList gimbalCameras = {QStringLiteral("X7"),  QStringLiteral("X5"),
                                              QStringLiteral("X5S"), QStringLiteral("HAS"),
                                              QStringLiteral("ZOO"), QStringLiteral("OSM")};
    EntryAngles a;
    if (gimbalCameras.contains(kamera)) {
        a.yaw = values.gimbalYaw.value();
        a.pitch = values.gimbalPitch.value();
        if (kamera == QLatin1String("OSM"))
            a.pitch = osmoPitch(a.pitch);
    } else {
        a.yaw = values.flightYaw.value();
        a.pitch = values.gimbalPitch.value();
        // A gimbal pitch of 0 may also mean that the value was missing, as readValue gives 0 for
        // both.
        if (values.gimbalPitch.value() == 0 && values.flightPitch.value() > 30)
            a.pitch = values.flightPitch.value();
    }
    return a;
}

// Yaw -30.5 and pitch -20.5 give x = 150, as 149.5 ties to the even side, and y = 166 / 1.5, about
// 110.67, from 165.75.
QPointF previewPoint(double yaw, double pitch) {
    // The angle below the zenith on the preview's old grid of two thirds of a degree, rounded.
    return QPointF(double(numtext::roundToInt(yaw + 180)),
                   double(numtext::roundToInt((-pitch + 90) * 1.5)) / 1.5);
}

QString coordinatesText(const ImageValues &values) {
    const QString degrees = QStringLiteral("\u00B0 ");
    return values.longitude.text() + degrees + values.latitude.text() + degrees + values.altitude.text() +
           QLatin1Char('m');
}

PixelSize imagePixelSize(const ImageMetadata &image) {
    bool xOk = false, yOk = false;
    const int x = checkKey(image.exif, QLatin1String(metakey::pixelX)).trimmed().toInt(&xOk);
    const int y = checkKey(image.exif, QLatin1String(metakey::pixelY)).trimmed().toInt(&yOk);
    // The two tags are taken together or not at all, so a width from EXIF is never paired with a
    // height found in the file.
    if (xOk && yOk && x > 0 && y > 0)
        return {x, y};
    if (image.pixelWidth > 0 && image.pixelHeight > 0)
        return {image.pixelWidth, image.pixelHeight};
    return {};
}

std::optional<double> imageFocal35(const ImageMetadata &image, const CameraRecord *camera) {
    const QString equivalent = checkKey(image.exif, QLatin1String(metakey::focal35));
    std::optional<double> focal = decimalValue(equivalent);
    // Only an absent or zero tag falls back to the lens's own focal length. A tag with unreadable
    // text leaves focal empty and ends in nothing, even with a camera. The width test keeps the
    // division below defined.
    if ((equivalent.isEmpty() || (focal && *focal == 0)) && camera && camera->ccdWidth > 0) {
        const QStringList fraction =
            checkKey(image.exif, QLatin1String(metakey::focalLength)).split(QLatin1Char('/'));
        const std::optional<double> numerator = decimalValue(fraction.value(0));
        // A focal length without a slash counts as a whole number over 1; more than one slash is
        // refused below.
        const std::optional<double> denominator =
            fraction.size() == 2 ? decimalValue(fraction[1]) : std::optional<double>(1.0);
        focal = std::nullopt;
        // With "473/100" and a sensor 6.17 mm wide, the crop factor is 5.835 and the result about
        // 27.6 mm.
        if (fraction.size() <= 2 && numerator && denominator && *denominator != 0)
            focal = *numerator / *denominator * numtext::round(36 / camera->ccdWidth, 3);
    }
    if (!focal || !isLensFocal(*focal))
        return std::nullopt;
    return focal;
}

std::optional<AnglesOfView> catalogueLensAngles(double focal35, int width, int height) {
    if (!(focal35 > 0) || !std::isfinite(focal35) || width <= 0 || height <= 0)
        return std::nullopt;
    constexpr double pi = 3.14159265358979323846;
    const double longSide = std::max(width, height);
    AnglesOfView a;
    // 18 is half of the 36 mm laid along the longer side. For 4000 x 3000 pixels at 24 mm, the
    // horizontal angle is 2 * atan(0.75), about 73.7 degrees, and the vertical 2 * atan(0.5625),
    // about 58.7.
    a.horizontal = 2 * std::atan(18 * width / longSide / focal35) * 180 / pi;
    a.vertical = 2 * std::atan(18 * height / longSide / focal35) * 180 / pi;
    a.focal35 = focal35;
    return a;
}

std::optional<AnglesOfView> anglesOfImage(const ImageMetadata &image, const CameraRecord *camera) {
    PixelSize size = imagePixelSize(image);
    // Without a catalogue row there is no sensor width to convert Exif.Photo.FocalLength with, so
    // only the 35 mm tag can serve.
    if (!camera) {
        const std::optional<double> focal =
            decimalValue(checkKey(image.exif, QLatin1String(metakey::focal35)));
        if (!focal || !isLensFocal(*focal))
            return std::nullopt;
        return anglesFromEquivalentFocal(*focal, size.width, size.height);
    }
    const std::optional<double> focal = imageFocal35(image, camera);
    if (!focal)
        return std::nullopt;
    if (size.width <= 0 || size.height <= 0)
        size = {camera->pixWidth, camera->pixHeight};
    return catalogueLensAngles(*focal, size.width, size.height);
}

ImportedEntry importedEntry(const QString &kamera, const ImageMetadata &image, int count, const QString &date,
                            bool AEB) {
    const ImageValues values = imageValues(image);
    const EntryAngles angles = entryAngles(kamera, values);
    ImportedEntry e;
    e.shot.role = Shot::Role::Imported;
    e.shot.yaw = angles.yaw;
    e.shot.listYaw = angles.yaw;
    e.shot.pitch = angles.pitch;
    e.shot.gimbalRoll = values.gimbalRoll.value();
    e.shot.number = count;
    e.shot.bracket = 1;
    if (AEB) {
        // Bracketed images come in threes: counts 1, 2, 3, 4 give brackets 1, 2, 3, 1. This relies
        // on count starting at 1 and following the order of the shots.
        e.shot.bracket = count % 3;
        if (e.shot.bracket == 0)
            e.shot.bracket = 3;
    }
    e.shot.times = QStringList{date};
    e.shot.mapPoint = previewPoint(angles.yaw, angles.pitch);
    const PixelSize size = imagePixelSize(image);
    e.shot.pixelWidth = size.width;
    e.shot.pixelHeight = size.height;
    e.coordinates = coordinatesText(values);
    // The GPS values turn floating once read; an image without them keeps the integer 0.
    if (!values.latitude.isInteger() && !values.longitude.isInteger())
        e.position = GeoPosition{values.latitude.value(), values.longitude.value(), values.altitude.value()};
    return e;
}

// Reports only the first value out of range, in table order. Values that were never read are 0 and
// pass each range.
QString valuesOutOfRange(const ImageValues &values) {
    struct Range {
        const char *name;
        Number value;
        double limit;
        double lowest;
        const char *unit;
    };
    const Range ranges[] = {
        {"latitude", values.latitude, 90, -90, "degrees"},
        {"longitude", values.longitude, 180, -180, "degrees"},
        {"height above take-off", values.altitude, 10000, -1000, "m"},
        {"gimbal yaw", values.gimbalYaw, 360, -360, "degrees"},
        {"gimbal pitch", values.gimbalPitch, 360, -360, "degrees"},
        {"flight yaw", values.flightYaw, 360, -360, "degrees"},
        {"flight pitch", values.flightPitch, 360, -360, "degrees"},
        {"gimbal roll", values.gimbalRoll, 360, -360, "degrees"},
    };
    for (const Range &r : ranges)
        if (!(r.value.value() >= r.lowest && r.value.value() <= r.limit))
            return QStringLiteral("%1 %2 is beyond %3..%4 %5")
                .arg(QLatin1String(r.name), numtext::real(r.value.value()),
                     numtext::integer(qint64(r.lowest)), numtext::integer(qint64(r.limit)),
                     QLatin1String(r.unit));
    return QString();
}

std::optional<GeoPosition> meanPosition(const QVector<GeoPosition> &positions) {
    if (positions.isEmpty())
        return std::nullopt;
    GeoPosition sum;
    const double firstLongitude = positions.first().longitude;
    for (const GeoPosition &p : positions) {
        sum.latitude += p.latitude;
        // Relative to the first image, so that a shoot on the date line does not average to 0.
        double dLon = p.longitude - firstLongitude;
        // Takes the short way round: with the first image at 179 and the next at -179, the
        // difference of -358 becomes 2. The mean is then 179 + 1 = 180, which is folded to -180
        // below.
        if (dLon > 180)
            dLon -= 360;
        else if (dLon < -180)
            dLon += 360;
        sum.longitude += dLon;
        sum.height += p.height;
    }
    const double n = positions.size();
    GeoPosition mean{sum.latitude / n, firstLongitude + sum.longitude / n, sum.height / n};
    // Adding the mean offset can step over the date line, so the result is brought back to -180 up
    // to but not including 180. One turn is enough for longitudes within -180..180.
    if (mean.longitude >= 180)
        mean.longitude -= 360;
    else if (mean.longitude < -180)
        mean.longitude += 360;
    return mean;
}
