#pragma once

#include "app/appstate.h"

#include <QString>

// The Papywizard XML and CSV texts. Every writer takes the text built so far and returns it
// extended; each line it adds ends with a single "\n".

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
} // namespace xmlcomment

// Appends `line` and a line feed.
QString appendLine(QString text, const QString &line);

// The two closing lines every plan ends with.
QString xmlfooter(QString xml);

// Header of a computed plan (25 lines). aho, ave, cut_h_real and cut_v_real only reach the long
// title; the short "DJI GO4"/"GENERIC" title leaves them out.
QString xmlheader(const AppState &s, QString xml, int aho, int ave, int cut_h_real, int cut_v_real);

// Header of an imported plan. model, lens and coor come from the images and are escaped here.
QString xmlheaderG(const AppState &s, QString xml, const QString &model, const QString &lens, int count,
                   const QString &coor);

// Entry (three with bracketing) of one picture of a computed plan: yaw x, pitch y in degrees.
// Every entry reads the state's clock.
QString xml_line(const AppState &s, QString xml, double x, double y, double counter);

// One entry of an imported picture; aeb is the import's own flag, date (from the image) is escaped.
QString xml_lineR(QString xml, double x, double y, int counter, bool aeb, const QString &date);

// CSV heading and column line: label aho x (ave - 1) overlap% mm;;;FOH;wb;FOV;wh;PIXH;..;PIXV;..
QString csvheader(const AppState &s, QString csv, const QString &label, int aho, int ave, double wb,
                  double wh);

// One CSV line "yaw;pitch", both cut to integers, the yaw as computed (not normalised).
QString csv_line(QString csv, double x, double y);

// Text from outside made safe for XML element content: markup characters become entities,
// line breaks and tabs character references, other control characters are dropped.
QString xmlEscaped(const QString &text);

// The 35 mm-equivalent focal length rounded half up, as the header's title and preset line show it.
long long equivalentFocalRounded(const AppState &s);
