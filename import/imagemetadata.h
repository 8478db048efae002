#pragma once

#include <QHash>
#include <QString>

// One image's EXIF or XMP values under their exiv2 key texts ("Exif.Image.Model",
// "Xmp.drone-dji.GimbalYawDegree"), each in exiv2's text form. The reader keeps only the keys
// the import uses.
using MetadataMap = QHash<QString, QString>;

// What the folder import knows of one image after its one parse.
struct ImageMetadata {
    bool readable = false; // false: the file could not be opened or exiv2 could not read it
    QString problem;       // why not, for the list of skipped files
    MetadataMap exif;
    MetadataMap xmp;
    // The picture's own size as exiv2 finds it in the file (a JPEG's frame, a raw file's main
    // image); 0 where it finds none.
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// The text the map holds under `key`, or "" when the key is absent.
QString checkKey(const MetadataMap &map, const QString &key);

// The keys the import reads.
namespace metakey {
inline constexpr char dateTime[] = "Exif.Image.DateTime";
inline constexpr char model[] = "Exif.Image.Model";
inline constexpr char focal35[] = "Exif.Photo.FocalLengthIn35mmFilm";
inline constexpr char focalLength[] = "Exif.Photo.FocalLength"; // the lens's own, mm (a rational)
inline constexpr char pixelX[] = "Exif.Photo.PixelXDimension";
inline constexpr char pixelY[] = "Exif.Photo.PixelYDimension";
inline constexpr char latitude[] = "Exif.GPSInfo.GPSLatitude";
inline constexpr char latitudeRef[] = "Exif.GPSInfo.GPSLatitudeRef";
inline constexpr char longitude[] = "Exif.GPSInfo.GPSLongitude";
inline constexpr char longitudeRef[] = "Exif.GPSInfo.GPSLongitudeRef";

// The DJI property sets: "Xmp." + set + "." + property.
inline constexpr char djiSet[] = "drone-dji";
inline constexpr char djiSecondSet[] = "drone-dji_1_";
inline constexpr char gimbalYaw[] = "GimbalYawDegree";
inline constexpr char gimbalPitch[] = "GimbalPitchDegree";
inline constexpr char flightYaw[] = "FlightYawDegree";
inline constexpr char flightPitch[] = "FlightPitchDegree";
inline constexpr char relativeAltitude[] = "RelativeAltitude";
inline constexpr char gimbalRoll[] = "GimbalRollDegree";
inline constexpr const char *djiProperties[] = {gimbalYaw,   gimbalPitch,      flightYaw,
                                                flightPitch, relativeAltitude, gimbalRoll};

// "Xmp.drone-dji.GimbalYawDegree" from its set and property.
QString djiKey(const char *set, const char *property);
} // namespace metakey

// The three texts of `getExifDNG`: model, 35 mm focal length and date, "" when absent.
struct ExifTexts {
    QString model;
    QString focal35;
    QString date;
};
ExifTexts getExifDNG(const ImageMetadata &image);
// "Exif.Image.DateTime" as the image has it ("" when absent): sort key and picture time.
QString getImageDate(const ImageMetadata &image);
