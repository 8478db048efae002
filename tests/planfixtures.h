#pragma once

// What the plan tests share: a state at a fixed time and place, and a compact view of an XML.

#include "model/appstate.h"

#include <QDateTime>
#include <QString>

namespace planfixtures {

// 2026-03-01 14:05:09, the time every plan test writes.
extern const QDateTime when;

// Start values with that clock, platform "Linux" and a documents folder of a user "pilot".
AppState freshState();

// Comments by their words, entries as id@yaw,pitch (XML values), "/bN" for brackets other than 1,
// "/rN" for a roll other than 0.
QString summary(const QString &xml);

} // namespace planfixtures
