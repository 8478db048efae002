/*
 * Puts one card panorama through a session of its own and checks the coverage of the plan that
 * comes out.
 */
#include "session/panoramacheck.h"

#include "coverage/plancoverage.h"
#include "session/plansession.h"

PanoramaCheck checkPanorama(const CardStart &start, const CardPanorama &panorama) {
    // The session writes into the state it is given, so it gets a copy.
    AppState state = start.state;
    PlanSession session(state);
    session.applyControls(start.controls);
    session.applyImportResult(panorama.folder, panoramaImport(session.state(), panorama));
    PanoramaCheck check;
    const Plan &plan = session.state().checkedPlan();
    check.pictures = coverage::writtenPictures(plan);
    check.report = coverage::checkPlan(plan, session.state().optics, {}, &check.why);
    return check;
}
