#pragma once

#include "mission/djiwaypointmission.h"
#include "mission/missionplace.h"
#include "plans/controls.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, checked: every value is in range and names something that exists.
struct PlanOptions {
    Controls controls; // the controls as the user sets them (start values elsewhere)
    int columns = -1;  // -1: leave Optimize's suggestion
    int rows = -1;
    int maxGimbal = -1;                        // -1: the camera's value
    QString preset;                            // camera code of a DJI GO4 preset, or empty
    QString xmlPath, csvPath, jsPath, svgPath; // '-' for standard output, empty when not asked for
    QString outDir;
    QString importDir;     // a folder of images to rebuild the XML from, or empty
    QString huginPath;     // with an import: its Hugin project ('-' standard output)
    QString importCardDir; // a memory card (folder tree) whose panoramas to write, or empty
    int gapSeconds = 30;   // --gap: the pause that starts a new panorama on a card
    // --stitch: with --import the 360 photo to write; with --import-card every panorama's NAME.jpg
    bool stitch = false;
    QString stitchPath;          // with --import: the JPEG
    int stitchWidth = 0;         // --stitch-width: the sphere's width; 0 from the pictures
    bool fillSky = true;         // a stitch's open sky filled (--no-sky-fill leaves it black)
    bool fillNadir = false;      // --fill-nadir: its open nadir filled too
    QString coveragePath;        // the coverage check as JSON ('-' standard output), empty when not asked for
    bool closeGaps = false;      // append the pictures that close the coverage gaps before any output
    QString litchiPath, kmzPath; // the missions ('-' standard output), empty when not asked for
    MissionPlace place;          // where the missions fly (given with them: --at and --height)
    bool placeGiven = false;     // --at and --height given; an import may take its images' place instead
    bool gapsOnly = false;       // --gaps-only: the missions hold only the pictures that close the gaps
    std::optional<mission::DroneEnum> droneEnum; // --drone-enum: the aircraft's values for the KMZ
    std::optional<mission::DjiApp> kmzApp;       // --kmz-app: the app whose dialect the KMZ is in
    QString checkMissionPath; // --check-mission: a mission to read back and check, or empty
    QString aircraftHint;     // with it, the catalogue camera code --camera names, or empty
    bool help = false;
    bool version = false;
};

// Parses `arguments` (program name first). On a usage error returns false with a one-line
// `error` that names the problem.
bool parsePlanOptions(const QStringList &arguments, PlanOptions *options, QString *error);

// The first path option (--xml, --csv, --js, --svg, --coverage, --litchi, --kmz, --hugin, --out-dir,
// --import, --import-card, --check-mission) among the program's `arguments`, as the system handed them over
// (program name first), whose bytes do not survive the file-name encoding: QString arguments have already
// lost them, and the file would be written under another name. Returns a one-line message that shows the path
// as given, or nothing when all paths are sound.
QByteArray unrepresentablePath(const QList<QByteArray> &arguments);

// The --help text.
QString planUsage();

// App selector items as the command names them: index i is item i.
const QStringList &appNames();
