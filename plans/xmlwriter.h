#pragma once

#include "model/plan.h"

#include <QString>

// The Papywizard XML and CSV texts of a plan. Each line ends with a single "\n"; the save
// commands write the platform's line ends.

// Comment lines between the picture entries (the two blanks before the second arrow run are
// part of the format that the stitchers' users know).
namespace xmlcomment {
inline constexpr char newRow[] = "<!-- >>>>>>>> new row >>>>>>>> -->";
inline constexpr char leftToRight[] = "<!-- >>>>>>>> left to right  >>>>>>>> -->";
inline constexpr char rightToLeft[] = "<!-- <<<<<<<< right to left  <<<<<<<< -->";
inline constexpr char nadir[] = "<!-- <<<<<<<< NADIR  <<<<<<<< -->";
inline constexpr char zenith2[] = "<!-- <<<<<<<< 2 ZENITH  <<<<<<<< -->";
inline constexpr char zenith5[] = "<!-- <<<<<<<< 5 ZENITH  <<<<<<<< -->";
inline constexpr char zenith9[] = "<!-- <<<<<<<< 9 ZENITH  <<<<<<<< -->";
inline constexpr char zenithHandHeld[] = "<!-- <<<<<<<< ZENITH  <<<<<<<< -->";
inline constexpr char coverageFixes[] = "<!-- >>>>>>>> coverage gap pictures >>>>>>>> -->";
} // namespace xmlcomment

// Appends `line` and a line feed.
QString appendLine(QString text, const QString &line);

// The whole XML of a plan: the header (a computed plan's, whose title holds the grid unless the
// plan is a preset, or an imported plan's with the images' model, lens and place), the entries
// with their comment lines, the two closing lines. Empty for no plan.
QString planXml(const Plan &plan);

// The header alone, up to and including "<shoot>" (25 lines).
QString planXmlHeader(const Plan &plan);

// The entries of one shot: one per exposure for a computed picture (numbered 1..3 in its bracket
// attribute), one for an imported image (its place in the bracket sequence).
QString shotXml(const Shot &shot);

// The CSV list: heading, column line, then "yaw;pitch" per shot (both cut to integers, the yaw
// as computed, not folded). Empty for a plan that is no column or row plan.
QString planCsv(const Plan &plan);

// Text from outside made safe for XML element content: markup characters become entities,
// line breaks and tabs character references, other control characters are dropped.
QString xmlEscaped(const QString &text);

// The 35 mm-equivalent focal length rounded half up, as the header's title and preset line show it.
long long equivalentFocalRounded(const Optics &optics);
