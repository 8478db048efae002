#pragma once

#include "app/clock.h"
#include "app/numbertext.h"

#include <QPointF>
#include <QString>
#include <QVector>

// What the parts of the program share: the user's options, the optics derived from them and the
// last plan, plus where files go and what the platform is called. Each field's comment gives the
// short upper-case name (KAMERA, ZENITH, ...) the plan rules know it by. The program has one
// instance (appState()); tests and orbisk-plan make their own.
struct AppState {
    // The user's choices as the controls set them.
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

    // The last plan: its texts, default file paths, pictures and the import's dates.
    struct LastPlan {
        QString xml;        // XMLTEXT: also the help text the window shows
        QString xmlFile;    // XMLFILE
        QString csv;        // CSVTEXT
        QString csvFile;    // CSVFILE
        QString script;     // JAVTEXT
        QString scriptFile; // JAVFILE
        QString svgFile;    // SVGFILE
        // pts: the pictures as the preview places them, in degrees: x the yaw (0 to 360, the
        // preview turns it by half a turn), y the angle below the zenith (0 at the top edge, 180
        // at the bottom). The preview maps them to its own pixels.
        QVector<QPointF> points{QPointF(0, 0)}; // one point: no plan
        QVector<QPointF> importPoints;          // pts2: an import's points while its images are read
        QString firstDate;                      // FD
        QString lastDate;                       // LD
        QString coordinates;                    // COOR
    };

    Options options;
    Optics optics;
    LastPlan plan;

    // Paths, time and platform.
    QString LASTFILE; // the folder the XML save dialog last started in
    QString mydocs;   // the documents folder default file names go to
    static constexpr const char VERSION[] = "2.5.4";

    // Where time texts and the platform name come from; fixed by tests and orbisk-plan.
    Clock clock = systemClock();
    QString SYSTEM; // operating system's name as the XML comment and titles show it

    // A state with every start value; the first and last dates read the clock separately.
    static AppState startValues(const Clock &clock = systemClock());
};

// Windows file-attribute bits used by the cloud-file test of the folder import.
constexpr unsigned FILE_ATTRIBUTE_OFFLINE = 4096;
constexpr unsigned FILE_ATTRIBUTE_PINNED = 524288;
constexpr unsigned FILE_ATTRIBUTE_UNPINNED = 1048576;

// The program's instance.
AppState &appState();
