#pragma once

#include <QtGlobal>

#include <vector>

// The caps round the poles that no picture covers, filled with a smooth continuation of the
// pictures round them. A drone's gimbal never reaches the zenith, so a stitched sphere has an open
// sky; it is filled from the colour just below its edge, smoothed along the yaw, growing into one
// zenith colour (the mean of that ring) toward the pole, and feathered a few rows into the
// pictures. The nadir is filled the same way mirrored, when asked: it usually holds the ground the
// user wants to see, and a smooth patch there hides nothing only when the user says so.
//
// Only a cap that reaches its pole is filled: per column the rows above the topmost covered pixel
// (below the bottom-most for the nadir). Holes between pictures stay as they are, and so do
// columns no picture covers at all.
//
// The sphere is seen one row at a time, twice, from the top: gather() learns each column's edge
// and ring colour, fill() then writes each row filled. Only a few rows' worth of numbers per column
// are kept, so a 16384 x 8192 sphere is filled without ever being held whole.

// Which caps to fill.
struct CapFill {
    bool sky = true;
    bool nadir = false;
    bool any() const { return sky || nadir; }
};

// How much of the sphere each fill covered, in percent of the sphere's surface.
struct FilledShare {
    double skyPercent = 0;
    double nadirPercent = 0;
};

class SkyFill {
  public:
    // A pixel as the fill reads it: colour in 8-bit levels (0..255, fractions allowed) and how
    // much the blend covers it (0..1). Half covered or more counts as covered.
    struct Pixel {
        float r = 0, g = 0, b = 0, alpha = 0;
    };

    SkyFill(int width, int height, CapFill what);

    // The first pass: every row once, from the top (row 0, the zenith) down.
    void gather(const Pixel *row);
    // Between the passes: the ring colours smoothed along the yaw, the pole colours, the shares.
    void finish();
    // The second pass: row `row` filled into `rgb` (3 bytes per pixel). Uncovered pixels that no
    // fill reaches are black, as a blender leaves them.
    void fill(int row, const Pixel *pixels, quint8 *rgb) const;

    FilledShare share() const { return m_share; }

    // The figures the fill chooses from the sphere's height and width, in rows and columns.
    int ringRows() const { return m_ringRows; }
    int featherRows() const { return m_featherRows; }

  private:
    struct Colour {
        float r = 0, g = 0, b = 0;
    };
    // One cap, counted from its pole: row 0 is the zenith for the sky and the bottom row for
    // the nadir.
    struct Cap {
        bool wanted = false;
        std::vector<int> edge;       // per column the first covered row from the pole; -1: none
        std::vector<Colour> ringSum; // the sum of the ring rows' colours below the edge
        std::vector<int> ringRowSum; // and of their rows from the pole
        std::vector<int> ringCount;  // how many
        // What the edge meets, per column: the ring's colour lightly smoothed along the yaw at its
        // mean row, and how the colour changes per row from the pole there (from the rings of the
        // columns round it, whose edges lie higher or lower), used no nearer the pole than the
        // nearest ring round it.
        std::vector<Colour> nearRing;
        std::vector<float> nearRow;
        std::vector<Colour> perRow;
        std::vector<float> nearestRow;
        std::vector<Colour> farRing;   // widely smoothed: what the fill turns into toward the pole
        std::vector<float> smoothEdge; // the edge smoothed along the yaw, never below the edge
        Colour pole;                   // the mean of the ring
        double percent = 0;
    };

    void finishCap(Cap *cap) const;
    // The ring's colour continued to `fromPole` rows from the pole in column `col`.
    Colour ringColour(const Cap &cap, int col, int fromPole) const;
    // The colour of the cap `cap` at `fromPole` rows from its pole in column `col`, inside it.
    Colour capColour(const Cap &cap, int col, int fromPole) const;
    // `pixel` as the cap's feather leaves it, `fromEdge` rows inside the pictures.
    Colour feathered(const Cap &cap, int col, int fromPole, int fromEdge, Colour pixel) const;

    int m_width, m_height;
    int m_ringRows, m_featherRows, m_nearRadius, m_farRadius;
    int m_gathered = 0;
    Cap m_sky, m_nadir;
    // The nadir is found from the top: the last ring rows covered in each column, in a ring buffer.
    std::vector<int> m_lastCovered; // per column its bottom-most covered row so far; -1: none
    std::vector<Colour> m_recent;   // m_ringRows per column, the colours of its last covered rows
    std::vector<int> m_recentRow;   // and their rows
    std::vector<int> m_recentCount; // how many covered rows the column has had
    FilledShare m_share;
};
