#pragma once

#include "mission/missioncheck.h"

#include <QByteArray>
#include <QString>

namespace mission::reading {

// Whether the bytes begin as a Litchi CSV does: its header's first column.
bool looksLikeLitchi(const QByteArray &bytes);

// Reads a Litchi CSV into `check`: its waypoints, the pictures its actions take and the steps of
// the flight, with every problem of the file.
void readLitchi(const QByteArray &bytes, MissionCheck &check, const QString &aircraftHint);

} // namespace mission::reading
