/*
 * Fills the optics part of the state from the chosen camera and the lens controls, and proposes
 * picture counts from the resulting angles. deriveOptics is the common path: catalogue entry, crop
 * factor, focal length, sensor sides, then angles of view. calc lets the stored gimbal override
 * win afterwards, while optimizeCounts does the reverse and resets the override to the camera's
 * limit.
 */
#include "optics/optics.h"

#include "optics/catalogue.h"
#include "optics/get_cam.h"

#include <QCoreApplication>
#include <QtGlobal>

void applySensor(AppState &s, const CameraRecord &cam) {
    // Values are taken from the record and not exchanged within the state, so a second call does
    // not turn portrait back into landscape.
    s.optics.sensorHeight = cam.ccdHeight;
    s.optics.sensorWidth = cam.ccdWidth;
    s.optics.pixelWidth = cam.pixWidth;
    s.optics.pixelHeight = cam.pixHeight;
    s.optics.ratio = cam.ratio;
    if (s.options.distortion) {
        // A square crop: both sides are the sensor's height.
        s.optics.sensorWidth = cam.ccdHeight;
        s.optics.ratio = QStringLiteral("1:1");
    }
    if (s.options.portrait && !s.options.distortion) {
        s.optics.sensorHeight = cam.ccdWidth;
        s.optics.sensorWidth = cam.ccdHeight;
        s.optics.pixelWidth = cam.pixHeight;
        s.optics.pixelHeight = cam.pixWidth;
    }
}

void deriveOptics(AppState &s, const LensControls &lens) {
    if (const CameraRecord *cam = cameraByCode(s.options.camera)) {
        // The crop factor comes first because the focal length below is divided by it. X3: 36 /
        // 6.17 = 5.835, and 20 / 5.835 = 3.428 mm.
        s.optics.crop = numtext::round(36 / cam->ccdWidth, 3);
        if (usesFocalList(s.options.camera)) {
            // Real focal lengths of interchangeable lenses, not divided by the crop factor.
            const int i = qBound(0, lens.focalIndex, I_F().size() - 1);
            s.optics.focal = Number::integer(I_F()[i]);
        } else if (usesZoomSlider(s.options.camera)) {
            s.optics.focal = Number::real(numtext::round(lens.zoom / s.optics.crop, 3));
        } else {
            s.optics.focal = Number::real(numtext::round(cam->focal35 / s.optics.crop, 3));
        }
        // Must run before the angles below, which read the sensor sides it sets.
        applySensor(s, *cam);
        s.optics.maxGimbal = cam->maxGimbal;
    }
    // From here on also runs for a camera without an entry, using the sensor sides and focal
    // length already in the state.
    s.optics.overlap = double(lens.overlap);
    const get_cam lensCalc;
    s.optics.horizontalField =
        numtext::round(lensCalc.alpha(s.optics.sensorWidth, s.optics.focal.value()), 2);
    s.optics.verticalField = numtext::round(lensCalc.alpha(s.optics.sensorHeight, s.optics.focal.value()), 2);
}

void calc(AppState &s, const LensControls &lens) {
    deriveOptics(s, lens);
    if (s.options.maxGimbalOverride != s.optics.maxGimbal)
        s.optics.maxGimbal = s.options.maxGimbalOverride;
}

int CountSuggestion::ahoSlider() const {
    return qBound(ranges::ahoMin, aho, ranges::ahoMax);
}

int CountSuggestion::aveSlider() const {
    return qBound(ranges::aveMin, ave, ranges::aveMax);
}

int CountSuggestion::maxGimbSlider() const {
    return qBound(ranges::maxGimbMin, maxGimb, ranges::maxGimbMax);
}

CountSuggestion optimizeCounts(AppState &s, const LensControls &lens) {
    deriveOptics(s, lens);
    // Without this, the next calc would bring back the earlier override and the counts would no
    // longer fit the gimbal limit.
    s.options.maxGimbalOverride = s.optics.maxGimbal;

    // anzb_mos subtracts one picture height again, so the steps divide the pitch range itself: X3
    // has 90 + 30 = 120 degrees, and 120 / 46.998 + 0.99 = 3.54 gives 3 rows.
    double ph = 90 + s.optics.maxGimbal + s.optics.verticalField;
    // The Spark's range is 5 degrees shorter, as its nadir is shot at -85.
    if (s.options.camera == QLatin1String("SPA"))
        ph = 85 + s.optics.verticalField;
    if (s.options.camera == QLatin1String("X5S") && s.options.gridDirection != QLatin1String("Litchi"))
        ph = 130 + s.optics.verticalField;

    const get_cam lensCalc;
    CountSuggestion out;
    // anzb_mos counts steps, and a row has one picture more than steps: X3 gets 5 + 1 = 6.
    out.aho = lensCalc.anzb_mos(360, s.optics.horizontalField, s.optics.overlap) + 1;
    out.ave = lensCalc.anzb_mos(ph, s.optics.verticalField, s.optics.overlap);
    out.maxGimb = s.optics.maxGimbal;
    return out;
}

QString optimizeStatus(const AppState &s) {
    // Both angles are divisors, so deriveOptics or calc must have run before.
    const long long w = numtext::trunc((s.optics.pixelWidth / s.optics.horizontalField) * 360);
    const long long h = numtext::trunc((180 / s.optics.verticalField) * s.optics.pixelHeight);
    return QCoreApplication::translate("Optics", "Optimize camera %1, estimated size %2x%3, FOH %4° FOV %5°")
        .arg(s.options.camera, numtext::integer(w), numtext::integer(h),
             numtext::real(s.optics.horizontalField), numtext::real(s.optics.verticalField));
}
