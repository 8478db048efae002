#pragma once

#include <QImage>
#include <QString>

// The check of a picture chosen with "Load Pano image ...". Only a regular file (after following
// links) in a raster format told by its content (JPEG, PNG, TIFF, BMP, WebP, as far as Qt has
// their decoders) is read; its size is read from the file's header before anything is decoded,
// so an oversized picture is refused without allocating its pixels, and a picture that does not
// decode completely is refused as unreadable. The window shows the warning in a message box and
// keeps its background unless the picture is accepted.
struct PanoLoadResult {
    enum class Status { Accepted, TooBig, NotTwoToOne, Unreadable };
    Status status = Status::Unreadable;
    QImage image;  // the decoded picture when accepted, null otherwise
    QString title; // message box title, empty when accepted
    QString text;  // message box text, empty when accepted

    bool accepted() const { return status == Status::Accepted; }
};

constexpr int kMaxPanoWidth = 7500;

PanoLoadResult loadPano(const QString &path);
// The same, but a picture wider than `fitWidth` is decoded at that width (its decoder scaling it
// down, JPEG's while it decodes) instead of being refused: a stitched sphere is often wider.
PanoLoadResult loadPano(const QString &path, int fitWidth);
