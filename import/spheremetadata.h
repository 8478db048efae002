#pragma once

#include <QString>

#include <optional>

// The metadata that makes a stitched JPEG a 360 photo for viewers and sharing sites: Google's
// GPano XMP of a full sphere, and the shoot's camera, time and place in EXIF. exiv2 stays inside.

struct SphereMetadata {
    int width = 0, height = 0; // the picture's size; a full sphere is 2:1
    QString model;             // the camera, as its pictures name it; empty: none written
    QString dateTime;          // capture time as EXIF writes it ("2026:03:01 10:00:00"); else none
    std::optional<double> latitude, longitude; // decimal degrees, north and east positive
    // The compass heading the picture's centre faces; orbisk's stitches put yaw 0 (north for
    // DJI's gimbal) there.
    double headingDeg = 0;
};

// Adds `metadata` to the JPEG at `path` in place. False with `error` set when exiv2 cannot read
// or write it.
bool writeSphereMetadata(const QString &path, const SphereMetadata &metadata, QString *error);
