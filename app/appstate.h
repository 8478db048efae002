#pragma once

#include "app/clock.h"
#include "app/numbertext.h"

#include <QPointF>
#include <QString>
#include <QVector>

// The one record through which the parts of the program share the chosen camera and options,
// the computed optics, the texts and default paths of the last plan and the preview's points.
// Fields keep the names the whole program uses; the program has one instance (appState()),
// tests make their own.
struct AppState {
    // Plan texts and default file paths
    QString XMLTEXT;
    QString XMLFILE;
    QString CSVTEXT;
    QString CSVFILE;
    QString JAVTEXT;
    QString JAVFILE;
    QString SVGFILE;
    QString LASTFILE;

    // Choices taken from the controls
    QString KAMERA;
    QString GRID_DIRECTION;
    QString RASTER = QStringLiteral("linear");
    bool SPLIT = false;
    QString GIMBAL = QStringLiteral("drone");
    int AHO = 3;
    int AVE = 6;
    int ZENITH = 0;
    int ZENIT = 0;
    bool NADIR = true;
    bool MAVP = false;
    int ROLL = 0;
    bool DISTORTION = false;
    bool AEB = false;
    int MAXGIMBOVER = 30;

    // Optics
    double CROP = 0.0;
    Number FOCAL = Number::real(20.0); // an integer when taken from the focal list
    double CCDB = 0.0;
    double CCDH = 0.0;
    int PIXH = 0;
    int PIXV = 0;
    QString RATIO = QStringLiteral("4:3");
    double FOH = 0.0;
    double FOV = 0.0;
    double CUT = 25.0;
    int MAXGIMB = 30;

    // The plan's pictures as the preview places them, in degrees: x the yaw (0 to 360, the preview
    // turns it by half a turn), y the angle below the zenith (0 at the top edge, 180 at the bottom).
    // The preview maps them to its own pixels.
    QVector<QPointF> pts{QPointF(0, 0)}; // one point: no plan
    QVector<QPointF> pts2;               // an import's points while its images are read

    // Time stamps, paths and constants
    QString FD;
    QString LD;
    QString COOR;
    QString mydocs;
    static constexpr const char VERSION[] = "2.5.4";

    // Where time texts and the platform name come from; fixed by tests and orbisk-plan.
    Clock clock = systemClock();
    QString SYSTEM; // operating system's name as the XML comment and titles show it

    // A state with every start value; FD and LD read the clock separately.
    static AppState startValues(const Clock &clock = systemClock());
};

// Windows file-attribute bits used by the cloud-file test of the folder import.
constexpr unsigned FILE_ATTRIBUTE_OFFLINE = 4096;
constexpr unsigned FILE_ATTRIBUTE_PINNED = 524288;
constexpr unsigned FILE_ATTRIBUTE_UNPINNED = 1048576;

// The program's instance.
AppState &appState();
