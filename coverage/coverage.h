#pragma once

#include <QVector>

#include <memory>
#include <optional>

// How much of the sphere a plan's pictures cover, where the rest lies, how well neighbouring
// pictures overlap, and which extra pictures would close the gaps. Every picture counts as a
// rectilinear frame of the plan's angles of view at its yaw, pitch and roll.
namespace coverage {

class SphereGrid;

struct Picture {
    double yaw = 0;   // degrees
    double pitch = 0; // degrees, +90 the zenith
    double roll = 0;  // a turn about the view axis beyond what the angles of view already describe
    // The picture's own angles of view, where a zoom changed within the shoot; 0: the check's lens.
    double foh = 0;
    double fov = 0;
};

// A position the plan can write: whole degrees, yaw in [-180, 180).
struct Position {
    int yaw = 0;
    int pitch = 0;
    friend bool operator==(const Position &a, const Position &b) {
        return a.yaw == b.yaw && a.pitch == b.pitch;
    }
};

struct Lens {
    double foh = 0; // full horizontal angle of view, degrees
    double fov = 0; // full vertical angle of view, degrees
};

enum class Pole { None, Zenith, Nadir };

// One connected part of the sky that no picture sees.
struct Region {
    double yaw = 0, pitch = 0; // the point farthest from covered sky
    double radiusDeg = 0;      // its distance to covered sky
    double areaPercent = 0;    // share of the sphere
    Pole pole = Pole::None;    // the pole it holds, if any
    bool chosen = false;       // an open cap the user chose by planning no picture there
    QVector<Position> fix;     // extra pictures that close it (gaps only, when asked for)
};

// One row: the pictures whose pitches lie together.
struct RowOverlap {
    double pitch = 0;
    int pictures = 0;
    // Smallest overlap between neighbours along the row's parallel, in percent of the picture's
    // width there; none for a row at a pole.
    std::optional<double> alongPercent;
    // Smallest overlap with the row above / below over all meridians, in percent of the picture's
    // height; none where there is no such row, or where the rows never meet one meridian.
    std::optional<double> abovePercent;
    std::optional<double> belowPercent;
    // The smallest of the three: what the row achieves against its neighbours.
    std::optional<double> overlapPercent() const;
};

// Where a check took its angles of view from: the plan's optics (the catalogue's camera) or an
// imported shoot's own images.
enum class AnglesFrom { Optics, Images };

struct Report {
    double coveredPercent = 0;
    QVector<Region> gaps;       // largest first
    QVector<Region> chosenCaps; // zenith first
    QVector<RowOverlap> rows;   // from the top
    double askedOverlapPercent = 0;
    Lens lens;                                  // the angles of view checked with
    AnglesFrom anglesFrom = AnglesFrom::Optics; // set by checkPlan
    double focal35 = 0;                         // AnglesFrom::Images: the images' 35 mm focal length

    // Per cell of the grid: the index into gaps of the gap it lies in, or -1.
    std::shared_ptr<const QVector<int>> gapOfCell;
    const SphereGrid *grid = nullptr;

    bool complete() const { return gaps.isEmpty(); }
    double chosenPercent() const;
    const Region *largestGap() const; // by radius
    int fixPictureCount() const;
    QVector<Position> allFixes() const; // in gap order
    // The gap at a direction, or -1.
    int gapAt(double yawDeg, double pitchDeg) const;
};

struct Options {
    bool withFixes = false; // the fixes take longer; the window asks for them only when it needs them
    // The highest pitch the gimbal reaches: a fix picture sits no higher when it closes its gaps
    // as well from there.
    double reachPitch = 90;
};

// Checks the pictures; an empty list covers nothing.
Report check(const QVector<Picture> &pictures, const Lens &lens, double askedOverlapPercent,
             const Options &options = {});

} // namespace coverage
