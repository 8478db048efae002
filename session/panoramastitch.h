#pragma once

#include "model/plan.h"
#include "stitch/hugintools.h"
#include "stitch/steprunner.h"
#include "stitch/stitchpipeline.h"

#include <QString>

#include <atomic>
#include <functional>

// Stitching an imported panorama into a 360 photo, as orbisk-plan and the window start it: the
// plan's pictures found in the folder they were imported from.

// What a stitch is asked for and how its caller follows it.
struct StitchRequest {
    int width = 0;    // the sphere's width in pixels; 0: from the pictures' pixels per degree
    CapFill fill;     // the open caps to fill: the sky unless told otherwise, the nadir when asked
    HuginTools tools; // found once for all panoramas (findHuginTools)
    // Set from another thread to stop; the running tool is killed and nothing is written.
    const std::atomic<bool> *cancel = nullptr;
    // Each step as it starts.
    std::function<void(const StepProgress &)> progress;
};

// The job stitching the imported pictures of `plan`, which lie in `folder`, into `output`.
StitchJob importStitchJob(const Plan &plan, const QString &folder, const QString &output, int width);

// Stitches the imported pictures of `plan` in `folder` into the JPEG `output` (and
// NAME.stitched.pto beside it).
StitchResult stitchImport(const Plan &plan, const QString &folder, const QString &output,
                          const StitchRequest &request);

// What the fill of a written stitch took: "sky filled 4.2 %", "nadir filled 3.1 %", both joined by
// ", ", or empty when no cap was asked to be filled.
QString fillSummary(const StitchResult &result);

// "NAME.jpg 8192x4096 control points" for a written stitch, followed by ", " and the fill's summary
// when a cap was filled; "not stitched: WHY" otherwise.
QString stitchSummary(const StitchResult &result);
