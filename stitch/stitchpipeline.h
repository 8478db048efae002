#pragma once

#include "model/plan.h"
#include "stitch/alignment.h"
#include "stitch/hugintools.h"
#include "stitch/skyfill.h"
#include "stitch/steprunner.h"
#include "stitch/stitchstep.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>

// One panorama from its placed pictures to a finished 360 photo, with Hugin's tools:
//   orbisk's project placing the pictures by their gimbal angles,
//   cpfind --prealigned (points only between pictures whose placed frames overlap),
//   cpclean, then the optimiser on the pictures tied by points (alignment.h) and the levelling,
//   pano_modify to an equirectangular 360 x 180 output, nona, enblend (verdandi without it),
//   the open sky (and, when asked, the nadir) filled from the blend's TIFF into the JPEG,
//   the 360 metadata, and the JPEG and the optimised project moved into place.

struct StitchJob {
    Plan plan;          // an imported plan: its imported shots are the pictures
    QStringList images; // each imported shot's picture (absolute paths), in the plan's order
    QString output;     // the JPEG to write; the optimised project is kept beside it
    int width = 0;      // the sphere's width in pixels; 0: from the pictures' pixels per degree
    // The open caps to fill; none: the blender writes the JPEG and what no picture covers is black.
    CapFill fill;
};

// Where the optimised project is kept beside `jpeg`: NAME.stitched.pto for NAME.jpg.
QString stitchedProjectPath(const QString &jpeg);

// The sphere's size: `width` (made even, at most huginOutputWidthLimit) or, for 0, from the
// pictures' pixels per degree; 2:1. 0 x 0 when the plan makes no project.
struct SphereSize {
    int width = 0, height = 0;
};
SphereSize sphereSize(const Plan &plan, int width);

// A panorama's stitch: its steps in `workFolder`, and what they found once run. The steps refer to
// this object, which therefore stays where it is made.
class PanoramaStitch {
  public:
    // `cancel`, when given, also stops the steps orbisk works through itself (the fill) before their end.
    PanoramaStitch(const StitchJob &job, const HuginTools &tools, const QString &workFolder,
                   const std::atomic<bool> *cancel = nullptr);
    PanoramaStitch(const PanoramaStitch &) = delete;
    PanoramaStitch &operator=(const PanoramaStitch &) = delete;

    const QVector<StitchStep> &steps() const { return m_steps; }
    SphereSize size() const { return m_size; }
    // How the pictures were placed; set once the levelling step ran.
    const AlignmentReport &alignment() const { return m_report; }
    // How much of the sphere the fill covered; set once the fill ran.
    FilledShare filled() const { return m_filled; }

  private:
    bool writePlaced(QString *error);
    bool chooseOptimised(QString *error);
    bool level(QString *error);
    bool fillCaps(QString *error);
    bool writeMetadata(QString *error);
    bool putInPlace(QString *error);

    StitchJob m_job;
    QString m_work;
    SphereSize m_size;
    QVector<StitchStep> m_steps;
    PtoProject m_gimbal;
    AlignmentPlan m_plan;
    AlignmentReport m_report;
    const std::atomic<bool> *m_cancel;
    FilledShare m_filled;
};

struct StitchResult {
    bool written = false;
    bool cancelled = false;
    QString error; // why nothing was written: the failing tool, its last words, its package
    QString jpeg;  // the files written
    QString project;
    SphereSize size;
    AlignmentReport alignment;
    CapFill fill;       // the caps asked to be filled
    FilledShare filled; // how much of the sphere they took
};

// Stitches `job` in a temporary folder that is removed afterwards. Nothing is written unless the
// whole stitch succeeds: the JPEG and its project replace their targets only then.
StitchResult stitchPanorama(const StitchJob &job, const HuginTools &tools,
                            const StepRunOptions &options = {});
