#pragma once

#include "base/numbertext.h"

#include <QString>

// The user's choices as the controls set them. Each field's comment gives the short upper-case
// name (KAMERA, ZENITH, ...) the plan rules know it by.
struct Options {
    QString camera;                            // KAMERA: catalogue code
    QString gridDirection;                     // GRID_DIRECTION: the app's plan style
    QString raster = QStringLiteral("linear"); // RASTER
    bool split = false;                        // SPLIT
    QString gimbal = QStringLiteral("drone");  // GIMBAL: "drone" or "osmo"
    int picturesPerRow = 3;                    // AHO: a count
    int rows = 6;                              // AVE: a count
    int zenithIndex = 0;                       // ZENITH: zenith selector index 0..3
    int zenithPictures = 0;                    // ZENIT: 0, 2, 5 or 9 pictures
    bool nadir = true;                         // NADIR
    bool portrait = false;                     // MAVP
    int roll = 0;                              // ROLL: 90 in portrait
    bool distortion = false;                   // DISTORTION: square pictures
    bool aeb = false;                          // AEB: three exposures per picture
    int maxGimbalOverride = 30;                // MAXGIMBOVER: the slider's value
};

// The lens and sensor values computed from the options.
struct Optics {
    double crop = 0.0;                     // CROP
    Number focal = Number::real(20.0);     // FOCAL: an integer when from the focal list
    double sensorWidth = 0.0;              // CCDB, mm
    double sensorHeight = 0.0;             // CCDH, mm
    int pixelWidth = 0;                    // PIXH
    int pixelHeight = 0;                   // PIXV
    QString ratio = QStringLiteral("4:3"); // RATIO
    double horizontalField = 0.0;          // FOH, degrees
    double verticalField = 0.0;            // FOV, degrees
    double overlap = 25.0;                 // CUT, percent
    int maxGimbal = 30;                    // MAXGIMB: highest pitch up, degrees
};
