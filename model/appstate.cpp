/*
 * Chooses the plan each reader sees from the display flags, and builds the start state, which the
 * program's instance takes on first use.
 */
#include "model/appstate.h"

#include "base/platform.h"

namespace {
// Lives as long as the program, so returned references stay valid.
const Plan noPlan;
}

const Plan &AppState::mappedPlan() const {
    return planOnMap ? plan : noPlan;
}

const Plan &AppState::checkedPlan() const {
    return planOnMap && planInTextPane ? plan : noPlan;
}

AppState AppState::startValues(const Clock &clock) {
    AppState s;
    s.clock = clock;
    s.shoot.firstDate = stampText(clock());
    s.shoot.lastDate = stampText(clock());
    s.SYSTEM = platform::osName();
    return s;
}

AppState &appState() {
    static AppState state = AppState::startValues();
    return state;
}
