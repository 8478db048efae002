/*
 * Connects the window's controls with the planning code. readControls copies the controls into the
 * state and ends in calc; createPlan later works mostly from that state, picks a generator through
 * dispatchFor and stores the file names and the plan. So a reading has to come before a creation,
 * or the plan uses the counts, camera and pattern of an earlier one. Widget changes are not made
 * here but returned in the outcome structs, apart from the Linear box, which is set through a
 * callback.
 */
#include "plans/controls.h"

#include "optics/catalogue.h"
#include "plans/columnplan.h"
#include "plans/rowplan.h"

#include <QCoreApplication>

LensControls lensControls(const Controls &c) {
    LensControls lens;
    lens.focalIndex = c.focal;
    lens.zoom = c.zoom;
    lens.overlap = c.overlap;
    return lens;
}

int zenithCount(int zenithIndex) {
    static const int counts[] = {0, 2, 5, 9};
    // An index outside the selector, such as -1 for no selection, counts as no zenith.
    return zenithIndex >= 0 && zenithIndex < 4 ? counts[zenithIndex] : 0;
}

GetOutcome readControls(AppState &s, const Controls &c, const std::function<void(bool)> &setLinearBox) {
    GetOutcome out;
    s.options.picturesPerRow = c.h;
    s.options.rows = c.v;
    // With no valid selection the camera in the state stays, which keeps an imported code that has
    // no catalogue entry.
    if (const CameraRecord *cam = cameraAt(c.camera))
        s.options.camera = cam->code;

    out.focalEnabled = usesFocalList(s.options.camera);
    // Provisional: value() gives 0 for an index outside the list, and the calc at the end sets the
    // focal length again from the clamped index.
    if (out.focalEnabled)
        s.optics.focal = Number::integer(I_F().value(c.focal));

    out.portraitEnabled = s.options.camera == QLatin1String("MAV");

    out.zoomEnabled = usesZoomSlider(s.options.camera);
    if (out.zoomEnabled)
        out.zoomLabel = zoomLabel(c.zoom);

    // The Portrait box counts when checked, also while disabled for another camera.
    s.options.portrait = c.portrait;
    s.options.roll = c.portrait ? 90 : 0;
    s.options.nadir = c.nadir;
    s.options.zenithIndex = c.zenith;
    s.options.zenithPictures = zenithCount(c.zenith);
    s.options.gimbal = c.osmo ? QStringLiteral("osmo") : QStringLiteral("drone");
    s.options.distortion = c.distortion;
    s.options.aeb = c.aeb;
    out.labelH = numtext::integer(c.h);
    out.labelV = numtext::integer(c.v);
    // Cleared on each reading, because only app 4 sets it again.
    s.options.split = false;

    const QString linear = QStringLiteral("linear");
    const QString spherical = QStringLiteral("spherical");
    switch (c.app) {
    case 0:
        s.options.gridDirection = QStringLiteral("Litchi");
        s.options.raster = linear;
        // In the window this call can run a whole nested reading, so pattern and raster are set
        // before it.
        setLinearBox(true);
        break;
    case 1:
        s.options.gridDirection = QStringLiteral("Litchi");
        setLinearBox(false);
        s.options.raster = spherical; // the box has just been unchecked
        break;
    case 2:
        s.options.gridDirection = QStringLiteral("skarvelLinear");
        s.options.raster = linear;
        setLinearBox(true);
        break;
    case 3:
        // Here the values follow the call, so they replace whatever a nested reading left in them.
        setLinearBox(false);
        s.options.raster = spherical;
        s.options.gridDirection = QStringLiteral("skarvelSpherical");
        break;
    case 4:
        setLinearBox(false);
        s.options.raster = spherical;
        s.options.gridDirection = QStringLiteral("skarvelSpherical");
        // The one difference from app 3.
        s.options.split = true;
        break;
    // An unknown app index keeps the pattern and raster already in the state.
    default:
        break;
    }

    // Comes last because it reads the camera, portrait and distortion options set above. The
    // gimbal limit it applies is the stored override, not the slider value in c.
    calc(s, lensControls(c));
    return out;
}

QString getStatus(const AppState &s) {
    return QCoreApplication::translate("PlanControls", "CAM %1 APP %2 GIMBAL %3 ZENITH %4")
        .arg(s.options.camera, s.options.gridDirection, s.options.gimbal,
             numtext::integer(s.options.zenithIndex));
}

void maxgimbover(AppState &s, const Controls &c) {
    // Stored before calc, which reads it: an X3 with the slider at 10 is planned up to 10 degrees,
    // though its entry allows 30.
    s.options.maxGimbalOverride = c.mg;
    calc(s, lensControls(c));
}

QString maxGimbalLabel(int value) {
    return numtext::integer(value) + QStringLiteral("°");
}

QString zoomLabel(int value) {
    return numtext::integer(value) + QStringLiteral("mm");
}

// Pattern and app index must agree, otherwise the result is None: Litchi with app 3 generates
// nothing. The column plan accepts either gimbal, the row plan only the drone's.
Dispatch dispatchFor(const QString &gridDirection, int app, const QString &gimbal) {
    const bool drone = gimbal == QLatin1String("drone");
    Dispatch d;
    if ((gridDirection == QLatin1String("Litchi") && app == 0) ||
        (gridDirection == QLatin1String("skarvelLinear") && app == 2)) {
        d.generator = Generator::UpDown;
    } else if (gridDirection == QLatin1String("Litchi") && app == 1 && drone) {
        d.generator = Generator::LeftRight;
    } else if (gridDirection == QLatin1String("skarvelSpherical") && (app == 3 || app == 4) && drone) {
        d.generator = Generator::LeftRight;
        d.saveJsEnabled = true;
    }
    return d;
}

CreateOutcome createPlan(AppState &s, const Controls &c) {
    CreateOutcome out;
    const CameraRecord *cam = cameraByCode(s.options.camera);
    // Leaves the state untouched, so the previous plan and file names remain.
    if (!cam)
        return out;
    out.cameraKnown = true;

    s.optics.crop = numtext::round(36 / cam->ccdWidth, 3);
    // X5 and X5S keep the focal-list value of the last reading.
    if (!usesFocalList(s.options.camera) && s.options.camera != QLatin1String("X7"))
        s.optics.focal = Number::real(numtext::round(cam->focal35 / s.optics.crop, 3));
    // Replaces the value just set for ZOO and FUL and is the only source for X7. ZOO at zoom 48:
    // 48 / 5.835 = 8.226 mm instead of 4.113.
    if (usesZoomSlider(s.options.camera))
        s.optics.focal = Number::real(numtext::round(c.zoom / s.optics.crop, 3));
    // calc is not run here, so the angles of view, the overlap and the gimbal limit are those of
    // the last reading.
    applySensor(s, *cam);

    const Dispatch d = dispatchFor(s.options.gridDirection, c.app, s.options.gimbal);
    const int h = s.options.picturesPerRow;
    const int v = s.options.rows;
    if (d.generator == Generator::UpDown) {
        const QString base = columnPlanFileBase(s, h, v);
        s.files.xml = base + QStringLiteral(".xml");
        s.files.csv = base + QStringLiteral(".csv");
        s.files.svg = base + QStringLiteral(".svg");
        s.plan = Shooting_up_down(s, h, v);
        s.listedPlan = s.plan;
    } else if (d.generator == Generator::LeftRight) {
        const QString base = rowPlanFileBase(s, h, v);
        s.files.xml = base + QStringLiteral(".xml");
        s.files.script = base + QStringLiteral(".js");
        s.files.csv = base + QStringLiteral(".csv");
        s.files.svg = base + QStringLiteral(".svg");
        s.plan = Shooting_left_right(s, h, v);
        s.listedPlan = s.plan;
        // Only the row plan is kept for the script; a column plan leaves scriptedPlan and
        // files.script as they were.
        s.scriptedPlan = s.plan;
    }
    // With no generator the flag keeps its value, as the earlier plan is still in the state.
    if (d.generator != Generator::None)
        s.planOnMap = true;
    out.generatorRan = d.generator != Generator::None;
    out.saveJsEnabled = d.saveJsEnabled;
    return out;
}

QString createStatus(const AppState &s) {
    return s.options.aeb ? QCoreApplication::translate("PlanControls", "Simulate camera %1 %2 AEB 3")
                               .arg(s.options.camera, s.options.gridDirection)
                         : QCoreApplication::translate("PlanControls", "Simulate camera %1 %2 No AEB")
                               .arg(s.options.camera, s.options.gridDirection);
}
