#include "plans/plansession.h"

#include "optics/catalogue.h"
#include "optics/optics.h"

#include <QtGlobal>

PlanSession::PlanSession(AppState &state, int xoffset, int yoffset)
    : m_state(state), m_xoffset(xoffset), m_yoffset(yoffset) {
    saveJsEnabled = false;
    zoomEnabled = false;
    m_state.XOFFSET = xoffset;
    m_state.YOFFSET = yoffset;
    m_state.SX = 540;
    m_state.SCALE = m_state.SX / 360.0;
    m_controls.overlap = 30;
    get();
    optimize();
    zoomLabelEnabled = false;
}

void PlanSession::get() {
    ++getRuns;
    const GetOutcome out = readControls(m_state, m_controls, [this](bool on) { setLinear(on); });
    focalEnabled = out.focalEnabled;
    portraitEnabled = out.portraitEnabled;
    zoomEnabled = out.zoomEnabled;
    zoomLabelEnabled = out.zoomEnabled;
    if (!out.zoomLabel.isEmpty())
        labelZO = out.zoomLabel;
    labelH = out.labelH;
    labelV = out.labelV;
    status = getStatus(m_state);
}

void PlanSession::optimize() {
    const CountSuggestion counts = optimizeCounts(m_state, lensControls(m_controls));
    setColumns(counts.ahoSlider());
    setRows(counts.aveSlider());
    setMaxGimbal(counts.maxGimbSlider());
    labelH = numtext::integer(m_controls.h);
    labelV = numtext::integer(m_controls.v);
    labelMG = maxGimbalLabel(m_controls.mg);
    status = optimizeStatus(m_state);
}

void PlanSession::maxgimbover() {
    labelMG = maxGimbalLabel(m_controls.mg);
    ::maxgimbover(m_state, m_controls);
}

void PlanSession::kamerachange() {
    if (m_state.GRID_DIRECTION == QLatin1String("GENERIC"))
        return;
    get();
    optimize();
    maxGimbalEnabled = true;
    create();
}

void PlanSession::kamerachange2() {
    if (m_state.GRID_DIRECTION == QLatin1String("GENERIC"))
        return;
    m_state.pts = {QPointF(0, 0)};
    get();
    optimize();
}

void PlanSession::create() {
    if (!cameraByCode(m_state.KAMERA))
        return;
    status = QString::fromLatin1(createStartStatus);
    saveJsEnabled = false;
    const CreateOutcome out = createPlan(m_state, m_controls);
    lastCreateMadePlan = out.generatorRan;
    saveJsEnabled = out.saveJsEnabled;
    status = QString::fromLatin1(createdStatus);
    status = createStatus(m_state);
}

void PlanSession::loadPreset(const presets::Preset &preset) {
    presets::selectCamera(m_state, preset);
    setCamera(cameraIndex(preset.code));
    calc(m_state, lensControls(m_controls));
    setMaxGimbal(preset.maxGimbal);
    maxGimbalEnabled = false;
    labelMG = maxGimbalLabel(m_controls.mg);
    presets::makePlan(m_state, preset, m_xoffset, m_yoffset);
    if (preset.disablesZoom) {
        zoomEnabled = false;
        zoomLabelEnabled = false;
    }
    status = QString::fromLatin1(presets::statusText);
}

namespace {

// Sets a control; true when its value changed, so that its handler runs.
template <typename T> bool change(T &control, T value) {
    if (control == value)
        return false;
    control = value;
    return true;
}

} // namespace

void PlanSession::setCamera(int index) {
    if (change(m_controls.camera, index))
        kamerachange2();
}

void PlanSession::setApp(int index) {
    if (change(m_controls.app, index))
        kamerachange();
}

void PlanSession::setFocal(int index) {
    if (change(m_controls.focal, index))
        kamerachange();
}

void PlanSession::setZenith(int index) {
    if (change(m_controls.zenith, index))
        kamerachange();
}

void PlanSession::setColumns(int value) {
    if (change(m_controls.h, qBound(ranges::ahoMin, value, ranges::ahoMax)))
        get();
}

void PlanSession::setRows(int value) {
    if (change(m_controls.v, qBound(ranges::aveMin, value, ranges::aveMax)))
        get();
}

void PlanSession::setMaxGimbal(int value) {
    if (change(m_controls.mg, qBound(ranges::maxGimbMin, value, ranges::maxGimbMax)))
        maxgimbover();
}

void PlanSession::setZoom(int value) {
    if (change(m_controls.zoom, qBound(ranges::zoomMin, value, ranges::zoomMax)))
        kamerachange();
}

void PlanSession::setNadir(bool on) {
    if (change(m_controls.nadir, on))
        get();
}

void PlanSession::setOsmo(bool on) {
    if (change(m_controls.osmo, on))
        get();
}

void PlanSession::setLinear(bool on) {
    if (change(m_controls.linear, on))
        get();
}

void PlanSession::setDistortion(bool on) {
    if (change(m_controls.distortion, on))
        kamerachange2();
}

void PlanSession::setPortrait(bool on) {
    if (change(m_controls.portrait, on))
        get();
}

void PlanSession::setAeb(bool on) {
    if (change(m_controls.aeb, on))
        get();
}
