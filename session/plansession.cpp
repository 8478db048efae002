/*
 * Turns each user action into changes of the controls, the state and the plan, and tells listeners
 * about them. A setter that really changes its control runs a handler, which reads the controls
 * into the state and may suggest counts or create a plan; those can call further setters. Each
 * action holds a Step, and the shared depth counter keeps the nested ones quiet until the
 * outermost ends. Plans reach the text pane through showPlan(), which also raises the plan version
 * that decides whether coverage is checked again. The mission methods work from the state's
 * checked plan and pass through one common gate.
 */
#include "session/plansession.h"

#include "coverage/plancoverage.h"
#include "mission/litchimission.h"
#include "mission/missionpictures.h"
#include "mission/missionreport.h"
#include "optics/catalogue.h"
#include "optics/optics.h"
#include "plans/controls.h"
#include "plans/flightscript.h"
#include "plans/xmlwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QtGlobal>

namespace {

// Sets a control; true when its value changed, so that its handler runs.
template <typename T> bool change(T &control, T value) {
    // Equality also ends the cascade: a handler that sets a control to the value it already holds
    // goes no further.
    if (control == value)
        return false;
    control = value;
    return true;
}

} // namespace

PlanSession::Step::~Step() {
    // With setApp() calling patternChanged() calling readControls(), the depth goes 1, 2, 3; the
    // inner two return here and the last one announces. At that point the depth is 0 again, so an
    // action started by a slot is a new outermost step.
    if (--m_session->m_depth > 0)
        return;
    // The values reach the view only here, while the labels and enabled flags are written as the
    // handlers run. Inside a step view().values can therefore be behind m_controls.
    m_session->m_view.values = m_session->m_controls;
    m_session->m_view.missionsEnabled = m_session->missionsPossible();
    emit m_session->controlsChanged(m_session->m_view);
    if (m_session->m_previewChanged) {
        // Cleared before the signal, so that an action started by a slot can raise the flag again
        // without losing it.
        m_session->m_previewChanged = false;
        emit m_session->previewChanged();
    }
    m_session->announceCoverage();
}

PlanSession::PlanSession(AppState &state, QObject *parent) : QObject(parent), m_state(state) {
    // Queued connections and signal spies carry these by value.
    qRegisterMetaType<ControlView>();
    qRegisterMetaType<PaneText>();
    qRegisterMetaType<CoverageState>();
    // Keeps the reading and the suggestion below from announcing on their own; the end of this
    // step fills m_view.values for the first time.
    Step step(this);
    m_view.saveJsEnabled = false;
    m_view.zoomEnabled = false;
    m_controls.overlap = 30;
    readControls();
    suggestCounts();
    // Has to follow the reading and the suggestion, because each reading sets this flag together
    // with zoomEnabled.
    m_view.zoomLabelEnabled = false;
}

void PlanSession::setStatus(const QString &text) {
    m_status = text;
    emit statusChanged(m_status);
}

void PlanSession::showPane(const QString &text, PaneText kind) {
    m_paneText = text;
    m_paneKind = kind;
    emit textChanged(m_paneText, m_paneKind);
}

void PlanSession::showPlan() {
    m_state.planInTextPane = true;
    planChanged();
    showPane(planXml(m_state.plan), PaneText::Plan);
}

void PlanSession::planChanged() {
    // The version is part of the key in announceCoverage(). A change to the plan that skips this
    // call would leave the old coverage standing as long as the lens stays the same.
    ++m_planVersion;
    m_previewChanged = true;
}

CoverageState PlanSession::coverage() const {
    // With a listener the stored check is returned, which dates from the end of the last outermost
    // step. Without one every call runs the check anew.
    if (isSignalConnected(QMetaMethod::fromSignal(&PlanSession::coverageChanged)))
        return m_coverage;
    CoverageState c;
    c.report = coverage::checkPlan(m_state.checkedPlan(), m_state.optics, {}, &c.why);
    return c;
}

void PlanSession::announceCoverage() {
    // Only a listener pays for the check; orbisk-plan checks when it is asked to.
    if (!isSignalConnected(QMetaMethod::fromSignal(&PlanSession::coverageChanged)))
        return;
    // The check follows the plan on show and the lens the preview draws it with.
    const QString key = QString::number(m_planVersion) + QLatin1Char('|') +
                        QString::number(m_state.planOnMap && m_state.planInTextPane) + QLatin1Char('|') +
                        QString::number(m_state.optics.horizontalField) + QLatin1Char('|') +
                        QString::number(m_state.optics.verticalField);
    // Version 5 on show with fields of 84 and 62 gives "5|1|84|62". Moving a slider that changes
    // neither plan nor lens gives the same key and costs no check; a new plan gives "6|1|84|62"
    // and is checked.
    if (key == m_checkedKey)
        return;
    // Stored before the signal: a slot that starts another action comes back here, and the equal
    // key stops it from checking and announcing without end.
    m_checkedKey = key;
    m_coverage = CoverageState();
    m_coverage.report = coverage::checkPlan(m_state.checkedPlan(), m_state.optics, {}, &m_coverage.why);
    emit coverageChanged(m_coverage);
}

QString PlanSession::csvText() const {
    return planCsv(m_state.listedPlan);
}

QString PlanSession::scriptText() const {
    return planScript(m_state.scriptedPlan);
}

void PlanSession::applyControls(const Controls &controls) {
    Step step(this);
    // The Linear box follows the app; the count and gimbal sliders follow the suggestion.
    const Controls kept = m_controls;
    // Assigned as a whole, so these values bypass the clamping that the slider setters do.
    m_controls = controls;
    m_controls.h = kept.h;
    m_controls.v = kept.v;
    m_controls.mg = kept.mg;
    m_controls.linear = kept.linear;
    readControls();
    suggestCounts();
}

// The control reader (get): the controls into the state, the optics derived, the labels.
void PlanSession::readControls() {
    Step step(this);
    // The reader may set the Linear box through the callback. A real change starts a nested
    // reading, and a request for the value already set ends there. The outer reading then finishes
    // last, so its labels and flags are the ones that stay.
    const GetOutcome out = ::readControls(m_state, m_controls, [this](bool on) { setLinear(on); });
    m_view.focalEnabled = out.focalEnabled;
    m_view.portraitEnabled = out.portraitEnabled;
    m_view.zoomEnabled = out.zoomEnabled;
    m_view.zoomLabelEnabled = out.zoomEnabled;
    if (!out.zoomLabel.isEmpty())
        m_view.labelZO = out.zoomLabel;
    m_view.labelH = out.labelH;
    m_view.labelV = out.labelV;
    m_previewChanged = true;
    setStatus(getStatus(m_state));
}

// The count suggestion (optimize): the sliders moved to the counts the lens needs.
void PlanSession::suggestCounts() {
    Step step(this);
    // The counts are taken once, before any slider moves; the readings that the setters below set
    // off do not alter them.
    const CountSuggestion counts = optimizeCounts(m_state, lensControls(m_controls));
    setColumns(counts.ahoSlider());
    setRows(counts.aveSlider());
    setMaxGimbal(counts.maxGimbSlider());
    // Taken from the clamped controls rather than from the suggestion, and written even when no
    // slider moved and no handler ran.
    m_view.labelH = numtext::integer(m_controls.h);
    m_view.labelV = numtext::integer(m_controls.v);
    m_view.labelMG = maxGimbalLabel(m_controls.mg);
    m_previewChanged = true;
    setStatus(optimizeStatus(m_state));
}

// The maximum-gimbal slider's handler (maxgimbover).
void PlanSession::maxGimbalChanged() {
    Step step(this);
    m_view.labelMG = maxGimbalLabel(m_controls.mg);
    ::maxgimbover(m_state, m_controls);
}

// App, focal length, zenith and zoom (kamerachange): a new reading, counts and plan.
void PlanSession::patternChanged() {
    Step step(this);
    readControls();
    suggestCounts();
    // Undoes the lock that loadPreset() puts on this slider.
    m_view.maxGimbalEnabled = true;
    create();
}

// Camera and square crop (kamerachange2): the plan leaves the preview, a new reading and counts.
void PlanSession::cameraChanged() {
    Step step(this);
    // Unlike patternChanged(), this handler creates no new plan; that waits for create().
    m_state.planOnMap = false;
    planChanged();
    readControls();
    suggestCounts();
}

void PlanSession::optimize() {
    suggestCounts();
}

bool PlanSession::create() {
    Step step(this);
    // An unknown camera code leaves before the status, the pane or the plan is touched.
    if (!cameraByCode(m_state.options.camera))
        return false;
    setStatus(QCoreApplication::translate("PlanControls", createStartStatus));
    m_view.saveJsEnabled = false;
    const CreateOutcome out = createPlan(m_state, m_controls);
    m_view.saveJsEnabled = out.saveJsEnabled;
    setStatus(QCoreApplication::translate("PlanControls", createdStatus));
    if (out.generatorRan) {
        showPlan();
    } else {
        // No plan for these controls: the pane keeps its text, in the plan's font.
        showPane(m_paneText, PaneText::Plan);
    }
    m_previewChanged = true;
    setStatus(createStatus(m_state));
    return out.generatorRan;
}

void PlanSession::loadPreset(const presets::Preset &preset) {
    Step step(this);
    presets::selectCamera(m_state, preset);
    // A real change of camera runs its handler here, nested.
    setCamera(cameraIndex(preset.code));
    // Runs whether or not the camera changed: with the preset's camera already selected,
    // setCamera() runs no handler and so derives nothing.
    calc(m_state, lensControls(m_controls));
    // Has to follow setCamera(), whose handler ends in a count suggestion that moves this slider
    // too.
    setMaxGimbal(preset.maxGimbal);
    m_view.maxGimbalEnabled = false;
    m_view.labelMG = maxGimbalLabel(m_controls.mg);
    presets::makePlan(m_state, preset);
    showPlan();
    // Done after the nested readings, since each of them sets both flags anew. The lock lasts
    // until the next reading.
    if (preset.disablesZoom) {
        m_view.zoomEnabled = false;
        m_view.zoomLabelEnabled = false;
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
    // The plan itself stays in the state; only the flag drops, which changes the coverage key as
    // well.
    m_state.planInTextPane = false;
    planChanged();
    showPane(text, PaneText::Help);
}

CardStart PlanSession::cardStart() const {
    CardStart start;
    // Both are copies, so later actions in this session do not reach the panoramas that start from
    // them.
    start.state = m_state;
    start.controls = m_controls;
    return start;
}

ImportResult PlanSession::importFolder(const QString &folder, const ImportHooks &hooks) {
    // Held across both calls, so the nested step in applyImportResult() does not announce by
    // itself.
    Step step(this);
    const ImportResult result = ::importFolder(m_state, folder, hooks);
    applyImportResult(folder, result);
    return result;
}

void PlanSession::applyImportResult(const QString &folder, const ImportResult &result) {
    Step step(this);
    // The lens values as the controls stand when the import starts.
    applyImport(m_state, folder, result, lensControls(m_controls));
    // The camera selector follows the images' camera without running its handler: the import
    // has set the camera's optics itself.
    if (result.cameraRow >= 0)
        m_controls.camera = result.cameraRow;
    if (result.created) {
        // The setter clamps, so the slider can end up at another value than the lens's maximum.
        setMaxGimbal(m_state.optics.maxGimbal);
        completeImportedPlan(m_state, result);
        showPlan();
    } else {
        // The version rises even without a created plan, so the coverage is looked at again.
        planChanged();
        showPane(result.paneText, PaneText::Message);
    }
    setStatus(result.status);
    m_previewChanged = true;
}

int PlanSession::closeCoverageGaps() {
    Step step(this);
    const int added = coverage::closeGaps(m_state);
    // With nothing added the pane and the version stay as they are. The status reads "1 picture
    // added" for one and "3 pictures added" for three.
    if (added > 0)
        showPlan();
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

bool PlanSession::missionsPossible() const {
    // The gimbal is the one in the current options, not the one stored with the plan, so switching
    // to "osmo" disables the missions while an older plan is still there. Each outermost step
    // reads this anew.
    return m_state.options.gimbal != QLatin1String("osmo") && !m_state.checkedPlan().isEmpty();
}

MissionPlace PlanSession::missionPlace() const {
    const Plan &plan = m_state.checkedPlan();
    if (plan.kind != Plan::Kind::Import || !plan.position)
        return m_missionPlace;
    // A copy: fields not set below keep the last mission's values, and m_missionPlace itself
    // changes only in missionPlan().
    MissionPlace place = m_missionPlace;
    place.latitude = plan.position->latitude;
    place.longitude = plan.position->longitude;
    place.height = plan.position->height;
    place.facing = 0;
    return place;
}

const mission::Aircraft *PlanSession::djiAircraft() const {
    // The camera comes from the plan, which can differ from the one now selected.
    return mission::aircraftOfCamera(m_state.checkedPlan().options.camera);
}

bool PlanSession::hasGapPictures() const {
    for (const Shot &shot : m_state.checkedPlan().shots)
        if (shot.role == Shot::Role::CoverageFix)
            return true;
    return false;
}

bool PlanSession::gapsOnlyByDefault() const {
    return m_state.checkedPlan().kind == Plan::Kind::Import && hasGapPictures();
}

std::optional<Plan> PlanSession::missionPlan(const MissionPlace &place, std::optional<bool> gapsOnly,
                                             QString *error) {
    // On each refusal `error` is written through without a test, so it must not be null; on
    // success it is left untouched.
    if (m_state.options.gimbal == QLatin1String("osmo")) {
        *error = tr("a hand-held gimbal plan (OSMO) has no mission to fly");
        return std::nullopt;
    }
    const Plan &plan = m_state.checkedPlan();
    if (plan.isEmpty()) {
        *error = tr("there is no plan to fly");
        return std::nullopt;
    }
    const QString problem = mission::placeProblem(place);
    if (!problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    // Remembered once the place passes, even if writing the mission fails afterwards.
    m_missionPlace = place;
    // For an import of 24 pictures plus 3 of role CoverageFix, leaving gapsOnly out flies the 3,
    // and false flies all 27. If the selection comes out empty, the whole plan is returned below.
    if (gapsOnly.value_or(gapsOnlyByDefault())) {
        Plan gaps = mission::gapShotsOnly(plan);
        if (!gaps.shots.isEmpty())
            return gaps;
    }
    return plan;
}

MissionResult PlanSession::litchiMissionOf(const MissionPlace &place, std::optional<bool> gapsOnly) {
    MissionResult result;
    const std::optional<Plan> plan = missionPlan(place, gapsOnly, &result.error);
    if (!plan)
        return result;
    LitchiMission mission = litchiMission(*plan, place);
    result.bytes = mission.csv;
    result.notes = mission.notes;
    result.error = mission.error;
    // After an error the summary stays empty, while the bytes and notes are passed on as the
    // writer gave them.
    if (result.error.isEmpty())
        result.summary = mission::flightSummary(mission::checkMission(result.bytes, plan->options.camera));
    return result;
}

MissionResult PlanSession::djiMissionOf(const MissionPlace &place,
                                        const std::optional<mission::DroneEnum> &given,
                                        std::optional<bool> gapsOnly, std::optional<mission::DjiApp> app) {
    MissionResult result;
    const std::optional<Plan> plan = missionPlan(place, gapsOnly, &result.error);
    // A refused plan returns with nothing but the error set, as for Litchi.
    if (!plan)
        return result;
    DjiWaypointMission mission = djiWaypointMission(*plan, place, given, app, m_state.clock);
    result.bytes = mission.kmz;
    result.notes = mission.notes;
    result.error = mission.error;
    if (result.error.isEmpty())
        result.summary = mission::flightSummary(mission::checkMission(result.bytes, plan->options.camera));
    return result;
}

void PlanSession::setCamera(int index) {
    // The step is opened even when the value turns out unchanged, so controlsChanged still follows
    // and listeners see the value that holds.
    Step step(this);
    if (change(m_controls.camera, index))
        cameraChanged();
}

void PlanSession::setApp(int index) {
    Step step(this);
    if (change(m_controls.app, index))
        patternChanged();
}

void PlanSession::setFocal(int index) {
    Step step(this);
    if (change(m_controls.focal, index))
        patternChanged();
}

void PlanSession::setZenith(int index) {
    Step step(this);
    if (change(m_controls.zenith, index))
        patternChanged();
}

void PlanSession::setColumns(int value) {
    Step step(this);
    // Clamped before the comparison: a value beyond ahoMax on a slider already at ahoMax counts as
    // no change.
    if (change(m_controls.h, qBound(ranges::ahoMin, value, ranges::ahoMax)))
        readControls();
}

void PlanSession::setRows(int value) {
    Step step(this);
    if (change(m_controls.v, qBound(ranges::aveMin, value, ranges::aveMax)))
        readControls();
}

void PlanSession::setMaxGimbal(int value) {
    Step step(this);
    if (change(m_controls.mg, qBound(ranges::maxGimbMin, value, ranges::maxGimbMax)))
        maxGimbalChanged();
}

void PlanSession::setZoom(int value) {
    Step step(this);
    if (change(m_controls.zoom, qBound(ranges::zoomMin, value, ranges::zoomMax)))
        patternChanged();
}

void PlanSession::setNadir(bool on) {
    Step step(this);
    // Only a reading follows, here and in the other setters that call readControls(); a new plan
    // waits for create().
    if (change(m_controls.nadir, on))
        readControls();
}

void PlanSession::setOsmo(bool on) {
    Step step(this);
    if (change(m_controls.osmo, on))
        readControls();
}

void PlanSession::setLinear(bool on) {
    Step step(this);
    if (change(m_controls.linear, on))
        readControls();
}

void PlanSession::setDistortion(bool on) {
    Step step(this);
    // Handled like a change of camera, so the plan also leaves the preview.
    if (change(m_controls.distortion, on))
        cameraChanged();
}

void PlanSession::setPortrait(bool on) {
    Step step(this);
    if (change(m_controls.portrait, on))
        readControls();
}

void PlanSession::setAeb(bool on) {
    Step step(this);
    if (change(m_controls.aeb, on))
        readControls();
}

void PlanSession::setOverlap(int percent) {
    // No handler runs, but the end of the step still announces the clamped value.
    Step step(this);
    m_controls.overlap = qBound(ranges::overlapMin, percent, ranges::overlapMax);
}
