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
    return zenithIndex >= 0 && zenithIndex < 4 ? counts[zenithIndex] : 0;
}

GetOutcome readControls(AppState &s, const Controls &c, const std::function<void(bool)> &setLinearBox) {
    GetOutcome out;
    s.AHO = c.h;
    s.AVE = c.v;
    if (const CameraRecord *cam = cameraAt(c.camera))
        s.KAMERA = cam->code;

    out.focalEnabled = usesFocalList(s.KAMERA);
    if (out.focalEnabled)
        s.FOCAL = Number::integer(I_F().value(c.focal));

    out.portraitEnabled = s.KAMERA == QLatin1String("MAV");

    out.zoomEnabled = usesZoomSlider(s.KAMERA);
    if (out.zoomEnabled)
        out.zoomLabel = zoomLabel(c.zoom);

    // The Portrait box counts when checked, also while disabled for another camera.
    s.MAVP = c.portrait;
    s.ROLL = c.portrait ? 90 : 0;
    s.NADIR = c.nadir;
    s.ZENITH = c.zenith;
    s.ZENIT = zenithCount(c.zenith);
    s.GIMBAL = c.osmo ? QStringLiteral("osmo") : QStringLiteral("drone");
    s.DISTORTION = c.distortion;
    s.AEB = c.aeb;
    out.labelH = numtext::integer(c.h);
    out.labelV = numtext::integer(c.v);
    s.SPLIT = false;

    const QString linear = QStringLiteral("linear");
    const QString spherical = QStringLiteral("spherical");
    switch (c.app) {
    case 0:
        s.GRID_DIRECTION = QStringLiteral("Litchi");
        s.RASTER = linear;
        setLinearBox(true);
        break;
    case 1:
        s.GRID_DIRECTION = QStringLiteral("Litchi");
        setLinearBox(false);
        s.RASTER = spherical; // the box has just been unchecked
        break;
    case 2:
        s.GRID_DIRECTION = QStringLiteral("skarvelLinear");
        s.RASTER = linear;
        setLinearBox(true);
        break;
    case 3:
        setLinearBox(false);
        s.RASTER = spherical;
        s.GRID_DIRECTION = QStringLiteral("skarvelSpherical");
        break;
    case 4:
        setLinearBox(false);
        s.RASTER = spherical;
        s.GRID_DIRECTION = QStringLiteral("skarvelSpherical");
        s.SPLIT = true;
        break;
    default:
        break;
    }

    calc(s, lensControls(c));
    return out;
}

QString getStatus(const AppState &s) {
    return QCoreApplication::translate("PlanControls", "CAM %1 APP %2 GIMBAL %3 ZENITH %4")
        .arg(s.KAMERA, s.GRID_DIRECTION, s.GIMBAL, numtext::integer(s.ZENITH));
}

void maxgimbover(AppState &s, const Controls &c) {
    s.MAXGIMBOVER = c.mg;
    calc(s, lensControls(c));
}

QString maxGimbalLabel(int value) {
    return numtext::integer(value) + QStringLiteral("°");
}

QString zoomLabel(int value) {
    return numtext::integer(value) + QStringLiteral("mm");
}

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
    const CameraRecord *cam = cameraByCode(s.KAMERA);
    if (!cam)
        return out;
    out.cameraKnown = true;

    s.CROP = numtext::round(36 / cam->ccdWidth, 3);
    // X5 and X5S keep the focal-list value of the last reading.
    if (!usesFocalList(s.KAMERA) && s.KAMERA != QLatin1String("X7"))
        s.FOCAL = Number::real(numtext::round(cam->focal35 / s.CROP, 3));
    if (usesZoomSlider(s.KAMERA))
        s.FOCAL = Number::real(numtext::round(c.zoom / s.CROP, 3));
    applySensor(s, *cam);

    const Dispatch d = dispatchFor(s.GRID_DIRECTION, c.app, s.GIMBAL);
    if (d.generator == Generator::UpDown)
        Shooting_up_down(s, s.AHO, s.AVE);
    else if (d.generator == Generator::LeftRight)
        Shooting_left_right(s, s.AHO, s.AVE);
    out.generatorRan = d.generator != Generator::None;
    out.saveJsEnabled = d.saveJsEnabled;
    return out;
}

QString createStatus(const AppState &s) {
    return s.AEB ? QCoreApplication::translate("PlanControls", "Simulate camera %1 %2 AEB 3").arg(s.KAMERA, s.GRID_DIRECTION)
                 : QCoreApplication::translate("PlanControls", "Simulate camera %1 %2 No AEB").arg(s.KAMERA, s.GRID_DIRECTION);
}
