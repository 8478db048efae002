/*
 * Runs the cascade behind the planner's controls: a setter with a handler stores its value and
 * calls that handler on a real change, and handlers may call setters in turn. The handlers pass
 * m_controls and the shared AppState to the planning functions and keep the labels and enable
 * flags up to date. Step objects count the nesting in m_depth, so the signals for controls and
 * preview wait for the outermost action, while those for status and text go out at once.
 */
#include "plans/plansession.h"

#include "coverage/plancoverage.h"
#include "optics/catalogue.h"
#include "optics/optics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace {

// The text pane's font for plan XML, before the window's font step.
const QString planFont = QStringLiteral("Courier New");
constexpr int planFontSize = 10;
const QString helpFont = QStringLiteral("Arial");
constexpr int helpFontSize = 9;

} // namespace

PlanSession::Step::~Step() {
    // The count drops before any signal goes out, so a slot that calls an action from here starts
    // a new outermost step with its own signals. Inner steps leave m_previewChanged set for the
    // outermost one.
    if (--m_session->m_depth > 0)
        return;
    emit m_session->controlsChanged(m_session->view());
    if (m_session->m_previewChanged) {
        // Cleared before the signal, so that an action started by a slot announces the preview
        // only if it changed it itself.
        m_session->m_previewChanged = false;
        emit m_session->previewChanged();
    }
}

PlanSession::PlanSession(AppState &state, QObject *parent) : QObject(parent), m_state(state) {
    // Queued connections and signal spies carry the view by value.
    qRegisterMetaType<ControlView>();
    // A caller that connects after construction has missed this step's signals and has to read
    // view() for the first state.
    Step step(this);
    saveJsEnabled = false;
    zoomEnabled = false;
    // Set directly and before get, because the overlap box starts no reading of its own.
    m_controls.overlap = 30;
    get();
    optimize();
    // Has to come last: each reading sets this flag to the same value as zoomEnabled and would
    // undo it.
    zoomLabelEnabled = false;
}

// A new field of ControlView has to be filled in here too, or receivers see its default.
ControlView PlanSession::view() const {
    ControlView v;
    v.values = m_controls;
    v.labelH = labelH;
    v.labelV = labelV;
    v.labelMG = labelMG;
    v.labelZO = labelZO;
    v.focalEnabled = focalEnabled;
    v.portraitEnabled = portraitEnabled;
    v.zoomEnabled = zoomEnabled;
    v.zoomLabelEnabled = zoomLabelEnabled;
    v.maxGimbalEnabled = maxGimbalEnabled;
    v.saveJsEnabled = saveJsEnabled;
    return v;
}

void PlanSession::setStatus(const QString &text) {
    status = text;
    emit statusChanged(status);
}

void PlanSession::showPlanText() {
    emit textChanged(m_state.plan.xml, planFont, planFontSize);
}

void PlanSession::get() {
    Step step(this);
    ++getRuns;
    // When readControls changes the Linear box through this hook, setLinear runs a nested get in
    // the middle of this one. The fields below are written afterwards, so the outer outcome is the
    // one that stands, and getRuns has gone up by two.
    const GetOutcome out = readControls(m_state, m_controls, [this](bool on) { setLinear(on); });
    focalEnabled = out.focalEnabled;
    portraitEnabled = out.portraitEnabled;
    zoomEnabled = out.zoomEnabled;
    zoomLabelEnabled = out.zoomEnabled;
    // Without a zoom text in the outcome the label keeps what it last showed.
    if (!out.zoomLabel.isEmpty())
        labelZO = out.zoomLabel;
    labelH = out.labelH;
    labelV = out.labelV;
    m_previewChanged = true;
    setStatus(getStatus(m_state));
}

void PlanSession::optimize() {
    Step step(this);
    // Both counts are fixed before a slider moves, as each move can run get. Going from 6 x 4 to 8
    // x 5 reads the controls twice, first as 8 x 4 and then as 8 x 5.
    const CountSuggestion counts = optimizeCounts(m_state, lensControls(m_controls));
    setColumns(counts.ahoSlider());
    setRows(counts.aveSlider());
    setMaxGimbal(counts.maxGimbSlider());
    // Taken from the controls rather than from the suggestion, so the labels show the values after
    // clamping.
    labelH = numtext::integer(m_controls.h);
    labelV = numtext::integer(m_controls.v);
    labelMG = maxGimbalLabel(m_controls.mg);
    m_previewChanged = true;
    setStatus(optimizeStatus(m_state));
}

// Unlike the count sliders, this one runs no get and does not mark the preview as changed.
void PlanSession::maxgimbover() {
    Step step(this);
    labelMG = maxGimbalLabel(m_controls.mg);
    ::maxgimbover(m_state, m_controls);
}

void PlanSession::kamerachange() {
    Step step(this);
    if (m_state.options.gridDirection == QLatin1String("GENERIC"))
        return;
    get();
    // optimize may still move the sliders, so create comes last and plans with the final counts.
    optimize();
    // Loading a preset locks this slider; of the handlers only this one unlocks it, kamerachange2
    // does not.
    maxGimbalEnabled = true;
    create();
}

void PlanSession::kamerachange2() {
    Step step(this);
    if (m_state.options.gridDirection == QLatin1String("GENERIC"))
        return;
    // No new plan is made here, so the points of the former one give way to a single point at the
    // origin.
    m_state.plan.points = {QPointF(0, 0)};
    get();
    optimize();
}

void PlanSession::create() {
    Step step(this);
    // Returning here leaves text, status, saveJsEnabled and lastCreateMadePlan as the previous
    // action left them.
    if (!cameraByCode(m_state.options.camera))
        return;
    setStatus(QCoreApplication::translate("PlanControls", createStartStatus));
    saveJsEnabled = false;
    const CreateOutcome out = createPlan(m_state, m_controls);
    lastCreateMadePlan = out.generatorRan;
    saveJsEnabled = out.saveJsEnabled;
    setStatus(QCoreApplication::translate("PlanControls", createdStatus));
    showPlanText();
    m_previewChanged = true;
    // Listeners receive all three texts in turn; `status` keeps this one.
    setStatus(createStatus(m_state));
}

void PlanSession::loadPreset(const presets::Preset &preset) {
    Step step(this);
    presets::selectCamera(m_state, preset);
    // A real change of camera runs kamerachange2 here, nested.
    setCamera(cameraIndex(preset.code));
    // setCamera runs nothing when the selector already stands on this camera, so the lens values
    // are calculated here in either case.
    calc(m_state, lensControls(m_controls));
    setMaxGimbal(preset.maxGimbal);
    maxGimbalEnabled = false;
    labelMG = maxGimbalLabel(m_controls.mg);
    presets::makePlan(m_state, preset);
    showPlanText();
    if (preset.disablesZoom) {
        // Must follow the camera change, whose nested get sets both flags from its own outcome. A
        // later get sets them anew.
        zoomEnabled = false;
        zoomLabelEnabled = false;
    }
    m_previewChanged = true;
    setStatus(QCoreApplication::translate("Presets", presets::statusText));
}

void PlanSession::loadPreset(const QString &code) {
    if (const presets::Preset *preset = presets::byCode(code))
        loadPreset(*preset);
}

void PlanSession::showHelp(const QString &text) {
    Step step(this);
    m_state.plan.xml = text;
    emit textChanged(m_state.plan.xml, helpFont, helpFontSize);
}

ImportResult PlanSession::importFolder(const QString &folder, ImportHooks hooks) {
    Step step(this);
    // These two replace whatever the caller put in the hooks: the selector and the slider have to
    // go through the setters so that clamping and handlers run.
    hooks.selectCamera = [this](int row) { setCamera(row); };
    hooks.setMaxGimbal = [this](int value) { setMaxGimbal(value); };
    // The lens values as the controls stand when the import starts.
    const ImportResult result = ::importFolder(m_state, folder, lensControls(m_controls), hooks);
    emit textChanged(m_state.plan.xml, result.fontFamily, result.fontSize);
    setStatus(result.status);
    m_previewChanged = true;
    return result;
}

int PlanSession::closeCoverageGaps() {
    Step step(this);
    const int added = coverage::closeGaps(m_state);
    // The text goes out without a font name, so the pane keeps the font it has, be it that of a
    // computed plan or of an import.
    if (added > 0)
        emit textChanged(m_state.plan.xml, QString(), 0);
    // Translated under the window's context, where the text was first offered to translators.
    setStatus(QCoreApplication::translate("MainWindow", "Close coverage gaps: %1 picture%2 added")
                  .arg(added)
                  .arg(added == 1 ? QString() : QStringLiteral("s")));
    m_previewChanged = true;
    return added;
}

QString PlanSession::xmlSaveFolder() const {
    return !m_state.LASTFILE.isEmpty() && QFileInfo::exists(m_state.LASTFILE) ? m_state.LASTFILE
                                                                              : QDir::currentPath();
}

void PlanSession::xmlSaveChosen(const QString &startFolder) {
    m_state.LASTFILE = startFolder; // the start folder, not the one the user chose
}

namespace {

// Sets a control; true when its value changed, so that its handler runs.
template <typename T> bool change(T &control, T value) {
    // This check also ends the cascade: a handler that sets a control to the value it already has
    // goes no deeper.
    if (control == value)
        return false;
    // Stored before the handler runs, because the handler reads the control from m_controls.
    control = value;
    return true;
}

} // namespace

// Camera and distortion suggest new counts but make no plan; app, focal length, zenith and zoom go
// on to create one. The counts and the other check boxes only read the controls.
void PlanSession::setCamera(int index) {
    Step step(this);
    if (change(m_controls.camera, index))
        kamerachange2();
}

void PlanSession::setApp(int index) {
    Step step(this);
    if (change(m_controls.app, index))
        kamerachange();
}

void PlanSession::setFocal(int index) {
    Step step(this);
    if (change(m_controls.focal, index))
        kamerachange();
}

void PlanSession::setZenith(int index) {
    Step step(this);
    if (change(m_controls.zenith, index))
        kamerachange();
}

void PlanSession::setColumns(int value) {
    Step step(this);
    // Clamped before the comparison, so pushing a slider past the end it already stands at is no
    // change and runs nothing.
    if (change(m_controls.h, qBound(ranges::ahoMin, value, ranges::ahoMax)))
        get();
}

void PlanSession::setRows(int value) {
    Step step(this);
    if (change(m_controls.v, qBound(ranges::aveMin, value, ranges::aveMax)))
        get();
}

void PlanSession::setMaxGimbal(int value) {
    Step step(this);
    if (change(m_controls.mg, qBound(ranges::maxGimbMin, value, ranges::maxGimbMax)))
        maxgimbover();
}

void PlanSession::setZoom(int value) {
    Step step(this);
    if (change(m_controls.zoom, qBound(ranges::zoomMin, value, ranges::zoomMax)))
        kamerachange();
}

void PlanSession::setNadir(bool on) {
    Step step(this);
    if (change(m_controls.nadir, on))
        get();
}

void PlanSession::setOsmo(bool on) {
    Step step(this);
    if (change(m_controls.osmo, on))
        get();
}

void PlanSession::setLinear(bool on) {
    Step step(this);
    if (change(m_controls.linear, on))
        get();
}

void PlanSession::setDistortion(bool on) {
    Step step(this);
    // Takes the same path as a new camera, so the counts are suggested anew and the preview points
    // reset.
    if (change(m_controls.distortion, on))
        kamerachange2();
}

void PlanSession::setPortrait(bool on) {
    Step step(this);
    if (change(m_controls.portrait, on))
        get();
}

void PlanSession::setAeb(bool on) {
    Step step(this);
    if (change(m_controls.aeb, on))
        get();
}

void PlanSession::setOverlap(int percent) {
    Step step(this);
    // No reading follows, but the step still announces the controls, so the box shows the clamped
    // value.
    m_controls.overlap = qBound(ranges::overlapMin, percent, ranges::overlapMax);
}
