#pragma once

#include "model/options.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A picture's angles of view in degrees, and the 35 mm-equivalent focal length they come from.
struct AnglesOfView {
    double horizontal = 0;
    double vertical = 0;
    double focal35 = 0; // mm
};

// One picture of a plan, in shooting order.
struct Shot {
    enum class Role {
        RowPicture,  // a picture of a row (row plans) or a column (column plans)
        Nadir,       // straight down (or as far as the gimbal goes)
        Zenith,      // the pictures of the zenith choice, rings included
        CoverageFix, // added to close a gap the plan left in its coverage
        Imported,    // an image of a folder already shot
    };

    Role role = Role::RowPicture;
    int row = -1;          // RowPicture: the row (row plans) or column (column plans) it belongs to
    double yaw = 0;        // degrees, clockwise from the start; the XML folds it into [-180, 180)
    double pitch = 0;      // degrees, +90 the zenith
    int roll = 0;          // degrees about the view axis: 90 in portrait
    double gimbalRoll = 0; // an imported picture's roll as its gimbal recorded it: added to roll in its Hugin
                           // r, not in the XML
    double listYaw = 0;    // the yaw the CSV lists: the row's own one, where split plans turn yaw
    int number = 0; // the picture's number in the XML ("id"); plans skip the nadir's when there is none
    // One time text per exposure: a computed picture reads the clock once for each, an imported
    // image has its capture date (its text as the image holds it).
    QStringList times;
    int bracket = 0;  // an imported image's place in a bracket sequence (1..3); 0 for computed ones
    double zoom = 0;  // 35 mm-equivalent focal length the picture is taken at; 0 where the plan has none
    QString fileName; // Imported: the image's file name
    // Imported: the picture's size in pixels as its metadata gives it; 0 where unknown (computed
    // pictures take the optics' pixel size).
    int pixelWidth = 0, pixelHeight = 0;
    // Imported, where the plan takes its images' own angles (Plan::imageAngles): this picture's,
    // from its own focal length, so that a zoom changed within the panorama is drawn, checked and
    // stitched as taken. None where the image gives no focal length: it takes the plan's.
    std::optional<AnglesOfView> angles;
    // Where the preview marks the picture, in degrees: x the yaw (0 to 360, yaw 0 at the left
    // edge before the preview turns it by half a turn), y the angle below the zenith. The plans
    // place it on grids of their own, which is why it is kept rather than derived.
    QPointF mapPoint;

    int exposures() const { return times.size(); }
};

// Where pictures were taken: decimal degrees and the aircraft's height above its take-off point.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    double height = 0; // metres
};

// A comment line the XML carries between the pictures, before shot `beforeShot` (shots.size():
// after the last).
struct PlanMark {
    enum class Kind {
        NewColumn,   // a column plan's next column
        LeftToRight, // a row plan's row, flown left to right
        RightToLeft, //   ... and right to left
        Nadir,
        Zenith2,        // the two-picture zenith
        Zenith5,        // a ring of four and the top
        Zenith9,        // a ring of eight and the top
        ZenithHandHeld, // the hand-held gimbal's two zenith pictures
        CoverageFixes,  // the pictures that close the coverage gaps
    };
    int beforeShot = 0;
    Kind kind = Kind::NewColumn;
};

// One row of a row plan as the flight script flies it: the gimbal's pitch, the pictures of the
// turn and its direction. Rows beyond the pictures' band still get their lines.
struct ScriptRow {
    long long pitch = 0;
    int pictures = 0;
    bool leftToRight = true;
};

// A plan: what made it, what it was computed with, and its ordered shots. The writers render it
// as XML, CSV and flight script; the preview draws its shots; the coverage check reads them.
struct Plan {
    enum class Kind {
        None,   // no plan
        Column, // "up down" plans
        Row,    // "left right" and split plans
        Preset, // the DJI GO4 menu
        Import, // a folder of images already shot
    };

    Kind kind = Kind::None;
    // The choices and the lens values as they stood when the plan was made.
    Options options;
    Optics optics;
    QString platform;  // the operating system's name the XML comment gives
    QString firstDate; // start and end of the shoot (FD, LD): the clock's or the images'
    QString lastDate;
    QString coordinates; // where an imported shoot was taken; empty for computed plans
    // Imported plans: the images' mean position and height, when any image holds a position.
    std::optional<GeoPosition> position;

    // Computed plans: the grid values the XML title and the CSV heading print.
    int columns = 0;  // aho: pictures per row (column plans: columns)
    int rowSteps = 0; // ave: rows including the nadir position
    int realOverlapH = 0;
    int realOverlapV = 0;
    double angleH = 0; // wb, wh: the angles of view rounded to two places
    double angleV = 0;
    QString listLabel; // the CSV heading's label ("skarvelSpherical X3", ...)

    // Imported plans: the first image's model text and 35 mm focal length text.
    QString model;
    QString lens;
    // Imported plans whose images' angles of view stand for the optics' (the first image's that
    // gives a focal length): a camera without a catalogue row (its optics are still the camera's
    // chosen before), a camera that zooms or changes lenses, or a fixed lens the images say is
    // another than the catalogue's. The coverage check and the Hugin project take them, and each
    // picture's own (Shot::angles), in place of the optics'; the stitch lets its optimiser move
    // them, as a focal length in whole millimetres is only near.
    std::optional<AnglesOfView> imageAngles;

    QVector<Shot> shots;
    QVector<PlanMark> marks;
    QVector<ScriptRow> scriptRows; // row plans only
    int nadirPitch = -90;          // the nadir's pitch in the flight script

    bool isEmpty() const { return kind == Kind::None || shots.isEmpty(); }
    // The preview's points in shooting order.
    QVector<QPointF> mapPoints() const;
    // The highest picture number so far (0 for none).
    int lastNumber() const;
};
