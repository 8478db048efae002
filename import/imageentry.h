#pragma once

#include "base/numbertext.h"
#include "import/imagemetadata.h"
#include "model/plan.h"
#include "optics/camerarecord.h"

#include <QPointF>
#include <QString>

#include <optional>

// One image turned into a picture entry of the imported plan, a preview point and the
// coordinates text of the shoot.

// A decimal number as the images write them ("+32.50", "153.600006", "-0.00", "1e2"), read the
// same in every locale. Blanks around it are allowed; nothing else is, and neither are NaN and
// the infinities.
std::optional<double> decimalValue(const QString &text);

// Degrees of an EXIF GPS text of three rationals ("47/1 22/1 3456/100"): degrees + minutes / 60
// + seconds / 3600. Pieces after the third are ignored. Nothing when the first three pieces are
// not rationals, or a denominator is 0: such an image has no position.
std::optional<double> gps2value(const QString &text);

// The seven values the entry builder reads from an image. Each is the integer 0 until it is read,
// then a floating value; the kind shows in the coordinates text (0 versus 0.0).
struct ImageValues {
    Number gimbalYaw = Number::integer(0);
    Number gimbalPitch = Number::integer(0);
    Number flightYaw = Number::integer(0);
    Number flightPitch = Number::integer(0);
    Number altitude = Number::integer(0);
    Number latitude = Number::integer(0);   // negative in the southern hemisphere
    Number longitude = Number::integer(0);  // negative west of Greenwich
    Number gimbalRoll = Number::integer(0); // the Hugin project's roll; the XML keeps 0
};

// The DJI property sets (the "_1_" set, when present, replaces all five of the plain set's values)
// and the GPS position. A present set whose other values are missing or not numbers gives them as
// the integer 0, as it does values beyond +-1e9, which no angle or altitude comes near.
ImageValues imageValues(const ImageMetadata &image);

// Why the image's values cannot be a picture's (a latitude beyond -90..90, a longitude beyond
// -180..180, a height above take-off beyond -1000..10000 m, an angle beyond -360..360 degrees),
// or "" when they can. Such an image is skipped with that reason: its numbers are damaged, and
// taking them would move a panorama's place or a picture's frame anywhere.
QString valuesOutOfRange(const ImageValues &values);

// Whether the image carries a DJI property set at all (a gimbal yaw in the plain or the "_1_"
// set). Files that other programs resized or exported have lost it; their entries get yaw and
// pitch 0.
bool hasDjiAngles(const ImageMetadata &image);

// Yaw and pitch of the entry for the camera code `kamera`: the gimbal's for the cameras whose
// gimbal turns on its own (with the OSMO's pitch folded and reversed), the aircraft's yaw for the
// others, whose pitch is the gimbal's unless the gimbal reads 0 and the aircraft is pitched up
// more than 30 degrees.
struct EntryAngles {
    double yaw = 0;
    double pitch = 0;
};
EntryAngles entryAngles(const QString &kamera, const ImageValues &values);

// The OSMO's pitch: ((pitch + 270) mod 180) - 90, rounded to one place, then negated.
double osmoPitch(double pitch);

// Preview point of a picture in degrees (see AppState::pts): x = round(yaw + 180) and
// y = round((-pitch + 90) * 1.5) / 1.5, both rounding ties to even.
QPointF previewPoint(double yaw, double pitch);

// "8.5417° 47.376266666666666° 52.3m": longitude, latitude, altitude.
QString coordinatesText(const ImageValues &values);

// The picture's size in pixels: Exif.Photo.PixelXDimension and PixelYDimension when both are
// whole numbers above 0, else the size exiv2 found in the file; 0 x 0 when neither is known.
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize imagePixelSize(const ImageMetadata &image);

// The 35 mm-equivalent focal length an image was taken at: its Exif.Photo.FocalLengthIn35mmFilm,
// or where that is missing or 0 (EXIF's "unknown") its Exif.Photo.FocalLength ("473/100") times
// the crop factor of `camera`'s sensor as the optics take it (36 mm over its width, rounded to
// three places). Nothing without either (FocalLength needs the camera), or when the value is no
// lens's (isLensFocal): a damaged tag is refused, not believed.
std::optional<double> imageFocal35(const ImageMetadata &image, const CameraRecord *camera = nullptr);

// The angles of view of a catalogue camera's picture of w x h pixels at `focal35`, as the optics
// give them for its zoom at that focal length: their crop factor is 36 mm over the sensor's width,
// so 36 mm lie along the picture's long side (horizontal = 2 * atan(18 / focal35) for a landscape
// picture), and the short side takes the picture's own aspect (a 16:9 picture of a 4:3 sensor is
// cut from its height). Nothing when the focal length or a side is not above 0.
std::optional<AnglesOfView> catalogueLensAngles(double focal35, int width, int height);

// The angles of view of a picture, horizontal across its width as stored. Without a camera (one
// the catalogue has no row for) from its Exif.Photo.FocalLengthIn35mmFilm and pixel size
// (anglesFromEquivalentFocal), nothing when either is missing; for a catalogue camera from
// imageFocal35 with catalogueLensAngles, the camera's pixel size standing in for an unknown one.
// Nothing when the focal length is no lens's.
std::optional<AnglesOfView> anglesOfImage(const ImageMetadata &image, const CameraRecord *camera = nullptr);

// One image as a shot of the imported plan and the coordinates text of where it was taken.
struct ImportedEntry {
    Shot shot;
    QString coordinates;
    // Where the image was taken, when it holds a GPS position; the height is DJI's height above
    // the take-off point (0 where the image has none).
    std::optional<GeoPosition> position;
};

// The mean of the positions (longitudes averaged across the date line the short way round);
// nothing for none.
std::optional<GeoPosition> meanPosition(const QVector<GeoPosition> &positions);

// The shot of one image: picture number `count` (from 1), the time text `date`, the bracketing
// flag `AEB`, the camera code `kamera` the angles are read for. Its preview point takes the raw
// yaw, not the entry's folded one.
ImportedEntry importedEntry(const QString &kamera, const ImageMetadata &image, int count, const QString &date,
                            bool AEB);
