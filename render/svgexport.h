#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct AppState;

// The preview as an SVG canvas of the area's size, origin at the area's top-left corner: the
// window's drawing with Arial 8 for every text, circles at their exact positions, no stand-in
// footprint for a missing plan, and the lens's own focal length in the first text line.
// The plan's points are mapped from degrees as the window's preview maps them.
// Needs a QGuiApplication (fonts); on a machine without a display, the offscreen platform does.
// withGaps: the plan's coverage gaps as the window shows them.
QByteArray previewSvg(const AppState &s, const QImage &background, const QSize &area = QSize(540, 270),
                      bool withGaps = false);

// Writes previewSvg to path as a whole: on failure nothing is left at path (an existing file
// stays as it was), false is returned and error, when given, says why.
bool writePreviewSvg(const QString &path, const AppState &s, const QImage &background,
                     QString *error = nullptr, const QSize &area = QSize(540, 270), bool withGaps = false);
