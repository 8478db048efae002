#include "optics/optics.h"

#include "optics/catalogue.h"
#include "optics/get_cam.h"

#include <QCoreApplication>
#include <QtGlobal>

void applySensor(AppState &s, const CameraRecord &cam)
{
    s.CCDH = cam.ccdHeight;
    s.CCDB = cam.ccdWidth;
    s.PIXH = cam.pixWidth;
    s.PIXV = cam.pixHeight;
    s.RATIO = cam.ratio;
    if (s.DISTORTION) {
        // A square crop: both sides are the sensor's height.
        s.CCDB = cam.ccdHeight;
        s.RATIO = QStringLiteral("1:1");
    }
    if (s.MAVP && !s.DISTORTION) {
        s.CCDH = cam.ccdWidth;
        s.CCDB = cam.ccdHeight;
        s.PIXH = cam.pixHeight;
        s.PIXV = cam.pixWidth;
    }
}

void deriveOptics(AppState &s, const LensControls &lens)
{
    if (const CameraRecord *cam = cameraByCode(s.KAMERA)) {
        s.CROP = numtext::round(36 / cam->ccdWidth, 3);
        if (usesFocalList(s.KAMERA)) {
            // Real focal lengths of interchangeable lenses, not divided by the crop factor.
            const int i = qBound(0, lens.focalIndex, I_F().size() - 1);
            s.FOCAL = Number::integer(I_F()[i]);
        } else if (usesZoomSlider(s.KAMERA)) {
            s.FOCAL = Number::real(numtext::round(lens.zoom / s.CROP, 3));
        } else {
            s.FOCAL = Number::real(numtext::round(cam->focal35 / s.CROP, 3));
        }
        applySensor(s, *cam);
        s.MAXGIMB = cam->maxGimbal;
    }
    s.CUT = double(lens.overlap);
    const get_cam lensCalc;
    s.FOH = numtext::round(lensCalc.alpha(s.CCDB, s.FOCAL.value()), 2);
    s.FOV = numtext::round(lensCalc.alpha(s.CCDH, s.FOCAL.value()), 2);
}

void calc(AppState &s, const LensControls &lens)
{
    deriveOptics(s, lens);
    if (s.MAXGIMBOVER != s.MAXGIMB)
        s.MAXGIMB = s.MAXGIMBOVER;
}

int CountSuggestion::ahoSlider() const
{
    return qBound(ranges::ahoMin, aho, ranges::ahoMax);
}

int CountSuggestion::aveSlider() const
{
    return qBound(ranges::aveMin, ave, ranges::aveMax);
}

int CountSuggestion::maxGimbSlider() const
{
    return qBound(ranges::maxGimbMin, maxGimb, ranges::maxGimbMax);
}

CountSuggestion optimizeCounts(AppState &s, const LensControls &lens)
{
    deriveOptics(s, lens);
    s.MAXGIMBOVER = s.MAXGIMB;

    double ph = 90 + s.MAXGIMB + s.FOV;
    if (s.KAMERA == QLatin1String("SPA"))
        ph = 85 + s.FOV;
    if (s.KAMERA == QLatin1String("X5S") && s.GRID_DIRECTION != QLatin1String("Litchi"))
        ph = 130 + s.FOV;

    const get_cam lensCalc;
    CountSuggestion out;
    out.aho = lensCalc.anzb_mos(360, s.FOH, s.CUT) + 1;
    out.ave = lensCalc.anzb_mos(ph, s.FOV, s.CUT);
    out.maxGimb = s.MAXGIMB;
    return out;
}

QString optimizeStatus(const AppState &s)
{
    const long long w = numtext::trunc((s.PIXH / s.FOH) * 360);
    const long long h = numtext::trunc((180 / s.FOV) * s.PIXV);
    return QCoreApplication::translate("Optics", "Optimize camera %1, estimated size %2x%3, FOH %4° FOV %5°")
        .arg(s.KAMERA, numtext::integer(w), numtext::integer(h), numtext::real(s.FOH), numtext::real(s.FOV));
}
