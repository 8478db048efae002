/*
 * Fills in the start values known only at run time and keeps the one shared state, built on first
 * use.
 */
#include "app/appstate.h"

#include "app/platform.h"

AppState AppState::startValues(const Clock &clock)
{
    AppState s;
    s.clock = clock;
    s.plan.firstDate = stampText(clock());
    s.plan.lastDate = stampText(clock());
    s.SYSTEM = platform::osName();
    return s;
}

AppState &appState()
{
    static AppState state = AppState::startValues();
    return state;
}
