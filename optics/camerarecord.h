#pragma once

#include <QString>

// One camera of the catalogue, fixed at start-up.
struct CameraRecord {
    QString code;        // the value KAMERA takes; how every part finds the camera
    double ccdWidth;     // sensor width in mm (long side in landscape)
    double ccdHeight;    // sensor height in mm
    int pixWidth;        // image width in pixels
    int pixHeight;       // image height in pixels
    double focal35;      // 35 mm-equivalent focal length in mm
    QString ratio;       // aspect ratio text for the XML header
    int maxGimbal;       // highest upward gimbal pitch in degrees
    QString displayText; // the camera selector's text
    QString icon;        // resource path of the selector icon
};
