#pragma once

#include "stitch/skyfill.h"

#include <QString>

#include <atomic>

// The blender's sphere (a TIFF with its coverage as alpha) written as the finished JPEG with its
// open caps filled (skyfill.h). Both files are streamed a row at a time: libtiff reads the TIFF
// twice from the top, libjpeg writes the JPEG as the rows come, so that a 16384 x 8192 sphere
// needs a few rows of memory and never a picture of it.

struct SphereFillRequest {
    CapFill what;
    int width = 0, height = 0; // the sphere's size, which the TIFF must have
    int quality = 92;          // the JPEG's
    // Set from another thread to stop; checked every few rows.
    const std::atomic<bool> *cancel = nullptr;
};

// Reads `tiff`, fills its caps as `request` asks and writes `jpeg`. False with `error` set when
// the TIFF cannot be read (or is not the sphere asked for), the JPEG cannot be written or the work
// was cancelled; `share` gets how much was filled.
bool fillSphere(const QString &tiff, const QString &jpeg, const SphereFillRequest &request,
                FilledShare *share, QString *error);
